/*
 * Builds the writable branch copy that the writing benchmarks share, fills the account columns of
 * a copied year, and makes a logged-in session pointing at that copy. The constructor points the
 * settings folder into the temporary folder, copies the shared branch and library with the
 * engine's online backup, creates the report database and writes a disabled lock date.
 * benchSession only reads the paths the copy holds. fillAccountColumns works on whatever
 * transaction database it is given.
 */
#include "BranchCopy.h"

#include "SyntheticBranch.h"
#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/Schema.h"

using namespace Qt::StringLiterals;

namespace drav::bench {

BranchCopy::BranchCopy()
    : transactionDatabase(dir.filePath(u"KORB.mdb"_s))
    , libraryDatabase(dir.filePath(u"KORBLIB.mdb"_s))
    , reportDatabase(dir.filePath(u"dumrep.mdb"_s))
    , smsDatabase(dir.filePath(u"KORBSMS.mdb"_s))
{
    // Set before anything reads settings, so the run's settings land inside the temporary folder
    // and go with it.
    qputenv("DRAVENLE_CONFIG_DIR", dir.filePath(u"config"_s).toUtf8());
    // Read-only handles keep the shared files untouched; the targets were named in the
    // initialisers, which works because dir is declared before the path fields.
    Database(sharedSyntheticBranch(), Database::Mode::ReadOnly).backupTo(transactionDatabase);
    Database(sharedSyntheticLibrary(), Database::Mode::ReadOnly).backupTo(libraryDatabase);
    schema::createDatabaseFile(reportDatabase, schema::DbKind::Report);
    writeLockDate(libraryDatabase, QString::fromLatin1(BranchOutlet), lockingDisabledDate(), u"BENCH"_s);
}

void fillAccountColumns(const QString& transactionDatabase)
{
    Database db(transactionDatabase);
    Transaction tx(db);
    // Example: a T.R.A. dated 2026-03-10 becomes due 2026-04-09, and its nets is the sum of its
    // lines' netamount; a T.R.A. with no lines gets NULL from the empty sum.
    db.exec("UPDATE TRA SET duedate = date(Dates, '+30 days'), times = '10:00:00', "
            "nets = (SELECT sum(netamount) FROM TRADetails d WHERE d.trano = TRA.TRANo)");
    // Only rows with an even rowid change, and a paycode with no T.R.A. gets a NULL due date; this
    // must follow the update above, since it reads the due dates just written.
    db.exec("UPDATE OFR SET duedate = (SELECT min(duedate) FROM TRA t WHERE t.NameCode = OFR.paycode), "
            "tradesc = 'TRA' WHERE rowid % 2 = 0");
    tx.commit();
}

Session benchSession(const BranchCopy& branch, const QString& nameCode)
{
    Session session;
    session.paths.transactionDatabase = branch.transactionDatabase;
    session.paths.libraryDatabase = branch.libraryDatabase;
    session.paths.smsDatabase = branch.smsDatabase;
    session.loggedIn = true;
    session.userName = u"BENCH"_s;
    session.level = 5;
    session.userOutlet = u"MAIN"_s;
    session.activeBranch = u"MAIN"_s;
    session.activeYear = u"2026"_s;
    session.areaCode = QString::fromLatin1(BranchOutlet);
    session.nameCode = nameCode;
    return session;
}

} // namespace drav::bench
