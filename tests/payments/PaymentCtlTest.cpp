// dravctl's cashier commands, run as real processes against a demo branch.
#include "foundation/Database.h"
#include "support/CtlProcess.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

namespace drav::test {

namespace {

using namespace Qt::StringLiterals;

// Member 000055 owes 1,000.00 due 03/01/2026 (past due on the demo's 03/10/2026) and bought for cash since.
class PaymentCtl : public DemoBranchTest
{
protected:
    void SetUp() override
    {
        // The base setup has to run first, since it provides the demo branch behind korb that the
        // inserts below write into.
        DemoBranchTest::SetUp();
        Database db(korb);
        // Both ? placeholders bind the same recdesc text; the cash row's nets of 0 adds nothing
        // owed, which keeps the member's total balance at 1,000.00 for the over-payment checks.
        db.exec(
            "INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, "
            "recdesc, StatCode, tratype, discount, duedate, nets, prompt) VALUES ('009001', '2026-02-01', "
            "'09:00:00', '900001', 'MAIN', '000055', 'MEMBER, FIFTY FIVE', 'ADDR', '000001', ?, '1', 'OTC', "
            "0, "
            "'2026-03-01', 1000, 0), ('009002', '2026-03-05', '09:00:00', '900001', 'MAIN', '000055', "
            "'MEMBER, FIFTY FIVE', 'ADDR - 00000999', '000001', ?, '1', 'CSH', 0, '2026-04-19', 0, 0)",
            u"SUPERVISOR\u00BA"_s, u"SUPERVISOR\u00BA"_s);
    }

    // Amount and remarks of a P.R.
    QString receipt(const QString& number) const
    {
        Database db(korb, Database::Mode::ReadOnly);
        // The || concatenation renders the amount as a real, so a stored 350 reads back as "350.0
        // corrected".
        Query q(db, "SELECT amount || ' ' || remarks FROM OFR WHERE orno = ?", number);
        return q.next() ? q.text(0) : u"<none>"_s;
    }

    // Parses stdout as one JSON object; text that is not such an object gives an empty
    // QJsonObject, so the field checks fail instead of crashing.
    static QJsonObject json(const CtlRun& run) { return QJsonDocument::fromJson(run.out.toUtf8()).object(); }
};

TEST_F(PaymentCtl, PaysTheFirstLineUnderTheScreensRules)
{
    // 1000.01 is one centavo above the 1,000.00 balance, so the command exits 1 and writes the
    // screen's refusal to stderr.
    CtlRun run = ctl("pay 000055 --amount 1000.01");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Payment should not be greater than the Total Balance amount."_s))
        << run.err.toStdString();
    // The short code 55 still reaches the member's line, as the refusal names its due date; a
    // --due that differs from that line is refused.
    run = ctl("pay 55 --amount 500 --due 03/15/2026");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"due 03/01/2026, not 03/15/2026"_s)) << run.err.toStdString();

    // Past due: the whole 1,000.00 is due, with the 3 % surcharge of its bracket proposed.
    run = ctl("--json pay 000055 --amount 400 --due 2026-03-01");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonObject row = json(run);
    const QString first = row[u"orno"_s].toString();
    // Receipt numbers are eight characters long.
    EXPECT_EQ(first.size(), 8);
    EXPECT_EQ(row[u"paycode"_s].toString(), u"000055"_s);
    EXPECT_EQ(row[u"tradesc"_s].toString(), u"OTC"_s);
    EXPECT_EQ(row[u"duedate"_s].toString(), u"2026-03-01"_s);
    // The payment is dated the demo's today, not its due date.
    EXPECT_EQ(row[u"dates"_s].toString(), u"2026-03-10"_s);
    EXPECT_DOUBLE_EQ(row[u"amount"_s].toDouble(), 400);
    EXPECT_DOUBLE_EQ(row[u"surcharge"_s].toDouble(), 30);
    // Past due, so no prompt discount is granted.
    EXPECT_DOUBLE_EQ(row[u"promptz"_s].toDouble(), 0);

    // A bounced check is recorded but pays nothing.
    run = ctl({ u"pay"_s, u"000055"_s, u"--amount"_s, u"600"_s, u"--surcharge"_s, u"0"_s, u"--type"_s,
        u"CHECK (BAD)"_s });
    // The surcharge is forced to 0 so that only the 600 is in question.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The new number alone on stdout, the summary on stderr.
    EXPECT_EQ(run.out.trimmed().size(), 8);
    EXPECT_TRUE(run.err.contains(u"P.R. No. "_s + run.out.trimmed() + u": 600.00 (CHECK (BAD))"_s))
        << run.err.toStdString();
    // The bounced 600 did not reduce the balance: 1,000.00 less 400 leaves 600.00, and 600.01 is
    // one centavo over it.
    run = ctl("pay 000055 --amount 600.01");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Payment should not be greater than the Total Balance amount."_s));

    // The payment date: restricted by default (System Option 5), then post-dated checks only.
    run = ctl("pay 000055 --amount 100 --date 03/20/2026");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Sorry, You are restricted to use this Option."_s))
        << run.err.toStdString();
    // The setting is stored, so every later command in this test runs with the option off.
    ASSERT_EQ(ctl("settings set Options SysOption5 0").exitCode, 0);
    // With dates opened up, a future date is still refused for the default type, CASH.
    run = ctl("pay 000055 --amount 100 --date 03/20/2026");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"...except for Postdated Check Payments."_s)) << run.err.toStdString();
    // The lower-case type is taken as CHECK, and a post-dated check keeps the date given.
    run = ctl("--json pay 000055 --amount 100 --type check --date 03/20/2026");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    row = json(run);
    EXPECT_EQ(row[u"dates"_s].toString(), u"2026-03-20"_s);
    EXPECT_EQ(row[u"charpay"_s].toString(), u"CHECK"_s);
    // Checked by prefix because more text can follow the marker.
    EXPECT_TRUE(row[u"remarks"_s].toString().startsWith(u"* Adjustment P.R. *"_s));

    // Without a T.R.A. line the receipt is a balance payment.
    run = ctl("--json pay 000055 --no-tra --amount 75");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(json(run)[u"tradesc"_s].toString(), u"BAL"_s);
    // Four receipts in all: 400, the bounced 600, the post-dated 100 and this 75; each refused run
    // wrote nothing.
    EXPECT_EQ(column("SELECT count(*) FROM OFR WHERE paycode = '000055'"), QStringList { u"4"_s });
}

TEST_F(PaymentCtl, TwoCashiersPostingAtOnceNeverShareANumber)
{
    const QStringList pay { u"--json"_s, u"pay"_s, u"000055"_s, u"--no-tra"_s, u"--amount"_s, u"10"_s };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Both processes start before either is awaited, so their postings can overlap and contend
        // for the same next number.
        auto first = start(pay);
        auto second = start(pay);
        const CtlRun a = finishDravctl(*first);
        const CtlRun b = finishDravctl(*second);
        ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
        ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
        EXPECT_NE(json(a)[u"orno"_s].toString(), json(b)[u"orno"_s].toString());
    }
    // Checked over every round: the set of numbers is as large as the list only if no number
    // repeats.
    const QStringList numbers = column("SELECT orno FROM OFR");
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
}

TEST_F(PaymentCtl, EditsDeletesAndReports)
{
    // The receipt number is reused by the edit and delete steps below.
    const CtlRun paid = ctl("--json pay 000055 --amount 400");
    ASSERT_EQ(paid.exitCode, 0) << paid.err.toStdString();
    const QString number = json(paid)[u"orno"_s].toString();

    CtlRun run = ctl({ u"receipt"_s, u"edit"_s, number, u"--due"_s, u"04/19/2026"_s });
    EXPECT_EQ(run.exitCode, 1); // dates are read-only while System Option 5 is on
    EXPECT_TRUE(run.err.contains(u"Sorry, You are restricted to use this Option."_s))
        << run.err.toStdString();
    ASSERT_EQ(ctl("settings set Options SysOption5 0").exitCode, 0);
    // With dates editable, the new due date is checked against the member's latest due date, which
    // comes from the cash row's due in SetUp, and an earlier date is refused.
    run = ctl({ u"receipt"_s, u"edit"_s, number, u"--due"_s, u"03/15/2026"_s });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Latest Due Date found is April 19, 2026."_s)) << run.err.toStdString();
    // Amount and remarks change without touching any date.
    run = ctl({ u"receipt"_s, u"edit"_s, number, u"--amount"_s, u"350"_s, u"--remarks"_s, u"corrected"_s });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(receipt(number), u"350.0 corrected"_s);
    // Without --yes the delete stops at its confirmation question with exit code 1 and leaves the
    // row in place.
    run = ctl({ u"receipt"_s, u"delete"_s, number });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Do you really want to Delete P.R. No. "_s + number + u"?"_s));
    ASSERT_EQ(ctl({ u"--yes"_s, u"receipt"_s, u"delete"_s, number }).exitCode, 0);
    EXPECT_EQ(receipt(number), u"<none>"_s);

    const QString pdf = env.path(u"out/ledger.pdf"_s);
    run = ctl({ u"ledger"_s, u"000055"_s, u"--month"_s, u"2"_s, u"--pdf"_s, pdf });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Only a non-empty file is checked, not its contents.
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    run = ctl({ u"ledger"_s, u"000055"_s, u"--month"_s, u"13"_s, u"--pdf"_s, pdf });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Only numeric values (1 to 12) are allowed here."_s));

    // Worked: 1,000 less 10 % is 900; 900 / 1.12 x 5 % = 40.178..., shown as 40.18; adding the
    // first 100 gives the discount of 140.18.
    run = ctl("calc discount --gross 1000 --p1 10 --divisor 1.12 --p2 5");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"900.00 / 1.12 x 5.00% = 40.18"_s));
    EXPECT_TRUE(run.out.contains(u"Discount: 140.18"_s));
    // A divisor of 0 is outside the allowed 0.01 to 100 and is refused.
    run = ctl("calc discount --gross 1000 --p1 10 --divisor 0 --p2 5");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Only numeric values from 0.01 to 100 are allowed here."_s));

    // b1 + b2 = 4,000.00, and 30 % of that is 1,200.00, as field5 spells out.
    run = ctl("--json calc approval 000055 --b1 1000 --b2 3000");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject approval = json(run);
    EXPECT_EQ(approval[u"field5"_s].toString(), u"4,000.00 x 30% = 1,200.00"_s);
    // The relation between num4 and num5 is checked, not either value alone.
    EXPECT_DOUBLE_EQ(approval[u"num5"_s].toDouble(), approval[u"num4"_s].toDouble() / 2 - 4050);
}

// Amounts on the command line: stored to the centavo, too large ones refused as such, approval amounts that
// are not numbers refused, and the approval's 30 % compared to the centavo.
TEST_F(PaymentCtl, AmountsAreTakenToTheCentavo)
{
    // The largest amount accepted, as the refusal text states.
    const QString tooLarge = u"Amount too large. Amounts go up to 9,999,999,999,999.99 only."_s;
    // 10^17 is far above the limit and must be reported as too large, not taken for a payment of
    // zero or less.
    CtlRun run = ctl("pay 000055 --no-tra --amount 100000000000000000");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(tooLarge)) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(u"Payment should be greater than zero."_s));
    // Rounded to the centavo as typed: 1.005 becomes 1.01, although the double nearest 1.005 lies
    // just below it.
    run = ctl("pay 000055 --no-tra --amount 1.005");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(receipt(run.out.trimmed()).startsWith(u"1.01 "_s))
        << receipt(run.out.trimmed()).toStdString();
    // The stderr summary shows the same rounded amount and the default type CASH.
    EXPECT_TRUE(run.err.contains(u": 1.01 (CASH)"_s)) << run.err.toStdString();

    // 1,025.90 x 30 % = 307.77 exactly, and the advance equals it to the centavo.
    run = ctl("--json calc approval 000055 --b1 1025.90 --b2 0 --advance 307.77");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject approval = json(run);
    EXPECT_EQ(approval[u"field5"_s].toString(), u"1,025.90 x 30% = 307.77"_s);
    EXPECT_DOUBLE_EQ(approval[u"num5"_s].toDouble(), approval[u"num4"_s].toDouble() - 1075.90);
    // Text where an approval amount is expected is refused.
    run = ctl("calc approval 000055 --b1 1025.90 --b2 abc");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Only numeric values are allowed here."_s)) << run.err.toStdString();
    // The too-large check covers the advance as well as payments.
    run = ctl("calc approval 000055 --advance 100000000000000000");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(tooLarge)) << run.err.toStdString();
}

} // namespace

} // namespace drav::test
