/*
 * Writes and reads the JSON hand-over file that carries one chat message. handOverJson writes the
 * five fields as strings in compact JSON, and handOverFileName builds a unique-looking file name
 * from the user, the moment and a random number. parseHandOver is the strict reader used by the
 * collector. It checks size, UTF-8, a JSON object, that only the five known keys appear, each
 * field's type, emptiness, length and characters, and finally the date, and it gives the first
 * failure as the reason.
 */
#include "chat/ChatHandOver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace drav::chat {

using namespace Qt::StringLiterals;

namespace {

const QString DateKey = u"datez"_s;
const QString UserKey = u"userz"_s;
const QString MessageKey = u"messagez"_s;
const QString OutletKey = u"outlet"_s;
const QString VersionKey = u"version"_s;

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Refused are the C0 range below 0x20 (tab and newline included, so a message of several
        // lines is refused), DEL, the C1 range 0x80 to 0x9F, and the Unicode line and paragraph
        // separators.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

} // namespace

QByteArray handOverJson(const ChatHandOver& message)
{
    QJsonObject object;
    // A local date and time written this way has exactly 19 characters, which is the length
    // parseHandOver requires.
    object.insert(DateKey, message.datez.toString(Qt::ISODate));
    object.insert(UserKey, message.userz);
    object.insert(MessageKey, message.messagez);
    object.insert(OutletKey, message.outlet);
    object.insert(VersionKey, message.version);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString handOverFileName(const QString& user, const QDateTime& moment, quint32 random)
{
    QString safe;
    for (const QChar c : user) {
        // Only ASCII letters and digits are kept, so "Ana María" becomes "Ana_Mar_a".
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'-' || c == u'_';
        safe.append(plain ? c : u'_');
    }
    return u"chat"_s + safe + u'-' + moment.toString(u"yyyyMMddHHmmss"_s) + u'-'
        + QString::number(random & 0xFFFFFFu, 16).rightJustified(6, u'0') + u".json"_s;
}

HandOverReading parseHandOver(const QByteArray& content)
{
    HandOverReading reading;
    if (content.size() > handover::MaxFileBytes) {
        reading.reason = u"the file is larger than %1 bytes"_s.arg(handover::MaxFileBytes);
        return reading;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder flags invalid UTF-8 sequences, which fromJson would not report as such.
    const QString text = decoder.decode(content);
    if (decoder.hasError()) {
        reading.reason = u"the file is not UTF-8 text"_s;
        return reading;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A valid JSON array or scalar is refused here as well.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        reading.reason = u"the file is not a JSON object"_s;
        return reading;
    }
    const QJsonObject object = document.object();
    static const QStringList keys { DateKey, UserKey, MessageKey, OutletKey, VersionKey };
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!keys.contains(it.key())) {
            // The key is cut to 40 characters so a long key cannot make a long reason.
            reading.reason = u"unknown field "_s + it.key().left(40);
            return reading;
        }
    }
    // The key member refers to the namespace-level key strings. The order of fields fixes the
    // indexes into values used after the loop.
    struct Field
    {
        const QString& key;
        int limit;
        bool mayBeEmpty;
    };
    const Field fields[] = {
        { DateKey, 19, false },
        { UserKey, handover::MaxUserLength, false },
        { MessageKey, handover::MaxMessageLength, false },
        { OutletKey, handover::MaxOutletLength, true },
        { VersionKey, handover::MaxVersionLength, true },
    };
    QStringList values;
    for (const Field& field : fields) {
        const QJsonValue value = object.value(field.key);
        // A missing key gives an undefined value and a number gives a non-string value; both are
        // refused.
        if (!value.isString()) {
            reading.reason = u"field "_s + field.key + u" is missing or not a text"_s;
            return reading;
        }
        const QString v = value.toString();
        if (v.isEmpty() && !field.mayBeEmpty) {
            reading.reason = u"field "_s + field.key + u" is empty"_s;
            return reading;
        }
        if (v.size() > field.limit) {
            reading.reason = u"field "_s + field.key + u" is longer than %1 characters"_s.arg(field.limit);
            return reading;
        }
        if (hasControlCharacter(v)) {
            reading.reason = u"field "_s + field.key + u" holds a control character"_s;
            return reading;
        }
        values.append(v);
    }
    const QDateTime datez = QDateTime::fromString(values[0], Qt::ISODate);
    // Both tests are needed. "2026-12-13T10:15" parses but has 16 characters, and a text with
    // milliseconds or an offset is longer than 19, so both are refused.
    if (!datez.isValid() || values[0].size() != 19) {
        reading.reason = u"field datez is no date and time"_s;
        return reading;
    }
    reading.message = ChatHandOver { datez, values[1], values[2], values[3], values[4] };
    return reading;
}

} // namespace drav::chat
