#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace drav {

class Clock;
class Prompter;
class Settings;
struct PrintContext;
struct Session;

// The cashier's reports of one member: the individual ledger (a month's credits and payments with the
// balance forwarded, dailyrep, indledge.rpt), where the branch can also record a beginning balance (begbal of
// KORBTMP.mdb), and the month-to-date report (otc, CBFDOTC.rpt).
class MemberReports
{
public:
    MemberReports(const Session& session, const Settings& settings, const Clock& clock, Prompter& prompter,
        QString reportDatabase);

    // The report month question of the individual ledger ("Enter Report Month (1 to 12):"), asked until a
    // month or an empty answer; nullopt when cancelled.
    std::optional<int> askReportMonth(int year);

    // Fills dailyrep with the month's lines of the member for year Y: the member's credits and payments
    // brought forward and those of the month. Returns how many lines were added.
    int PutARMember(const QString& memberCode, int month, int year);
    // The beginning balance: in January the question (through the prompter) that stores or clears it;
    // in every month a "Balance Forwarded" line with the stored adjustment when it is not 0. Returns how
    // many lines were added (0 or 1).
    int CheckBegBal(const QString& memberCode, int month);

    // The individual ledger of month M: empties dailyrep, writes the opening line, PutARMember for year
    // (active year, or the following year when nextYear), CheckBegBal for the active year, then prints
    // indledge.rpt (PrintMePay kind 3) to the print destination ("There's nothing to print as of this
    // moment." when no line was added). Returns true when printed.
    bool individualLedger(const QString& memberCode, int month, bool nextYear, const PrintContext& print);

    // Fills otc with the member's credit item lines and payments from d1 to d2 with the balances forwarded
    // to d1 - 1. Returns the number of rows written.
    int PutOTCRepMe(const QDate& d1, const QDate& d2, const QString& areaCode, const QString& statCode,
        const QString& memberCode);
    // The month-to-date report: from the first of this month to today, in the active year or the next;
    // CBFDOTC.rpt (PrintMePay kind 4).
    bool monthToDate(const QString& memberCode, bool nextYear, const PrintContext& print);
    // The heading formula of the month-to-date report: "FOR " + d1, or "FROM " + d1 + " TO " + d2.
    static QString periodHeading(const QDate& d1, const QDate& d2);

    // The balance forwarded printed from the "Balance Forwarded" lines of dailyrep: credits less payments
    // less prompt discounts (surcharges are paid on top and do not lower the balance).
    double computedBalanceForwarded() const;

private:
    bool print(int kind, const QString& formula1, const QString& formula2, const PrintContext& context);
    QString companionDatabase() const;

    const Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    Prompter& m_prompter;
    QString m_reportDatabase;
    QString m_names; // the member's names and address as the opening line carries them
    QString m_address;
};

} // namespace drav
