/*
 * Tests the discount and credit-approval calculations, their entry panels and the approval print.
 * Parameterized cases pass inputs to computeDiscount and computeApproval and compare the figures
 * and formula texts they return. The editor and entry tests run edit and leave steps in order on
 * one object, and a ScriptedPrompter records every message shown. The print tests use the
 * PaymentFixture session, settings and report database. They check the permission rule, the row
 * written to the approved table and the text of the PDF made by PdfReportRunner.
 */
#include "PaymentFixture.h"
#include "documents/DiscountEditor.h"
#include "foundation/Database.h"
#include "foundation/report/PdfReportRunner.h"
#include "payments/Approval.h"

#include <QFileInfo>

namespace drav::test {

namespace {

using namespace Qt::StringLiterals;

// ---- Discount editor
// -------------------------------------------------------------------------------------------

struct DiscountCase
{
    // Inputs of computeDiscount in call order: the gross amount, the first percent, the divisor
    // the rest is divided by, and the second percent.
    double gross, p1, divisor, p2;
    // Expected outputs: first = gross x p1, rest = gross - first, second = rest / divisor x p2,
    // net = rest - second, result = first + second. In the first case that is 100.00 + 40.18 =
    // 140.18.
    double first, rest, second, net, result;
    QString firstFormula, secondFormula;
};
// googletest calls this overload to name a failing parameter. Only the four inputs are printed,
// which is enough to find the row in the case list.
void PrintTo(const DiscountCase& c, std::ostream* os)
{
    *os << c.gross << ' ' << c.p1 << ' ' << c.divisor << ' ' << c.p2;
}

class DiscountFigureTest : public ::testing::TestWithParam<DiscountCase>
{
};

TEST_P(DiscountFigureTest, Figures)
{
    const DiscountCase& c = GetParam();
    const DiscountFigures f = computeDiscount(c.gross, c.p1, c.divisor, c.p2);
    // The parts are checked to half a centavo, so a figure rounded for display still matches. Only
    // result() has to equal the expected value exactly.
    EXPECT_NEAR(f.first, c.first, 0.005);
    EXPECT_NEAR(f.rest, c.rest, 0.005);
    EXPECT_NEAR(f.second, c.second, 0.005);
    EXPECT_NEAR(f.net, c.net, 0.005);
    EXPECT_DOUBLE_EQ(f.result(), c.result);
    // The formula texts show every number with thousands separators and two decimals, including
    // the divisor and the percents.
    EXPECT_EQ(f.firstFormula, c.firstFormula);
    EXPECT_EQ(f.secondFormula, c.secondFormula);
}

// First case: 900.00 / 1.12 = 803.57, and 5 % of that is 40.18. Second case: zero percents with
// divisor 1 give nothing. Third case: 100 % takes the whole gross first, so the second formula
// starts from 0.00. Fourth case: 969.99 / 0.01 = 96,999.00, and 1 % of that is 969.99 again, so
// net is 0.
INSTANTIATE_TEST_SUITE_P(Cases, DiscountFigureTest,
    ::testing::Values(DiscountCase { 1000, 10, 1.12, 5, 100, 900, 40.18, 859.82, 140.18,
                          u"1,000.00 x 10.00% = 100.00"_s, u"900.00 / 1.12 x 5.00% = 40.18"_s },
        DiscountCase { 2500, 0, 1, 0, 0, 2500, 0, 2500, 0, u"2,500.00 x 0.00% = 0.00"_s,
            u"2,500.00 / 1.00 x 0.00% = 0.00"_s },
        DiscountCase { 12345.67, 100, 100, 100, 12345.67, 0, 0, 0, 12345.67,
            u"12,345.67 x 100.00% = 12,345.67"_s, u"0.00 / 100.00 x 100.00% = 0.00"_s },
        DiscountCase { 999.99, 3, 0.01, 1, 30.00, 969.99, 969.99, 0, 999.99, u"999.99 x 3.00% = 30.00"_s,
            u"969.99 / 0.01 x 1.00% = 969.99"_s }));

// edit changes a field and updates whether accept is possible. The range message and the reset to
// the field's default come only from leave. The steps share one editor, so each check sees the
// fields as the earlier steps left them.
TEST(DiscountEditorTest, FieldChecks)
{
    ScriptedPrompter prompter;
    DiscountEditor editor(1000);
    editor.edit(DiscountEditor::Divisor, u"0"_s);
    // 0 is below the divisor's range of 0.01 to 100. Accept is already off and accept() returns no
    // value before the field is even left.
    EXPECT_FALSE(editor.acceptEnabled());
    EXPECT_FALSE(editor.accept());
    EXPECT_DOUBLE_EQ(editor.figures().first, 0);
    editor.leave(DiscountEditor::Divisor, prompter);
    EXPECT_EQ(prompter.shown, QStringList { u"Only numeric values from 0.01 to 100 are allowed here."_s });
    // Leaving puts back the divisor default 1.00, and that alone turns accept on again.
    EXPECT_EQ(editor.text(DiscountEditor::Divisor), u"1.00"_s);
    EXPECT_TRUE(editor.acceptEnabled());

    // Percents accept 0 to 100, so 100.5 is refused on leave and reset to 0.00.
    editor.edit(DiscountEditor::FirstPercent, u"100.5"_s);
    editor.leave(DiscountEditor::FirstPercent, prompter);
    EXPECT_EQ(prompter.shown.last(), u"Only numeric values from 0 to 100 are allowed here."_s);
    EXPECT_EQ(editor.text(DiscountEditor::FirstPercent), u"0.00"_s);

    // A non-number simply returns to the default.
    prompter.shown.clear();
    editor.edit(DiscountEditor::SecondPercent, u"abc"_s);
    editor.leave(DiscountEditor::SecondPercent, prompter);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(editor.text(DiscountEditor::SecondPercent), u"0.00"_s);

    // These re-enter the first parameter case (10 %, 1.12, 5 %), so accept must give the same
    // 140.18. Each value is shown with two decimals after leaving its field.
    editor.edit(DiscountEditor::FirstPercent, u"10"_s);
    editor.leave(DiscountEditor::FirstPercent, prompter);
    editor.edit(DiscountEditor::Divisor, u"1.12"_s);
    editor.leave(DiscountEditor::Divisor, prompter);
    editor.edit(DiscountEditor::SecondPercent, u"5"_s);
    editor.leave(DiscountEditor::SecondPercent, prompter);
    ASSERT_TRUE(editor.accept());
    // A second accept() gives the same value, so accepting does not clear the editor.
    EXPECT_DOUBLE_EQ(*editor.accept(), 140.18);
    EXPECT_EQ(editor.text(DiscountEditor::FirstPercent), u"10.00"_s);
}

// ---- Approval
// ---------------------------------------------------------------------------------------------------

struct ApprovalCase
{
    // Inputs of computeApproval in call order: the member's limit, the two balances (previous and
    // current on the entry panel) and the advance.
    double limit, b1, b2, advance;
    double approved;
    // formulaLine shows 30 % of the summed balances; calculation is the arithmetic behind
    // approved.
    QString formulaLine, calculation;
};
void PrintTo(const ApprovalCase& c, std::ostream* os)
{
    *os << c.limit << ' ' << c.b1 << ' ' << c.b2 << ' ' << c.advance;
}

class ApprovalFigureTest : public ::testing::TestWithParam<ApprovalCase>
{
};

TEST_P(ApprovalFigureTest, Figures)
{
    const ApprovalCase& c = GetParam();
    // The cases show two branches. If the advance reaches 30 % of the balances rounded to the
    // centavo, the result is limit - balances - 50.00. Otherwise it is limit / 2 - balances +
    // advance - 50.00.
    const ApprovalFigures f = computeApproval(c.limit, c.b1, c.b2, c.advance);
    // Exact comparison is possible because every expected approval is a whole number of centavos.
    EXPECT_DOUBLE_EQ(f.approved, c.approved);
    EXPECT_EQ(f.formulaLine, c.formulaLine);
    EXPECT_EQ(f.calculation, c.calculation);
}

// Case one: 1,200.00 beats advance 0, so 10,000.00 - 4,000.00 + 0 - 50.00 = 5,950.00. Case two
// reaches 1,200.00: 20,000.00 - 4,000.00 - 50.00 = 15,950.00. One centavo short gives 7,149.99.
// With no balances, 0 reaches 0 and the whole 8,000.00 is used. Results may go negative: 500.00 -
// 5,000.00 - 50.00 = -4,550.00. In the last case the balances show as 4,000.01, giving 5,949.99.
INSTANTIATE_TEST_SUITE_P(Cases, ApprovalFigureTest,
    ::testing::Values(ApprovalCase { 20000, 1000, 3000, 0, 5950, u"4,000.00 x 30% = 1,200.00"_s,
                          u"(10,000.00 - 4,000.00) + (0.00) - 50.00"_s },
        ApprovalCase { 20000, 1000, 3000, 1200, 15950, u"4,000.00 x 30% = 1,200.00"_s,
            u"(20,000.00 - 4,000.00) - 50.00"_s },
        ApprovalCase { 20000, 1000, 3000, 1199.99, 7149.99, u"4,000.00 x 30% = 1,200.00"_s,
            u"(10,000.00 - 4,000.00) + (1,199.99) - 50.00"_s },
        ApprovalCase { 8000, 0, 0, 0, 7950, u"0.00 x 30% = 0.00"_s, u"(8,000.00 - 0.00) - 50.00"_s },
        ApprovalCase { 1000, 0, 5000, 0, -4550, u"5,000.00 x 30% = 1,500.00"_s,
            u"(500.00 - 5,000.00) + (0.00) - 50.00"_s },
        // 30 % of the balances equal to the advance to the centavo is a tie, whatever the binary product
        // (0.30 x 1,025.90 is 307.77000000000004; 0.30 x 12,345.67 is 3,703.701, shown 3,703.70).
        ApprovalCase { 20000, 1025.90, 0, 307.77, 18924.10, u"1,025.90 x 30% = 307.77"_s,
            u"(20,000.00 - 1,025.90) - 50.00"_s },
        ApprovalCase { 20000, 0, 1025.90, 307.76, 9231.86, u"1,025.90 x 30% = 307.77"_s,
            u"(10,000.00 - 1,025.90) + (307.76) - 50.00"_s },
        ApprovalCase {
            10000, 33.70, 0, 10.11, 9916.30, u"33.70 x 30% = 10.11"_s, u"(10,000.00 - 33.70) - 50.00"_s },
        ApprovalCase { 50000, 12345.67, 0, 3703.70, 37604.33, u"12,345.67 x 30% = 3,703.70"_s,
            u"(50,000.00 - 12,345.67) - 50.00"_s },
        // Amounts are taken to the centavo before they are added.
        ApprovalCase { 20000, 1000.005, 2999.995, 0, 5949.99, u"4,000.01 x 30% = 1,200.00"_s,
            u"(10,000.00 - 4,000.01) + (0.00) - 50.00"_s }));

// The steps share one entry, so each check depends on the balances left by the previous ones.
TEST(ApprovalEntryTest, ChoosingAndLeavingFields)
{
    ScriptedPrompter prompter;
    ApprovalEntry entry;
    // choose fills the entry from a member record; memberName joins the names as "last, first
    // middle" and the address is copied as given.
    entry.choose({ u"000002"_s, u"DELA CRUZ"_s, u"JUAN"_s, u"DIAZ"_s, u"12 RIZAL ST."_s, u"0917"_s, 20000 });
    EXPECT_EQ(entry.memberName(), u"DELA CRUZ, JUAN DIAZ"_s);
    EXPECT_EQ(entry.address, u"12 RIZAL ST."_s);
    // With A = 0 and nothing owed: the whole limit less 50.00.
    EXPECT_DOUBLE_EQ(entry.figures()->approved, 19950);

    // leave returns true for an amount and shows it with separators and two decimals.
    entry.edit(ApprovalEntry::PreviousBalance, u"1000"_s);
    EXPECT_TRUE(entry.leave(ApprovalEntry::PreviousBalance, prompter));
    EXPECT_EQ(entry.text(ApprovalEntry::PreviousBalance), u"1,000.00"_s);
    // A typed thousands separator is accepted. With 3,000.00 the approval is 10,000.00 - 4,000.00
    // + 0 - 50.00 = 5,950.00.
    entry.edit(ApprovalEntry::CurrentBalance, u"3,000"_s);
    entry.leave(ApprovalEntry::CurrentBalance, prompter);
    EXPECT_DOUBLE_EQ(entry.figures()->approved, 5950);
    // A word is refused: leave returns false, shows the message once and resets the advance to
    // 0.00.
    entry.edit(ApprovalEntry::Advance, u"twelve"_s);
    EXPECT_FALSE(entry.leave(ApprovalEntry::Advance, prompter));
    EXPECT_EQ(prompter.shown, QStringList { u"Only numeric values are allowed here."_s });
    EXPECT_EQ(entry.text(ApprovalEntry::Advance), u"0.00"_s);

    entry.remarks = u"OK"_s;
    // Choosing another member clears both balances and the remarks set before. With limit 8,000.00
    // and nothing owed, the approval is 8,000.00 - 50.00 = 7,950.00.
    entry.choose({ u"000003"_s, u"SANTOS"_s, u"MARIA"_s, u"."_s, u"ADDR"_s, {}, 8000 });
    EXPECT_EQ(entry.text(ApprovalEntry::PreviousBalance), u"0.00"_s);
    EXPECT_TRUE(entry.remarks.isEmpty());
    EXPECT_DOUBLE_EQ(entry.figures()->approved, 7950);
}

// A field that is not an amount is never read as 0: there are no figures until it is, and a preview or print
// refuses it, names the rule and resets the field.
TEST(ApprovalEntryTest, AFieldThatIsNotAnAmountGivesNoFigures)
{
    // Refusal expected for the last case, whose typed value has eighteen digits, past the largest
    // amount the entry takes.
    const QString tooLarge = u"Amount too large. Amounts go up to 9,999,999,999,999.99 only."_s;
    const struct
    {
        ApprovalEntry::Field field;
        QString typed;
        QString refusal;
    } cases[] = {
        { ApprovalEntry::PreviousBalance, u"abc"_s, u"Only numeric values are allowed here."_s },
        { ApprovalEntry::CurrentBalance, u"1.2.3"_s, u"Only numeric values are allowed here."_s },
        { ApprovalEntry::Advance, QString(), u"Only numeric values are allowed here."_s },
        { ApprovalEntry::Advance, u"100000000000000000"_s, tooLarge },
    };
    // Each case starts from its own entry and prompter, so shown holds only that case's refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ScriptedPrompter prompter;
        ApprovalEntry entry;
        entry.choose({ u"000002"_s, u"DELA CRUZ"_s, u"JUAN"_s, u"DIAZ"_s, u"ADDR"_s, {}, 20000 });
        // The previous balance is a valid amount, so the field under test is the only bad one.
        entry.edit(ApprovalEntry::PreviousBalance, u"1,000.00"_s);
        entry.edit(c.field, c.typed);
        // edit shows no message. It only leaves the entry without figures until the print check
        // handles the field.
        EXPECT_FALSE(entry.figures().has_value());
        // figuresToPrint refuses the bad field, shows its rule once through the prompter and
        // resets the field to 0.00.
        EXPECT_FALSE(entry.figuresToPrint(prompter).has_value());
        EXPECT_EQ(prompter.shown, QStringList { c.refusal });
        EXPECT_EQ(entry.text(c.field), u"0.00"_s);
        // After that reset the same entry has figures again, so one refusal leaves the panel
        // usable.
        ASSERT_TRUE(entry.figures().has_value());
    }
}

// The PaymentFixture provides the session, settings, prompter, report database and template folder
// used below.
class ApprovalPrintTest : public PaymentFixture
{
};

TEST_F(ApprovalPrintTest, APanelWithAFieldThatIsNotAnAmountPrintsNothing)
{
    // Level 4 satisfies the level rule checked in LevelsAndTheForm, so only the bad field can stop
    // the print.
    session.level = 4;
    ApprovalEntry entry;
    entry.choose(*loadApprovalMember(session.paths.transactionDatabase, u"000002"_s));
    entry.edit(ApprovalEntry::PreviousBalance, u"1,000.00"_s);
    // Letters O stand where zeros belong, so the current balance is no amount.
    entry.edit(ApprovalEntry::CurrentBalance, u"3,OOO.00"_s);
    const QString pdf = env.path(u"out/approve.pdf"_s);
    report::PdfReportRunner runner(pdf);
    ApprovalPrinting printing(session, settings);
    // The refusal comes before anything is written: no approved row and no PDF file.
    EXPECT_FALSE(printing.print(entry, reportDatabase, templateFolder(), runner, false, prompter));
    EXPECT_EQ(prompter.shown, QStringList { u"Only numeric values are allowed here."_s });
    EXPECT_EQ(entry.text(ApprovalEntry::CurrentBalance), u"0.00"_s);
    EXPECT_EQ(count(reportDatabase, "SELECT count(*) FROM approved"), 0);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Once every field is an amount the same panel prints, with its figures.
    prompter.shown.clear();
    // Member 000002's limit is 5,000.00. With balances of 1,000.00 and 3,000.00 and advance 0, the
    // result is 2,500.00 - 4,000.00 + 0 - 50.00 = -1,550.00, stored in num5.
    entry.edit(ApprovalEntry::CurrentBalance, u"3,000.00"_s);
    EXPECT_TRUE(printing.print(entry, reportDatabase, templateFolder(), runner, false, prompter));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(text(reportDatabase, "SELECT num1 || '|' || num2 || '|' || num5 FROM approved"),
        u"1000.0|3000.0|-1550.0"_s);
}

TEST_F(ApprovalPrintTest, LevelsAndTheForm)
{
    const std::optional<ApprovalMember> member
        = loadApprovalMember(session.paths.transactionDatabase, u"000002"_s);
    ASSERT_TRUE(member);
    EXPECT_DOUBLE_EQ(member->limit, 5000);
    // An unknown member code gives no record rather than an empty one.
    EXPECT_FALSE(loadApprovalMember(session.paths.transactionDatabase, u"000999"_s));
    // The figures are computed directly, so the loop checks only the permission rule and the
    // print.
    const ApprovalFigures figures = computeApproval(member->limit, 1000, 3000, 0);
    const QString pdf = env.path(u"out/approve.pdf"_s);
    report::PdfReportRunner runner(pdf);

    const QString refusal = u"Only users with level access of 4 and\nabove can Use Approval Printing."_s;
    struct Level
    {
        int level;
        bool option;
        bool allowed;
    };
    // Level 2 is refused. At level 3, system option 10 decides: refused when it is on, printed
    // when it is off. Level 4 prints even with the option on. Both refusals use the same text.
    for (const Level l : { Level { 2, false, false }, Level { 3, true, false }, Level { 3, false, true },
             Level { 4, true, true } }) {
        session.level = l.level;
        // The option is set before each new ApprovalPrinting is built from the settings.
        settings.setSysOption(10, l.option);
        prompter.shown.clear();
        const bool printed = ApprovalPrinting(session, settings)
                                 .print(*member, figures, u"GOOD PAYER"_s, u"12 RIZAL ST."_s, reportDatabase,
                                     templateFolder(), runner, false, prompter);
        EXPECT_EQ(printed, l.allowed) << l.level << ' ' << l.option;
        EXPECT_EQ(prompter.shown, l.allowed ? QStringList {} : QStringList { refusal });
    }
    // Two prints were allowed, yet approved holds a single row.
    EXPECT_EQ(count(reportDatabase, "SELECT count(*) FROM approved"), 1);
    // The row joins the two years, the member code and name, the formula line, the remarks, the
    // four amounts and the address. num3 is the advance (0) and num4 the limit (5,000.00).
    EXPECT_EQ(
        text(reportDatabase,
            "SELECT field1 || '|' || field2 || '|' || field3 || '|' || field4 || '|' || field5 || '|' || "
            "field6 || '|' || num1 || '|' || num2 || '|' || num3 || '|' || num4 || '|' || num5 || '|' || "
            "field7 FROM approved"),
        u"2025|2026|000002|DELA CRUZ, JUAN (SPONSOR) DIAZ|4,000.00 x 30% = 1,200.00|GOOD "
        u"PAYER|1000.0|3000.0|0.0|"
        "5000.0|-1550.0|12 RIZAL ST."_s);
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(u"CREDIT APPROVAL"_s)) << printed.toStdString();
    // The negative approval of -1,550.00 is printed in parentheses.
    EXPECT_TRUE(printed.contains(u"(1,550.00)"_s));
    EXPECT_TRUE(printed.contains(u"Balance of 2025:"_s));
}

TEST_F(ApprovalPrintTest, TheMemberTransactionReportsListOnlyThatMember)
{
    // Member 000003 supplies rows that must not appear in member 000002's reports.
    addMember(u"000003"_s, u"SANTOS"_s, u"ANA"_s, u"BAUTISTA"_s, u"1"_s);
    addPayment(u"00000005"_s, u"000002"_s, QDate(2026, 3, 10), QDate(2026, 3, 2), 100);
    addPayment(u"00000006"_s, u"000002"_s, QDate(2026, 3, 10), QDate(2026, 3, 4), 250.5);
    addPayment(u"00000007"_s, u"000003"_s, QDate(2026, 3, 10), QDate(2026, 3, 4), 999);
    // Sub appended to the description marks a submitted T.R.A.; row 000101 leaves it off.
    addTraRow(
        u"000100"_s, u"000002"_s, QDate(2026, 3, 2), u"CSH"_s, u"REYES"_s + Sub, QDate(2026, 3, 2), 777.77);
    addTraRow(u"000101"_s, u"000002"_s, QDate(2026, 3, 3), u"CSH"_s, u"REYES"_s, QDate(2026, 3, 3),
        55); // not submitted
    addTraRow(
        u"000102"_s, u"000002"_s, QDate(2026, 3, 3), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 4, 3), 300);
    addTraRow(
        u"000103"_s, u"000003"_s, QDate(2026, 3, 3), u"CSH"_s, u"REYES"_s + Sub, QDate(2026, 3, 3), 444);
    const ApprovalPrinting printing(session, settings);
    // Receivables lists the member's payments and their total, 100.00 + 250.50 = 350.50, but not
    // member 000003's 999.00. Cash lists only the member's submitted CSH T.R.A.s. That keeps out
    // the unsubmitted 000101, the OTC 000102 and the other member's 000103.
    const struct
    {
        ApprovalPrinting::MemberTransactions kind;
        QString heading;
        QStringList listed;
        QStringList absent;
    } cases[] = {
        { ApprovalPrinting::MemberTransactions::Receivables, u"PAYMENTS TO RECEIVABLES"_s,
            { u"00000005"_s, u"00000006"_s, u"350.50"_s }, { u"00000007"_s, u"999.00"_s } },
        { ApprovalPrinting::MemberTransactions::Cash, u"CASH TRANSACTIONS"_s, { u"000100"_s, u"777.77"_s },
            { u"000101"_s, u"000102"_s, u"000103"_s, u"444.00"_s } },
    };
    for (const auto& c : cases) {
        // Each report writes its own file, named from the first four letters of its heading.
        const QString pdf = env.path(u"out/"_s + c.heading.left(4) + u".pdf"_s);
        report::PdfReportRunner runner(pdf);
        prompter.shown.clear();
        // On failure the prompter's messages are printed to show why the preview stopped.
        ASSERT_TRUE(
            printing.previewMemberTransactions(u"000002"_s, c.kind, templateFolder(), runner, prompter))
            << prompter.shown.join(u'|').toStdString();
        const QString printed = pdfText(pdf);
        EXPECT_TRUE(printed.contains(c.heading)) << printed.toStdString();
        EXPECT_TRUE(printed.contains(u"DELA CRUZ"_s)) << printed.toStdString();
        for (const QString& t : c.listed)
            EXPECT_TRUE(printed.contains(t)) << t.toStdString() << '\n' << printed.toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(printed.contains(t)) << t.toStdString() << '\n' << printed.toStdString();
    }
}

} // namespace

} // namespace drav::test
