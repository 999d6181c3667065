/*
 * Computes and prints a member's credit approval. An ApprovalEntry holds the three typed amounts
 * as text. leave() checks one field through readField, and figures() parses all three and passes
 * them, with the member's limit, to computeApproval, which rounds each input to cents and builds
 * the printed formula strings. ApprovalPrinting checks the user's level through rightRefusal,
 * writes one row into the report database's approved table through fillApproved, then hands
 * approve.rpt to a ReportRunner. The entry-based print overload runs figuresToPrint first, so a
 * bad field stops the print before anything is written.
 */
#include "payments/Approval.h"

#include "documents/print/MainPrintMe.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/report/ReportJob.h"
#include "foundation/report/ReportRunner.h"
#include "records/MemberStore.h"
#include "session/Session.h"

#include <QFileInfo>

namespace drav {

using namespace Qt::StringLiterals;

namespace {

// Returned by readField as the refusal when isNumericText rejects the text or parseNumber yields
// no value.
const QString NumericOnly = u"Only numeric values are allowed here."_s;

// What an amount field holds: an amount, or the refusal to tell.
struct FieldAmount
{
    std::optional<double> value;
    QString refusal;
};

// Two checks in order: the text must parse as a number, then that number must pass
// isAmountInRange; only then is it rounded to cents. A value always comes with an empty refusal,
// so callers test value, not refusal.
FieldAmount readField(const QString& text)
{
    const std::optional<double> value = isNumericText(text) ? parseNumber(text) : std::nullopt;
    if (!value)
        return { std::nullopt, NumericOnly };
    if (!isAmountInRange(*value))
        return { std::nullopt, amountTooLargeMessage() };
    return { roundToCents(*value), {} };
}

} // namespace

// Worked example: limit 10,000, B1 1,500, B2 2,500, A 0 gives S 4,000, share 1,200 and halfLimit
// 5,000. Since 1,200 > 0, approved = 5,000 − 4,050 + 0 = 950.00. With A 2,000 the share is not
// above A, so approved = 10,000 − 4,050 = 5,950.00.
ApprovalFigures computeApproval(double limit, double previousBalance, double currentBalance, double advance)
{
    ApprovalFigures f;
    f.limit = roundToCents(limit);
    f.previousBalance = roundToCents(previousBalance);
    f.currentBalance = roundToCents(currentBalance);
    f.advance = roundToCents(advance);
    // S is rounded again after the sum, so the share, the comparison and the printed strings all
    // work from the same cent value.
    f.balances = roundToCents(f.previousBalance + f.currentBalance);
    const double share = roundToCents(0.30 * f.balances);
    const double halfLimit = roundToCents(f.limit / 2.0);
    f.formulaLine = formatAmount(f.balances) + u" x 30% = "_s + formatAmount(share);
    if (share > f.advance) {
        // The value subtracts S + 50 in one step, while the calculation text shows the 50.00 last;
        // (half − S) + A − 50 equals half − (S + 50) + A.
        f.approved = roundToCents(halfLimit - (f.balances + 50.0) + f.advance);
        f.calculation = u"("_s + formatAmount(halfLimit) + u" - "_s + formatAmount(f.balances) + u") + ("_s
            + formatAmount(f.advance) + u") - 50.00"_s;
    } else {
        f.approved = roundToCents(f.limit - (f.balances + 50.0));
        f.calculation = u"("_s + formatAmount(f.limit) + u" - "_s + formatAmount(f.balances) + u") - 50.00"_s;
    }
    return f;
}

// Resetting all three texts and the remarks keeps a previous member's amounts from carrying over.
// The address is a separate copy that the panel may edit without touching m_member.
void ApprovalEntry::choose(const ApprovalMember& member)
{
    m_member = member;
    for (QString& t : m_text)
        t = u"0.00"_s;
    remarks.clear();
    address = member.address;
}

QString ApprovalEntry::memberName() const
{
    return m_member.lastName + u", "_s + m_member.firstName + u" "_s + m_member.middleName;
}

// On a refusal the person is told why and the text is reset to "0.00". On success the text is
// replaced by formatAmount of the rounded value, so a left field holds either a formatted amount
// or "0.00".
bool ApprovalEntry::leave(Field field, Prompter& prompter)
{
    const FieldAmount amount = readField(m_text[field]);
    if (!amount.value) {
        prompter.messageBox(Prompter::Icon::Information, amount.refusal);
        m_text[field] = u"0.00"_s;
        return false;
    }
    m_text[field] = formatAmount(*amount.value);
    return true;
}

// Shows nothing and changes nothing, so it can be called while fields still hold raw typing. If
// any of the three fields fails readField, the result is nullopt rather than partial figures.
std::optional<ApprovalFigures> ApprovalEntry::figures() const
{
    const FieldAmount b1 = readField(m_text[PreviousBalance]);
    const FieldAmount b2 = readField(m_text[CurrentBalance]);
    const FieldAmount a = readField(m_text[Advance]);
    if (!b1.value || !b2.value || !a.value)
        return std::nullopt;
    return computeApproval(m_member.limit, *b1.value, *b2.value, *a.value);
}

// Fields are checked in the order B1, B2, A, and the loop stops at the first refusal, so only that
// field is reset and only one message is shown. figures() then parses the texts that leave() has
// just reformatted.
std::optional<ApprovalFigures> ApprovalEntry::figuresToPrint(Prompter& prompter)
{
    for (const Field field : { PreviousBalance, CurrentBalance, Advance })
        if (!leave(field, prompter))
            return std::nullopt;
    return figures();
}

std::optional<ApprovalMember> loadApprovalMember(const QString& transactionDatabase, const QString& code)
{
    Database db(transactionDatabase, Database::Mode::ReadOnly);
    const std::optional<MemberRow> m = MemberStore(db).find(code);
    if (!m)
        return std::nullopt;
    return ApprovalMember { m->code, m->lastName, m->firstName, m->middleName, m->address, m->telno,
        m->creditMax.toDouble() };
}

ApprovalPrinting::ApprovalPrinting(const Session& session, const Settings& settings)
    : m_session(session)
    , m_settings(settings)
{ }

// nullopt means the user may proceed; otherwise the result is the message to show. The decision
// rests on Settings::levelRuleAllows with the LevelFourApproval option and the session level.
std::optional<QString> ApprovalPrinting::rightRefusal() const
{
    if (Settings::levelRuleAllows(
            m_settings.option(SystemOption::LevelFourApproval, OptionRead::ExactlyOne), m_session.level))
        return std::nullopt;
    return u"Only users with level access of 4 and\nabove can Use Approval Printing."_s;
}

// Year fields are written as the previous and the active year. The DELETE and the INSERT share one
// Transaction, so the table is committed holding only this form's row.
void ApprovalPrinting::fillApproved(const ApprovalMember& member, const ApprovalFigures& figures,
    const QString& remarks, const QString& address, const QString& reportDatabase) const
{
    const int year = m_session.activeYear.toInt();
    Database db(reportDatabase);
    Transaction tx(db);
    db.exec("DELETE FROM approved");
    db.exec(
        "INSERT INTO approved (field1, field2, field3, field4, field5, field6, num1, num2, num3, num4, num5, "
        "field7, field8) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        QString::number(year - 1), QString::number(year), member.code,
        member.lastName + u", "_s + member.firstName + u" "_s + member.middleName, figures.formulaLine,
        remarks, figures.previousBalance, figures.currentBalance, figures.advance, figures.limit,
        figures.approved, address, member.telephone);
    tx.commit();
}

// The right is checked before figuresToPrint, so a refused user never has fields reset. The
// overload it forwards to checks the right again.
bool ApprovalPrinting::print(ApprovalEntry& entry, const QString& reportDatabase, const QString& dummyFolder,
    report::ReportRunner& runner, bool toPrinter, Prompter& prompter, const QString& headerFolder) const
{
    if (const auto refusal = rightRefusal()) {
        prompter.messageBox(Prompter::Icon::Information, *refusal);
        return false;
    }
    const std::optional<ApprovalFigures> figures = entry.figuresToPrint(prompter);
    if (!figures)
        return false;
    return print(entry.member(), *figures, entry.remarks, entry.address, reportDatabase, dummyFolder, runner,
        toPrinter, prompter, headerFolder);
}

bool ApprovalPrinting::print(const ApprovalMember& member, const ApprovalFigures& figures,
    const QString& remarks, const QString& address, const QString& reportDatabase, const QString& dummyFolder,
    report::ReportRunner& runner, bool toPrinter, Prompter& prompter, const QString& headerFolder) const
{
    if (const auto refusal = rightRefusal()) {
        prompter.messageBox(Prompter::Icon::Information, *refusal);
        return false;
    }
    // approved must be filled before the runner reads reportDatabase as data file 0; a refused
    // right returns before this write.
    fillApproved(member, figures, remarks, address, reportDatabase);

    report::ReportJob job;
    job.templatePath = paths::findEntry(dummyFolder, u"approve.rpt"_s);
    job.dataFiles[0] = reportDatabase;
    job.headerFolder = headerFolder;
    job.destination
        = toPrinter ? report::ReportJob::Destination::Printer : report::ReportJob::Destination::Preview;
    job.title = previewTitle(m_session.versionText);
    if (const auto error = runner.run(job)) {
        prompter.messageBox(Prompter::Icon::Information, *error);
        return false;
    }
    return true;
}

// Reads straight from the session's transaction database, so no table is filled first; kind only
// chooses the template.
bool ApprovalPrinting::previewMemberTransactions(const QString& memberCode, MemberTransactions kind,
    const QString& dummyFolder, report::ReportRunner& runner, Prompter& prompter,
    const QString& headerFolder) const
{
    report::ReportJob job;
    job.templatePath = paths::findEntry(
        dummyFolder, kind == MemberTransactions::Receivables ? u"ordealer.rpt"_s : u"ordealer2.rpt"_s);
    // The code is a formula value, which the template binds as a query parameter.
    job.formulas[0] = u"aAnax='"_s + memberCode + u"'"_s;
    job.dataFiles[0] = m_session.paths.transactionDatabase;
    job.headerFolder = headerFolder;
    job.destination = report::ReportJob::Destination::Preview;
    job.title = previewTitle(m_session.versionText);
    if (const auto error = runner.run(job)) {
        prompter.messageBox(Prompter::Icon::Information, *error);
        return false;
    }
    return true;
}

} // namespace drav
