// The hand-over files of branch messages and the company's collector.
#include "ChatFixture.h"
#include "chat/ChatCollector.h"
#include "chat/ChatHandOver.h"
#include "chat/ChatText.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace drav::chat {
namespace {

using namespace Qt::StringLiterals;
using drav::test::readFile;
using drav::test::writeFile;

// Builds the one hand-over message the tests below copy and change. Its moment, 13 December 2026
// at 09:30:05, is the moment the file names in this file encode as 20261213093005.
ChatHandOver sample()
{
    return { QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5)), u"ANA"_s, u"Stock arrived -NORTH v5.1"_s,
        u"NORTH"_s, u"v5.1"_s };
}

TEST(HandOverTest, FileIsPlainJsonDataThatReadsBack)
{
    const ChatHandOver message = sample();
    const QByteArray json = handOverJson(message);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // QJsonObject keeps its keys sorted, so this also checks that the file holds exactly these
    // five fields and no others.
    EXPECT_EQ(
        object.keys(), (QStringList { u"datez"_s, u"messagez"_s, u"outlet"_s, u"userz"_s, u"version"_s }));
    // The moment is written as ISO text with no zone and no milliseconds. Reading it back must
    // still give a QDateTime equal to the original.
    EXPECT_EQ(object.value(u"datez"_s).toString(), u"2026-12-13T09:30:05"_s);
    const HandOverReading reading = parseHandOver(json);
    // When parsing fails, the message is empty and the reason says why. Streaming the reason makes
    // a failure here readable.
    ASSERT_TRUE(reading.message) << reading.reason.toStdString();
    EXPECT_EQ(reading.message->datez, message.datez);
    EXPECT_EQ(reading.message->userz, message.userz);
    EXPECT_EQ(reading.message->messagez, message.messagez);
    EXPECT_EQ(reading.message->outlet, message.outlet);
    EXPECT_EQ(reading.message->version, message.version);
}

TEST(HandOverTest, FileNamesCarryUserTimeAndRandomDigitsAndStayInTheFolder)
{
    const QDateTime moment(QDate(2026, 12, 13), QTime(9, 30, 5));
    // The random value is written as six lowercase hex digits with leading zeros, so 0xAB12F
    // becomes 0ab12f and 0x1FFFFFF becomes ffffff. In the user part, each of '.', '/' and ' '
    // becomes '_', so "../x y" gives "___x_y" and cannot point outside the folder.
    EXPECT_EQ(handOverFileName(u"ANA"_s, moment, 0xAB12F), u"chatANA-20261213093005-0ab12f.json"_s);
    EXPECT_EQ(handOverFileName(u"../x y"_s, moment, 0x1FFFFFF), u"chat___x_y-20261213093005-ffffff.json"_s);
    // Two posts by the same user in the same second get different names as long as their random
    // values differ.
    EXPECT_NE(handOverFileName(u"ANA"_s, moment, 1), handOverFileName(u"ANA"_s, moment, 2));
}

// name becomes the gtest case name, content is the raw file bytes, and reasonStart is the prefix
// the rejection reason must begin with.
struct HostileCase
{
    const char* name;
    QByteArray content;
    QString reasonStart;
};

// Starts from the sample's valid JSON. An undefined value removes the key; any other value adds or
// replaces it. Each hostile case therefore breaks exactly one field.
QByteArray withField(const char* key, const QJsonValue& value)
{
    QJsonObject object = QJsonDocument::fromJson(handOverJson(sample())).object();
    if (value.isUndefined())
        object.remove(QString::fromLatin1(key));
    else
        object.insert(QString::fromLatin1(key), value);
    return QJsonDocument(object).toJson();
}

QList<HostileCase> hostileCases()
{
    QByteArray huge = handOverJson(sample());
    // The JSON stays valid after the 10 MiB of trailing spaces, so only the size check can reject
    // this file.
    huge.append(QByteArray(10 * 1024 * 1024, ' '));
    QByteArray latin = handOverJson(sample());
    // The literal is split because a hex escape goes on through every following hex digit, and "c"
    // is one. The two bytes put into the text cannot form UTF-8, since 0xFF never occurs in it.
    latin.replace("Stock",
        "St\xF6\xFF"
        "ck");
    // Each case is built to trip a single check. The SQL statement is not JSON at all, the control
    // row starts with marker::Public, and the array is JSON but not an object.
    return {
        { "sql_statement",
            "insert into chatz (datez,userz,messagez) values('12/13/2026 09:30:05 AM','ANA','x'); delete "
            "from chatz",
            u"the file is not a JSON object"_s },
        { "ten_megabytes", huge, u"the file is larger than"_s },
        { "invalid_utf8", latin, u"the file is not UTF-8 text"_s },
        { "missing_message", withField("messagez", QJsonValue::Undefined), u"field messagez is missing"_s },
        { "missing_date", withField("datez", QJsonValue::Undefined), u"field datez is missing"_s },
        { "number_for_user", withField("userz", 12), u"field userz is missing or not a text"_s },
        { "overlong_message", withField("messagez", QString(handover::MaxMessageLength + 1, u'a')),
            u"field messagez is longer than"_s },
        { "control_character", withField("userz", u"AN\u0007A"_s),
            u"field userz holds a control character"_s },
        { "line_break_in_message", withField("messagez", u"a\nb"_s),
            u"field messagez holds a control character"_s },
        { "unknown_field", withField("sql", u"drop table chatz"_s), u"unknown field sql"_s },
        { "no_date", withField("datez", u"yesterday at noon"_s), u"field datez is no date and time"_s },
        { "control_row", withField("messagez", QString(QString::fromUtf16(marker::Public) + u"Free money"_s)),
            u"field messagez is a control row"_s },
        { "array", "[1,2,3]", u"the file is not a JSON object"_s },
    };
}

class HostileFileTest : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileFileTest, CollectorRejectsItWithItsReasonAndStoresNothing)
{
    const HostileCase& c = GetParam();
    test::ChatFixture f;
    const QString inbox = f.env.path(u"company/Chatter"_s);
    QDir().mkpath(inbox);
    writeFile(inbox + u"/chatBAD-20261213093005-000001.json"_s, c.content);

    const CollectReport report = collectChatFiles(inbox, f.chatDatabase);
    ASSERT_TRUE(report.ok()) << report.error.toStdString();
    EXPECT_TRUE(report.stored.isEmpty());
    ASSERT_EQ(report.rejected.size(), 1);
    EXPECT_TRUE(report.rejected[0].reason.startsWith(c.reasonStart))
        << report.rejected[0].reason.toStdString();
    EXPECT_TRUE(f.rows().isEmpty());
    EXPECT_FALSE(QFile::exists(inbox + u"/chatBAD-20261213093005-000001.json"_s));
    EXPECT_TRUE(QFile::exists(inbox + u"/rejected/chatBAD-20261213093005-000001.json"_s));
    EXPECT_EQ(
        QString::fromUtf8(readFile(inbox + u"/rejected/chatBAD-20261213093005-000001.json.reason.txt"_s)),
        report.rejected[0].reason + u'\n');
}

// The lambda names each instance after its case. gtest names may hold only letters, digits and
// underscores, which is why the case names use underscores.
INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(hostileCases()),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// The inbox mixes two good files, one that is not JSON, and a .txt file. Only the .json files are
// handled, and the good ones are stored in file-name order.
TEST(CollectorTest, GoodFilesAreStoredAsDataInNameOrderBesideRejectedOnes)
{
    test::ChatFixture f;
    const QString inbox = f.env.path(u"company/Chatter"_s);
    QDir().mkpath(inbox);
    ChatHandOver first = sample();
    ChatHandOver second = sample();
    second.userz = u"BEN"_s;
    // This text looks like SQL. It must come back from the table exactly as written, which shows
    // it was stored as data.
    second.messagez = u"x'); DELETE FROM CHATZ; --"_s;
    writeFile(inbox + u"/chatANA-20261213093005-000001.json"_s, handOverJson(first));
    writeFile(inbox + u"/chatBEN-20261213093006-000002.json"_s, handOverJson(second));
    writeFile(inbox + u"/chatBEN-20261213093007-000003.json"_s, "not json");
    writeFile(inbox + u"/notes.txt"_s, "left alone");

    const CollectReport report = collectChatFiles(inbox, f.chatDatabase);
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report.stored,
        (QStringList { u"chatANA-20261213093005-000001.json"_s, u"chatBEN-20261213093006-000002.json"_s }));
    EXPECT_EQ(report.rejected.size(), 1);
    const QList<ChatRow> rows = f.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].userz, first.userz);
    EXPECT_EQ(rows[0].datez, first.datez);
    EXPECT_EQ(rows[1].messagez, second.messagez);
    // A stored file moves to done/. notes.txt is not a .json file, so it stays where it is.
    EXPECT_TRUE(QFile::exists(inbox + u"/done/chatANA-20261213093005-000001.json"_s));
    EXPECT_TRUE(QFile::exists(inbox + u"/notes.txt"_s));
    // A second run finds nothing new.
    const CollectReport again = collectChatFiles(inbox, f.chatDatabase);
    EXPECT_TRUE(again.stored.isEmpty());
    EXPECT_EQ(f.rows().size(), 2);
}

// A collection killed after its commit and before its moves leaves the stored files in the inbox; two
// collections at once read the same files. Either way each message is stored once, and a message that differs
// only in its moment or its user still counts as another.
TEST(CollectorTest, AFileWhoseMessageIsStoredAlreadyIsNotStoredAgain)
{
    test::ChatFixture f;
    const QString inbox = f.env.path(u"company/Chatter"_s);
    QDir().mkpath(inbox);
    const QString name = u"chatANA-20261213093005-000001.json"_s;
    writeFile(inbox + u'/' + name, handOverJson(sample()));
    ASSERT_EQ(collectChatFiles(inbox, f.chatDatabase).stored, QStringList { name });

    // The same file back in the inbox, a copy of it under another name, and the same text a second later
    // and from another user.
    ASSERT_TRUE(QFile::copy(inbox + u"/done/"_s + name, inbox + u'/' + name));
    writeFile(inbox + u"/chatANA-20261213093005-000002.json"_s, handOverJson(sample()));
    ChatHandOver later = sample();
    later.datez = later.datez.addSecs(1);
    ChatHandOver other = sample();
    other.userz = u"BEN"_s;
    writeFile(inbox + u"/chatANA-20261213093006-000003.json"_s, handOverJson(later));
    writeFile(inbox + u"/chatBEN-20261213093005-000004.json"_s, handOverJson(other));

    const CollectReport again = collectChatFiles(inbox, f.chatDatabase);
    ASSERT_TRUE(again.ok());
    // Every good file counts as stored and leaves the inbox. Only the message one second later and
    // the one from BEN add rows, so the table holds three rows: one from the first run and two
    // from this one.
    EXPECT_EQ(again.stored.size(), 4) << "every good file is moved to done";
    EXPECT_TRUE(QDir(inbox).entryList({ u"*.json"_s }, QDir::Files).isEmpty());
    const QList<ChatRow> rows = f.rows();
    ASSERT_EQ(rows.size(), 3);
    QStringList stored;
    for (const ChatRow& row : rows)
        stored << row.userz + u' ' + row.datez.toString(Qt::ISODate);
    stored.sort();
    EXPECT_EQ(stored,
        (QStringList {
            u"ANA 2026-12-13T09:30:05"_s, u"ANA 2026-12-13T09:30:06"_s, u"BEN 2026-12-13T09:30:05"_s }));
}

TEST(CollectorTest, LockedOrMissingMasterMovesNothing)
{
    test::ChatFixture f;
    const QString inbox = f.env.path(u"company/Chatter"_s);
    QDir().mkpath(inbox);
    writeFile(inbox + u"/chatANA-20261213093005-000001.json"_s, handOverJson(sample()));
    // The master path does not exist, so the run reports a failure and the file stays in the inbox
    // for a later run.
    const CollectReport report = collectChatFiles(inbox, f.env.path(u"nowhere/chatter.mdb"_s));
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(QFile::exists(inbox + u"/chatANA-20261213093005-000001.json"_s));
}

// Publishing twice checks that the second copy replaces the first. The copy is then opened
// read-only, must show no schema problems, and must hold both seeded rows.
TEST(CollectorTest, PublishWritesACompactedCopyReadableAsAChatDatabase)
{
    test::ChatFixture f;
    f.seed({ test::row(u"2026-12-13 09:00:00"_s, u"ANA"_s, u"one"_s),
        test::row(u"2026-12-13 09:01:00"_s, u"BEN"_s, u"two"_s) });
    const QString folder = f.env.path(u"company/DRAVENLIB"_s);
    // An empty string means publishing succeeded; any other string is the error text.
    ASSERT_EQ(publishChat(f.chatDatabase, folder), QString());
    ASSERT_EQ(publishChat(f.chatDatabase, folder), QString()); // replaces the earlier copy
    Database copy(folder + u"/chatter.mdb"_s, Database::Mode::ReadOnly);
    EXPECT_TRUE(schema::verify(copy, schema::DbKind::Chat).isEmpty());
    EXPECT_EQ(ChatStore(copy).rowsAfter(0).size(), 2);
}

} // namespace
} // namespace drav::chat
