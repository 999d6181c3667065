// The one-line hand-over files of the installation root and the account choice by server number.
#include "agents/HandOverFiles.h"

#include "AgentFixtures.h"
#include "agents/TransferRoutines.h"
#include "foundation/Settings.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace drav::agents {
namespace {

using test::readFile;
using test::writeFile;

// The root ends in '/', so file names are appended directly. The declaration order matters: env
// must exist before root asks it for a path, and root before files is built on it.
class HandOverFilesTest : public ::testing::Test
{
protected:
    test::TestEnvironment env;
    QString root = env.path(QStringLiteral("root/"));
    HandOverFiles files { root };
};

TEST_F(HandOverFilesTest, ServerPathIsValidOnlyWhenItHoldsTheUserDatabase)
{
    const QString server = env.path(QStringLiteral("MORDRAVEN"));
    test::makeServerFolder(server, QStringLiteral("NORTH"), {});
    const QString bare = env.path(QStringLiteral("EMPTY FOLDER"));
    QDir().mkpath(bare);

    // A null line means the file is not written at all. Here value is the trimmed first line, and
    // serverFolder is that folder with a trailing '/' only when it holds the user database.
    const struct
    {
        const char* name;
        QByteArray line; // nothing written when null
        bool valid;
        QString value;
    } rows[] = {
        { "missing file", QByteArray(), false, QString() },
        { "blank line", "   \n", false, QString() },
        { "folder without Holvard", bare.toUtf8() + "/\n", false, bare + u'/' },
        { "server folder", server.toUtf8() + "/\n", true, server + u'/' },
        { "without trailing separator, blanks and CRLF", "  " + server.toUtf8() + "  \r\n", true, server },
        { "with a second line", server.toUtf8() + "\n/elsewhere\n", true, server },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The file is removed first, so each row starts clean and the "missing file" row cannot
        // see an earlier row's file.
        QFile::remove(files.filePath(QStringLiteral("servpath.txt")));
        if (!row.line.isNull())
            writeFile(root + QStringLiteral("servpath.txt"), row.line);
        const ServerPathInfo info = files.GetServPathInfo();
        EXPECT_EQ(info.valid, row.valid);
        EXPECT_EQ(info.value, row.value);
        EXPECT_EQ(info.serverFolder, row.valid ? server + u'/' : QString());
    }
}

TEST_F(HandOverFilesTest, HolvardAndTheUserDatabaseAreFoundInAnyCase)
{
    const QString server = env.path(QStringLiteral("srv"));
    // Upper-case HOLVARD/HOLVARD.MDB must still make the folder valid.
    writeFile(server + QStringLiteral("/HOLVARD/HOLVARD.MDB"), "x");
    files.writeServerFolder(server);
    EXPECT_TRUE(files.GetServPathInfo().valid);
}

TEST_F(HandOverFilesTest, ServerNumberKeepsOnlyOneOrTwo)
{
    // After trimming, only exactly "1" or "2" is kept; "22", "3", "0" and letters give an empty
    // string.
    const struct
    {
        QByteArray line;
        const char* number;
    } rows[] = {
        { "1\n", "1" },
        { "2\n", "2" },
        { " 2 \r\n", "2" },
        { "0\n", "" },
        { "\n", "" },
        { "3\n", "" },
        { "22\n", "" },
        { "x\n", "" },
    };
    EXPECT_EQ(files.GetFTPPathInfo(), QString()) << "missing file";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        writeFile(root + QStringLiteral("FTPPath.txt"), row.line);
        EXPECT_EQ(files.GetFTPPathInfo(), QString::fromLatin1(row.number));
    }
}

TEST_F(HandOverFilesTest, ServiceParametersAreSevenDigitsAndTheBranch)
{
    // The first seven characters are the interval in milliseconds and the rest is the branch.
    // "0300000NORTH" gives 300000 ms and NORTH, the branch may hold spaces or be empty, and six
    // digits fail.
    const struct
    {
        const char* line;
        bool ok;
        int intervalMs;
        const char* branch;
    } rows[] = {
        { "0300000NORTH", true, 300000, "NORTH" },
        { "3600000NORTH", true, 3600000, "NORTH" },
        { "0180000SAN JOSE", true, 180000, "SAN JOSE" },
        { "0001000", true, 1000, "" },
        { "300000NORTH", false, 0, "" },
        { "03a0000NORTH", false, 0, "" },
        { "", false, 0, "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const auto parsed = HandOverFiles::parseServiceParameters(QString::fromUtf8(row.line));
        ASSERT_EQ(parsed.has_value(), row.ok);
        if (!row.ok)
            continue;
        EXPECT_EQ(parsed->intervalMs, row.intervalMs);
        EXPECT_EQ(parsed->branch, QString::fromUtf8(row.branch));
        // Formatting gives back the exact line, so the leading zeros are restored.
        EXPECT_EQ(HandOverFiles::formatServiceParameters(*parsed), QString::fromUtf8(row.line));
    }
}

TEST_F(HandOverFilesTest, WritersReplaceTheWholeLine)
{
    // No param.txt exists yet, so reading yields nothing.
    EXPECT_FALSE(files.readServiceParameters().has_value());
    ASSERT_TRUE(files.writeServiceParameters({ 300000, QStringLiteral("NORTH") }));
    ASSERT_TRUE(files.writeServiceParameters({ 180000, QStringLiteral("SUR") }));
    // The second write replaced the first, and the file holds one line with its newline.
    EXPECT_EQ(readFile(root + QStringLiteral("param.txt")), "0180000SUR\n");
    ASSERT_TRUE(files.readServiceParameters().has_value());
    EXPECT_EQ(files.readServiceParameters()->branch, QStringLiteral("SUR"));

    // 10,000,000 ms needs eight digits and does not fit the seven-digit field, so the write is
    // refused.
    EXPECT_FALSE(files.writeServiceParameters({ 10'000'000, QStringLiteral("NORTH") }));
    // A value with a line break is refused, and the file is not created.
    EXPECT_FALSE(files.writeLine(QStringLiteral("servpath.txt"), QStringLiteral("/a\n/b")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("servpath.txt")));
    ASSERT_TRUE(files.writeServerNumber(QStringLiteral("2")));
    EXPECT_EQ(files.GetFTPPathInfo(), QStringLiteral("2"));
}

TEST(ChooseFtpAccount, OnlyTwoSelectsTheSecondServer)
{
    test::TestEnvironment env;
    Settings settings;
    settings.setFtpAccount(
        1, { QStringLiteral("ftp.primary.example"), 21, QStringLiteral("one"), QStringLiteral("p1") });
    settings.setFtpAccount(
        2, { QStringLiteral("ftp.web.example"), 2121, QStringLiteral("two"), QStringLiteral("p2") });
    const struct
    {
        const char* number;
        const char* host;
    } rows[] = {
        { "2", "ftp.web.example" },
        { " 2\r", "ftp.web.example" },
        { "1", "ftp.primary.example" },
        { "0", "ftp.primary.example" },
        { "3", "ftp.primary.example" },
        { "", "ftp.primary.example" },
        { "TWO", "ftp.primary.example" },
    };
    // Only "2" after trimming, as in " 2\r", picks account 2; every other value falls back to
    // account 1.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        const FtpAccount account = chooseFtpAccount(settings, QString::fromLatin1(row.number));
        EXPECT_EQ(account.host, QString::fromLatin1(row.host));
    }
    // The whole second account is used, not just its host.
    EXPECT_EQ(chooseFtpAccount(settings, QStringLiteral("2")).port, 2121);
    EXPECT_EQ(chooseFtpAccount(settings, QStringLiteral("2")).password, QStringLiteral("p2"));
}

} // namespace
} // namespace drav::agents
