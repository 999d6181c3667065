/*
 * Drives the cashier's payment posting in process: receipt numbering, opening a PaymentPanel from
 * a displayed member's ledger line or without a T.R.A. record, the checks PostPayment makes before
 * it writes one OFR row, the columns it writes, encoder tags, payment-date overrides and lock
 * dates, and the member display with its dues and SMS texts. A test builds a PaymentPosting from
 * the fixture's session, settings, clock, prompter and report database, starts a panel, edits its
 * text fields as a cashier would, then posts. Questions are answered from the prompter's queued
 * answers, and what it showed is compared afterwards.
 */
#include "payments/PaymentPosting.h"

#include "PaymentFixture.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Schema.h"
#include "payments/MemberReceiptLists.h"
#include "payments/ReceiptNumbers.h"

#include <QFile>
#include <functional>

namespace drav::test {

namespace {

using namespace Qt::StringLiterals;

class PaymentPostingTest : public PaymentFixture
{
protected:
    // Every test built on this class starts with System Option 5 off, so payment dates can be
    // overridden unless a case switches it on again.
    PaymentPostingTest() { settings.setSysOption(5, false); }

    // Built anew where called, after the test has made its session or settings changes.
    PaymentPosting posting() { return PaymentPosting(session, settings, clock, prompter, reportDatabase); }

    // The displayed member with one unpaid ledger line, as the display would leave it.
    MemberAccountView viewWithLine(const JournalLine& line)
    {
        // Only code, name and ledger are filled; the other view fields keep their defaults.
        MemberAccountView view;
        view.code = u"000002"_s;
        view.name = u"DELA CRUZ, JUAN (SPONSOR) D."_s;
        view.ledger = { line };
        return view;
    }

    // A ledger line whose month comes from its due date; paid keeps its default.
    static JournalLine line(const QDate& due, double credits, double payment, double prompt)
    {
        JournalLine l;
        l.months = due.month();
        l.dueDate = due;
        l.credits = credits;
        l.payment = payment;
        l.promptDisc = prompt;
        return l;
    }

    QString ofr(const char* column, const QString& orno) const
    {
        Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        Query q(db, std::string("SELECT ") + column + " FROM OFR WHERE orno = ?", orno);
        return q.next() ? q.text(0) : u"<none>"_s;
    }
};

// ---- Numbering
// ---------------------------------------------------------------------------------------------

struct NumberCase
{
    // Receipt numbers already in OFR before the call.
    QStringList existing;
    // The number NextReceiptNumber must return.
    QString next;
};
// Names a case by its expected number in test output.
void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.next.toStdString();
}

class ReceiptNumberTest : public PaymentFixture, public ::testing::WithParamInterface<NumberCase>
{
};

// Each existing number is inserted for member 000002, then the next number is read through the
// same open database.
TEST_P(ReceiptNumberTest, NextNumber)
{
    Database db(session.paths.transactionDatabase);
    for (const QString& orno : GetParam().existing)
        db.exec("INSERT INTO OFR (orno, paycode) VALUES (?, '000002')", orno);
    EXPECT_EQ(NextReceiptNumber(db), GetParam().next);
}

// Worked: none gives 00000001; 41 and 7 give 42, whatever the insert order; "AB00000007" gives
// 00000008, the letters not hiding the number; an empty number counts as none; once 99999999 is
// taken, numbers count down below the run held from the top, so 99999999, 99999998, 00000003 give
// 99999997 and 99999999, 00000001 give 99999998.
INSTANTIATE_TEST_SUITE_P(Cases, ReceiptNumberTest,
    ::testing::Values(NumberCase { {}, u"00000001"_s },
        NumberCase { { u"00000041"_s, u"00000007"_s }, u"00000042"_s },
        NumberCase { { u"AB00000007"_s }, u"00000008"_s }, NumberCase { { u""_s }, u"00000001"_s },
        NumberCase { { u"99999999"_s, u"99999998"_s, u"00000003"_s }, u"99999997"_s },
        NumberCase { { u"99999999"_s, u"00000001"_s }, u"99999998"_s }));

// ---- Starting a payment -----------------------------------------------------------------------------------

TEST_F(PaymentPostingTest, SundayDueDatePaidOnMondayIsOnTime)
{
    // Today is a Monday at 14:05:09, and the due date the day before is a Sunday.
    setToday(QDate(2016, 3, 14), QTime(14, 5, 9));
    PaymentPanel panel;
    auto p = posting();
    // An empty result means no warning and the panel opened.
    ASSERT_FALSE(p.startLinePayment(viewWithLine(line(QDate(2016, 3, 13), 1000, 0, 46.43)), panel));
    EXPECT_EQ(panel.kind, PaymentPanel::Kind::LedgerLine);
    // 1,000.00 credit less 0 paid less the 46.43 prompt discount leaves 953.57.
    EXPECT_EQ(panel.amount, u"953.57"_s);
    // On time, so no surcharge.
    EXPECT_EQ(panel.surcharge, u"0.00"_s);
    EXPECT_DOUBLE_EQ(panel.promptGranted.toDouble(), 46.43);
    // The percent shown is the fixture's 0.02 bracket, printed with three decimals.
    EXPECT_EQ(panel.information,
        u"Date Due: March 13, 2016\nDate Today: March 14, 2016 (02:05:09 PM)\nStatus: On Time\n\n"
        "Credit Balance: 1,000.00\nLess Payment: 0.00\nLess Prompt Disc: 46.43\nTotal Balance: 953.57\n\n"
        "Percent Surcharge: 0.020"_s);
    // The F2 caption names a T.R.A. payment for a ledger line.
    EXPECT_EQ(panel.postCaption, u"POST T.R.A. PAYMENT = F2"_s);
    EXPECT_EQ(panel.type, u"CASH"_s);
}

TEST_F(PaymentPostingTest, PastDueLineLosesItsDiscountAndCarriesSurcharge)
{
    // Today is four days after the due date, a Thursday, so the line is past due.
    setToday(QDate(2016, 3, 14));
    PaymentPanel panel;
    auto p = posting();
    p.startLinePayment(viewWithLine(line(QDate(2016, 3, 10), 1000, 200, 46.43)), panel);
    // 1,000 less the 200 already paid is 800.00, and the 46.43 discount is dropped.
    EXPECT_EQ(panel.amount, u"800.00"_s);
    // 2 % of 800.00 is 16.00.
    EXPECT_EQ(panel.surcharge, u"16.00"_s);
    EXPECT_DOUBLE_EQ(panel.promptGranted.toDouble(), 0);
    EXPECT_TRUE(panel.information.contains(u"Status: Past Due"_s));
    EXPECT_TRUE(panel.information.contains(u"Less Prompt Disc: 0.00"_s));
}

TEST_F(PaymentPostingTest, NoPanelForAPaidOrEmptyLedger)
{
    PaymentPanel panel;
    auto p = posting();
    // A line marked paid has nothing to collect.
    JournalLine paid = line(QDate(2026, 3, 1), 500, 500, 0);
    paid.paid = true;
    EXPECT_FALSE(p.startLinePayment(viewWithLine(paid), panel));
    EXPECT_EQ(panel.kind, PaymentPanel::Kind::Closed);
    // A view with no ledger line opens no panel either.
    EXPECT_FALSE(p.startLinePayment(MemberAccountView {}, panel));
    EXPECT_EQ(panel.kind, PaymentPanel::Kind::Closed);
}

TEST_F(PaymentPostingTest, SelectedRowMustBeTheDisplayedMember)
{
    PaymentPanel panel;
    auto p = posting();
    const MemberAccountView view = viewWithLine(line(QDate(2026, 3, 15), 1000, 0, 0));
    // The list's selected row is another member, 000003, while the displayed view is 000002.
    const PaymentPosting::ListSelection other { u"SANTOS, MARIA"_s, u"000003"_s,
        u"Click this Button or Press ENTER\nTo Display Details of:\n\nSANTOS, MARIA"_s,
        u"Record of: DELA CRUZ, JUAN (SPONSOR) D. - 000002"_s };
    // The mismatch comes back as a warning text and the panel stays closed.
    const std::optional<QString> warning = p.startLinePayment(view, panel, &other);
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->startsWith(u"Warning: Searched and Selected records are not consistent."_s));
    EXPECT_EQ(panel.kind, PaymentPanel::Kind::Closed);
    // The same check guards payments without a T.R.A. record.
    EXPECT_TRUE(p.startWithoutTra(view, panel, &other));
    EXPECT_EQ(panel.kind, PaymentPanel::Kind::Closed);

    // Matching name and code are enough; the captions may be empty.
    const PaymentPosting::ListSelection same { view.name, view.code, {}, {} };
    EXPECT_FALSE(p.startLinePayment(view, panel, &same));
    EXPECT_EQ(panel.kind, PaymentPanel::Kind::LedgerLine);
}

TEST_F(PaymentPostingTest, OnlineRunsCannotStartAPayment)
{
    // Online sessions are refused before the panel opens.
    session.online = true;
    PaymentPanel panel;
    auto p = posting();
    EXPECT_EQ(p.startWithoutTra(viewWithLine(line(QDate(2026, 3, 1), 1, 0, 0)), panel),
        u"Online users have READ-ONLY access only."_s);
    EXPECT_EQ(panel.kind, PaymentPanel::Kind::Closed);
}

// ---- PostPayment validations
// --------------------------------------------------------------------------------

struct PostCase
{
    const char* name;
    // True starts the panel with startWithoutTra, whose own figures then stand.
    bool withoutTra;
    // Replaces the panel's amount due in line cases.
    double amountDue;
    // Replaces the discount the panel would grant in line cases.
    double promptGranted;
    QString amount;
    QString surcharge;
    QString type;
    QString refusal; // empty: posted
    // The promptz expected in the stored row.
    double promptz;
};
// Names a case by its label in test output.
void PrintTo(const PostCase& c, std::ostream* os)
{
    *os << c.name;
}

class PostPaymentCases : public PaymentPostingTest, public ::testing::WithParamInterface<PostCase>
{
};

TEST_P(PostPaymentCases, ValidatesAndGrantsDiscount)
{
    const PostCase& c = GetParam();
    // Gives member 000002 a T.R.A. header due on the same day as the line.
    addTraRow(
        u"000100"_s, u"000002"_s, QDate(2026, 2, 1), u"OTC"_s, u"REYES" + Sub, QDate(2026, 3, 15), 1000);
    PaymentPanel panel;
    auto p = posting();
    if (c.withoutTra) {
        p.startWithoutTra(viewWithLine(line(QDate(2026, 3, 15), 1000, 0, 0)), panel);
    } else {
        p.startLinePayment(viewWithLine(line(QDate(2026, 3, 15), 1000, 0, 0)), panel);
        // Line cases overwrite the panel's computed figures so each case sets its own amount due
        // and discount.
        panel.amountDue = Money::fromDouble(c.amountDue);
        panel.promptGranted = Money::fromDouble(c.promptGranted);
    }
    panel.amount = c.amount;
    panel.surcharge = c.surcharge;
    panel.type = c.type;
    const PostOutcome outcome = p.PostPayment(panel);
    if (c.refusal.isEmpty()) {
        ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
        // OFR starts empty, so the first receipt is 00000001.
        EXPECT_EQ(outcome.payment.orno, u"00000001"_s);
        EXPECT_DOUBLE_EQ(korbCount("SELECT count(*) FROM OFR"), 1);
        EXPECT_EQ(ofr("promptz", u"00000001"_s).toDouble(), c.promptz);
        // A posted panel is closed.
        EXPECT_EQ(panel.kind, PaymentPanel::Kind::Closed);
    } else {
        EXPECT_FALSE(outcome.done());
        EXPECT_EQ(outcome.message, c.refusal);
        // A refusal is also shown through the prompter, as its last text.
        ASSERT_FALSE(prompter.shown.isEmpty());
        EXPECT_EQ(prompter.shown.last(), c.refusal);
        // Nothing is written on refusal.
        EXPECT_EQ(korbCount("SELECT count(*) FROM OFR"), 0);
    }
}

const QString TooMuch = u"Payment should not be greater than the Total Balance amount."_s;
const QString TooLarge = u"Amount too large. Amounts go up to 9,999,999,999,999.99 only."_s;
const QString Numeric = u"Only numeric values are allowed here."_s;
const QString Types
    = u"Only CASH or CHECK or CHECK (BAD) or\nGIFT CHECK or REBATES values are allowed here."_s;

// Worked: "full" pays 953.57 of 953.57 and keeps the 46.43 discount; "partial" pays 500 of 1,000
// and gets none; "shown rounding" has 999.995 due, which shows as 1,000.00, so typing 1,000.00 is
// full payment and keeps 12.5; "surcharge only" posts with a zero amount; without a T.R.A. record
// up to 99,999,999.00 may be paid.
INSTANTIATE_TEST_SUITE_P(Cases, PostPaymentCases,
    ::testing::Values(PostCase { "full", false, 953.57, 46.43, u"953.57"_s, u"0.00"_s, u"CASH"_s, {}, 46.43 },
        PostCase { "partial", false, 1000, 46.43, u"500.00"_s, u"0.00"_s, u"CASH"_s, {}, 0 },
        PostCase { "grouped", false, 1000, 0, u"1,000.00"_s, u"0.00"_s, u"CHECK"_s, {}, 0 },
        PostCase { "cent over", false, 1000, 0, u"1,000.01"_s, u"0.00"_s, u"CASH"_s, TooMuch, 0 },
        PostCase { "shown rounding", false, 999.995, 12.5, u"1,000.00"_s, u"0.00"_s, u"CASH"_s, {}, 12.5 },
        PostCase { "surcharge only", false, 1000, 0, u"0.00"_s, u"25.00"_s, u"CASH"_s, {}, 0 },
        PostCase { "nothing", false, 1000, 0, u"0.00"_s, u"0.00"_s, u"CASH"_s,
            u"Payment should be greater than zero."_s, 0 },
        PostCase { "text amount", false, 1000, 0, u"abc"_s, u"0.00"_s, u"CASH"_s, Numeric, 0 },
        PostCase { "text surcharge", false, 1000, 0, u"10.00"_s, u"1.2.3"_s, u"CASH"_s, Numeric, 0 },
        PostCase { "negative amount", false, 1000, 0, u"-100"_s, u"200.00"_s, u"CASH"_s, Numeric, 0 },
        PostCase { "negative surcharge", false, 1000, 0, u"100"_s, u"-50"_s, u"CASH"_s, Numeric, 0 },
        PostCase { "peso sign", false, 1000, 0, u"P100"_s, u"0"_s, u"CASH"_s, Numeric, 0 },
        PostCase { "unknown type", false, 1000, 0, u"10.00"_s, u"0.00"_s, u"CHEQUE"_s, Types, 0 },
        PostCase { "bad check", false, 1000, 0, u"10.00"_s, u"0.00"_s, u"CHECK (BAD)"_s, {}, 0 },
        PostCase { "no record any amount", true, 0, 0, u"99,999,999.00"_s, u"0.00"_s, u"CASH"_s, {}, 0 },
        PostCase {
            "no record above limit", true, 0, 0, u"100,000,000.00"_s, u"0.00"_s, u"CASH"_s, TooMuch, 0 },
        // Amounts whose centavos a double cannot carry are refused as such, never judged as some other
        // number.
        PostCase {
            "amount too large", true, 0, 0, u"100000000000000000"_s, u"0.00"_s, u"CASH"_s, TooLarge, 0 },
        PostCase {
            "huge amount", true, 0, 0, u"1"_s + QString(400, u'0'), u"0.00"_s, u"CASH"_s, TooLarge, 0 },
        PostCase {
            "surcharge too large", true, 0, 0, u"10.00"_s, u"100000000000000000"_s, u"CASH"_s, TooLarge, 0 },
        PostCase {
            "line amount too large", false, 1000, 0, u"10000000000000"_s, u"0.00"_s, u"CASH"_s, TooLarge, 0 },
        // The amount due and the amount typed meet to the centavo.
        PostCase { "noise in the amount due", false, 866.18 + 40.03 + 93.79, 5, u"1,000.00"_s, u"0.00"_s,
            u"CASH"_s, {}, 5 }),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so each space becomes an
        // underscore.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// What is stored is what the cashier sees: the amounts to the centavo.
TEST_F(PaymentPostingTest, TypedAmountsAreStoredToTheCentavo)
{
    // Each case gives the typed texts, the values stored and how the database renders
    // amount|surcharge.
    const struct
    {
        QString amount;
        QString surcharge;
        double storedAmount;
        double storedSurcharge;
        // The database shows whole numbers with ".0", so 1234.5 and 0 read back as "1234.5|0.0".
        const char* storedText;
    } cases[] = { { u"1.005"_s, u"0.125"_s, 1.01, 0.13, "1.01|0.13" },
        { u"2.675"_s, u"0"_s, 2.68, 0, "2.68|0.0" }, { u"1,234.5"_s, u"0.004"_s, 1234.5, 0, "1234.5|0.0" },
        { u"99,999,998.999"_s, u"0.00"_s, 99999999, 0, "99999999.0|0.0" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount.toStdString());
        // Emptied each round so the single row read back is this case's.
        Database(session.paths.transactionDatabase).exec("DELETE FROM OFR");
        PaymentPanel panel;
        auto p = posting();
        // Without a T.R.A. record the line's 1,000 does not cap the amounts typed.
        p.startWithoutTra(viewWithLine(line(QDate(2026, 1, 15), 1000, 0, 0)), panel);
        panel.amount = c.amount;
        panel.surcharge = c.surcharge;
        const PostOutcome outcome = p.PostPayment(panel);
        ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
        // Worked: 1.005 gives 1.01 and 0.125 gives 0.13, halves going up; 0.004 gives 0;
        // 99,999,998.999 gives 99,999,999, still within the limit.
        EXPECT_EQ(outcome.payment.amount.toDouble(), c.storedAmount);
        EXPECT_EQ(outcome.payment.surcharge.toDouble(), c.storedSurcharge);
        EXPECT_EQ(korbText("SELECT amount || '|' || surcharge FROM OFR"), QString::fromLatin1(c.storedText));
    }
}

TEST_F(PaymentPostingTest, RefusedFieldsAreReset)
{
    PaymentPanel panel;
    auto p = posting();
    p.startLinePayment(viewWithLine(line(QDate(2026, 3, 15), 1000, 0, 0)), panel);
    // 2,000.00 is over the 1,000.00 balance: the outcome points at the amount, and that field is
    // reset to 0.00.
    panel.amount = u"2,000.00"_s;
    EXPECT_EQ(p.PostPayment(panel).field, PaymentPanel::Field::Amount);
    EXPECT_EQ(panel.amount, u"0.00"_s);
    panel.amount = u"10"_s;
    // With the amount now valid, the bad surcharge is the field reported, and it is reset to 0.00.
    panel.surcharge = u"x"_s;
    EXPECT_EQ(p.PostPayment(panel).field, PaymentPanel::Field::Surcharge);
    EXPECT_EQ(panel.surcharge, u"0.00"_s);
    // With both amounts valid, an unknown type is reported and reset to CASH.
    panel.type = u"IOU"_s;
    EXPECT_EQ(p.PostPayment(panel).field, PaymentPanel::Field::Type);
    EXPECT_EQ(panel.type, u"CASH"_s);
}

// ---- The OFR row
// -----------------------------------------------------------------------------------------------

TEST_F(PaymentPostingTest, LinePaymentWritesTheTraRowsColumns)
{
    // The line's due date matches this header; the second header has another due date and outlet,
    // and none of its columns may appear in the row.
    addTraRow(u"000100"_s, u"000002"_s, QDate(2026, 2, 1), u"OTC"_s, u"SANTOS, MARIA" + Sub,
        QDate(2026, 3, 15), 1000);
    addTraRow(u"000101"_s, u"000002"_s, QDate(2026, 2, 20), u"CSH"_s, u"OTHER" + Sub, QDate(2026, 4, 15), 50,
        QTime(9, 0), u"130001"_s);
    // The time of day becomes the times column.
    setToday(QDate(2026, 3, 10), QTime(15, 4, 5));
    PaymentPanel panel;
    auto p = posting();
    // A 40.00 discount on an on-time line: 1,000 less 40 gives 960.00 paid, with promptz 40.
    p.startLinePayment(viewWithLine(line(QDate(2026, 3, 15), 1000, 0, 40)), panel);
    // Inner runs of spaces collapse and the ends are trimmed before the encoder tag is appended.
    panel.remarks = u"  CHECK  1234 "_s;
    const PostOutcome outcome = p.PostPayment(panel);
    ASSERT_TRUE(outcome.done());

    const auto row = rows(session.paths.transactionDatabase,
        "SELECT orno, dates, tracode, tradesc, paycode, paydesc, amount, surcharge, reccode, recdesc, "
        "remarks, "
        "areacode, areadesc, charpay, duedate, times, promptz, dateposted FROM OFR");
    ASSERT_EQ(row.size(), 1);
    // reccode, recdesc, areacode and areadesc come from the matching header, the due date from the
    // line, and dates and dateposted from today.
    const QVariantList expected { u"00000001"_s, u"2026-03-10"_s, u"1"_s, u"OTC"_s, u"000002"_s,
        u"DELA CRUZ, JUAN (SPONSOR) D."_s, 960.0, 0.0, u"000009"_s, QString(u"SANTOS, MARIA"_s + Sub),
        u"CHECK 1234 MAIN-ANNA"_s, u"900001"_s, u"MAIN BRANCH"_s, u"CASH"_s, u"2026-03-15"_s, u"15:04:05"_s,
        40.0, u"2026-03-10"_s };
    // Compared as text so numbers and strings line up with the database's rendering.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(row[0][i].toString(), expected[i].toString()) << "column " << i;
}

TEST_F(PaymentPostingTest, PaymentWithoutTraRecordIsABalancePayment)
{
    PaymentPanel panel;
    auto p = posting();
    p.startWithoutTra(viewWithLine(line(QDate(2026, 1, 15), 1000, 0, 0)), panel);
    EXPECT_EQ(panel.information,
        u"Date Due: Not Applicable\nDate Today: March 10, 2026 (10:00:00 AM)\nStatus: Non-T.R.A. Record Type "
        u"of "
        "Payment"_s);
    // The remarks are prefilled with the non-T.R.A. marker.
    EXPECT_EQ(panel.remarks, u"* Non-T.R.A. Record Payment *"_s);
    EXPECT_EQ(panel.postCaption, u"POST CASH PAYMENT = F2"_s);
    panel.amount = u"150"_s;
    // Only the amount is typed; the type stays at the panel's CASH.
    ASSERT_TRUE(p.PostPayment(panel).done());
    const auto row = rows(session.paths.transactionDatabase,
        "SELECT tracode, tradesc, paycode, paydesc, reccode, recdesc, remarks, areacode, areadesc, duedate, "
        "promptz FROM OFR");
    ASSERT_EQ(row.size(), 1);
    // Worked: tradesc is BAL, the due date is today, promptz is 0 and recdesc is the fixture's
    // encoder name, where a line payment copies its header's values instead.
    const QStringList expected { u"1"_s, u"BAL"_s, u"000002"_s, u"DELA CRUZ, JUAN (SPONSOR) D."_s,
        u"000001"_s, u"REYES, ANNA L."_s, u"* Non-T.R.A. Record Payment * MAIN-ANNA"_s, u"900001"_s,
        u"MAIN, BRANCH"_s, u"2026-03-10"_s, u"0"_s };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(row[0][i].toString(), expected[i]) << "column " << i;
}

struct TagCase
{
    int level;
    QString branch;
    QString outlet;
    QString tag;
};
void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.level << ' ' << c.branch.toStdString() << ' ' << c.outlet.toStdString();
}

class EncoderTagTest : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(EncoderTagTest, Tag)
{
    // A bare Session; only level, branch, outlet and user name are set.
    Session s;
    s.level = GetParam().level;
    s.activeBranch = GetParam().branch;
    s.userOutlet = GetParam().outlet;
    s.userName = u"ANNA"_s;
    EXPECT_EQ(PaymentPosting::encoderTag(s), GetParam().tag);
}

// Worked: at level 3 a tag appears only when the outlet equals the active branch ignoring case,
// and keeps the outlet as typed (" main-ANNA"); level 4 cuts the outlet to four letters ("
// NORT-ANNA"); level 5 keeps it whole whatever the branch.
INSTANTIATE_TEST_SUITE_P(Cases, EncoderTagTest,
    ::testing::Values(TagCase { 3, u"MAIN"_s, u"main"_s, u" main-ANNA"_s },
        TagCase { 3, u"MAIN"_s, u"NORTHSIDE"_s, u""_s },
        TagCase { 4, u"MAIN"_s, u"NORTHSIDE"_s, u" NORT-ANNA"_s },
        TagCase { 5, u"ABC"_s, u"NORTHSIDE"_s, u" NORTHSIDE-ANNA"_s }));

// ---- Payment date override
// --------------------------------------------------------------------------------------

struct DateCase
{
    const char* name;
    int level;
    // The System Option 5 setting for the case.
    bool restricted;
    bool withoutTra;
    QString type;
    // The text typed at the date question.
    QString answer;
    QString refusal; // empty: accepted
    // The panel's payment date expected after the call.
    QDate date;
    QString remarks;
    // Status text expected in the panel, checked only when not empty.
    QString status;
};
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeDateCases : public PaymentPostingTest, public ::testing::WithParamInterface<DateCase>
{
};

TEST_P(ChangeDateCases, Override)
{
    const DateCase& c = GetParam();
    session.level = c.level;
    settings.setSysOption(5, c.restricted);
    PaymentPanel panel;
    auto p = posting();
    // The line falls due five days before today.
    const MemberAccountView view = viewWithLine(line(QDate(2026, 3, 5), 1000, 0, 0));
    if (c.withoutTra)
        p.startWithoutTra(view, panel);
    else
        p.startLinePayment(view, panel);
    panel.type = c.type;
    // Only one answer is queued.
    prompter.inputAnswers = { c.answer };
    const bool changed = p.changeDate(panel);
    // Below level 3, or with the option on, the date is refused outright and only the restriction
    // notice is shown.
    if (c.level < 3 || c.restricted) {
        EXPECT_FALSE(changed);
        EXPECT_EQ(prompter.shown, QStringList { c.refusal });
        return;
    }
    EXPECT_TRUE(changed);
    if (c.refusal.isEmpty()) {
        EXPECT_EQ(prompter.shown.size(), 1); // the question only
    } else {
        // Refused, asked again, and the second (cancelled) question means today.
        ASSERT_EQ(prompter.shown.size(), 3);
        EXPECT_EQ(prompter.shown[1], c.refusal);
    }
    EXPECT_EQ(panel.paymentDate, c.date);
    EXPECT_EQ(panel.remarks, c.remarks);
    if (!c.status.isEmpty()) {
        EXPECT_TRUE(panel.information.contains(u"Status: "_s + c.status)) << panel.information.toStdString();
    }
}

const QString Restricted
    = u"Sorry, You are restricted to use this Option.\nChange settings at the System Options module."_s;
const QString FutureRefused
    = u"Payment Date should not be greater than Today's Date:\n\n     March 10, 2026\n\n"
      "...except for Postdated Check Payments."_s;

// Worked, with the line due five days before today: a date before the due gives Advance, the due
// day itself On Time, and an empty answer keeps today with no adjustment remark; a future date is
// refused for CASH and falls back to today but is accepted for CHECK and CHECK (BAD); the iso case
// shows yyyy-MM-dd answers are read too.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeDateCases,
    ::testing::Values(
        DateCase { "level2", 2, false, false, u"CASH"_s, u"03/01/2026"_s, Restricted, {}, {}, {} },
        DateCase { "restricted", 5, true, false, u"CASH"_s, u"03/01/2026"_s, Restricted, {}, {}, {} },
        DateCase { "past", 3, false, false, u"CASH"_s, u"03/01/2026"_s, {}, QDate(2026, 3, 1),
            u"* Adjustment P.R. *"_s, u"Advance"_s },
        DateCase { "empty", 3, false, false, u"CASH"_s, u""_s, {}, QDate(2026, 3, 10), u""_s, u"Past Due"_s },
        DateCase { "iso", 4, false, false, u"CASH"_s, u"2026-03-05"_s, {}, QDate(2026, 3, 5),
            u"* Adjustment P.R. *"_s, u"On Time"_s },
        DateCase { "postdated cash", 5, false, false, u"CASH"_s, u"03/20/2026"_s, FutureRefused,
            QDate(2026, 3, 10), u""_s, u"Past Due"_s },
        DateCase { "postdated check", 5, false, false, u"CHECK"_s, u"03/20/2026"_s, {}, QDate(2026, 3, 20),
            u"* Adjustment P.R. *"_s, u"Past Due"_s },
        DateCase { "postdated bad check", 5, false, false, u"CHECK (BAD)"_s, u"04/01/2026"_s, {},
            QDate(2026, 4, 1), u"* Adjustment P.R. *"_s, {} },
        DateCase { "not a date", 5, false, false, u"CASH"_s, u"someday"_s,
            u"Only date values are allowed here."_s, QDate(2026, 3, 10), u""_s, {} },
        DateCase { "without record", 5, false, true, u"CASH"_s, u"03/02/2026"_s, {}, QDate(2026, 3, 2),
            u"* Non-T.R.A. Record Payment *"_s, u"Non-T.R.A. Record Type of Payment"_s }),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST_F(PaymentPostingTest, OverrideQuestionNamesTheDueDate)
{
    PaymentPanel panel;
    auto p = posting();
    p.startLinePayment(viewWithLine(line(QDate(2026, 3, 5), 1000, 0, 0)), panel);
    // The question names today and the line's due date with abbreviated month names.
    EXPECT_EQ(p.overridePrompt(panel),
        u"Today's Date: Mar. 10, 2026\n\nDue Date is Mar. 5, 2026.\n\nDo you want to override P.R. Date?\n\n"
        "(Press Cancel or ESC to use today's date)"_s);
    // The answer offered by default is the due date as MM/dd/yyyy.
    EXPECT_EQ(p.overrideDefault(panel), u"03/05/2026"_s);
}

TEST_F(PaymentPostingTest, PostDatedCheckIsPostedWithItsDate)
{
    PaymentPanel panel;
    auto p = posting();
    // Due fifteen days after today, with a 30.00 discount.
    p.startLinePayment(viewWithLine(line(QDate(2026, 3, 25), 1000, 0, 30)), panel);
    panel.type = u"CHECK"_s;
    // An empty result means the date was accepted.
    ASSERT_FALSE(p.applyPaymentDate(panel, u"03/25/2026"_s));
    EXPECT_EQ(panel.amount, u"970.00"_s); // paid on its due date: on time, discount kept
    const PostOutcome outcome = p.PostPayment(panel);
    ASSERT_TRUE(outcome.done());
    // Both the payment date and the posted date take the check's date, not today.
    EXPECT_EQ(ofr("dates", outcome.payment.orno), u"2026-03-25"_s);
    EXPECT_EQ(ofr("dateposted", outcome.payment.orno), u"2026-03-25"_s);
    EXPECT_EQ(ofr("charpay", outcome.payment.orno), u"CHECK"_s);
    // Paid on its due date, the 30.00 discount is stored.
    EXPECT_EQ(ofr("promptz", outcome.payment.orno).toDouble(), 30.0);
}

TEST_F(PaymentPostingTest, LockDateRefusesThePosting)
{
    // Locked through the very date the payment is given next.
    lockUntil(QDate(2026, 3, 5));
    PaymentPanel panel;
    auto p = posting();
    p.startLinePayment(viewWithLine(line(QDate(2026, 3, 1), 1000, 0, 0)), panel);
    // The date itself is accepted here; the lock is met on posting.
    ASSERT_FALSE(p.applyPaymentDate(panel, u"03/05/2026"_s));
    PostOutcome outcome = p.PostPayment(panel);
    // "On or before" includes the lock date itself, so the posting is refused.
    EXPECT_EQ(outcome.message,
        u"Action Failed!!!\n\nDates on or before March 5, 2026 are already locked by SUPERVISOR.\n"
        "Please make a request to System Admins for any adjustment needed."_s);
    // Strict lock: only the month after the lock date is open.
    settings.setSysOption(17, true);
    // With the lock at the end of February, March is the open month and the same date posts.
    lockUntil(QDate(2026, 2, 28));
    ASSERT_FALSE(p.applyPaymentDate(panel, u"03/05/2026"_s));
    EXPECT_TRUE(p.PostPayment(panel).done());
    // With the lock at the end of January, only February is open.
    lockUntil(QDate(2026, 1, 31));
    // The panel is reopened; its date is in March, outside the one open month, and is refused.
    p.startLinePayment(viewWithLine(line(QDate(2026, 3, 1), 1000, 0, 0)), panel);
    outcome = p.PostPayment(panel);
    EXPECT_EQ(outcome.message,
        u"Action Failed!!!\n\nAllowable Dates should only fall under the month of February 2026.\n"
        "Please make a request to System Admins for any adjustment needed."_s);
    // Only the March posting was written.
    EXPECT_EQ(korbCount("SELECT count(*) FROM OFR"), 1);
}

TEST_F(PaymentPostingTest, WithoutAnAcceptedLockRowEverythingIsLockedBySystem)
{
    const struct
    {
        const char* name;
        // Spoils the library's lock data in a different way per case.
        std::function<void()> library;
    } cases[] = {
        { "a lock row edited by hand",
            [this] {
                // A valid lock is written first, then its date column is changed directly, and the
                // changed row is no longer accepted.
                lockUntil(QDate(2026, 1, 31));
                Database lib(session.paths.libraryDatabase);
                lib.exec("UPDATE DUMMY SET areadesc = '02/28/2026'");
            } },
        // The cashier has no library warning of its own here: the lock date is simply 01/01/2050.
        { "the library is missing", [this] { QFile::remove(session.paths.libraryDatabase); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.library();
        auto p = posting();
        MemberAccountView view;
        view.code = u"000002"_s;
        PaymentPanel panel;
        // The panel still opens; the lock is met only on posting.
        ASSERT_FALSE(p.startWithoutTra(view, panel));
        panel.amount = u"75"_s;
        const PostOutcome outcome = p.PostPayment(panel);
        EXPECT_FALSE(outcome.done());
        // Lacking an accepted lock row, the lock date falls back to one far ahead, set by SYSTEM,
        // which locks the payment's date.
        EXPECT_EQ(outcome.message,
            u"Action Failed!!!\n\nDates on or before January 1, 2050 are already locked by SYSTEM.\n"
            "Please make a request to System Admins for any adjustment needed."_s);
        // The refusal points at the amount field.
        EXPECT_EQ(outcome.field, PaymentPanel::Field::Amount);
    }
    // Neither case wrote a receipt.
    EXPECT_EQ(korbCount("SELECT count(*) FROM OFR"), 0);
}

// ---- With the account journal
// ------------------------------------------------------------------------------

TEST(LedgerDayTextTest, MonthAndWeekday)
{
    const struct
    {
        int month;
        QDate due;
        const char* text;
    } cases[] = {
        { 1, QDate(2026, 3, 2), "Jan - Mon" },
        { 12, QDate(2026, 3, 8), "Dec - Sun" },
        { 0, QDate(2026, 3, 7), "Unknown - Sat" },
        { 13, QDate(), "UnknownXXX" },
        { 3, QDate(), "MarXXX" },
    };
    for (const auto& c : cases) {
        JournalLine line;
        line.months = c.month;
        line.dueDate = c.due;
        // Worked: month 1 with a Monday due gives "Jan - Mon"; month 0 gives "Unknown - Sat"; an
        // invalid due date gives "XXX" with no separator, as "MarXXX" shows.
        EXPECT_EQ(ledgerDayText(line), QString::fromLatin1(c.text)) << c.text;
    }
}

TEST_F(PaymentPostingTest, ReceiptListsInBothModes)
{
    // Two CSH headers and one OTC header; only the third header lacks the Sub suffix in recdesc.
    addTraRow(
        u"000100"_s, u"000002"_s, QDate(2026, 3, 2), u"CSH"_s, u"REYES"_s + Sub, QDate(2026, 3, 2), 300);
    addTraRow(
        u"000101"_s, u"000002"_s, QDate(2026, 3, 3), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 4, 3), 400);
    addTraRow(u"000102"_s, u"000002"_s, QDate(2026, 3, 4), u"CSH"_s, u"REYES"_s, QDate(2026, 3, 4), 50);
    // Two payments for the member, the second dated two days after the first.
    addPayment(u"00000005"_s, u"000002"_s, QDate(2026, 3, 10), QDate(2026, 3, 2), 100);
    addPayment(u"00000006"_s, u"000002"_s, QDate(2026, 3, 10), QDate(2026, 3, 4), 100);
    // The true read lists both payments in provisional, and of the headers only 000100 in
    // receipts: the CSH header with the Sub suffix, not 000102 without it nor the OTC one.
    const MemberReceiptLists cash
        = MemberReceiptLists::read(session.paths.transactionDatabase, u"000002"_s, true);
    ASSERT_EQ(cash.provisional.size(), 2);
    EXPECT_EQ(cash.provisional.first().orno, u"00000006"_s); // newest first
    ASSERT_EQ(cash.receipts.size(), 1);
    EXPECT_EQ(cash.receipts.first().second, u"000100"_s);
    // The false read lists two headers, 000101 first.
    const MemberReceiptLists trust
        = MemberReceiptLists::read(session.paths.transactionDatabase, u"000002"_s, false);
    ASSERT_EQ(trust.receipts.size(), 2);
    EXPECT_EQ(trust.receipts.first().first, u"000101"_s);
    // A member with no rows gets empty lists.
    EXPECT_TRUE(
        MemberReceiptLists::read(session.paths.transactionDatabase, u"000003"_s, true).provisional.isEmpty());
}

TEST(MemberAccountViewTest, ReminderLinePaidLooksAtTheLatestDue)
{
    MemberAccountView view;
    JournalLine older;
    older.dueDate = QDate(2026, 2, 1);
    older.paid = false;
    JournalLine latest;
    latest.dueDate = QDate(2026, 3, 1);
    latest.paid = true;
    view.ledger = { older, latest };
    // reminderLinePaid looks at the line whose due date equals reminderDueDate, here the paid one.
    view.reminderDueDate = QDate(2026, 3, 1);
    EXPECT_TRUE(view.reminderLinePaid());
    view.reminderDueDate = QDate(2026, 2, 1);
    EXPECT_FALSE(view.reminderLinePaid());
    view.reminderDueDate = QDate(2026, 3, 10); // no line of that date (today without a due)
    EXPECT_FALSE(view.reminderLinePaid());
}

TEST_F(PaymentPostingTest, AMemberDeletedMeanwhileGetsNothingPosted)
{
    addTraRow(
        u"000100"_s, u"000002"_s, QDate(2026, 2, 1), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 3, 15), 1000);
    // A 1,000 detail line under the header, so the display has a ledger line to pay.
    addLine("TRADetails", "trano", u"000100"_s, u"10000011"_s, 1, 1000);
    auto p = posting();
    const std::optional<MemberAccountView> view = p.DisplayMember(u"000002"_s);
    ASSERT_TRUE(view);
    // Both ways of starting a payment must stop.
    for (const bool ledgerLine : { true, false }) {
        PaymentPanel panel;
        if (ledgerLine)
            p.startLinePayment(*view, panel);
        else
            p.startWithoutTra(*view, panel);
        panel.amount = u"400"_s;
        // Another PC deletes the member while the panel is open; the member's T.R.A. is left.
        {
            Database db(session.paths.transactionDatabase);
            // Only the member row goes; the header and its detail stay.
            db.exec("DELETE FROM MEMBERS WHERE IDNo = '000002'");
        }
        // Cleared so that only this posting's messages are compared.
        prompter.shown.clear();
        const PostOutcome outcome = p.PostPayment(panel);
        EXPECT_FALSE(outcome.done()) << ledgerLine;
        EXPECT_EQ(prompter.shown,
            QStringList { u"The record of member 000002 is no longer on file: it may have been deleted on "
                          "another PC.\nNothing was posted."_s })
            << ledgerLine;
        // No OFR row in either pass.
        EXPECT_EQ(korbCount("SELECT count(*) FROM OFR"), 0);
    }
}

TEST_F(PaymentPostingTest, DisplayPayAndDisplayAgain)
{
    addTraRow(
        u"000100"_s, u"000002"_s, QDate(2026, 2, 1), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 3, 15), 1000);
    addLine("TRADetails", "trano", u"000100"_s, u"10000011"_s, 1, 1000);
    auto p = posting();
    std::optional<MemberAccountView> view = p.DisplayMember(u"000002"_s);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->ledger.size(), 1);
    EXPECT_DOUBLE_EQ(view->ledger[0].credits, 1000);
    // An unpaid line enables the payment button.
    EXPECT_TRUE(view->paymentButton());
    EXPECT_DOUBLE_EQ(view->dues.balance.toDouble(), 1000);
    // The due date is after today, so nothing is past due yet.
    EXPECT_DOUBLE_EQ(view->dues.pastDueBalance.toDouble(), 0);
    EXPECT_EQ(view->reminderDueDate, QDate(2026, 3, 10)); // no due date yet: today
    // Nothing is due as of today, so the SMS text states P0.00.
    EXPECT_TRUE(view->smsText.startsWith(u"Your due as of 03/10/2026 is P0.00."_s));

    PaymentPanel panel;
    p.startLinePayment(*view, panel);
    panel.amount = u"400"_s;
    // 400.00 of the 1,000.00.
    ASSERT_TRUE(p.PostPayment(panel).done());
    view = p.DisplayMember(u"000002"_s);
    ASSERT_EQ(view->ledger.size(), 1);
    EXPECT_DOUBLE_EQ(view->ledger[0].payment, 400);
    // 1,000 less 400 leaves 600.
    EXPECT_DOUBLE_EQ(view->dues.balance.toDouble(), 600);

    // A bounced check is recorded but pays nothing.
    p.startLinePayment(*view, panel);
    // The reopened panel's proposed amount is posted with the bad-check type.
    panel.type = u"CHECK (BAD)"_s;
    ASSERT_TRUE(p.PostPayment(panel).done());
    view = p.DisplayMember(u"000002"_s);
    // Payment stays at 400, the bounced check counting for nothing.
    EXPECT_DOUBLE_EQ(view->ledger[0].payment, 400);

    p.startLinePayment(*view, panel);
    // The panel proposes the whole 600.00 left.
    EXPECT_EQ(panel.amount, u"600.00"_s);
    ASSERT_TRUE(p.PostPayment(panel).done());
    view = p.DisplayMember(u"000002"_s);
    ASSERT_EQ(view->ledger.size(), 1);
    // Paid in full, the line is marked paid and the button goes away.
    EXPECT_TRUE(view->ledger[0].paid);
    EXPECT_FALSE(view->paymentButton());
    EXPECT_DOUBLE_EQ(view->dues.balance.toDouble(), 0);
}

TEST_F(PaymentPostingTest, MemberWithoutTrasIsFullyPaid)
{
    // The SMS database is created only for this test.
    schema::createDatabaseFile(session.paths.smsDatabase, schema::DbKind::Sms);
    {
        Database sms(session.paths.smsDatabase);
        // Two rows carry today's due and one an earlier date; only the two dated today are
        // counted.
        sms.exec(
            "INSERT INTO members (idno, duedate) VALUES ('000002', '2026-03-10'), ('000002', '2026-03-10'), "
            "('000002', '2026-03-01')");
    }
    auto p = posting();
    const std::optional<MemberAccountView> view = p.DisplayMember(u"000002"_s);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->ledger.isEmpty());
    EXPECT_FALSE(view->paymentButton());
    // No ledger line means fully paid.
    EXPECT_EQ(view->smsText,
        u"You are fully paid as of 03/10/2026. System generated SMS. Do not reply. -DRAVENLE MAIN"_s);
    EXPECT_EQ(view->smsCount, 2);
    // An unknown member code displays nothing.
    EXPECT_FALSE(p.DisplayMember(u"000777"_s));

    // Paid without T.R.A. record, the P.R. is a balance payment due today.
    PaymentPanel panel;
    p.startWithoutTra(*view, panel);
    panel.amount = u"75"_s;
    ASSERT_TRUE(p.PostPayment(panel).done());
    // Worked: tradesc BAL and a due date of today.
    EXPECT_EQ(korbText("SELECT tradesc || ' ' || duedate FROM OFR"), u"BAL 2026-03-10"_s);
}

TEST_F(PaymentPostingTest, CreditAsOfDateOnAnEmptyLedgerWordsTheDues)
{
    auto p = posting();
    std::optional<MemberAccountView> view = p.DisplayMember(u"000002"_s);
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->ledger.isEmpty());
    EXPECT_TRUE(view->smsText.startsWith(u"You are fully paid as of 03/10/2026."_s));
    // The answered date is ten days after today.
    prompter.inputAnswers = { u"03/20/2026"_s };
    const std::optional<QDate> asOf = p.askCreditAsOf();
    ASSERT_EQ(asOf, QDate(2026, 3, 20));
    // The view is updated in place with the new as-of date and dues.
    p.showDuesAsOf(*view, *asOf);
    EXPECT_EQ(view->asOf, QDate(2026, 3, 20));
    // An empty ledger has nothing past due at any date.
    EXPECT_DOUBLE_EQ(view->pastDueBalance.toDouble(), 0);
    EXPECT_EQ(view->smsText,
        u"Your due as of 03/20/2026 is P0.00. Disregard SMS if already paid. Do not reply. -DRAVENLE MAIN"_s);
    EXPECT_EQ(view->reminderDueDate, QDate(2026, 3, 10)); // no due date at all: today
}

TEST_F(PaymentPostingTest, HeldTraIsReleasedOncePastDuesArePaid)
{
    addTraRow(
        u"000100"_s, u"000002"_s, QDate(2026, 2, 1), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 3, 1), 1000);
    addLine("TRADetails", "trano", u"000100"_s, u"10000011"_s, 1, 1000);
    // A second header dated today at 11:00, whose recdesc ends in the hold mark "*".
    addTraRow(u"000101"_s, u"000002"_s, QDate(2026, 3, 10), u"OTC"_s, u"REYES"_s + Sub + u"*"_s,
        QDate(2026, 4, 15), 500, QTime(11, 0));
    addLine("TRADetails", "trano", u"000101"_s, u"10000028"_s, 1, 500);

    // The three databases ComputeAccount is given.
    const AccountFiles files { session.paths.transactionDatabase, session.paths.libraryDatabase,
        reportDatabase };
    // The T.R.A. print path (its payments are cut at the T.R.A.'s time, 11:00, after the 10:00 payment): not
    // the dues view, payments cut at the T.R.A., the hold mark maintained.
    auto printRun = [&] {
        AccountContext context;
        context.asOf = QDate(2026, 3, 10);
        context.duesView = false;
        context.paymentsAtAnyDate = false;
        context.keepHoldMark = false;
        // Computes the state for header 000101 on the print path; the result is read back from the
        // context.
        ComputeAccount(files, context, u"000002"_s, u"000101"_s, JournalDocument::Tra);
        return context.accountState;
    };
    // The earlier header's line is unpaid and past due, so the state is PastDue.
    EXPECT_EQ(printRun(), AccountState::PastDue);
    // While past due, the hold mark stays on the held header.
    EXPECT_EQ(korbText("SELECT recdesc FROM TRA WHERE TRANo = '000101'"), u"REYES"_s + Sub + u"*"_s);

    // The cashier sees only the submitted T.R.A.: the past-due line of 03/01.
    auto p = posting();
    const std::optional<MemberAccountView> view = p.DisplayMember(u"000002"_s);
    ASSERT_TRUE(view);
    // The held header does not appear in the cashier's ledger.
    ASSERT_EQ(view->ledger.size(), 1);
    EXPECT_EQ(view->ledger[0].dueDate, QDate(2026, 3, 1));
    EXPECT_DOUBLE_EQ(view->dues.pastDueBalance.toDouble(), 1000);
    EXPECT_EQ(view->reminderDueDate, QDate(2026, 3, 1));
    PaymentPanel panel;
    p.startLinePayment(*view, panel);
    // The whole 1,000.00 is due, with the 2 % surcharge of 20.00.
    EXPECT_EQ(panel.amount, u"1,000.00"_s);
    EXPECT_EQ(panel.surcharge, u"20.00"_s);
    ASSERT_TRUE(p.PostPayment(panel).done());

    // After that payment nothing is past due.
    EXPECT_EQ(printRun(), AccountState::Clear);
    // The recompute removes the hold mark.
    EXPECT_EQ(korbText("SELECT recdesc FROM TRA WHERE TRANo = '000101'"), u"REYES"_s + Sub);
}

TEST_F(PaymentPostingTest, CreditAsOfDateForViewingOnly)
{
    addTraRow(
        u"000100"_s, u"000002"_s, QDate(2026, 2, 1), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 3, 15), 1000);
    addLine("TRADetails", "trano", u"000100"_s, u"10000011"_s, 1, 1000);
    auto p = posting();
    std::optional<MemberAccountView> view = p.DisplayMember(u"000002"_s);
    ASSERT_TRUE(view);
    // 03/15/2026 is a Sunday: past due only from Tuesday 03/17.
    prompter.inputAnswers = { u"03/16/2026"_s };
    // A Sunday due seen as of Monday is not yet past due.
    p.showDuesAsOf(*view, *p.askCreditAsOf());
    EXPECT_DOUBLE_EQ(view->dues.pastDueBalance.toDouble(), 0);
    prompter.shown.clear();
    // The first answer is not a date, so the question is asked again and the second answer is
    // used.
    prompter.inputAnswers = { u"next week"_s, u"03/17/2026"_s };
    const std::optional<QDate> asOf = p.askCreditAsOf();
    ASSERT_EQ(asOf, QDate(2026, 3, 17));
    EXPECT_EQ(prompter.shown,
        (QStringList { u"Override Date for Viewing Purposes...\n\nEnter a Valid Date:"_s,
            u"Only date values are allowed here."_s,
            u"Override Date for Viewing Purposes...\n\nEnter a Valid Date:"_s }));
    p.showDuesAsOf(*view, *asOf);
    // As of Tuesday the whole 1,000.00 is past due.
    EXPECT_DOUBLE_EQ(view->dues.pastDueBalance.toDouble(), 1000);
    // The reminder takes the line's due date.
    EXPECT_EQ(view->reminderDueDate, QDate(2026, 3, 15));
    EXPECT_TRUE(view->smsText.startsWith(u"Your due as of 03/17/2026 is P1,000.00."_s));
    // An empty answer gives no date.
    prompter.inputAnswers = { u""_s };
    EXPECT_FALSE(p.askCreditAsOf());
    // Viewing dues posts nothing.
    EXPECT_EQ(korbCount("SELECT count(*) FROM OFR"), 0);
}

// ---- Texts
// ----------------------------------------------------------------------------------------------------

TEST(PaymentTexts, SmsTextsAreCutTo144Characters)
{
    EXPECT_EQ(PaymentPosting::fullyPaidSms(QDate(2026, 3, 10), u"MAIN"_s),
        u"You are fully paid as of 03/10/2026. System generated SMS. Do not reply. -DRAVENLE MAIN"_s);
    EXPECT_EQ(PaymentPosting::dueSms(QDate(2026, 3, 10), Money::fromDouble(1234.5), u"MAIN"_s),
        u"Your due as of 03/10/2026 is P1,234.50. Disregard SMS if already paid. Do not reply. -DRAVENLE MAIN"_s);
    const QString longBranch(100, u'X');
    // A 100-character branch makes the text longer than 144, so it is cut at exactly 144.
    EXPECT_EQ(PaymentPosting::dueSms(QDate(2026, 3, 10), Money::fromDouble(1), longBranch).size(), 144);
}

TEST(PaymentTexts, ConsistencyWarning)
{
    // Worked: each CR LF in the caption becomes "-", so the blank line turns into "--".
    EXPECT_EQ(PaymentPosting::consistencyWarning(u"DELA CRUZ, JUAN D."_s, u"000002"_s, u"SANTOS, MARIA"_s,
                  u"Click this Button or Press ENTER\r\nTo Display Details of:\r\n\r\nSANTOS, MARIA"_s,
                  u"Record of: DELA CRUZ, JUAN D. - 000002"_s),
        u"Warning: Searched and Selected records are not consistent.\n\n"
        "     Record Selected = DELA CRUZ, JUAN D. - 000002\n"
        "     Record Searched = SANTOS, MARIA\n\n"
        "Solution No. 1, Click Button with Caption: \n"
        "     \"Click this Button or Press ENTER-To Display Details of:--SANTOS, MARIA\"\n"
        "     To Select: SANTOS, MARIA\n\n"
        "Solution No. 2, Click Button with Caption: :\n"
        "     Record of: DELA CRUZ, JUAN D. - 000002\n"
        "     To Display Record of: DELA CRUZ, JUAN D."_s);
}

TEST(PaymentTexts, TypesCycle)
{
    // The types follow a fixed order and wrap from REBATES back to CASH.
    EXPECT_EQ(nextPaymentType(u"CASH"_s), u"CHECK"_s);
    EXPECT_EQ(nextPaymentType(u"GIFT CHECK"_s), u"REBATES"_s);
    EXPECT_EQ(nextPaymentType(u"REBATES"_s), u"CASH"_s);
}

} // namespace

} // namespace drav::test
