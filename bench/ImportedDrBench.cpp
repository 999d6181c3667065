// The imported D.R. on a busy branch year: the import list of a working copy of 2,000 T.R.A.s the purchasing
// department sent, and a new D.R. made from an imported T.R.A. of 200 lines (header saved, lines copied). No
// target of their own; a document of 200 lines opens in the screen in under 100 ms, which is the yardstick.
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "documents/DocumentHeaders.h"
#include "exchange/ImportedDr.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/Prompter.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "members/RecordingAlertSender.h"
#include "session/Session.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// Answers nothing: a step that asks a question is a failed benchmark.
class SilentPrompter : public drav::Prompter
{
public:
    // Every question gets 0, so no dialog ever gets an answer that would let a step go on.
    int showMessage(const Message&) override { return 0; }
    // Yes/no boxes always answer false.
    bool messageBox(Icon, const QString&, bool, bool) override { return false; }
    // Input boxes always return no text.
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

// A private copy of the shared branch and a working copy of imported documents beside it.
struct ImportBranch
{
    // Builds the private branch once: it copies the shared files, creates the working copy and
    // sets a logged-in session. Every step finishes before the first benchmark uses it.
    ImportBranch()
    {
        qputenv("DRAVENLE_CONFIG_DIR", dir.filePath(u"config"_s).toUtf8());
        session.paths.transactionDatabase = dir.filePath(u"KORB.mdb"_s);
        session.paths.libraryDatabase = dir.filePath(u"KORBLIB.mdb"_s);
        // Copies the shared branch and library into this temporary directory by database backup.
        // The saves made by the benchmarks then change only these copies.
        drav::Database(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly)
            .backupTo(session.paths.transactionDatabase);
        drav::Database(drav::bench::sharedSyntheticLibrary(), drav::Database::Mode::ReadOnly)
            .backupTo(session.paths.libraryDatabase);
        // Stores, for the branch outlet and under the user BENCH, the lock date that
        // `lockingDisabledDate` returns.
        drav::writeLockDate(session.paths.libraryDatabase, QString::fromLatin1(drav::bench::BranchOutlet),
            drav::lockingDisabledDate(), u"BENCH"_s);

        workingCopy = dir.filePath(u"strport.mdb"_s);
        // The working copy starts as an empty file with the StrPort schema. The branch copy is
        // attached under the name "branch" so that the INSERT ... SELECT below can read it.
        drav::schema::createDatabaseFile(workingCopy, drav::schema::DbKind::StrPort);
        drav::Database db(workingCopy);
        db.attach(session.paths.transactionDatabase, u"branch"_s);
        drav::Transaction tx(db);
        // Copies the first 1,999 branch T.R.A. headers by number, relabelled as coming from the
        // other outlet. With the one added next, the working copy holds the 2,000 T.R.A.s that the
        // list benchmark checks for.
        db.exec(
            "INSERT INTO TRA (TRANo, Dates, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, recdesc, "
            "tratype) SELECT TRANo, Dates, ?, 'SOURCE', NameCode, namedesc, 'FOR MAIN BRANCH', reccode, "
            "'HO' || char(186), tratype FROM branch.TRA ORDER BY TRANo LIMIT 1999",
            QString::fromLatin1(drav::bench::OtherOutlet));
        // Adds T.R.A. 999999, the document the D.R. benchmark imports, as an IOU from member
        // 000001.
        db.exec(
            "INSERT INTO TRA (TRANo, Dates, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, recdesc, "
            "tratype) VALUES ('999999', '2026-06-14', ?, 'SOURCE', '000001', 'WAREHOUSE', 'FOR MAIN "
            "BRANCH', '000001', 'HO' || char(186), 'IOU')",
            QString::fromLatin1(drav::bench::OtherOutlet));
        // Attaches 200 lines taken from the branch's lines, in no set order, to T.R.A. 999999.
        // Each is marked unposted.
        db.exec(
            "INSERT INTO TRADetails (trano, itemcode, itemdesc, pricecode, price, pricedesc, qty, "
            "grossamount, "
            "discount, netamount, posted) SELECT '999999', itemcode, itemdesc, pricecode, price, pricedesc, "
            "qty, grossamount, discount, netamount, 0 FROM branch.TRADetails LIMIT 200");
        tx.commit();

        // The session is logged in at level 5 as BENCH, with the branch outlet as its area. The
        // save step reads these values.
        session.loggedIn = true;
        session.userName = u"BENCH"_s;
        session.level = 5;
        session.nameCode = u"000001"_s;
        session.activeBranch = u"MAIN"_s;
        session.activeYear = u"2026"_s;
        session.areaCode = QString::fromLatin1(drav::bench::BranchOutlet);
    }

    QTemporaryDir dir;
    drav::Session session;
    drav::Settings settings;
    drav::FixedClock clock { QDateTime(QDate(2026, 6, 15), QTime(10, 0)) };
    SilentPrompter prompter;
    drav::RecordingAlertSender alerts;
    QString workingCopy;
};

ImportBranch& branch()
{
    // Built on first use and shared by both benchmarks for the rest of the program.
    static ImportBranch b;
    return b;
}

void ImportListOf2000Tras(benchmark::State& state)
{
    ImportBranch& b = branch();
    drav::bench::RawBaseline baseline(
        state, b.workingCopy, { { "SELECT * FROM TRA ORDER BY TRANo DESC", {} } });
    for (auto _ : state) {
        const QList<drav::exchange::ImportedDocument> list
            = drav::exchange::importedDocuments(b.workingCopy, drav::RecordKind::Tra);
        // Any count other than 2,000 means some imported T.R.A.s are missing from the list, so the
        // run is reported as an error.
        if (list.size() != 2000)
            state.SkipWithError("the working copy's T.R.A.s are not all listed");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(ImportListOf2000Tras)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrFromAnImportedTraOf200Lines(benchmark::State& state)
{
    ImportBranch& b = branch();
    // The list is read once, outside the timing. Only the save is measured.
    const QList<drav::exchange::ImportedDocument> list
        = drav::exchange::importedDocuments(b.workingCopy, drav::RecordKind::Tra);
    const drav::exchange::ImportedDocument document = list.first(); // the highest number: 999999
    drav::bench::RawBaseline baseline(
        state, b.workingCopy, { { "SELECT * FROM TRADetails WHERE trano = '999999'", {} } });
    for (auto _ : state) {
        // A fresh DocumentHeaders is built on every pass from the shared session, settings, clock,
        // prompter and alert sender.
        drav::DocumentHeaders headers(b.session, b.settings, b.clock, b.prompter, b.alerts);
        // Each pass saves a new D.R. into the branch copy. The entry is built from the imported
        // document and the session's area code, and the lines come from the working copy.
        const drav::DocumentOutcome outcome
            = drav::exchange::saveImportedDr(headers, drav::RecordKind::Tra, document.number,
                drav::exchange::importedDrEntry(drav::RecordKind::Tra, document, b.session.areaCode),
                b.workingCopy, b.session.paths.transactionDatabase);
        if (!outcome.done())
            state.SkipWithError(outcome.message.toStdString().c_str());
    }
}
BENCHMARK(DrFromAnImportedTraOf200Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
