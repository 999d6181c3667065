#pragma once

#include <QString>
#include <optional>

namespace drav {

class Prompter;
class Settings;
struct Session;
namespace report {
class ReportRunner;
}

// The credit a member may be approved for: from the maximum credit limit L, the balances B1 (previous year)
// and B2 (active year) and an advance payment A. With S = B1 + B2: when 30 % of S exceeds A the member gets
// half the limit, less S and 50.00, plus A; otherwise the whole limit less S and 50.00. Every amount is
// taken to the centavo before it is compared or added, so 30 % of S equal to A to the centavo is a tie (the
// whole limit), as the printed figures show it.
struct ApprovalFigures
{
    double limit = 0; // L
    double previousBalance = 0; // B1
    double currentBalance = 0; // B2
    double advance = 0; // A
    double balances = 0; // S
    double approved = 0; // AL
    QString formulaLine; // "4,000.00 x 30% = 1,200.00"
    QString calculation; // "(10,000.00 - 4,000.00) + (0.00) - 50.00"
};

ApprovalFigures computeApproval(double limit, double previousBalance, double currentBalance, double advance);

// What the approval form prints besides the figures.
struct ApprovalMember
{
    QString code;
    QString lastName;
    QString firstName;
    QString middleName;
    QString address;
    QString telephone;
    double limit = 0;
};

// The member's row as the approval screen lists it; nullopt when the member is not found.
std::optional<ApprovalMember> loadApprovalMember(const QString& transactionDatabase, const QString& code);

// The computation panel (" Computation Area:") of the approval screen: the member chosen, the three amounts
// as typed, the remarks and the address. Choosing a member resets the amounts to 0.00 and the remarks, and
// presets the address; leaving an amount checks it and recomputes.
class ApprovalEntry
{
public:
    enum Field { PreviousBalance = 0, CurrentBalance = 1, Advance = 2, FieldCount };

    void choose(const ApprovalMember& member);
    const ApprovalMember& member() const { return m_member; }
    // The member's name as the panel shows it: last name, ", ", first name, " ", middle name.
    QString memberName() const;

    QString text(Field field) const { return m_text[field]; }
    void edit(Field field, const QString& text) { m_text[field] = text; }
    // A non-number warns "Only numeric values are allowed here." (an amount beyond MaxAmount warns that it
    // is too large) and is reset to 0.00; a number is shown "#,###,##0.00". Returns false when the field was
    // reset.
    bool leave(Field field, Prompter& prompter);
    // The figures of the amounts as they stand; nothing while a field is not an amount.
    std::optional<ApprovalFigures> figures() const;
    // The figures for a preview or a print: each of B1, B2 and A must be an amount, else the person is told
    // as leave() tells, the field is reset and nothing is returned.
    std::optional<ApprovalFigures> figuresToPrint(Prompter& prompter);

    QString remarks;
    QString address;

private:
    ApprovalMember m_member;
    QString m_text[FieldCount] = { QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00") };
};

// The approval printing screen (ApproveForm) without the window.
class ApprovalPrinting
{
public:
    ApprovalPrinting(const Session& session, const Settings& settings);

    // Levels 3 and above; only 4 and 5 while "Only Level 4 and above can Use Approval Printing" is on.
    std::optional<QString> rightRefusal() const;

    // Preview (F5) or print (F6): checks the right, empties `approved` of the report database, writes the
    // form's row and hands approve.rpt to the runner. Refusals and engine errors are shown through the
    // prompter; returns true when the form was handed over and rendered. The company header is read from
    // headerFolder (empty: the templates' own folder).
    bool print(const ApprovalMember& member, const ApprovalFigures& figures, const QString& remarks,
        const QString& address, const QString& reportDatabase, const QString& dummyFolder,
        report::ReportRunner& runner, bool toPrinter, Prompter& prompter,
        const QString& headerFolder = {}) const;
    // The same from the computation panel: after the right, B1, B2 and A must be amounts (see
    // ApprovalEntry::figuresToPrint); nothing is written or printed otherwise.
    bool print(ApprovalEntry& entry, const QString& reportDatabase, const QString& dummyFolder,
        report::ReportRunner& runner, bool toPrinter, Prompter& prompter,
        const QString& headerFolder = {}) const;

    // The member's own transactions, previewed from the transaction database for a member chosen from the
    // full list: the payments to receivables (ordealer.rpt) or the cash transactions (ordealer2.rpt), both
    // selecting the member by the aAnax formula. Engine errors are shown through the prompter; returns true
    // when the report was rendered.
    enum class MemberTransactions { Receivables, Cash };
    bool previewMemberTransactions(const QString& memberCode, MemberTransactions kind,
        const QString& dummyFolder, report::ReportRunner& runner, Prompter& prompter,
        const QString& headerFolder = {}) const;

    // Writes the form's row into `approved` of the report database (emptied first), in one transaction.
    void fillApproved(const ApprovalMember& member, const ApprovalFigures& figures, const QString& remarks,
        const QString& address, const QString& reportDatabase) const;

private:
    const Session& m_session;
    const Settings& m_settings;
};

} // namespace drav
