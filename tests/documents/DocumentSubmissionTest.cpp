/*
 * Tests for DocumentSubmission. They check when a document may be submitted, that it is marked
 * once by appending Submitted to its recdesc, what gets printed, and when a T.R.A. is held.
 * RecordingPrinter logs each print request. FakeAccounts opens its own database and transaction in
 * beginSubmission. markSubmitted and ComputeAccount write through that transaction, and
 * commitSubmission or abandonSubmission ends it, so the calls must come in the order begin, mark,
 * runs, then commit or abandon. The fixture seeds one member, one D.R. and one T.R.A., and each
 * test reads recdesc back to see what stuck.
 */
#include "documents/DocumentSubmission.h"

#include "BranchFixture.h"
#include "documents/AccountComputation.h"
#include "documents/DocumentPrinter.h"
#include "foundation/Database.h"
#include "records/DocumentMarks.h"
#include "records/DocumentStore.h"

using namespace drav;

namespace {

// Mark appended to recdesc once a document is submitted; the tests compare recdesc against "ANNA"
// + Submitted, plus "*" when the T.R.A. is held.
const QString Submitted = QStringLiteral("\u00BA");

// One printDocument call; the defaulted equality lets whole lists of prints be compared in order
// with EXPECT_EQ.
struct Print
{
    RecordKind kind;
    QString number;
    bool allowed;
    bool operator==(const Print&) const = default;
};

class RecordingPrinter : public DocumentPrinter
{
public:
    // Appends every call in order, so a test can check both how many prints happened and the
    // printingAllowed flag of each.
    void printDocument(RecordKind kind, const QString& number, bool printingAllowed) override
    {
        prints.append({ kind, number, printingAllowed });
    }
    QList<Print> prints;
};

// Stands in for the account journal: answers a fixed state and holds the T.R.A. as the journal would, in the
// submission's one transaction.
class FakeAccounts : public AccountComputation
{
public:
    // Only keeps the path; the database is not opened until beginSubmission.
    explicit FakeAccounts(QString transactionDatabase)
        : m_path(std::move(transactionDatabase))
    { }
    // Opens a fresh Database and Transaction for each submission; the bool argument is ignored.
    // Every other override except FillCashBlock needs this call first, because m_db and m_tx are
    // null until then.
    void beginSubmission(bool) override
    {
        calls << QStringLiteral("begin");
        m_db = std::make_unique<Database>(m_path);
        m_tx = std::make_unique<Transaction>(*m_db);
    }
    // Returns nullopt when no T.R.A. header exists for the number; otherwise it returns
    // MarkSubmitted's result, written through the open transaction.
    std::optional<bool> markSubmitted(const QString& number) override
    {
        calls << QStringLiteral("mark");
        if (!DocumentStore(*m_db, RecordKind::Tra).header(number))
            return std::nullopt;
        return MarkSubmitted(*m_db, RecordKind::Tra, number);
    }
    // Commits, then drops the transaction before the database it was built on.
    void commitSubmission() override
    {
        calls << QStringLiteral("commit");
        m_tx->commit();
        m_tx.reset();
        m_db.reset();
    }
    // Drops the transaction without committing; the failure test expects recdesc to be unchanged
    // afterwards.
    void abandonSubmission() noexcept override
    {
        calls << QStringLiteral("abandon");
        m_tx.reset();
        m_db.reset();
    }
    // Logs "member number date cash", where the bool becomes 0 or 1. The log grows before the
    // failOnRun check, so failOnRun = 1 throws on the first run. Otherwise it sets the hold
    // whenever state is not Clear; with PastDue, recdesc becomes "ANNA" + Submitted + "*".
    AccountState ComputeAccount(
        const QString& member, const QString& number, const QDate& asOf, bool cash) override
    {
        runs << QStringLiteral("%1 %2 %3 %4").arg(member, number, asOf.toString(Qt::ISODate)).arg(cash);
        if (failOnRun == runs.size())
            throw DbError(
                DbError::Kind::DiskFull, QStringLiteral("Cannot write to KORB.mdb: the disk is full."));
        setHeld(*m_db, number, state != AccountState::Clear);
        return state;
    }
    // Logs number plus suffix, e.g. "000003-CSH" for a cash T.R.A.
    void FillCashBlock(const QString&, const QString& number, const QString& suffix) override
    {
        blocks << number + suffix;
    }
    // Returned by every run; any value other than Clear also sets the hold.
    AccountState state = AccountState::Clear;
    int failOnRun = 0; // the run (1 or 2) that fails as a full disk would; 0 for none
    QStringList runs;
    QStringList blocks;
    // Sequence of transaction calls, checked as begin, mark, then commit or abandon.
    QStringList calls;

private:
    QString m_path;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Transaction> m_tx;
};

// Seeds member 000002, D.R. 000007 with one line, and O.T.C. T.R.A. 000003 for that member with
// one line; each document's recdesc starts as "ANNA".
class DocumentSubmissionTest : public test::BranchFixture
{
protected:
    DocumentSubmissionTest()
        : accounts(session.paths.transactionDatabase)
    {
        addMember(QStringLiteral("000002"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"),
            QStringLiteral("CRUZ"));
        addStockDocument("DR", "drno", QStringLiteral("000007"), QStringLiteral("900001"),
            QStringLiteral("130001"), QStringLiteral("ANNA"));
        addLine("DRDetails", "drno", QStringLiteral("000007"), QStringLiteral("10000011"), 5);
        addTra(QStringLiteral("000003"), QStringLiteral("000002"), QStringLiteral("OTC"),
            QStringLiteral("ANNA"));
        addLine("TRADetails", "trano", QStringLiteral("000003"), QStringLiteral("10000011"), 1);
    }

    // Builds a new submission on each call, so it sees the current session, settings and prompter
    // answers; passing false gives it no account computation.
    DocumentSubmission submission(bool withAccounts = true)
    {
        return DocumentSubmission(session, settings, prompter, printer, withAccounts ? &accounts : nullptr);
    }
    // Reads through a separate read-only connection; returns an empty string when no row matches.
    QString recdesc(const char* table, const char* column, const QString& number)
    {
        Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        Query q(db, std::string("SELECT recdesc FROM ") + table + " WHERE " + column + " = ?", number);
        return q.next() ? q.text(0) : QString();
    }

    RecordingPrinter printer;
    FakeAccounts accounts;
};

} // namespace

// A declined prompt cancels with nothing printed. An accepted one marks the D.R. and prints it. A
// second submit asks nothing, keeps the single mark and prints again, and the caption switches to
// preview only.
TEST_F(DocumentSubmissionTest, TheFirstSubmitMarksAndPrintsALaterOneOnlyPrints)
{
    prompter.boxAnswers = { false };
    EXPECT_EQ(submission().submit(RecordKind::Dr, QStringLiteral("000007")).outcome.status,
        DocumentOutcome::Status::Cancelled);
    EXPECT_EQ(prompter.shown.last(),
        QStringLiteral(
            "Notice... Please read carefully:\n\nOnly Supervisors can EDIT this D.R. document once\n"
            "it has been successfully submitted to the Main Server.\n\n"
            "Do you really want to Submit and Preview Report?"));
    EXPECT_TRUE(printer.prints.isEmpty());

    const SubmissionOutcome first = submission().submit(RecordKind::Dr, QStringLiteral("000007"));
    EXPECT_TRUE(first.outcome.done());
    EXPECT_TRUE(first.newlySubmitted);
    EXPECT_EQ(recdesc("DR", "drno", QStringLiteral("000007")), QStringLiteral("ANNA") + Submitted);
    EXPECT_EQ(DocumentSubmission::commandCaption(recdesc("DR", "drno", QStringLiteral("000007"))),
        QStringLiteral("PREVIEW = F8"));

    const qsizetype asked = prompter.shown.size();
    const SubmissionOutcome again = submission().submit(RecordKind::Dr, QStringLiteral("000007"));
    EXPECT_TRUE(again.outcome.done());
    EXPECT_FALSE(again.newlySubmitted);
    EXPECT_EQ(prompter.shown.size(), asked) << "a reprint asks nothing";
    EXPECT_EQ(recdesc("DR", "drno", QStringLiteral("000007")), QStringLiteral("ANNA") + Submitted);
    const QList<Print> expected = { { RecordKind::Dr, QStringLiteral("000007"), true },
        { RecordKind::Dr, QStringLiteral("000007"), true } };
    EXPECT_EQ(printer.prints, expected);
}

// Each refusal is checked in turn: an S.T.R. with no lines, a R.E.P. whose number starts with the
// mark while offline, level 2 against the required 4, then an online session. None of them prompts
// or prints.
TEST_F(DocumentSubmissionTest, SubmissionsAreRefusedOnlineForReservedEmptyOrUnrightedDocuments)
{
    addStockDocument("STR", "strno", QStringLiteral("000001"), QStringLiteral("130001"),
        QStringLiteral("900001"), QStringLiteral("ANNA"));
    addStockDocument("REP", "drno", QStringLiteral("\u00BA00002"), QStringLiteral("900001"),
        QStringLiteral("000002"), QStringLiteral("ANNA"));
    addLine("REPDetails", "drno", QStringLiteral("\u00BA00002"), QStringLiteral("10000011"), 1);
    EXPECT_EQ(submission().submit(RecordKind::Str, QStringLiteral("000001")).outcome.message,
        QStringLiteral("S.T.R. No. 000001 has no items to submit yet."));
    EXPECT_EQ(submission().submit(RecordKind::Rep, QStringLiteral("\u00BA00002")).outcome.message,
        QStringLiteral("Only Online users can SUBMIT/PREVIEW this record."));
    session.level = 2;
    EXPECT_EQ(submission().submit(RecordKind::Dr, QStringLiteral("000007")).outcome.message,
        QStringLiteral("Only users with level access of 4\nand above can Add/Edit D.R. Entries."));
    session.online = true;
    EXPECT_EQ(submission().submit(RecordKind::Dr, QStringLiteral("000007")).outcome.message,
        QStringLiteral("Online users cannot Submit Files.\nThey only have READ-ONLY access."));
    EXPECT_TRUE(printer.prints.isEmpty());
    EXPECT_TRUE(prompter.shown.isEmpty());

    // What arrived submitted can still be previewed online.
    Database(session.paths.transactionDatabase).exec("UPDATE REP SET recdesc = recdesc || ?", Submitted);
    // Once its recdesc carries the mark, the same R.E.P. previews even online and prints once.
    EXPECT_TRUE(submission().submit(RecordKind::Rep, QStringLiteral("\u00BA00002")).outcome.done());
    EXPECT_EQ(printer.prints.size(), 1);
}

// With PastDue the T.R.A. is marked and held with "*", and printed with printing disallowed. The
// account is run twice, the first time with cash 0, and the O.T.C. type fills no block. While
// held, the caption still offers Submit.
TEST_F(DocumentSubmissionTest, ATraOfAMemberWithDuesIsHeldAndPreviewedWithoutPrinting)
{
    accounts.state = AccountState::PastDue;
    const SubmissionOutcome held = submission().submit(RecordKind::Tra, QStringLiteral("000003"));
    EXPECT_TRUE(held.outcome.done());
    EXPECT_FALSE(held.printingAllowed);
    EXPECT_EQ(recdesc("TRA", "TRANo", QStringLiteral("000003")),
        QStringLiteral("ANNA") + Submitted + QStringLiteral("*"));
    EXPECT_EQ(
        prompter.shown.last(), QStringLiteral("A/R Dues detected. Please Pay First. Printing disabled."));
    EXPECT_EQ(accounts.runs.size(), 2);
    EXPECT_EQ(accounts.runs.first(), QStringLiteral("000002 000003 2026-03-02 0"));
    EXPECT_TRUE(accounts.blocks.isEmpty()) << "an O.T.C. T.R.A. has no receipt block";
    EXPECT_EQ(DocumentSubmission::commandCaption(recdesc("TRA", "TRANo", QStringLiteral("000003"))),
        QStringLiteral("SUBMIT / PREVIEW = F8"));

    // Paid up: the next Submit asks again, keeps the single "º" and prints.
    accounts.state = AccountState::Clear;
    // Clear on resubmit drops the "*" but does not count as a new submission.
    const SubmissionOutcome released = submission().submit(RecordKind::Tra, QStringLiteral("000003"));
    EXPECT_TRUE(released.printingAllowed);
    EXPECT_FALSE(released.newlySubmitted);
    EXPECT_EQ(recdesc("TRA", "TRANo", QStringLiteral("000003")), QStringLiteral("ANNA") + Submitted);
    const QList<Print> expected = { { RecordKind::Tra, QStringLiteral("000003"), false },
        { RecordKind::Tra, QStringLiteral("000003"), true } };
    EXPECT_EQ(printer.prints, expected);

    // OverCreditLimit disallows printing with its own message.
    accounts.state = AccountState::OverCreditLimit;
    EXPECT_FALSE(submission().submit(RecordKind::Tra, QStringLiteral("000003")).printingAllowed);
    EXPECT_EQ(prompter.shown.last(), QStringLiteral("You reached your Credit Limits. Printing disabled."));
}

// With tratype CSH and option 4 off, dues are ignored: the state reported is Clear and the cash
// block gets the "-CSH" suffix.
TEST_F(DocumentSubmissionTest, CashTrasAreCheckedForDuesOnlyWithOptionFour)
{
    Database(session.paths.transactionDatabase).exec("UPDATE TRA SET tratype = 'CSH'");
    accounts.state = AccountState::PastDue;
    SubmissionOutcome cash = submission().submit(RecordKind::Tra, QStringLiteral("000003"));
    EXPECT_TRUE(cash.printingAllowed);
    EXPECT_EQ(cash.accountState, AccountState::Clear);
    EXPECT_EQ(accounts.blocks, QStringList { QStringLiteral("000003-CSH") });

    // Resets recdesc to unsubmitted so the next submit is a first one; with option 4 on, that
    // submit is held with the warning.
    Database(session.paths.transactionDatabase).exec("UPDATE TRA SET recdesc = 'ANNA'");
    settings.setSysOption(4, true);
    cash = submission().submit(RecordKind::Tra, QStringLiteral("000003"));
    EXPECT_FALSE(cash.printingAllowed);
    EXPECT_TRUE(
        prompter.shown.last().startsWith(QStringLiteral("Warning!!! Rule on not yet Submitted T.R.A.s\n\n")));

    // Already submitted when the command was given: printed whatever the dues.
    Database(session.paths.transactionDatabase).exec("UPDATE TRA SET recdesc = 'ANNA' || ?", Submitted);
    EXPECT_TRUE(submission().submit(RecordKind::Tra, QStringLiteral("000003")).printingAllowed);
}

// With no account computation, a T.R.A. is refused, left unmarked and not printed.
TEST_F(DocumentSubmissionTest, WithoutTheAccountComputationTrasAreRefused)
{
    const SubmissionOutcome outcome = submission(false).submit(RecordKind::Tra, QStringLiteral("000003"));
    EXPECT_EQ(outcome.outcome.status, DocumentOutcome::Status::Refused);
    EXPECT_EQ(recdesc("TRA", "TRANo", QStringLiteral("000003")), QStringLiteral("ANNA"));
    EXPECT_TRUE(printer.prints.isEmpty());
}

// The marks and the runs are one transaction: a run that fails (first or second) leaves the T.R.A. exactly as
// it was, nothing is printed and the failure reaches the caller; a later submission goes through.
TEST_F(DocumentSubmissionTest, ARunThatFailsLeavesNothingOfTheSubmission)
{
    // PastDue means a run that succeeded would also write the hold, so an unchanged recdesc shows
    // that the hold was undone too.
    accounts.state = AccountState::PastDue;
    // Failing on 1 throws on the first run and failing on 2 on the second; both must end in
    // abandon, never commit.
    for (const int failing : { 1, 2 }) {
        SCOPED_TRACE(failing);
        accounts.failOnRun = failing;
        accounts.runs.clear();
        accounts.calls.clear();
        try {
            submission().submit(RecordKind::Tra, QStringLiteral("000003"));
            ADD_FAILURE() << "the failure was not reported";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Cannot write to KORB.mdb: the disk is full."));
        }
        EXPECT_EQ(accounts.calls,
            (QStringList { QStringLiteral("begin"), QStringLiteral("mark"), QStringLiteral("abandon") }));
        EXPECT_EQ(recdesc("TRA", "TRANo", QStringLiteral("000003")), QStringLiteral("ANNA"));
        EXPECT_TRUE(printer.prints.isEmpty());
    }

    // With failures off, the same document goes through and keeps the "*" because the state is
    // still PastDue.
    accounts.failOnRun = 0;
    accounts.calls.clear();
    const SubmissionOutcome done = submission().submit(RecordKind::Tra, QStringLiteral("000003"));
    EXPECT_TRUE(done.newlySubmitted);
    EXPECT_EQ(accounts.calls,
        (QStringList { QStringLiteral("begin"), QStringLiteral("mark"), QStringLiteral("commit") }));
    EXPECT_EQ(recdesc("TRA", "TRANo", QStringLiteral("000003")),
        QStringLiteral("ANNA") + Submitted + QStringLiteral("*"));
}
