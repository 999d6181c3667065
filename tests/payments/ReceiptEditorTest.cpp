/*
 * Tests the payment receipt editor against a transaction database seeded by the fixture. The tests
 * cover loading a receipt's fields and captions, refusing changes around the lock date, checking
 * edits through a table of cases, rounding stored amounts, and deleting after a prompt. Each test
 * builds a ReceiptEditor from the fixture's session, settings, clock and prompter, and calls load
 * before update or remove. It then reads the stored row back through a separate read-only
 * connection. The expected messages show that the clock's today is March 10, 2026, which is also
 * what a blank or rejected date falls back to.
 */
#include "payments/ReceiptEditor.h"

#include "PaymentFixture.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"

namespace drav::test {

namespace {

using namespace Qt::StringLiterals;

// The rows seeded in the constructor are shared by every test below, including the parameterized
// EditCases.
class ReceiptEditorTest : public PaymentFixture
{
protected:
    ReceiptEditorTest()
    {
        // Option 5 stays off here; RestrictedDatesAreNotTaken turns it on, and the editor then
        // reports dates as not editable.
        settings.setSysOption(5, false);
        // Appending Sub to the name marks a T.R.A. as submitted, and only submitted rows' due
        // dates link a receipt. That makes March 1 and April 1 the linkable dates, with April 1
        // the latest one the refusals quote.
        addTraRow(u"000100"_s, u"000002"_s, QDate(2026, 1, 20), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 3, 1),
            1000);
        addTraRow(
            u"000101"_s, u"000002"_s, QDate(2026, 2, 20), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 4, 1), 800);
        // Not submitted: its due date links nothing.
        addTraRow(u"000102"_s, u"000002"_s, QDate(2026, 2, 25), u"OTC"_s, u"REYES"_s, QDate(2026, 5, 1), 300);
        // The third date is the due date and the fourth the P.R. date: receipt 00000007 is due
        // March 1, matching the first T.R.A., and dated March 2.
        addPayment(u"00000007"_s, u"000002"_s, QDate(2026, 3, 1), QDate(2026, 3, 2), 500);
        // Receipt 00000008 passes BAL as its last argument; its March 4 due date matches no
        // T.R.A., yet the EditCases show it still saves with any due date.
        addPayment(u"00000008"_s, u"000002"_s, QDate(2026, 3, 4), QDate(2026, 3, 4), 75, u"BAL"_s);
    }

    // A fresh editor per call holds no previously loaded receipt.
    ReceiptEditor editor() { return ReceiptEditor(session, settings, clock, prompter); }
    QString stored(const char* column, const QString& orno) const
    {
        // Opened read-only on each call, so the check sees what the editor committed rather than
        // what its fields hold.
        Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        Query q(db, std::string("SELECT ") + column + " FROM OFR WHERE orno = ?", orno);
        return q.next() ? q.text(0) : u"<none>"_s;
    }
};

TEST_F(ReceiptEditorTest, LoadsTheReceiptsFields)
{
    auto e = editor();
    ASSERT_TRUE(e.load(u"00000007"_s));
    EXPECT_EQ(e.fields().amount, u"500.00"_s);
    EXPECT_EQ(e.fields().surcharge, u"0.00"_s);
    EXPECT_EQ(e.fields().prDate, u"March 2, 2026"_s);
    EXPECT_EQ(e.fields().dueDate, u"March 1, 2026"_s);
    EXPECT_EQ(e.fields().type, u"CASH"_s);
    // The caption says linked because March 1 equals a submitted T.R.A.'s due date; receipt
    // 00000008's March 4 does not, so its caption below is plain.
    EXPECT_EQ(e.dueDateCaption(), u"&Due Date (Linked to T.R.A.)"_s);
    EXPECT_EQ(e.updateCaption(), u"Update = F2"_s);
    EXPECT_EQ(e.deleteCaption(), u"Delete = F4"_s);
    ASSERT_TRUE(e.load(u"00000008"_s));
    EXPECT_EQ(e.dueDateCaption(), u"&Due Date"_s);
    // A failed load still leaves usable blank fields: a zero amount, today's date as the P.R. date
    // and CASH as the type.
    EXPECT_FALSE(e.load(u"00000099"_s));
    EXPECT_EQ(e.fields().amount, u"0.00"_s);
    EXPECT_EQ(e.fields().prDate, u"March 10, 2026"_s);
    EXPECT_EQ(e.fields().type, u"CASH"_s);
}

// Locking until March 2 covers receipt 00000007's own P.R. date, so the lock date itself is
// locked. The captions carry that date, and neither update nor remove reaches the stored 500.
TEST_F(ReceiptEditorTest, ReceiptOnTheLockDateCannotBeChanged)
{
    lockUntil(QDate(2026, 3, 2));
    auto e = editor();
    ASSERT_TRUE(e.load(u"00000007"_s));
    EXPECT_TRUE(e.locked());
    EXPECT_EQ(e.updateCaption(), u"Update Locked (03/02/2026)"_s);
    EXPECT_EQ(e.deleteCaption(), u"Delete Locked (03/02/2026)"_s);
    e.fields().amount = u"450"_s;
    EXPECT_FALSE(e.update().done());
    EXPECT_FALSE(e.remove().done());
    EXPECT_EQ(stored("amount", u"00000007"_s), u"500"_s);
}

// One row of the update table: the receipt to load, the values typed into the editor, the message
// expected on refusal, and what the due date field shows after update returns.
struct EditCase
{
    const char* name;
    QString number;
    QString amount;
    QString prDate;
    QString dueDate;
    QString type;
    QString refusal; // empty: saved
    QString dueShown; // the due date field afterwards
};
// Lets googletest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditCases : public ReceiptEditorTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(EditCases, Update)
{
    const EditCase& c = GetParam();
    // With the lock at February 28, both receipts' current P.R. dates are open, so only the typed
    // values decide each case.
    lockUntil(QDate(2026, 2, 28));
    auto e = editor();
    ASSERT_TRUE(e.load(c.number));
    e.fields().amount = c.amount;
    e.fields().prDate = c.prDate;
    e.fields().dueDate = c.dueDate;
    e.fields().type = c.type;
    // Remarks with outer and repeated inner spaces must come back trimmed and single-spaced in
    // every saved case.
    e.fields().remarks = u" paid   at counter "_s;
    const ReceiptEditor::Outcome outcome = e.update();
    // Checked for every case. A refusal over an unlinked due date rewrites the field to the latest
    // linked date, and a non-date becomes today. Otherwise the typed text stays as typed.
    EXPECT_EQ(e.fields().dueDate, c.dueShown);
    if (c.refusal.isEmpty()) {
        EXPECT_TRUE(outcome.done()) << outcome.message.toStdString();
        // The amount is formatted with one decimal, matching how SQLite renders a whole REAL such
        // as 450 as 450.0. The P.R. date is compared in ISO form after parsing the typed text.
        EXPECT_EQ(stored("amount || ' ' || dates || ' ' || charpay || ' ' || remarks", c.number),
            QString::number(c.amount.toDouble(), 'f', 1) + u" "_s
                + parseUserDate(c.prDate)->toString(Qt::ISODate) + u" "_s + c.type + u" paid at counter"_s);
    } else {
        EXPECT_FALSE(outcome.done());
        EXPECT_EQ(outcome.message, c.refusal);
        // A refusal leaves the seeded amount in place: 500 for 00000007 and 75 for 00000008.
        EXPECT_EQ(stored("amount", c.number), c.number == u"00000007"_s ? u"500"_s : u"75"_s);
    }
}

// Shared tail of the refusals over a March 15 due date; the line break is part of the expected
// message.
const QString NoTra
    = u"There's no T.R.A. record found with Due Date\nequal to March 15, 2026. Please re-check entries."_s;

// The cases cover linked, unlinked and unsubmitted due dates, and a balance receipt taking any due
// date. They also cover a P.R. date after today, which only CHECK may use, and moving the date
// into the lock. The rest are a non-numeric or negative amount, a non-date, and an amount above
// 9,999,999,999,999.99.
INSTANTIATE_TEST_SUITE_P(Cases, EditCases,
    ::testing::Values(EditCase { "linked due date", u"00000007"_s, u"450"_s, u"March 3, 2026"_s,
                          u"04/01/2026"_s, u"CASH"_s, {}, u"04/01/2026"_s },
        EditCase { "unlinked due date", u"00000007"_s, u"450"_s, u"March 3, 2026"_s, u"03/15/2026"_s,
            u"CASH"_s, u"Latest Due Date found is April 1, 2026.\n\n"_s + NoTra, u"April 1, 2026"_s },
        EditCase { "unsubmitted due date", u"00000007"_s, u"450"_s, u"March 3, 2026"_s, u"05/01/2026"_s,
            u"CASH"_s,
            u"Latest Due Date found is April 1, 2026.\n\nThere's no T.R.A. record found with Due Date\nequal "
            u"to "
            "May 1, 2026. Please re-check entries."_s,
            u"April 1, 2026"_s },
        EditCase { "balance payment any due date", u"00000008"_s, u"80"_s, u"March 4, 2026"_s,
            u"03/15/2026"_s, u"GIFT CHECK"_s, {}, u"03/15/2026"_s },
        EditCase { "postdated cash", u"00000008"_s, u"80"_s, u"03/20/2026"_s, u"03/15/2026"_s, u"CASH"_s,
            u"Payment Date should not be greater than Today's Date:\n\n     March 10, 2026\n\n"
            "...except for Postdated Check Payments."_s,
            u"03/15/2026"_s },
        EditCase { "postdated check", u"00000008"_s, u"80"_s, u"03/20/2026"_s, u"03/15/2026"_s, u"CHECK"_s,
            {}, u"03/15/2026"_s },
        EditCase { "into the lock", u"00000007"_s, u"450"_s, u"02/27/2026"_s, u"03/01/2026"_s, u"CASH"_s,
            u"Action Failed!!!\n\nYou want to change P.R. Date from 03/02/2026 to 02/27/2026.\n\nDates on or "
            u"before "
            "February 28, 2026 are already locked by SUPERVISOR.\nPlease make a request to System Admins for "
            "any "
            "adjustment needed."_s,
            u"03/01/2026"_s },
        EditCase { "not a number", u"00000007"_s, u"4x0"_s, u"03/03/2026"_s, u"03/01/2026"_s, u"CASH"_s,
            u"Only numeric values are allowed here."_s, u"03/01/2026"_s },
        EditCase { "negative amount", u"00000007"_s, u"-450"_s, u"03/03/2026"_s, u"03/01/2026"_s, u"CASH"_s,
            u"Only numeric values are allowed here."_s, u"03/01/2026"_s },
        EditCase { "not a date", u"00000007"_s, u"450"_s, u"03/03/2026"_s, u"someday"_s, u"CASH"_s,
            u"Only date values are allowed here."_s, u"March 10, 2026"_s },
        EditCase { "amount too large", u"00000007"_s, u"100000000000000000"_s, u"03/03/2026"_s,
            u"03/01/2026"_s, u"CASH"_s, u"Amount too large. Amounts go up to 9,999,999,999,999.99 only."_s,
            u"03/01/2026"_s }),
    [](const auto& info) {
        // googletest accepts only letters, digits and underscores in parameter names, so each
        // space of a case name becomes an underscore.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// As doubles, 1.005 and 2.675 both sit just below the half, yet they store as 1.01 and 2.68. The
// rounding therefore follows the typed decimals, half up, rather than the binary value.
TEST_F(ReceiptEditorTest, AmountsAreStoredToTheCentavo)
{
    auto e = editor();
    ASSERT_TRUE(e.load(u"00000007"_s));
    e.fields().amount = u"1.005"_s;
    e.fields().surcharge = u"2.675"_s;
    ASSERT_TRUE(e.update().done());
    EXPECT_EQ(stored("amount || '|' || surcharge", u"00000007"_s), u"1.01|2.68"_s);
}

TEST_F(ReceiptEditorTest, StrictLockKeepsDatesInTheOpenMonth)
{
    // With option 17 on and the lock at February 28, a CHECK dated April 1 is refused with the
    // message naming March 2026 as the only open month. The date field then falls back to the
    // stored March 4.
    settings.setSysOption(17, true);
    lockUntil(QDate(2026, 2, 28));
    auto e = editor();
    ASSERT_TRUE(e.load(u"00000008"_s));
    e.fields().prDate = u"04/01/2026"_s;
    e.fields().type = u"CHECK"_s;
    const auto outcome = e.update();
    EXPECT_EQ(outcome.message,
        u"Action Failed!!!\n\nAllowable Dates should only fall under the month of March 2026.\nPlease make a "
        u"request "
        "to System Admins for any adjustment needed."_s);
    EXPECT_EQ(e.fields().prDate, u"March 4, 2026"_s);
}

TEST_F(ReceiptEditorTest, RestrictedDatesAreNotTaken)
{
    // With option 5 on, the P.R. date cannot change, so an edited date refuses the whole update.
    // Reloading and changing only the surcharge still saves.
    settings.setSysOption(5, true);
    auto e = editor();
    ASSERT_TRUE(e.load(u"00000008"_s));
    EXPECT_FALSE(e.datesEditable());
    e.fields().prDate = u"03/05/2026"_s;
    EXPECT_FALSE(e.update().done());
    EXPECT_EQ(stored("dates", u"00000008"_s), u"2026-03-04"_s);
    // Other fields still change.
    ASSERT_TRUE(e.load(u"00000008"_s));
    e.fields().surcharge = u"5"_s;
    EXPECT_TRUE(e.update().done());
    EXPECT_EQ(stored("surcharge", u"00000008"_s), u"5"_s);
}

// The first answer declines the confirmation and the row stays. The second accepts, removing only
// receipt 00000007, so one receipt remains.
TEST_F(ReceiptEditorTest, DeleteAsksFirst)
{
    auto e = editor();
    ASSERT_TRUE(e.load(u"00000007"_s));
    prompter.boxAnswers = { false };
    EXPECT_FALSE(e.remove().done());
    EXPECT_EQ(prompter.shown.last(), u"Do you really want to Delete P.R. No. 00000007?"_s);
    EXPECT_EQ(korbCount("SELECT count(*) FROM OFR WHERE orno = '00000007'"), 1);
    prompter.boxAnswers = { true };
    EXPECT_TRUE(e.remove().done());
    EXPECT_EQ(korbCount("SELECT count(*) FROM OFR WHERE orno = '00000007'"), 0);
    EXPECT_EQ(korbCount("SELECT count(*) FROM OFR"), 1);
}

TEST_F(ReceiptEditorTest, LockedDeleteShowsTheOpenMonth)
{
    // The lock at March 5 covers receipt 00000008's March 4 date, so remove is refused with the
    // open-month message and both receipts stay.
    lockUntil(QDate(2026, 3, 5));
    auto e = editor();
    ASSERT_TRUE(e.load(u"00000008"_s));
    EXPECT_EQ(e.remove().message,
        u"Action Failed!!!\n\nAllowable Dates should only fall under the month of March 2026.\nPlease make a "
        u"request "
        "to System Admins for any adjustment needed."_s);
    EXPECT_EQ(korbCount("SELECT count(*) FROM OFR"), 2);
}

} // namespace

} // namespace drav::test
