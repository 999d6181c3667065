/*
 * Builds the rows for the cashier's member reports and hands them to the report runner.
 * individualLedger empties dailyrep and writes an opening Balance Forwarded line from the member
 * record. PutARMember then adds forwarded and monthly credits and payments, and CheckBegBal may
 * add a beginning-balance adjustment kept in the companion database's begbal table. This order is
 * needed because CheckBegBal copies names, address and months from that opening line and computes
 * against the forwarded lines. monthToDate fills otc through PutOTCRepMe. Both reports print
 * through the private print(), which shows runner errors through the prompter.
 */
#include "payments/MemberReports.h"

#include "cashier/print/PrintMePay.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Schema.h"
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

// Used as the controlno of forwarded lines. computedBalanceForwarded and CheckBegBal select by
// this exact text, so every forwarded insert must use it.
const QString BalanceForwarded = u"Balance Forwarded"_s;
const QString NothingToPrint = u"There's nothing to print as of this moment."_s;
// Balance-forwarded lines sort before every line of the month.
const QDate ForwardedDate(1901, 1, 1);
// Together with ForwardedDate, this puts forwarded lines first when rows are ordered by date and
// then by time.
const QString ForwardedTime = u"01:01:01"_s;
// Item codes above this one are charges and adjustments: a month-to-date report carries them forward.
constexpr qint64 HighestSalesItem = 99999994;

// The first day of month m of year y, and the first day of the month after.
QDate monthStart(int year, int month)
{
    // Only the first day is built here; callers get the start of the following month with
    // addMonths(1). askReportMonth keeps the month within 1 to 12.
    return QDate(year, month, 1);
}

// A numeric item code that is not above the highest sales item.
const char* const SalesItem = "d.itemcode <> '' AND d.itemcode NOT GLOB '*[^0-9]*' AND "
                              "CAST(d.itemcode AS INTEGER) <= 99999994";

} // namespace

MemberReports::MemberReports(const Session& session, const Settings& settings, const Clock& clock,
    Prompter& prompter, QString reportDatabase)
    : m_session(session)
    , m_settings(settings)
    , m_clock(clock)
    , m_prompter(prompter)
    , m_reportDatabase(std::move(reportDatabase))
{ }

// Asks repeatedly, offering the clock's current month as the default. The answer is trimmed, so "
// 3 " gives 3. "13" or "abc" shows a warning and asks again. A cancel or an empty answer gives
// nullopt.
std::optional<int> MemberReports::askReportMonth(int year)
{
    for (;;) {
        const std::optional<QString> answer = m_prompter.inputBox(u"For the Year "_s + QString::number(year)
                + u":\n\nEnter Report Month (1 to 12):\n\nJanuaxy = 1, February = 2 and so on..."_s,
            m_settings.companyName(), QString::number(m_clock.today().month()));
        if (!answer || answer->trimmed().isEmpty())
            return std::nullopt;
        bool ok = false;
        const int month = answer->trimmed().toInt(&ok);
        if (ok && month >= 1 && month <= 12)
            return month;
        m_prompter.messageBox(
            Prompter::Icon::Information, u"Only numeric values (1 to 12) are allowed here."_s);
    }
}

int MemberReports::PutARMember(const QString& memberCode, int month, int year)
{
    const QDate first = monthStart(year, month);
    const QDate next = first.addMonths(1);
    Database rep(m_reportDatabase);
    rep.attach(m_session.paths.transactionDatabase, u"k"_s);
    int added = 0;
    {
        Transaction tx(rep);
        QString names;
        QString address;
        {
            // Names take the form "Last, First (Middle) - code". If the member is not found, names
            // and address stay empty and the lines are still inserted.
            if (const auto m = MemberStore(rep, u"k"_s).find(memberCode)) {
                names = m->lastName + u", "_s + m->firstName + u" ("_s + m->middleName + u") - "_s + m->code;
                address = m->address;
            }
        }
        m_names = names;
        m_address = address;
        // Columns: amount1 is the credit, amount2 the payment, amount3 the prompt discount and
        // amount4 the surcharge. Each forwarded SELECT uses GROUP BY, so a member with no earlier
        // rows gets no forwarded line rather than a zero one. A cash T.R.A. is written with equal
        // amount1 and amount2, so it leaves the balance unchanged. The returned count sums what
        // each exec returns.
        const char* const into
            = "INSERT INTO dailyrep (names, address, dates, times, controlno, amount1, amount2, "
              "amount3, amount4, months) ";
        // Credits brought forward: submitted credit T.R.A.s before the month (cash is paid at once, an I.O.U.
        // is not a receivable).
        added += rep.exec(std::string(into)
                + "SELECT ?1, ?2, ?3, ?4, ?5, coalesce(sum(nets), 0), 0, 0, 0, ?6 FROM k.TRA WHERE NameCode "
                  "= ?7 "
                  "AND substr(recdesc, -1) = ?8 AND tratype NOT IN ('CSH', 'IOU') AND Dates < ?9 GROUP BY "
                  "NameCode",
            names, address, ForwardedDate, ForwardedTime, BalanceForwarded, month, memberCode, u"º"_s, first);
        // Payments brought forward.
        added += rep.exec(std::string(into)
                + "SELECT ?1, ?2, ?3, ?4, ?5, 0, coalesce(sum(amount), 0), coalesce(sum(promptz), 0), "
                  "coalesce(sum(surcharge), 0), ?6 FROM k.OFR WHERE paycode = ?7 AND tradesc <> 'BAL' AND "
                  "dates < ?8 "
                  "GROUP BY paycode",
            names, address, ForwardedDate, ForwardedTime, BalanceForwarded, month, memberCode, first);
        // The month's T.R.A.s: a cash T.R.A. is paid as it is made.
        added += rep.exec(std::string(into)
                + "SELECT ?1, ?2, Dates, times, 'TRA-' || TRANo, coalesce(nets, 0), CASE WHEN tratype = "
                  "'CSH' "
                  "THEN coalesce(nets, 0) ELSE 0 END, 0, 0, ?3 FROM k.TRA WHERE NameCode = ?4 AND "
                  "substr(recdesc, "
                  "-1) = ?5 AND tratype <> 'IOU' AND Dates >= ?6 AND Dates < ?7 ORDER BY Dates, times, TRANo",
            names, address, month, memberCode, u"º"_s, first, next);
        // The month's payments.
        added += rep.exec(std::string(into)
                + "SELECT ?1, ?2, dates, times, 'OR-' || orno, 0, coalesce(amount, 0), coalesce(promptz, 0), "
                  "coalesce(surcharge, 0), ?3 FROM k.OFR WHERE paycode = ?4 AND tradesc <> 'BAL' AND dates "
                  ">= ?5 "
                  "AND dates < ?6 ORDER BY dates, times, orno",
            names, address, month, memberCode, first, next);
        tx.commit();
    }
    rep.detach(u"k"_s);
    return added;
}

// Sums every Balance Forwarded row, including the all-zero opening line and any adjustment line
// already added, as amount1 − amount2 − amount3, rounded to cents. Example: credits 5,000,
// payments 3,000 and prompt 100 give 1,900.00.
double MemberReports::computedBalanceForwarded() const
{
    Database rep(m_reportDatabase, Database::Mode::ReadOnly);
    Query q(rep,
        "SELECT coalesce(sum(amount1), 0) - coalesce(sum(amount2), 0) - coalesce(sum(amount3), 0) FROM "
        "dailyrep "
        "WHERE controlno = ?",
        BalanceForwarded);
    return q.next() ? roundToCents(q.number(0)) : 0.0;
}

// Creates the file with the companion schema on first use, so begbal queries find their table; an
// empty path is returned as it is.
QString MemberReports::companionDatabase() const
{
    const QString path = m_session.paths.companionDatabase;
    if (!path.isEmpty() && !QFileInfo::exists(path))
        schema::createDatabaseFile(path, schema::DbKind::Companion);
    return path;
}

// In months other than January, the stored amount column is the adjustment used. In January the
// person types a beginning balance, which is stored as amount2. The difference from the computed
// balance is stored as amount.
int MemberReports::CheckBegBal(const QString& memberCode, int month)
{
    const QString companion = companionDatabase();
    auto stored = [&]() -> std::optional<std::pair<double, double>> {
        Database db(companion, Database::Mode::ReadOnly);
        Query q(
            db, "SELECT amount, amount2 FROM begbal WHERE paycode = ? ORDER BY rowid LIMIT 1", memberCode);
        if (!q.next())
            return std::nullopt;
        return std::pair { q.number(0), q.number(1) };
    };
    // With no begbal row for the member, the adjustment is 0.
    double adjustment = stored().value_or(std::pair { 0.0, 0.0 }).first;

    if (month == 1) {
        const QString prompt = u"For the Year "_s + m_session.activeYear
            + u":\n\nPlease Enter Beg. Bal. Amount:\n\nAmount less than Zero will clear Beg. Bal. records."_s;
        for (;;) {
            const double computed = computedBalanceForwarded();
            // Read again on each pass because a clear deletes the row, after which the default
            // falls back to the computed balance.
            const auto row = stored();
            const QString defaultText = formatNumber(row ? row->second : computed, u"0.00"_s);
            const std::optional<QString> answer
                = m_prompter.inputBox(prompt, u"Beginning Balance"_s, defaultText);
            // Cancelling leaves the stored beginning balance as it is.
            if (!answer) {
                // A cancel keeps the stored adjustment, or 0 if the records were just cleared.
                adjustment = row ? row->first : 0.0;
                break;
            }
            std::optional<double> typed = isNumericText(*answer) ? parseNumber(*answer) : std::nullopt;
            if (!typed) {
                m_prompter.messageBox(
                    Prompter::Icon::Information, u"Only numeric values are allowed here."_s);
                continue;
            }
            if (!isAmountInRange(*typed)) {
                m_prompter.messageBox(Prompter::Icon::Information, amountTooLargeMessage());
                continue;
            }
            // Kept and compared as the person reads it: to the centavo.
            typed = roundToCents(*typed);
            // A negative answer only offers to clear the records. Whether or not they are cleared,
            // the question is asked again.
            if (*typed < 0) {
                if (m_prompter.messageBox(Prompter::Icon::Question,
                        u"Do you really want to clear Beg. Bal. records?"_s, true, true)) {
                    Database db(companion);
                    Transaction tx(db);
                    db.exec("DELETE FROM begbal WHERE paycode = ?", memberCode);
                    tx.commit();
                    m_prompter.messageBox(
                        Prompter::Icon::Information, u"Beg. Bal. records successfully cleared."_s);
                }
                continue;
            }
            // Storing the difference means the forwarded lines plus this adjustment total what was
            // typed. For example, computed 1,900.00 and typed 2,000.00 give an adjustment of
            // 100.00. Deleting before inserting keeps one row per member.
            adjustment = roundToCents(*typed - computed);
            Database db(companion);
            Transaction tx(db);
            db.exec("DELETE FROM begbal WHERE paycode = ?", memberCode);
            db.exec("INSERT INTO begbal (paycode, amount, amount2) VALUES (?, ?, ?)", memberCode, adjustment,
                *typed);
            tx.commit();
            break;
        }
    }

    // A zero adjustment adds no line and returns 0; the comparison is made in Money, not as a
    // double.
    if (Money::fromDouble(adjustment) == Money {})
        return 0;
    // Copies names, address and months from the first Balance Forwarded row by rowid. If no such
    // row exists, the subselect is empty and nothing is inserted.
    Database rep(m_reportDatabase);
    Transaction tx(rep);
    // The line takes the names, address and month of the ledger's opening line.
    const int added
        = rep.exec("INSERT INTO dailyrep (names, address, dates, times, controlno, amount1, amount2, "
                   "amount3, amount4, months) SELECT names, address, ?, ?, ?, ?, 0, 0, 0, months FROM "
                   "(SELECT names, address, months FROM dailyrep WHERE controlno = ? ORDER BY rowid LIMIT 1)",
            ForwardedDate, ForwardedTime, BalanceForwarded, adjustment, BalanceForwarded);
    tx.commit();
    return added;
}

bool MemberReports::individualLedger(
    const QString& memberCode, int month, bool nextYear, const PrintContext& printContext)
{
    // nextYear moves the ledger to the following year; CheckBegBal is then skipped, since begbal
    // belongs to the active year.
    const int year = m_session.activeYear.toInt() + (nextYear ? 1 : 0);
    {
        Database rep(m_reportDatabase);
        rep.attach(m_session.paths.transactionDatabase, u"k"_s);
        Transaction tx(rep);
        rep.exec("DELETE FROM dailyrep");
        // The opening line carries the member's names, zero amounts and months 1. CheckBegBal
        // later copies these fields.
        rep.exec("INSERT INTO dailyrep (names, address, dates, times, controlno, amount1, amount2, amount3, "
                 "amount4, "
                 "months) SELECT lastname || ', ' || firstname || ' (' || middlename || ') - ' || IDNo, "
                 "address, ?, "
                 "?, ?, 0, 0, 0, 0, 1 FROM k.MEMBERS WHERE IDNo = ? LIMIT 1",
            ForwardedDate, ForwardedTime, BalanceForwarded, memberCode);
        tx.commit();
    }
    int added = PutARMember(memberCode, month, year);
    if (!nextYear)
        added += CheckBegBal(memberCode, month);
    // The count leaves out the opening line, so a member with no activity and no adjustment gets
    // the nothing-to-print message.
    if (added == 0) {
        m_prompter.messageBox(Prompter::Icon::Information, NothingToPrint);
        return false;
    }
    return print(pay_print::IndividualLedger, QString(), QString(), printContext);
}

int MemberReports::PutOTCRepMe(const QDate& d1, const QDate& d2, const QString& areaCode,
    const QString& statCode, const QString& memberCode)
{
    // Forwarded rows are dated the day before d1.
    const QDate before = d1.addDays(-1);
    // The library database is attached only when its file exists; otherwise the item type code and
    // name are written as NULL.
    const bool library = QFileInfo(m_session.paths.libraryDatabase).isFile();
    Database rep(m_reportDatabase);
    rep.attach(m_session.paths.transactionDatabase, u"k"_s);
    if (library)
        rep.attach(m_session.paths.libraryDatabase, u"lib"_s);
    int rows = 0;
    {
        Transaction tx(rep);
        rep.exec("DELETE FROM otc");
        const std::string into
            = "INSERT INTO otc (fdcode, fdname, typecode, typename, areacode, areadesc, dates, "
              "trano, discamount, payment, surcharge) ";
        // The credit of a line: its net amount less the T.R.A.'s discount percent.
        const std::string credit
            = "CASE WHEN t.discount > 0 THEN d.netamount - d.netamount * t.discount / 100.0 "
              "ELSE d.netamount END";
        // Shared filter: OTC T.R.A.s of the member for the given area and stat code, whose recdesc
        // ends with the marker bound as ?2.
        const std::string lines = " FROM k.TRA t JOIN k.TRADetails d ON d.trano = t.TRANo "
            + std::string(library ? "LEFT JOIN lib.ITEMS i ON i.itemcode = d.itemcode " : "")
            + "WHERE t.NameCode = ?1 AND substr(t.recdesc, -1) = ?2 AND t.tratype = 'OTC' AND t.OutCode = ?3 "
              "AND t.StatCode = ?4 ";
        // Each sales item line within d1..d2 is written as its own row with the discounted credit.
        // For example, netamount 1,000 with a 10 % discount gives 900.
        rows += rep.exec(into + "SELECT t.NameCode, t.namedesc, "
                + (library ? "i.typecode, i.itemtype" : "NULL, NULL")
                + ", t.OutCode, t.outdesc, t.Dates, t.TRANo, " + credit + ", 0, 0" + lines
                + "AND t.Dates BETWEEN ?5 AND ?6 AND " + SalesItem + " ORDER BY t.Dates, t.TRANo",
            memberCode, u"º"_s, areaCode, statCode, d1, d2);
        // Forwarded credit per member and area: every matching line before d1, plus any line
        // within the period whose item code fails SalesItem (non-numeric or above the limit).
        rows += rep.exec(into
                + "SELECT t.NameCode, max(t.namedesc), '', '', t.OutCode, max(t.outdesc), ?7, "
                  "' Balance Forwarded', sum("
                + credit + "), 0, 0" + lines + "AND (t.Dates < ?5 OR (t.Dates BETWEEN ?5 AND ?6 AND NOT ("
                + SalesItem + "))) GROUP BY t.NameCode, t.OutCode",
            memberCode, u"º"_s, areaCode, statCode, d1, d2, before);
        // Payments are filtered by stat code through the member's MEMBERS row, which OFR is joined
        // to.
        const std::string payments
            = " FROM k.OFR o JOIN k.MEMBERS m ON m.IDNo = o.paycode WHERE o.paycode = ?1 "
              "AND o.areacode = ?2 AND m.statcode = ?3 ";
        rows += rep.exec(into
                + "SELECT o.paycode, o.paydesc, o.tracode, coalesce(o.tradesc, '') || ' (' || "
                  "coalesce(o.remarks, '') || ')', o.areacode, o.areadesc, o.dates, o.orno, 0, "
                  "o.amount, o.surcharge"
                + payments + "AND o.dates BETWEEN ?4 AND ?5 ORDER BY o.dates, o.times, o.orno",
            memberCode, areaCode, statCode, d1, d2);
        rows += rep.exec(into
                + "SELECT o.paycode, max(o.paydesc), '', '', o.areacode, max(o.areadesc), ?5, "
                  "' Balance Forwarded', 0, coalesce(sum(o.amount), 0), coalesce(sum(o.surcharge), 0)"
                + payments + "AND o.dates < ?4 GROUP BY o.paycode, o.areacode",
            memberCode, areaCode, statCode, d1, before);
        tx.commit();
    }
    // Detached in the reverse order of attaching, and only after the transaction commits.
    if (library)
        rep.detach(u"lib"_s);
    rep.detach(u"k"_s);
    return rows;
}

QString MemberReports::periodHeading(const QDate& d1, const QDate& d2)
{
    // Example: equal dates give "FOR " followed by one long date; otherwise the heading is "FROM …
    // TO …".
    if (d1 == d2)
        return u"FOR "_s + formatDate(d1, patterns::longDate);
    return u"FROM "_s + formatDate(d1, patterns::longDate) + u" TO "_s + formatDate(d2, patterns::longDate);
}

bool MemberReports::monthToDate(const QString& memberCode, bool nextYear, const PrintContext& printContext)
{
    const int year = m_session.activeYear.toInt() + (nextYear ? 1 : 0);
    const QDate today = m_clock.today();
    const QDate d1(year, today.month(), 1);
    // February 29 in a year without it is the last day of that February.
    const QDate d2(year, today.month(), qMin(today.day(), d1.daysInMonth()));
    // The stat code is looked up from the member record; an unknown member gives an empty stat
    // code.
    const int rows = PutOTCRepMe(d1, d2, m_session.areaCode,
        memberStatCode(m_session.paths.transactionDatabase, memberCode).value_or(QString()), memberCode);
    if (rows == 0) {
        m_prompter.messageBox(Prompter::Icon::Information, NothingToPrint);
        return false;
    }
    return print(pay_print::MonthToDate, u"aaNax='"_s + periodHeading(d1, d2) + u"'"_s,
        u"aaNax2 = 'INDIVIDUAL REPORT'"_s, printContext);
}

bool MemberReports::print(
    int kind, const QString& formula1, const QString& formula2, const PrintContext& context)
{
    const report::ReportJob job
        = payPrintJob(context, kind, 0, false, m_settings.printDestination(), formula1, formula2);
    // A missing runner is reported as an error and shown like any engine error.
    const std::optional<QString> error = context.runner
        ? context.runner->run(job)
        : std::optional<QString>(u"No report engine is available."_s);
    if (error) {
        m_prompter.messageBox(Prompter::Icon::Information, *error);
        return false;
    }
    return true;
}

} // namespace drav
