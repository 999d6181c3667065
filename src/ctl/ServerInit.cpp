/*
 * Creates new server folders and the seed files of the program folder. initServerFolder first
 * validates the branch, year and target. It then builds the whole folder inside a hidden staging
 * folder beside the target: the shared databases with a seeded library, the branch's year
 * databases, due-date schedules, outlet list, lock date, the SUPERVISOR account, optional demo
 * data and the Holvard text files. Finally it renames the staging folder into place, and on any
 * failure the staging folder is removed. seedProgramFolder reuses the same helpers to create or
 * upgrade the report databases and to rebuild the temp and init-data seed folders.
 */
#include "ctl/ServerInit.h"

#include "ctl/DemoAccounts.h"
#include "ctl/SeedData.h"
#include "duedates/DueDateSchedules.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/FileModes.h"
#include "foundation/LockDate.h"
#include "foundation/PasswordHash.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "members/MemberCodes.h"
#include "records/AreaStore.h"
#include "records/MemberStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace drav::ctl {

namespace {

using schema::DbKind;
namespace name = paths::name;

// QSaveFile writes to a temporary file and replaces the path only on commit, so a failed write
// leaves no partial file. Write errors surface as a false commit.
bool writeTextFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

// Fixed texts written into the Holvard folder of each new server folder. MissionVision is also
// written into the program folder's temp seed.
const char MissionVision[]
    = "MISSION: To bring quality products within reach of every Filipino family and to give "
      "every member a fair chance at a business of her own.\n"
      "VISION: A nationwide community of members who grow together.";
const char AdminMessage[] = "Welcome to the branch. Please change your password at your first login.";
const char AdText[] = "New catalogue out now. Ask your upline for the latest promos.";

// The shared files of a server folder's Holvard folder. The library is seeded but has no branch area yet.
void createSharedFiles(const QString& holvard, int year)
{
    // seedLibrary runs inside the transaction opened here. Commit is reached only if seeding
    // returns without throwing.
    filemodes::makeFolders(holvard);
    schema::createDatabaseFile(paths::join(holvard, paths::text(name::UserDatabase)), DbKind::Users);
    schema::createDatabaseFile(paths::join(holvard, paths::text(name::ChatDatabase)), DbKind::Chat);
    const QString library = paths::join(holvard, paths::text(name::LibraryDatabase));
    schema::createDatabaseFile(library, DbKind::Library);
    Database lib(library);
    Transaction tx(lib);
    seedLibrary(lib, year);
    tx.commit();
}

// The transaction database is stamped with databaseVersionText, the same program version that the
// server check later compares against.
void createYearDatabases(const QString& yearFolder)
{
    filemodes::makeFolders(yearFolder);
    schema::createDatabaseFile(
        paths::join(yearFolder, paths::text(name::TransactionDatabase)), DbKind::Transaction, databaseVersionText());
    schema::createDatabaseFile(paths::join(yearFolder, paths::text(name::SmsDatabase)), DbKind::Sms);
    schema::createDatabaseFile(paths::join(yearFolder, paths::text(name::CompanionDatabase)), DbKind::Companion);
}

// Opens read-only. Used to confirm that a member code exists before SUPERVISOR is tied to it or
// reported.
bool hasMember(const QString& transactionDatabase, const QString& code)
{
    Database korb(transactionDatabase, Database::Mode::ReadOnly);
    return MemberStore(korb).exists(code);
}

// Hidden and system entries count, so a folder holding only a hidden file is not treated as empty.
bool isEmptyFolder(const QString& path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

// The version stamped into new transaction and report databases and into the Holvard versions
// file.
QString databaseVersionText()
{
    return programVersionText();
}

InitResult initServerFolder(const InitOptions& options, const Clock& clock)
{
    InitResult result;
    // The branch is trimmed and upper-cased before any check, so " north " becomes "NORTH", which
    // also names the branch folder and the outlet.
    const QString branch = options.branch.trimmed().toUpper();
    if (options.serverFolder.trimmed().isEmpty()) {
        result.error = QStringLiteral("Give the server folder with --server.");
        return result;
    }
    // The branch must be a single folder name. TEMP and QORINDATA are refused as well.
    if (branch.isEmpty() || branch.contains(QLatin1Char('/')) || branch.contains(QLatin1Char('\\'))
        || branch == QLatin1String(".") || branch == QLatin1String("..") || branch == QLatin1String("TEMP")
        || branch == QLatin1String("QORINDATA")) {
        result.error
            = QStringLiteral("Give a branch name with --branch (a folder name; not TEMP or QORINDATA).");
        return result;
    }
    // A year of zero or less means the clock's current year.
    const int year = options.year > 0 ? options.year : clock.today().year();
    if (year < 1900 || year > 9999) {
        result.error = QStringLiteral("The year must have four digits.");
        return result;
    }

    const QString target = QDir::cleanPath(QDir(options.serverFolder).absolutePath());
    // The target may be absent or an empty folder. A non-empty folder or a plain file is refused
    // before anything is built.
    if (QFileInfo::exists(target) && !(QFileInfo(target).isDir() && isEmptyFolder(target))) {
        result.error = QStringLiteral("%1 already exists and is not empty; choose a new folder.").arg(target);
        return result;
    }

    // Build everything in a staging folder beside the target, then move it into place in one rename.
    const QString parent = QFileInfo(target).absolutePath();
    if (!filemodes::makeFolders(parent)) {
        result.error = QStringLiteral("Cannot create %1.").arg(parent);
        return result;
    }
    // For a target /srv/main the staging folder is /srv/.main.partial. Any leftover from an
    // earlier run is removed first.
    const QString staging = paths::join(
        parent, QStringLiteral(".") + QFileInfo(target).fileName() + QStringLiteral(".partial"));
    QDir(staging).removeRecursively();
    // Each failure after this point removes the staging folder. The returned result may already
    // hold an area code or user count, but ok stays false.
    auto fail = [&](const QString& message) {
        QDir(staging).removeRecursively();
        result.error = message;
        return result;
    };

    const QString yearText = QString::number(year);
    try {
        // The layout points at the staging folder, so every database path below resolves there
        // until the final rename.
        const paths::ServerLayout layout(staging);
        const QString holvard = paths::join(staging, paths::text(name::Holvard));
        createSharedFiles(holvard, year);

        const QString branchFolder = paths::join(paths::join(staging, paths::text(name::DataServ)), branch);
        createYearDatabases(paths::join(branchFolder, yearText));
        filemodes::makeFolders(paths::join(branchFolder, paths::text(name::Pictures)));

        // The branch area is added in its own committed transaction. Its code is reused for the
        // lock date, the demo documents and the demo cashier.
        const QString library = layout.libraryDatabase();
        {
            Database lib(library);
            Transaction tx(lib);
            result.areaCode = ensureBranchArea(lib, branch);
            tx.commit();
        }
        // Due-date windows from the start of the previous year, so documents of both years find their dates.
        generateDueDateSchedules(library, QDate(year - 1, 1, 1), ScheduleSettings {});
        // The outlet list needs the schedules and the branch area to be in place already.
        if (!refreshOutletList(layout.userDatabase(), library))
            return fail(QStringLiteral("The library could not be read while listing the outlets."));
        writeLockDate(library, result.areaCode, lockingDisabledDate(), QStringLiteral("SUPERVISOR"));

        // An empty password is replaced by a generated one, returned in
        // generatedSupervisorPassword. Only its hash is stored.
        QString password = options.supervisorPassword;
        if (password.isEmpty()) {
            password = generatePassword();
            result.generatedSupervisorPassword = password;
        }
        const QString hash = hashPassword(password);
        {
            Database users(layout.userDatabase());
            Transaction tx(users);
            // SUPERVISOR starts at level 5 with member code 000000 and the branch as its outlet.
            users.exec("INSERT INTO logger (username, realname, password, levels, namecode, outlet) "
                       "VALUES ('SUPERVISOR', 'BRANCH SUPERVISOR', ?, 5, '000000', ?)",
                hash, branch);
            result.users = 1;
            // The demo transaction database commits before the user database. An exception in
            // either seeding step leaves both uncommitted. Demo users share SUPERVISOR's hash.
            if (options.demo) {
                Database korb(layout.transactionDatabase(branch, yearText));
                Transaction korbTx(korb);
                const DemoCounts counts = seedDemoBranch(korb, users, branch, hash, clock.today());
                seedDemoDocuments(korb, library, result.areaCode, year, clock.today());
                korbTx.commit();
                result.members = counts.members;
                result.users += counts.users;
            }
            tx.commit();
        }
        // Documents record who encoded them by member code, so SUPERVISOR must stand for a member.
        if (!options.supervisorCode.trimmed().isEmpty()) {
            // The code is padded before the lookup. Without --demo the branch has no members, so
            // any given code fails here.
            const QString code = padMemberCode(options.supervisorCode);
            if (!hasMember(layout.transactionDatabase(branch, yearText), code))
                return fail(QStringLiteral(
                    "Member %1 is not among the members of branch %2, so SUPERVISOR cannot encode as that "
                    "member. A new server folder has members only with --demo: leave out --supervisor-code, "
                    "add the member, then set the code with 'dravctl user set SUPERVISOR --code CODE' as the "
                    "master account (MORVANE).")
                                .arg(code, branch));
            Database users(layout.userDatabase());
            users.exec("UPDATE logger SET namecode = ? WHERE username = 'SUPERVISOR'", code);
        }
        {
            // supervisorCode is reported only when the stored code names an existing member. With
            // the default 000000 and no such member it stays empty.
            Database users(layout.userDatabase(), Database::Mode::ReadOnly);
            Query code(users, "SELECT namecode FROM logger WHERE username = 'SUPERVISOR'");
            if (code.next() && hasMember(layout.transactionDatabase(branch, yearText), code.text(0)))
                result.supervisorCode = code.text(0);
        }
        if (options.demo) {
            // The demo's accounts go through the cashier's rules, as the demo supervisor (member 000001).
            Session cashier;
            cashier.loggedIn = true;
            cashier.userName = QStringLiteral("SUPERVISOR");
            cashier.realName = QStringLiteral("BRANCH SUPERVISOR");
            cashier.level = 5;
            cashier.nameCode = QStringLiteral("000001");
            cashier.userOutlet = branch;
            cashier.activeBranch = branch;
            cashier.activeYear = yearText;
            cashier.areaCode = result.areaCode;
            cashier.paths.serverFolder = staging;
            cashier.paths.userDatabase = layout.userDatabase();
            cashier.paths.libraryDatabase = library;
            cashier.paths.transactionDatabase = layout.transactionDatabase(branch, yearText);
            seedDemoAccounts(cashier, clock.today());
        }

        // The writes short-circuit: the first failed file stops the rest, and a single error
        // covers all five.
        const bool textsWritten
            = writeTextFile(layout.holvardFile(paths::text(name::BranchFile)), branch + QLatin1Char('\n'))
            && writeTextFile(
                layout.holvardFile(paths::text(name::VersionsFile)), databaseVersionText() + QLatin1Char('\n'))
            && writeTextFile(layout.holvardFile(paths::text(name::MissionVision)), QString::fromUtf8(MissionVision))
            && writeTextFile(layout.holvardFile(paths::text(name::AdminText)), QString::fromUtf8(AdminMessage))
            && writeTextFile(layout.holvardFile(paths::text(name::AdText)), QString::fromUtf8(AdText));
        if (!textsWritten)
            return fail(QStringLiteral("The text files of the Holvard folder could not be written."));
    } catch (const DbError& e) {
        return fail(e.message());
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    // An empty target folder is removed first so that the rename finds the name free.
    if (QFileInfo::exists(target) && !QDir().rmdir(target))
        return fail(QStringLiteral("Cannot replace the empty folder %1.").arg(target));
    if (!QDir().rename(staging, target))
        return fail(QStringLiteral("Cannot move the new server folder into %1.").arg(target));

    result.ok = true;
    // These fields are set only on success, after the folder is in its final place.
    result.serverFolder = paths::withTrailingSeparator(target);
    result.branch = branch;
    result.year = yearText;
    return result;
}

bool seedProgramFolder(const QString& programFolder, QString& error)
{
    try {
        const QString dummy = paths::join(programFolder, paths::text(name::DummyFolder));
        filemodes::makeFolders(dummy);
        // ConversionTemplate is created with the transaction-database layout. Both header
        // databases share one kind.
        const struct
        {
            const char16_t* file;
            DbKind kind;
        } reportFiles[] = {
            { name::ReportDatabase, DbKind::Report },
            { name::DownlineDatabase, DbKind::Downline },
            { name::RankingsDatabase, DbKind::Rankings },
            { name::Headers1Database, DbKind::Headers },
            { name::Headers2Database, DbKind::Headers },
            { name::StrPortDatabase, DbKind::StrPort },
            { name::ExportDatabase, DbKind::Export },
            { name::ConversionTemplate, DbKind::Transaction },
        };
        for (const auto& f : reportFiles) {
            const QString path = paths::join(dummy, paths::text(f.file));
            // Existing report files are upgraded in place rather than recreated. Only missing ones
            // are created with the current version.
            if (QFileInfo::exists(path)) {
                // Report databases keep the header a branch wrote into them; bring their layout up to date.
                Database db(path);
                schema::upgrade(db, f.kind);
            } else {
                schema::createDatabaseFile(path, f.kind, databaseVersionText());
            }
        }

        // Seed copies of the shared files for a new server folder, rebuilt on every build.
        const QString temp = paths::join(programFolder, paths::text(name::TempFolder));
        // The temp seed is rebuilt from scratch on every call. Its year comes from the system
        // date, not from a Clock.
        QDir(temp).removeRecursively();
        createSharedFiles(temp, QDate::currentDate().year());
        const QString library = paths::join(temp, paths::text(name::LibraryDatabase));
        generateDueDateSchedules(library, QDate(QDate::currentDate().year() - 1, 1, 1), ScheduleSettings {});
        // The outlet-list result is ignored here, unlike in initServerFolder.
        refreshOutletList(paths::join(temp, paths::text(name::UserDatabase)), library);
        if (!writeTextFile(paths::join(temp, paths::text(name::MissionVision)), QString::fromUtf8(MissionVision))) {
            error = QStringLiteral("Cannot write %1.").arg(temp);
            return false;
        }

        // Seed files of a new branch folder (nothing but its pictures folder is made there) and of a year.
        const QString initdata = paths::join(programFolder, paths::text(name::InitDataFolder));
        const QString initYear = paths::join(initdata, paths::text(name::InitDataYearFolder));
        // The init-data folder is also rebuilt. Only the year databases are created in it.
        QDir(initdata).removeRecursively();
        filemodes::makeFolders(initdata);
        createYearDatabases(initYear);
    } catch (const DbError& e) {
        error = e.message();
        return false;
    }
    return true;
}

} // namespace drav::ctl
