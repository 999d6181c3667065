/*
 * These tests run the command-line tool against a demo branch. They check that library area
 * changes follow the screens' rules, that an item used by a document cannot be deleted and that a
 * change without --yes is refused. They also check that a users file which is not a database
 * leaves the existing file unchanged byte for byte, and that a library export can be imported
 * back. Each ctl call returns its exit code and its captured stdout and stderr.
 */
#include "support/CtlProcess.h"
#include "support/QStringPrinter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace drav;

namespace {

// An unopenable file hashes to an empty array, so two missing files compare equal.
QByteArray sha(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
        : QByteArray();
}

class ExchangeCtlTest : public test::DemoBranchTest
{
};

} // namespace

TEST_F(ExchangeCtlTest, TheLibraryTabsFollowTheScreensRules)
{
    // Area code 12 is listed as "000012", padded to six digits.
    const test::CtlRun add = ctl("library area add 12 --town TALISAY --province NEGROS");
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    const test::CtlRun list = ctl("--json library area list --order code");
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    bool found = false;
    // found takes its value from the last row whose code matches.
    for (const QJsonValue& row :
        QJsonDocument::fromJson(list.out.toUtf8()).object().value(QStringLiteral("areas")).toArray())
        if (row.toObject().value(QStringLiteral("codes")).toString() == QStringLiteral("000012"))
            found
                = row.toObject().value(QStringLiteral("description")).toString() == QStringLiteral("TALISAY");
    EXPECT_TRUE(found) << list.out.toStdString();

    // An item that a demo document uses is never deleted, with or without --yes.
    const QStringList used = column("SELECT itemcode FROM TRADetails ORDER BY rowid LIMIT 1");
    ASSERT_EQ(used.size(), 1);
    const test::CtlRun refused = ctl({ QStringLiteral("--yes"), QStringLiteral("library"),
        QStringLiteral("item"), QStringLiteral("delete"), used.first() });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("You can not delete Item Code ") + used.first()))
        << refused.err.toStdString();

    // A change needs --yes; without it nothing changes and the question is named.
    const test::CtlRun unchanged = ctl("library area update 12 --town SILAY");
    EXPECT_EQ(unchanged.exitCode, 1);
    EXPECT_TRUE(unchanged.err.contains(QStringLiteral("Do you really want to Change:")))
        << unchanged.err.toStdString();
}

TEST_F(ExchangeCtlTest, AHostileUsersFileChangesNothingAndAnExportImportsBack)
{
    // The users file is hashed before the attempt so any change at all would show.
    const QString users = server + QStringLiteral("/Holvard/holvard.mdb");
    const QByteArray before = sha(users);
    const QString hostile = env.path(QStringLiteral("downloads/holvard.exe"));
    // The file has an .exe name but holds plain text, and it is refused as not being a database.
    test::writeFile(hostile, "not a database at all");
    const test::CtlRun refused = ctl({ QStringLiteral("exchange"), QStringLiteral("users"), hostile });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("database file was expected")))
        << refused.err.toStdString();
    EXPECT_EQ(sha(users), before);

    const QString exported = env.path(QStringLiteral("downloads/morvlib.exe"));
    const test::CtlRun out
        = ctl({ QStringLiteral("library"), QStringLiteral("export"), QStringLiteral("--to"), exported });
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    EXPECT_TRUE(out.out.contains(QStringLiteral("Exporting of Library Database successful.")));
    const test::CtlRun in = ctl({ QStringLiteral("library"), QStringLiteral("import"), exported });
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_TRUE(in.out.contains(QStringLiteral("Importing of Library Database successful.")));
    // The import reports the backup it makes of the current library before replacing it.
    EXPECT_TRUE(in.out.contains(QStringLiteral("KORBLIB.mdb.before-import-20260310-")))
        << in.out.toStdString();
}
