/*
 * Builds a throwaway branch server folder inside the test environment and answers paths into it.
 * The constructor creates the user and library databases and seeds them with six accounts that
 * share one hashed password, an outlet row and three delivery alert ranges. It then adds the MAIN
 * year with its three databases and one member, creates an empty NORTH branch folder, and only
 * then points the settings at the server. All path helpers derive from m_server, so addYear,
 * breakYear and setVersion change the same files the tests open. startup runs the real start-up
 * sequence against a fake install folder with a fixed picture roll.
 */
#include "ServerFixture.h"

#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/PasswordHash.h"
#include "foundation/Schema.h"

#include <QDir>

namespace drav::test {

using schema::DbKind;

ServerFixture::ServerFixture()
    : settings(std::make_unique<Settings>())
    , m_server(env.path(QStringLiteral("server")) + QLatin1Char('/'))
{
    // The database folder has to exist before createDatabaseFile writes the user and library files
    // into it.
    QDir().mkpath(m_server + QStringLiteral("Holvard"));
    schema::createDatabaseFile(userDatabase(), DbKind::Users);
    schema::createDatabaseFile(libraryDatabase(), DbKind::Library);
    // The password is hashed once and the hash is reused for every account, so all six accept
    // Password.
    const QString hash = hashPassword(QString::fromLatin1(Password));
    {
        Database users(userDatabase());
        struct Account
        {
            const char* name;
            const char* realName;
            int level;
            const char* nameCode;
            const char* outlet;
        };
        // NOBRANCH has an empty outlet and FARAWAY points at NORTH, which gets a folder but no
        // year, so tests can reach both cases.
        for (const Account& a : { Account { "ANNA", "ANNA REYES", 3, "000012", "MAIN" },
                 Account { "VIEWER", "VIC VIEW", 1, "000000", "MAIN" },
                 Account { "BOSS", "BEA BOSS", 4, "000000", "MAIN" },
                 Account { "DEV", "DAN DEV", 5, "000000", "MAIN" },
                 Account { "NOBRANCH", "NINA NOONE", 3, "000000", "" },
                 Account { "FARAWAY", "FE FAR", 3, "000000", "NORTH" } }) {
            users.exec("INSERT INTO logger (username, realname, password, levels, namecode, outlet) VALUES "
                       "(?, ?, ?, ?, ?, ?)",
                QString::fromLatin1(a.name), QString::fromLatin1(a.realName), hash, a.level,
                QString::fromLatin1(a.nameCode), QString::fromLatin1(a.outlet));
        }
        users.exec("INSERT INTO outlets (codes, descriptions, branchname, branchadd) VALUES ('100201', "
                   "'MAIN', 'MAIN', 'MAIN')");
    }
    {
        Database library(libraryDatabase());
        // The ranges are inserted out of order and the area codes differ in case, which lets the
        // alert number tests show both the ordering and the case rule.
        library.exec("INSERT INTO SETUPTRA (tralow, trahigh, areacode, areadesc) VALUES (30, 39, 'DEL', "
                     "'09170000003')");
        library.exec("INSERT INTO SETUPTRA (tralow, trahigh, areacode, areadesc) VALUES (10, 19, 'del', "
                     "'09170000001')");
        library.exec("INSERT INTO SETUPTRA (tralow, trahigh, areacode, areadesc) VALUES (20, 29, 'APP', "
                     "'09179999999')");
    }
    // Each scoped Database above is closed before the year's files are created. The year is
    // stamped with programVersionText().
    addYear(QStringLiteral("MAIN"), QStringLiteral("2026"), programVersionText());
    {
        Database korb(transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026")));
        korb.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, actives, statdesc) "
                  "VALUES ('000012', 'REYES', 'ANNA', 'BAUTISTA', 'NO', 'ENCODER')");
    }
    // mkpath creates NORTH only as a parent of Pictures, so NORTH lists as a branch without any
    // year.
    QDir().mkpath(dataPath() + QStringLiteral("NORTH/Pictures"));
    settings->setServerPath(m_server);
}

QString ServerFixture::userDatabase() const
{
    return m_server + QStringLiteral("Holvard/holvard.mdb");
}

QString ServerFixture::libraryDatabase() const
{
    return m_server + QStringLiteral("Holvard/KORBLIB.mdb");
}

QString ServerFixture::dataPath() const
{
    return m_server + QStringLiteral("DataServ/");
}

QString ServerFixture::yearFolder(const QString& branch, const QString& year) const
{
    return dataPath() + branch + QLatin1Char('/') + year + QLatin1Char('/');
}

QString ServerFixture::transactionDatabase(const QString& branch, const QString& year) const
{
    return yearFolder(branch, year) + QStringLiteral("KORB.mdb");
}

void ServerFixture::addYear(const QString& branch, const QString& year, const QString& version)
{
    QDir().mkpath(yearFolder(branch, year));
    schema::createDatabaseFile(transactionDatabase(branch, year), DbKind::Transaction, version);
    schema::createDatabaseFile(yearFolder(branch, year) + QStringLiteral("KORBSMS.mdb"), DbKind::Sms);
    schema::createDatabaseFile(yearFolder(branch, year) + QStringLiteral("KORBTMP.mdb"), DbKind::Companion);
}

void ServerFixture::breakYear(const QString& branch, const QString& year)
{
    // The file is overwritten with 8192 identical bytes, so the path still exists but no longer
    // opens as a database.
    writeFile(transactionDatabase(branch, year), QByteArray(8192, '\x42'));
}

void ServerFixture::setVersion(const QString& branch, const QString& year, const QString& version)
{
    Database db(transactionDatabase(branch, year));
    // Deleting first leaves at most one VersionNo row, and an empty version leaves the table
    // empty.
    db.exec("DELETE FROM VersionNo");
    if (!version.isEmpty())
        db.exec("INSERT INTO VersionNo (versionno) VALUES (?)", version);
}

StartupState ServerFixture::startup(const QString& commandLine, int pictureRoll)
{
    // section(..., 0, -4) drops the last three path parts. For example,
    // .../install/Systems/dummy/x becomes .../install, the program root whose Systems folder is
    // passed next.
    const QString root = env.path(QStringLiteral("install/Systems/dummy/x")).section(QLatin1Char('/'), 0, -4);
    const paths::ProgramFolders folders { paths::withTrailingSeparator(root),
        paths::withTrailingSeparator(root + QStringLiteral("/Systems")) };
    // The roll callback ignores randomness and returns pictureRoll clamped into [lo, hi], so each
    // test chooses the picture deterministically.
    return runStartup(*settings, folders, commandLine,
        [pictureRoll](int lo, int hi) { return qBound(lo, pictureRoll, hi); });
}

} // namespace drav::test
