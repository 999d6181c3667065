#include "JournalFixture.h"
#include "cashier/TraAccountComputation.h"
#include "documents/DocumentPrinter.h"
#include "documents/DocumentSubmission.h"
#include "foundation/Database.h"

using namespace drav;
using namespace drav::test;

namespace {

const QTime Ten(10, 0);
const QDate Mar10(2026, 3, 10);

class RecordingPrinter : public DocumentPrinter
{
public:
    void printDocument(RecordKind, const QString& number, bool printingAllowed) override
    {
        prints << (number + (printingAllowed ? QStringLiteral(" printed") : QStringLiteral(" previewed")));
    }
    QStringList prints;
};

// Member 000002 owes 1,000.00 due 02/24/2026 on a January T.R.A. and buys on 03/10/2026.
class TraSubmissionTest : public JournalFixture
{
protected:
    TraSubmissionTest()
        : accounts(files, context)
    {
        context.readSettings(settings);
        addTraRow(QStringLiteral("000001"), QStringLiteral("000002"), QDate(2026, 1, 10), Ten,
            QStringLiteral("OTC"), QStringLiteral("ANNA") + Sub, QDate(2026, 2, 24), 1000, 0);
        addItem(QStringLiteral("000001"), QStringLiteral("10000011"), 1000);
    }
    void newTra(const QString& number, const QString& type)
    {
        addTraRow(number, QStringLiteral("000002"), Mar10, Ten, type, QStringLiteral("ANNA"),
            QDate(2026, 4, 24), 0);
        addItem(number, QStringLiteral("10000011"), 500);
    }
    SubmissionOutcome submit(const QString& number)
    {
        context.readSettings(settings);
        return DocumentSubmission(session, settings, prompter, printer, &accounts)
            .submit(RecordKind::Tra, number);
    }
    QString recdesc(const QString& number)
    {
        Database db(files.transactionDatabase, Database::Mode::ReadOnly);
        Query q(db, "SELECT recdesc FROM TRA WHERE TRANo = ?", number);
        return q.next() ? q.text(0) : QString();
    }

    AccountContext context;
    TraAccountComputation accounts;
    RecordingPrinter printer;
};

} // namespace

// Held while the member is past due, released by the next submission once the dues are paid.
TEST_F(TraSubmissionTest, AHeldTraIsReleasedAfterPayment)
{
    newTra(QStringLiteral("000002"), QStringLiteral("OTC"));
    const SubmissionOutcome held = submit(QStringLiteral("000002"));
    EXPECT_EQ(held.accountState, AccountState::PastDue);
    EXPECT_FALSE(held.printingAllowed);
    EXPECT_EQ(recdesc(QStringLiteral("000002")), QStringLiteral("ANNA") + Sub + QStringLiteral("*"));
    EXPECT_EQ(
        prompter.shown.last(), QStringLiteral("A/R Dues detected. Please Pay First. Printing disabled."));
    EXPECT_DOUBLE_EQ(accounts.lastFigures().netInvoice.toDouble(), 500);
    EXPECT_EQ(korbText("SELECT nets FROM TRA WHERE TRANo = '000002'"), QStringLiteral("500"));
    // The statement shows the dues that held it.
    EXPECT_EQ(reportRows("SELECT sop1, sop11, pab, cab FROM tra4"),
        (QList<QVariantList> { { QStringLiteral("2026-02-24"), 1000.0, 1000.0, 1500.0 } }));

    // A held T.R.A. is out of the dues view: the cashier's display does not count it.
    AccountContext display = displayContext(Mar10);
    ComputeAccount(files, display, QStringLiteral("000002"), QStringLiteral("000002"), JournalDocument::Tra);
    EXPECT_EQ(reportRows("SELECT duedate, credits FROM journal"),
        (QList<QVariantList> { { QStringLiteral("2026-02-24"), 1000.0 } }));

    // Paid at 09:00 on the day of the T.R.A. (entered at 10:00): the next submission releases it.
    addPayment(
        QStringLiteral("00000001"), QStringLiteral("000002"), QDate(2026, 2, 24), Mar10, QTime(9, 0), 1000);
    const SubmissionOutcome released = submit(QStringLiteral("000002"));
    EXPECT_EQ(released.accountState, AccountState::Clear);
    EXPECT_TRUE(released.printingAllowed);
    EXPECT_EQ(recdesc(QStringLiteral("000002")), QStringLiteral("ANNA") + Sub);
    EXPECT_EQ(printer.prints,
        (QStringList { QStringLiteral("000002 previewed"), QStringLiteral("000002 printed") }));
    EXPECT_EQ(reportRows("SELECT pab, ati, cab, sop1, sop2 FROM tra4"),
        (QList<QVariantList> { { 0.0, 500.0, 500.0, QStringLiteral("2026-04-24"), QVariant() } }));
}

// A payment after the T.R.A.'s time does not count for its print, except a post-dated check.
TEST_F(TraSubmissionTest, OnlyPaymentsUpToTheTraCountForItsPrintPostDatedChecksAlways)
{
    newTra(QStringLiteral("000002"), QStringLiteral("OTC"));
    addPayment(
        QStringLiteral("00000001"), QStringLiteral("000002"), QDate(2026, 2, 24), Mar10, QTime(11, 0), 1000);
    EXPECT_EQ(submit(QStringLiteral("000002")).accountState, AccountState::PastDue);
    Database(files.transactionDatabase).exec("UPDATE OFR SET dates = '2026-03-15', charpay = 'CHECK'");
    EXPECT_EQ(submit(QStringLiteral("000002")).accountState, AccountState::Clear);
    Database(files.transactionDatabase).exec("UPDATE OFR SET charpay = 'CHECK (BAD)'");
    EXPECT_EQ(submit(QStringLiteral("000002")).accountState, AccountState::PastDue);
    EXPECT_TRUE(recdesc(QStringLiteral("000002")).endsWith(QStringLiteral("*")));
}

TEST_F(TraSubmissionTest, OverTheCreditLimitHoldsTheTra)
{
    Database(files.transactionDatabase).exec("UPDATE TRA SET duedate = '2026-03-20'");
    Database(files.transactionDatabase).exec("UPDATE MEMBERS SET credits = 1200 WHERE IDNo = '000002'");
    newTra(QStringLiteral("000002"), QStringLiteral("OTC"));
    const SubmissionOutcome held = submit(QStringLiteral("000002"));
    EXPECT_EQ(held.accountState, AccountState::OverCreditLimit);
    EXPECT_EQ(prompter.shown.last(), QStringLiteral("You reached your Credit Limits. Printing disabled."));
    EXPECT_DOUBLE_EQ(accounts.lastFigures().availableCredit.toDouble(), -300);
    EXPECT_TRUE(recdesc(QStringLiteral("000002")).endsWith(QStringLiteral("*")));
}

// A cash T.R.A. is held for dues only with "Apply Dues Checking even on Cash Purchases", and never once it
// was submitted before the command.
TEST_F(TraSubmissionTest, CashTrasAreHeldOnlyWithTheDuesCheckOnCashPurchases)
{
    newTra(QStringLiteral("000002"), QStringLiteral("CSH"));
    SubmissionOutcome cash = submit(QStringLiteral("000002"));
    EXPECT_TRUE(cash.printingAllowed);
    EXPECT_EQ(recdesc(QStringLiteral("000002")), QStringLiteral("ANNA") + Sub);
    EXPECT_EQ(
        reportRows("SELECT TRANo FROM tra1"), (QList<QVariantList> { { QStringLiteral("000002-CSH") } }));
    EXPECT_EQ(report("SELECT ReceiptNo FROM tra5").toString(), QStringLiteral("00000042-CSH"));

    settings.setSysOption(4, true);
    newTra(QStringLiteral("000003"), QStringLiteral("CSH"));
    cash = submit(QStringLiteral("000003"));
    EXPECT_FALSE(cash.printingAllowed);
    EXPECT_EQ(recdesc(QStringLiteral("000003")), QStringLiteral("ANNA") + Sub + QStringLiteral("*"));
    EXPECT_TRUE(
        prompter.shown.last().startsWith(QStringLiteral("Warning!!! Rule on not yet Submitted T.R.A.s")));

    // Submitted before: printed whatever the dues, and not held.
    cash = submit(QStringLiteral("000002"));
    EXPECT_TRUE(cash.printingAllowed);
    EXPECT_EQ(recdesc(QStringLiteral("000002")), QStringLiteral("ANNA") + Sub);
}

// The submitted mark, the T.R.A.'s nets and prompt and its held mark are one transaction: when the write of
// the figures fails after the mark was written (a trigger stands in for a disk that fails at that moment),
// nothing of the submission stays and the failure reaches the caller; the same submission later goes through
// whole.
TEST_F(TraSubmissionTest, ASubmissionWhoseFiguresCannotBeWrittenLeavesNothing)
{
    newTra(QStringLiteral("000002"), QStringLiteral("OTC"));
    const QString before = korbText("SELECT ifnull(nets, 'null') || '|' || ifnull(prompt, 'null') || '|' || "
                                    "recdesc FROM TRA WHERE TRANo = '000002'");
    Database(files.transactionDatabase)
        .execute(QStringLiteral("CREATE TRIGGER figures_fail BEFORE UPDATE OF nets ON TRA "
                                "BEGIN SELECT RAISE(ABORT, 'the disk failed'); END"));
    try {
        submit(QStringLiteral("000002"));
        ADD_FAILURE() << "the failed write was not reported";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("the disk failed"))) << e.message().toStdString();
    }
    EXPECT_EQ(korbText("SELECT ifnull(nets, 'null') || '|' || ifnull(prompt, 'null') || '|' || recdesc FROM "
                       "TRA WHERE TRANo = '000002'"),
        before);
    EXPECT_EQ(recdesc(QStringLiteral("000002")), QStringLiteral("ANNA")) << "not submitted, not held";
    EXPECT_TRUE(printer.prints.isEmpty());
    // The file is not left locked: another writer gets in at once.
    {
        Database other(files.transactionDatabase);
        Transaction tx(other);
        tx.commit();
    }

    Database(files.transactionDatabase).execute(QStringLiteral("DROP TRIGGER figures_fail"));
    const SubmissionOutcome held = submit(QStringLiteral("000002"));
    EXPECT_EQ(held.accountState, AccountState::PastDue);
    EXPECT_EQ(recdesc(QStringLiteral("000002")), QStringLiteral("ANNA") + Sub + QStringLiteral("*"));
    EXPECT_EQ(korbText("SELECT nets FROM TRA WHERE TRANo = '000002'"), QStringLiteral("500"));
}

// While a submission is open the transaction database is locked for writing, so its two runs never wait
// halfway on another writer; a second writer waits or is told the file is in use.
TEST_F(TraSubmissionTest, AnOpenSubmissionHoldsTheWriteLockFromTheStart)
{
    newTra(QStringLiteral("000002"), QStringLiteral("OTC"));
    SubmissionTransaction open(accounts, false);
    Database other(files.transactionDatabase);
    other.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    try {
        Transaction tx(other);
        ADD_FAILURE() << "a second writer got the lock";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Busy);
        EXPECT_EQ(e.message(),
            QStringLiteral(
                "KORB.mdb is in use by another program or computer. Please try again in a moment."));
    }
}

// The main program's computation follows the login of the moment: the session's files, the user's name on
// receipts only while System Option 3 is on, and the settings as they stand at each call.
TEST_F(TraSubmissionTest, TheProgramsComputationFollowsTheLoginOfTheMoment)
{
    SessionAccountComputations computations(settings, clock);
    settings.setSysOption(3, true);
    session.realName = QStringLiteral("ANNA REYES");
    const TraAccountComputation* first = computations.forSession(session, files.reportDatabase);
    EXPECT_EQ(first->files().transactionDatabase, session.paths.transactionDatabase);
    EXPECT_EQ(first->files().libraryDatabase, session.paths.libraryDatabase);
    EXPECT_EQ(first->files().reportDatabase, files.reportDatabase);
    EXPECT_EQ(first->context().cashierName, QStringLiteral("ANNA REYES"));
    EXPECT_EQ(first->context().clock, &clock);

    settings.setSysOption(3, false);
    session.realName = QStringLiteral("BEN SANTOS");
    TraAccountComputation* second = computations.forSession(session, files.reportDatabase);
    EXPECT_EQ(second->context().cashierName, QString());

    // It computes as the screen's submission needs: the T.R.A. is held for the past due and its nets written.
    newTra(QStringLiteral("000002"), QStringLiteral("OTC"));
    const SubmissionOutcome held = DocumentSubmission(session, settings, prompter, printer, second)
                                       .submit(RecordKind::Tra, QStringLiteral("000002"));
    EXPECT_EQ(held.accountState, AccountState::PastDue);
    EXPECT_DOUBLE_EQ(second->lastFigures().netInvoice.toDouble(), 500);
    EXPECT_EQ(korbText("SELECT nets FROM TRA WHERE TRANo = '000002'"), QStringLiteral("500"));
}
