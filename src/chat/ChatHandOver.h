#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace drav::chat {

// A branch's chat message on its way to the company: a small UTF-8 JSON file of plain data, never a
// statement. The company's collector reads it with parseHandOver() and stores it with bound values.
struct ChatHandOver
{
    QDateTime datez; // local date and time of posting
    QString userz;
    QString messagez; // the prepared text with its signature
    QString outlet;
    QString version;
};

// The limits the collector holds a file to.
namespace handover {
inline constexpr qint64 MaxFileBytes = 16 * 1024;
inline constexpr int MaxUserLength = 50;
inline constexpr int MaxMessageLength = 400;
inline constexpr int MaxOutletLength = 100;
inline constexpr int MaxVersionLength = 40;
} // namespace handover

// {"datez": "2026-12-13T10:15:00", "userz": ..., "messagez": ..., "outlet": ..., "version": ...}
QByteArray handOverJson(const ChatHandOver& message);

// "chat" + user + "-" + yyyyMMddHHmmss + "-" + six hex digits + ".json". Characters of the user name that
// cannot stand in a file name (anything but letters, digits, "-" and "_") become "_".
QString handOverFileName(const QString& user, const QDateTime& moment, quint32 random);

// The message of a file's content, or the reason it is refused (size, encoding, JSON shape, a missing or
// overlong field, a control character, a date that does not read).
struct HandOverReading
{
    std::optional<ChatHandOver> message;
    QString reason;
};
HandOverReading parseHandOver(const QByteArray& content);

} // namespace drav::chat
