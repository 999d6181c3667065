#pragma once

namespace drav {

// A user's access level as the user table stores it (`logger.levels`): 1 to 5, 0 before a login. Every rule
// that depends on the level compares through the names below, never with bare numbers.
class AccessLevel
{
public:
    enum Level : int {
        None = 0, // logged out
        ScreenView = 1, // "Screen View Only"
        Viewing = 2, // "Viewing Access"
        Encoder = 3, // "Encoder Access"
        Supervisor = 4,
        Developer = 5,
    };

    constexpr AccessLevel() = default;
    constexpr explicit AccessLevel(int stored)
        : m_number(stored)
    { }

    // Whether a number is one of the five levels an account may hold.
    static constexpr bool isAccountLevel(int number) { return number >= ScreenView && number <= Developer; }

    constexpr int number() const { return m_number; }
    constexpr bool atLeast(Level level) const { return m_number >= level; }
    constexpr bool below(Level level) const { return m_number < level; }
    constexpr bool is(Level level) const { return m_number == level; }

    friend constexpr bool operator==(AccessLevel, AccessLevel) = default;

private:
    int m_number = None;
};

} // namespace drav
