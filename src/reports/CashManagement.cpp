#include "reports/CashManagement.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"

using namespace Qt::StringLiterals;

namespace drav {

namespace {

// The receipts: the cash ones (the payment type exactly "CASH") and all the others. A missing amount or
// surcharge counts as 0 rather than losing the receipt.
constexpr char ReceiptValue[] = "ifnull(amount, 0) + ifnull(surcharge, 0)";
constexpr char InPeriod[] = "dates >= :first AND dates <= :last";

// The outflows of one batch per day: the day's total, and the names of its banks or expenses in name order.
// The groups of a day by name are summed first, as the day's list names each bank once.
std::string outflowInsert(const char* amount, const char* bank)
{
    return std::string("INSERT INTO main.manage (dates, ") + amount + ", " + bank
        + ", ranger) SELECT dates, total, banks, :label FROM (SELECT dates, round(sum(tot1) OVER day, 2) AS "
          "total, group_concat(nullif(bank, ''), ', ') OVER day AS banks, row_number() OVER day AS n FROM "
          "(SELECT dates, "
        + bank + " AS bank, total(" + amount + ") AS tot1 FROM main.manage2 GROUP BY dates, " + bank
        + ", ranger) WINDOW day AS (PARTITION BY dates ORDER BY bank COLLATE NOCASE ROWS BETWEEN UNBOUNDED "
          "PRECEDING AND UNBOUNDED FOLLOWING)) WHERE n = 1 AND total <> 0 ORDER BY dates";
}

bool build(const CashManagementFiles& files, const QDate& first, const QDate& last, const QString& label)
{
    Database db(files.reportDatabase);
    db.attach(files.transactionDatabase, u"korb"_s);
    const QString from = toStorageDate(first);
    const QString to = toStorageDate(last);
    int written = 0;
    // The transaction database is only read: its lock is taken for reading alone.
    Transaction tx(db, Begin::Deferred);
    db.exec("DELETE FROM main.manage");
    db.exec("DELETE FROM main.manage2");

    db.exec(std::string("INSERT INTO main.manage2 (dates, cash, ranger) SELECT dates, ") + ReceiptValue
            + ", :label FROM korb.OFR WHERE " + InPeriod + " AND charpay = 'CASH' COLLATE BINARY",
        label, from, to);
    db.exec(std::string("INSERT INTO main.manage2 (dates, checks, ranger) SELECT dates, ") + ReceiptValue
            + ", :label FROM korb.OFR WHERE " + InPeriod
            + " AND (charpay IS NULL OR charpay <> 'CASH' COLLATE BINARY)",
        label, from, to);
    // Cash sales: the submitted cash T.R.A.s.
    db.exec(
        "INSERT INTO main.manage2 (dates, cash, ranger) SELECT Dates, nets, :label FROM korb.TRA WHERE "
        "Dates >= :first AND Dates <= :last AND substr(recdesc, -1, 1) = :mark AND ucase(tratype) = 'CSH'",
        label, from, to, u"\u00BA"_s);
    // The outflows: a row counts in the AM batch when it has an AM amount, else in the PM batch.
    db.exec(std::string("INSERT INTO main.manage2 (dates, amamount, ambank, ranger) SELECT dates, amamount, "
                        "bank, :label FROM korb.DEPOSITS WHERE ")
            + InPeriod + " AND ifnull(amamount, 0) <> 0",
        label, from, to);
    db.exec(std::string("INSERT INTO main.manage2 (dates, pmamount, pmbank, ranger) SELECT dates, pmamount, "
                        "bank, :label FROM korb.DEPOSITS WHERE ")
            + InPeriod + " AND ifnull(amamount, 0) = 0 AND ifnull(pmamount, 0) <> 0",
        label, from, to);

    // Sums are taken to the centavo, so the noise of adding many amounts never makes a day of 0 print.
    written
        += db.exec("INSERT INTO main.manage (dates, cash, checks, ranger) SELECT dates, "
                   "round(total(cash), 2), round(total(checks), 2), ranger FROM main.manage2 GROUP BY "
                   "dates, ranger HAVING round(total(cash), 2) <> 0 OR round(total(checks), 2) <> 0 ORDER "
                   "BY dates");
    written += db.exec(outflowInsert("amamount", "ambank"), label);
    written += db.exec(outflowInsert("pmamount", "pmbank"), label);
    tx.commit();
    return written > 0;
}

} // namespace

QString monthPeriodLabel(int month)
{
    return u"For the Month of "_s + formatDate(QDate(2000, month, 1), u"mmmm"_s);
}

QString rangePeriodLabel(const QDate& start, const QDate& end)
{
    if (start == end)
        return u"Date: "_s + formatDate(start, patterns::longDate);
    return u"Range: From "_s + formatDate(start, patterns::longDate) + u" to "_s
        + formatDate(end, patterns::longDate);
}

bool BuildMonthCashManagement(const CashManagementFiles& files, int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return false;
    return build(files, first, first.addMonths(1).addDays(-1), monthPeriodLabel(month));
}

bool BuildCashManagement(const CashManagementFiles& files, const QDate& start, const QDate& end)
{
    if (!start.isValid() || !end.isValid() || start > end)
        return false;
    return build(files, start, end, rangePeriodLabel(start, end));
}

} // namespace drav
