#include "cashier/AccountJournal.h"

#include "cashier/JournalConnection.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Settings.h"
#include "records/MemberStore.h"
#include "records/ReceiptStore.h"
#include "records/SurchargeStore.h"
#include "records/TraStore.h"
#include "records/TraType.h"

#include <QDateTime>
#include <QMap>
#include <cmath>

namespace drav {

using namespace Qt::StringLiterals;

namespace {

QString storageTime(const QTime& time)
{
    return time.isValid() ? time.toString(u"HH:mm:ss"_s) : u"23:59:59"_s;
}

QDate firstOfMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1);
}

// Each total to the centavo: it is looked up in the brackets and printed on the statement.
void roundTotals(GroupTotals& totals)
{
    for (double& total : totals)
        total = roundToCents(total);
}

// Adds the net amounts of rows (typecode, nets) to the groups of their type codes.
GroupTotals groupRows(Query& rows)
{
    GroupTotals totals {};
    while (rows.next()) {
        const int group = typeGroup(rows.text(0));
        if (group > 0 && !rows.isNull(1))
            totals[group - 1] += rows.number(1);
    }
    roundTotals(totals);
    return totals;
}

// Group totals of the member's T.R.A.s dated from..to (counted by the filter); with a cut, those dated on
// `to` after the as-of time are left out.
GroupTotals volumeTotals(Database& db, TraFilter filter, const QString& member, const QDate& from,
    const QDate& to, const QString& cutTime)
{
    const std::string sql = "SELECT i.typecode, sum(d.netamount) FROM korb.TRA t "
                            "JOIN korb.TRADetails d ON d.trano = t.TRANo "
                            "JOIN lib.ITEMS i ON i.itemcode = d.itemcode "
                            "WHERE t.NameCode = ?1 AND t.Dates >= ?2 AND t.Dates <= ?3 "
                            "AND NOT (t.Dates = ?3 AND ifnull(t.times, '') > ?4) AND "
        + journal_sql::traFilter(filter, "t") + " GROUP BY i.typecode";
    Query rows(db, sql, member, from, to, cutTime);
    return groupRows(rows);
}

GroupTotals typeTotalsOn(Database& db, const QString& traNumber)
{
    Query rows(db,
        "SELECT i.typecode, sum(d.netamount) FROM korb.TRADetails d "
        "JOIN lib.ITEMS i ON i.itemcode = d.itemcode WHERE d.trano = ?1 GROUP BY i.typecode",
        traNumber);
    return groupRows(rows);
}

// The bracket is looked up with the amount to the centavo: a month total that sums to 4,999.999999999999
// belongs to the bracket starting at 5,000.00, not to the gap below it.
std::optional<double> percentOn(Database& db, int group, double amount)
{
    Query q(db,
        "SELECT discount FROM lib.DISCOUNT WHERE min <= ?1 AND max >= ?1 AND orders = ?2 ORDER BY rowid",
        roundToCents(amount), group);
    if (!q.next() || q.isNull(0))
        return std::nullopt;
    return q.number(0);
}

double rateOn(Database& db, int group, double amount)
{
    const std::optional<double> percent = percentOn(db, group, amount);
    return percent ? *percent / 100.0 : 0.0;
}

double monthlyDiscountOn(
    Database& db, TraFilter filter, const QString& member, int month, int year, bool noDiscount)
{
    if (month < 1 || month > 12)
        return 0;
    const QDate first(year, month, 1);
    // The whole month, with no time cut.
    const GroupTotals totals
        = volumeTotals(db, filter, member, first, first.addMonths(1).addDays(-1), u"99:99:99"_s);
    double result = 0;
    for (int k = 1; k <= 5; ++k) {
        const double rate = noDiscount ? 0.0 : rateOn(db, k, totals[k - 1]);
        result += totals[k - 1] / 1.12 * rate;
    }
    return roundToCents(result);
}

} // namespace

// ---- Context -------------------------------------------------------------------------------------------

TraFilter AccountContext::volumeFilter() const
{
    return duesView ? TraFilter::SubmittedOnly : TraFilter::NotHeld;
}

TraFilter AccountContext::journalCreditFilter(JournalDocument kind) const
{
    if (duesView)
        return TraFilter::SubmittedOnly;
    if (paymentsAtAnyDate || cashDocument || kind == JournalDocument::Receipt)
        return TraFilter::NotHeld;
    // A credit T.R.A. printed from the document screen: every credit T.R.A. of the member counts.
    return TraFilter::Any;
}

void AccountContext::readSettings(const Settings& settings)
{
    duesCheckOnCash = settings.option(SystemOption::DuesCheckOnCash, OptionRead::AnyNonZero);
    itemsPerPage = settings.numOfItems();
    fullPageTra = settings.option(SystemOption::FullPageTra, OptionRead::ExactlyOne);
}

AccountContext AccountContext::forUser(const Settings& settings, const Clock& clock, const QString& realName)
{
    AccountContext context;
    context.readSettings(settings);
    context.clock = &clock;
    context.cashierName
        = settings.option(SystemOption::EncoderNameOnTra, OptionRead::ExactlyOne) ? realName : QString();
    return context;
}

// ---- Type groups ---------------------------------------------------------------------------------------

int typeGroup(const QString& typeCode)
{
    bool ok = false;
    const double value = typeCode.trimmed().toDouble(&ok);
    if (!ok || value != std::floor(value))
        return 0;
    const int code = static_cast<int>(value);
    if (code == 2)
        return 1;
    if (code == 1 || (code >= 3 && code <= 39))
        return 2;
    if (code >= 40 && code <= 59)
        return 3;
    if (code >= 60 && code <= 79)
        return 4;
    if (code >= 81 && code <= 99)
        return 5;
    return 0;
}

double groupSum(const GroupTotals& totals)
{
    double sum = 0;
    for (double amount : totals)
        sum += amount;
    return sum;
}

GroupTotals TypeTotals(const AccountFiles& files, const QString& traNumber)
{
    JournalConnection connection(files, JournalConnection::Access::Read);
    return typeTotalsOn(connection.db(), traNumber);
}

double DiscountRate(const QString& libraryDatabase, int group, double amount)
{
    const std::optional<double> percent = discountPercent(libraryDatabase, group, amount);
    return percent ? *percent / 100.0 : 0.0;
}

std::optional<double> discountPercent(const QString& libraryDatabase, int group, double amount)
{
    Database db(libraryDatabase, Database::Mode::ReadOnly);
    Query q(db, "SELECT discount FROM DISCOUNT WHERE min <= ?1 AND max >= ?1 AND orders = ?2 ORDER BY rowid",
        roundToCents(amount), group);
    if (!q.next() || q.isNull(0))
        return std::nullopt;
    return q.number(0);
}

double MonthlyDiscount(const AccountFiles& files, const AccountContext& context, const QString& memberCode,
    int month, int year, bool noDiscount)
{
    JournalConnection connection(files, JournalConnection::Access::Read);
    return monthlyDiscountOn(connection.db(), context.volumeFilter(), memberCode, month, year, noDiscount);
}

// ---- The journal ---------------------------------------------------------------------------------------

namespace journal_sql {

std::string traFilter(TraFilter filter, const char* alias)
{
    const std::string mark = std::string("substr(ifnull(") + alias + ".recdesc, ''), -1)";
    switch (filter) {
    case TraFilter::SubmittedOnly:
        return mark + " = '\xC2\xBA'";
    case TraFilter::NotHeld:
        return mark + " <> '*'";
    case TraFilter::Any:
        break;
    }
    return "1";
}

void buildJournal(Database& db, const AccountContext& context, const QString& member, JournalDocument kind)
{
    const QString cut = storageTime(context.asOfTime);
    for (const char* table : { "journal2", "journaltemp", "journal", "payjournal", "payment2", "payment" })
        db.exec(std::string("DELETE FROM ") + table);

    // 1. Credit T.R.A.s grouped by due date, date and time; those entered on D after T are left out.
    db.exec("INSERT INTO journal2 (dates, duedate, credits) "
            "SELECT Dates, duedate, sum(nets) FROM korb.TRA t WHERE "
            + traFilter(context.journalCreditFilter(kind), "t")
            + " AND NameCode = ?1 AND Dates <= ?2 AND tratype = 'OTC' AND OutCode <> '000099' "
              "GROUP BY duedate, Dates, times HAVING NOT (Dates = ?2 AND ifnull(times, '') > ?3)",
        member, context.asOf, cut);
    // 2. Per date and due date, with the month number of the date.
    db.exec("INSERT INTO journaltemp (months, duedate, credits) "
            "SELECT CAST(strftime('%m', dates) AS INTEGER), duedate, sum(credits) FROM journal2 "
            "GROUP BY dates, duedate");
    // 3. One line per due date, which keeps the lowest month number it was bought in.
    for (const char* table : { "journal", "payjournal" })
        db.exec(std::string("INSERT INTO ") + table
            + " (months, duedate, credits) SELECT min(months), duedate, sum(credits) FROM journaltemp "
              "GROUP BY duedate ORDER BY min(months), duedate");
    // 4. Payments against those due dates, grouped by due date, date and time. Bad checks and payments
    //    without a T.R.A. record never count; cut at D and T unless payments count at any date, but a
    //    post-dated check always counts.
    db.exec("INSERT INTO payment2 (duedate, payment) "
            "SELECT o.duedate, sum(o.amount) FROM korb.OFR o "
            "WHERE o.paycode = ?1 AND o.duedate IN (SELECT duedate FROM journal) "
            "AND upper(ifnull(o.tradesc, '')) <> 'BAL' AND upper(ifnull(o.charpay, '')) <> 'CHECK (BAD)' "
            "AND (?4 OR (o.dates <= ?2 AND NOT (o.dates = ?2 AND ifnull(o.times, '') > ?3)) "
            "OR (o.dates > ?2 AND upper(ifnull(o.charpay, '')) = 'CHECK')) "
            "GROUP BY o.duedate, o.dates, o.times",
        member, context.asOf, cut, context.paymentsAtAnyDate);
    // 5. and 6.
    db.exec(
        "INSERT INTO payment (duedate, payment) SELECT duedate, sum(payment) FROM payment2 GROUP BY duedate");
    for (const char* table : { "journal", "payjournal" })
        db.exec(std::string("UPDATE ") + table
            + " SET payment = (SELECT p.payment FROM payment p WHERE p.duedate = " + table
            + ".duedate) WHERE duedate IN (SELECT duedate FROM payment WHERE payment IS NOT NULL)");
}

} // namespace journal_sql

void BuildJournal(
    const AccountFiles& files, const AccountContext& context, const QString& memberCode, JournalDocument kind)
{
    JournalConnection connection(files, JournalConnection::Access::WorkTables);
    Transaction tx(connection.db(), Begin::Deferred);
    journal_sql::buildJournal(connection.db(), context, memberCode, kind);
    tx.commit();
}

// ---- The full computation ------------------------------------------------------------------------------

namespace journal_sql {

Computation computeAccount(Database& db, AccountContext& context, const QString& memberCode,
    const QString& traNumber, JournalDocument kind, const QString& receiptNumber)
{
    AccountFigures f;
    const QDate d = context.asOf;

    // 1. The document.
    QString traType;
    bool traFound = false;
    if (kind == JournalDocument::Tra) {
        if (const std::optional<DocumentHeader> tra = TraStore(db, QStringLiteral("korb")).find(traNumber)) {
            traFound = f.documentFound = true;
            context.asOfTime = tra->time;
            f.noDiscount = tra->statCode.trimmed() == u"2"_s;
            f.notReceivable = tra->outletCode == u"000099"_s;
            traType = tra->traType;
        }
    } else {
        if (const std::optional<Receipt> receipt
            = ReceiptStore(db, QStringLiteral("korb")).find(receiptNumber)) {
            f.documentFound = true;
            context.asOfTime = receipt->times;
        }
    }
    if (!f.documentFound || !context.asOfTime.isValid()) {
        const QDateTime now = context.clock ? context.clock->now() : QDateTime::currentDateTime();
        context.asOfTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    }
    const QString cut = storageTime(context.asOfTime);
    const TraFilter volume = context.volumeFilter();

    // 2. to 4. Month-to-date totals, their discount percents, year-to-date totals.
    f.monthToDate = volumeTotals(db, volume, memberCode, firstOfMonth(d), d, cut);
    std::array<double, 5> rates {};
    if (!f.noDiscount) {
        for (int k = 1; k <= 5; ++k) {
            f.discountPercent[k - 1] = percentOn(db, k, f.monthToDate[k - 1]);
            rates[k - 1] = f.discountPercent[k - 1] ? *f.discountPercent[k - 1] / 100.0 : 0.0;
        }
    }
    // The month totals of the whole year in one pass, as MonthlyDiscount counts them (whole months, no time
    // cut); the year to date is the months before D's and D's month to date.
    QMap<int, GroupTotals> monthTotals;
    {
        const std::string sql
            = "SELECT CAST(strftime('%m', t.Dates) AS INTEGER), i.typecode, sum(d.netamount) "
              "FROM korb.TRA t JOIN korb.TRADetails d ON d.trano = t.TRANo "
              "JOIN lib.ITEMS i ON i.itemcode = d.itemcode "
              "WHERE t.NameCode = ?1 AND t.Dates >= ?2 AND t.Dates <= ?3 AND "
            + journal_sql::traFilter(volume, "t") + " GROUP BY 1, i.typecode";
        Query rows(db, sql, memberCode, QDate(d.year(), 1, 1), QDate(d.year(), 12, 31));
        while (rows.next()) {
            const int group = typeGroup(rows.text(1));
            if (group > 0 && !rows.isNull(2))
                monthTotals[int(rows.integer(0))][group - 1] += rows.number(2);
        }
    }
    for (GroupTotals& totals : monthTotals)
        roundTotals(totals);
    f.yearToDate = f.monthToDate;
    for (auto it = monthTotals.cbegin(); it != monthTotals.cend() && it.key() < d.month(); ++it)
        for (int k = 0; k < 5; ++k)
            f.yearToDate[k] += it.value()[k];
    roundTotals(f.yearToDate);

    // 5. The document's own totals; only a credit T.R.A. adds to the account.
    if (kind == JournalDocument::Tra) {
        f.document = typeTotalsOn(db, traNumber);
        if (traFound && parseTraType(traType.trimmed().toUpper()) != TraType::Otc)
            f.notReceivable = true;
    }

    // 6. The journal.
    journal_sql::buildJournal(db, context, memberCode, kind);

    // 7. and 8.
    {
        if (const auto member = MemberStore(db, u"korb"_s).find(memberCode))
            f.creditLimit = member->creditMax;
    }
    const Money limit = f.creditLimit.value_or(Money {});
    f.documentTotal = Money::fromDouble(groupSum(f.document));
    double prompt = 0;
    for (int k = 0; k < 5; ++k)
        prompt += f.document[k] / 1.12 * rates[k];
    f.promptDiscount = Money::fromDouble(prompt);
    f.netInvoice = f.documentTotal - f.promptDiscount;

    // 9. The stored prompt discounts of the year, by month (no time cut).
    db.exec("DELETE FROM prompt");
    db.exec("INSERT INTO prompt (months, prompts) SELECT CAST(strftime('%m', Dates) AS INTEGER), prompt "
            "FROM korb.TRA t WHERE NameCode = ?1 AND Dates >= ?2 AND Dates <= ?3 AND "
            + journal_sql::traFilter(volume, "t"),
        memberCode, QDate(d.year(), 1, 1), d);

    // 10. Each month's stored prompts sit on its largest line.
    {
        Query months(
            db, "SELECT sum(prompts), months FROM prompt GROUP BY months HAVING sum(prompts) IS NOT NULL");
        while (months.next()) {
            const double sum = roundToCents(months.number(0));
            const qint64 month = months.integer(1);
            for (const char* table : { "journal", "payjournal" })
                db.exec(std::string("UPDATE ") + table
                        + " SET promptdisc = ?1 WHERE rowid = (SELECT rowid FROM " + table
                        + " WHERE months = ?2 ORDER BY credits DESC, rowid LIMIT 1)",
                    sum, month);
        }
    }

    // 11. What is still due of each month's volume discount: the month's discount less the prompts already
    //     deducted, kept only from 0.50 (payjournal keeps it as it is). The difference is rounded to the
    //     centavo so that binary noise never turns a 0.50 into 0.4999... and drops it.
    {
        QList<qint64> months;
        Query q(db, "SELECT DISTINCT months FROM journal WHERE months IS NOT NULL ORDER BY months");
        while (q.next())
            months << q.integer(0);
        for (qint64 m : months) {
            const GroupTotals totals = monthTotals.value(int(m));
            double sum = 0;
            for (int k = 1; k <= 5; ++k)
                if (!f.noDiscount && totals[k - 1] != 0)
                    sum += totals[k - 1] / 1.12 * rateOn(db, k, totals[k - 1]);
            const double x = roundToCents(sum);
            db.exec("UPDATE journal SET promptdisc = cents(?1 - cents(promptdisc)) WHERE months = ?2 "
                    "AND promptdisc <> 0",
                x, m);
            db.exec("UPDATE journal SET promptdisc = 0 WHERE months = ?1 AND promptdisc < 0.5", m);
            db.exec("UPDATE payjournal SET promptdisc = cents(?1 - cents(promptdisc)) WHERE months = ?2 "
                    "AND promptdisc <> 0",
                x, m);
        }
    }

    // 12. Paid flags. A line of a month after D's month is a line of an earlier year: its prompt discount
    //     no longer counts. What was paid is compared with what is owed to the centavo.
    db.exec("UPDATE journal SET paid = CASE WHEN months <= ?1 "
            "THEN (cents(ifnull(payment, 0) + ifnull(promptdisc, 0)) >= cents(credits) "
            "OR credits - (ifnull(payment, 0) + ifnull(promptdisc, 0)) < 0.0001) "
            "ELSE (cents(ifnull(payment, 0)) >= cents(credits) OR credits - ifnull(payment, 0) < 0.0001) END",
        d.month());
    db.exec("UPDATE journal SET paid = ifnull(paid, 0)");
    db.exec("UPDATE journal SET promptdisc = 0, payment = credits WHERE paid = 1");

    // 13. and 14. Balances and the credit limit.
    {
        Query q(db, "SELECT sum(credits - payment) FROM journal WHERE paid = 0");
        f.outstanding = q.next() && !q.isNull(0) ? q.money(0) : Money {};
    }
    f.previousBalance = f.notReceivable ? f.outstanding : f.outstanding - f.netInvoice;
    if (f.notReceivable) {
        f.amountAdded = Money {};
        f.currentBalance = f.previousBalance;
        f.availableCredit = limit - f.previousBalance;
    } else {
        f.amountAdded = f.netInvoice;
        f.currentBalance = f.previousBalance + f.netInvoice;
        f.availableCredit = limit - f.currentBalance;
        if (f.availableCredit < Money {})
            context.accountState = AccountState::OverCreditLimit;
    }

    // 15. The T.R.A.'s own net amount and prompt discount: written after the work tables, below.

    // 16. The unpaid due dates, earliest first.
    {
        Query q(db,
            "SELECT sum(credits), sum(payment), sum(promptdisc), duedate FROM journal WHERE paid = 0 "
            "GROUP BY duedate ORDER BY duedate");
        bool first = true;
        while (q.next()) {
            ++f.unpaidDueDates;
            const QDate due = fromStorageDate(q.text(3));
            if (first && (!due.isValid() || due < d))
                context.accountState = AccountState::PastDue;
            first = false;
            if (f.dueSlots.size() < 7) {
                DueSlot slot;
                slot.dueDate = due;
                const Money owed = Money::fromDouble(q.number(0) - q.number(1));
                slot.amountDue = owed < Money::fromCents(50) ? Money {} : owed;
                slot.promptDiscount = q.money(2);
                f.dueSlots << slot;
            }
        }
    }

    // 17. The held mark: whether to add or remove it.
    std::optional<bool> hold;
    if (!context.keepHoldMark) {
        hold = context.accountState != AccountState::Clear;
        if (*hold && context.cashDocument && (!context.duesCheckOnCash || context.documentSubmitted))
            hold = false;
    }

    f.accountState = context.accountState;
    statement_tables::fill(db, context, f, memberCode, traNumber, kind, receiptNumber);
    return { f, hold };
}

bool figuresDiffer(
    Database& db, const char* traTable, const QString& traNumber, const Computation& computation)
{
    if (traNumber.isEmpty())
        return false;
    const AccountFigures& f = computation.figures;
    Query q(db,
        "SELECT nets IS NOT ?1 OR prompt IS NOT ?2, ifnull(substr(recdesc, -1), '') = '*' FROM "
            + std::string(traTable) + " WHERE TRANo = ?3 ORDER BY rowid LIMIT 1",
        f.netInvoice, f.promptDiscount, traNumber);
    if (!q.next())
        return false;
    return q.yesNo(0) || (computation.hold && *computation.hold != q.yesNo(1));
}

void keepFigures(Database& db, const char* traTable, const QString& traNumber, const Computation& computation)
{
    // Only a change is written, so a display that finds the figures as they were leaves the shared file
    // untouched (and a file that may only be read, of a newer layout, can still be displayed).
    if (!figuresDiffer(db, traTable, traNumber, computation))
        return;
    const AccountFigures& f = computation.figures;
    const std::string table = traTable;
    db.exec("UPDATE " + table
            + " SET nets = ?1, prompt = ?2 WHERE TRANo = ?3 AND (nets IS NOT ?1 OR prompt IS NOT ?2)",
        f.netInvoice, f.promptDiscount, traNumber);
    if (computation.hold && *computation.hold)
        db.exec("UPDATE " + table
                + " SET recdesc = ifnull(recdesc, '') || '*' WHERE TRANo = ?1 "
                  "AND ifnull(substr(recdesc, -1), '') <> '*'",
            traNumber);
    else if (computation.hold)
        db.exec("UPDATE " + table
                + " SET recdesc = substr(recdesc, 1, length(recdesc) - 1) WHERE TRANo = ?1 "
                  "AND substr(recdesc, -1) = '*'",
            traNumber);
}

} // namespace journal_sql

AccountFigures ComputeAccount(const AccountFiles& files, AccountContext& context, const QString& memberCode,
    const QString& traNumber, JournalDocument kind, const QString& receiptNumber)
{
    journal_sql::Computation computation;
    {
        JournalConnection connection(files, JournalConnection::Access::WorkTables);
        Transaction tx(connection.db(), Begin::Deferred);
        computation = journal_sql::computeAccount(
            connection.db(), context, memberCode, traNumber, kind, receiptNumber);
        tx.commit();
    }
    // What the computation keeps: the T.R.A.'s nets, prompt and held mark, in one transaction of the
    // transaction database, taken only now so the shared file is never locked for writing while the work
    // tables are filled.
    if (traNumber.isEmpty())
        return computation.figures;
    Database korb(files.transactionDatabase);
    if (journal_sql::figuresDiffer(korb, "TRA", traNumber, computation)) {
        Transaction write(korb);
        journal_sql::keepFigures(korb, "TRA", traNumber, computation);
        write.commit();
    }
    return computation.figures;
}

// ---- Reading the journal -------------------------------------------------------------------------------

QList<JournalLine> readJournal(const QString& reportDatabase)
{
    Database db(reportDatabase, Database::Mode::ReadOnly);
    // Unpaid lines first: paid holds 0 or 1 here, so ascending.
    Query q(db,
        "SELECT months, duedate, credits, payment, promptdisc, paid FROM journal "
        "ORDER BY paid, duedate, months, rowid");
    QList<JournalLine> lines;
    while (q.next()) {
        JournalLine line;
        line.months = int(q.integer(0));
        line.dueDate = q.date(1);
        line.credits = q.number(2);
        line.payment = q.number(3);
        line.promptDisc = q.number(4);
        line.paid = q.yesNo(5);
        lines << line;
    }
    return lines;
}

Dues PutDues(const QString& reportDatabase, const QDate& asOf)
{
    Database db(reportDatabase, Database::Mode::ReadOnly);
    Dues dues;
    {
        Query q(db, "SELECT ifnull(sum(credits), 0), ifnull(sum(payment), 0) FROM journal WHERE paid = 0");
        if (q.next()) {
            dues.credit = q.money(0);
            dues.payment = q.money(1);
        }
    }
    {
        // A due date on a Sunday counts as the Monday after it.
        Query q(db,
            "SELECT ifnull(sum(credits), 0), ifnull(sum(payment), 0) FROM journal WHERE paid = 0 "
            "AND (CASE WHEN strftime('%w', duedate) = '0' THEN date(duedate, '+1 day') "
            "ELSE duedate END) < ?1",
            asOf);
        if (q.next()) {
            dues.pastDueCredit = q.money(0);
            dues.pastDuePayment = q.money(1);
        }
    }
    dues.balance = dues.credit - dues.payment;
    dues.pastDueBalance = dues.pastDueCredit - dues.pastDuePayment;
    return dues;
}

QString lineStatusText(LineStatus status)
{
    switch (status) {
    case LineStatus::OnTime:
        return u"On Time"_s;
    case LineStatus::Advance:
        return u"Advance"_s;
    case LineStatus::PastDue:
        return u"Past Due"_s;
    }
    return {};
}

QDate effectiveDueDate(const QDate& dueDate)
{
    return dueDate.isValid() && dueDate.dayOfWeek() == Qt::Sunday ? dueDate.addDays(1) : dueDate;
}

Settlement SettleLine(const JournalLine& line, const QDate& paymentDate, const QString& libraryDatabase)
{
    Settlement s;
    s.effectiveDueDate = effectiveDueDate(line.dueDate);
    if (s.effectiveDueDate == paymentDate)
        s.status = LineStatus::OnTime;
    else if (s.effectiveDueDate > paymentDate)
        s.status = LineStatus::Advance;
    else
        s.status = LineStatus::PastDue;
    if (s.status == LineStatus::PastDue) {
        s.amountDue = Money::fromDouble(line.credits - line.payment);
        s.promptDiscount = Money {};
    } else {
        s.amountDue = Money::fromDouble(line.credits - (line.payment + line.promptDisc));
        s.promptDiscount = Money::fromDouble(line.promptDisc);
    }
    s.surchargeRate = surchargePercent(libraryDatabase, s.amountDue.toDouble(), nullptr, {});
    s.surcharge = s.status == LineStatus::PastDue
        ? Money::fromDouble(s.surchargeRate * s.amountDue.toDouble())
        : Money {};
    return s;
}

} // namespace drav
