#pragma once

namespace drav::test {

// A port on 127.0.0.1 held for one test, for servers that cannot be reached. Refusing: bound but not
// listening, so every connection is refused at once. Silent: listening but never answering, so a client
// gets connected and then waits for a greeting that never comes. The port stays ours until the object goes
// away, so nothing else can start listening there meanwhile.
class ReservedPort
{
public:
    enum class Kind { Refusing, Silent };

    explicit ReservedPort(Kind kind);
    ~ReservedPort();
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;

    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

} // namespace drav::test
