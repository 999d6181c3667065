#pragma once

#include <QString>

namespace drav::chat {

// The marks of the chat's control rows: the first five characters of `messagez`.
namespace marker {
inline constexpr char16_t Join[] = u"\u00BAJOIN";
inline constexpr char16_t Quit[] = u"\u00BAQUIT";
inline constexpr char16_t Public[] = u"\u00BAMESS";
inline constexpr char16_t PublicWithdrawn[] = u"\u00BAMISS";
} // namespace marker

enum class RowKind {
    Message,
    Join,
    Quit,
    Public,
    PublicWithdrawn,
};

// What a stored or typed text is, by its first five characters.
RowKind rowKind(const QString& messagez);
// True for a text that begins with the control mark "º".
bool isControlText(const QString& text);

// The text a typed message becomes before it is posted: the cleaning every typed text gets ("'" becomes
// "`", "|" goes, the ends are trimmed and runs of blanks shrink to one).
QString prepareMessage(const QString& typed);

// The control rows of joining and leaving.
QString joinText(const QString& user); // "ºJOIN<user> joined the chatroom..."
QString hideText(const QString& user); // "ºQUIT<user> hide his/her messenger..."
QString leftText(const QString& user); // "ºQUIT<user> left the chatroom..."
// True for a quit row of a user who left (rather than hid the pane).
bool isLeaveText(const QString& messagez);

// The text stored for a message. Online: the first 240 characters, " -" and the version. At a branch: the
// first 230 characters, " -", the user's outlet, a blank and the version.
QString signedMessage(const QString& text, bool online, const QString& outlet, const QString& version);
inline constexpr int OnlineTextLimit = 240;
inline constexpr int BranchTextLimit = 230;

// "NAME@..." calls the user NAME (compared without regard to case).
bool callsUser(const QString& messagez, const QString& user);

// The number of a tutorial bubble "<Click this Message to View Online Tutorial No. n>", or -1.
int tutorialNumber(const QString& text);

// The sentence spoken to a user who was called.
QString callSentence(const QString& user);

} // namespace drav::chat
