/*
 * Fills the rankings database behind the "Top Sales Report" and supplies the screen's list
 * entries, headings and warnings. GetSales attaches the transaction, library and report databases
 * and rebuilds the report database's item copy, which acts as the product filter. It writes the
 * heading row, then runs each SQL source built by sources() and writes one temps row per returned
 * member code, naming members from a single read of the members. A final grouped insert totals
 * temps into topsales per outlet and name, and rankingPrintJob points the engine at that database.
 */
#include "reports/SalesRanking.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "session/MemberDisplayName.h"

#include <QHash>

namespace drav {

namespace {

// The codes at the end of the Status and Type entries; "X" and "XXX" mean all.
QString statusCode(const RankingRequest& r)
{
    // The code is the entry's last character: "ALL STATUS - X" gives "X", which is compared
    // without case and returned as empty, so no status filter is added.
    const QString code = r.statusEntry.right(1);
    return code.compare(QStringLiteral("X"), Qt::CaseInsensitive) == 0 ? QString() : code;
}

QString typeCode(const RankingRequest& r)
{
    // The type code is the entry's last three characters: "CASH - CSH" gives "CSH", while "XXX" in
    // any case means no type filter.
    const QString code = r.typeEntry.right(3);
    return code.compare(QStringLiteral("XXX"), Qt::CaseInsensitive) == 0 ? QString() : code;
}

// One source of amounts: a grouped selection of member code and amount, with the values it binds in order.
struct Source
{
    std::string sql;
    QVariantList binds;
};

// Reading rows through a date index costs one random read per row: when the period holds a good part of the
// table (a year's ranking), reading the table in its stored order is several times faster. Both counts are
// read from indexes alone.
bool periodCoversMuch(
    Database& db, const char* table, const char* dateColumn, const QVariant& first, const QVariant& last)
{
    // True when the rows in the period, times four, reach the table's row count, that is, the
    // period holds at least a quarter of the table. With 10,000 rows and 2,600 in range, 10,400 >=
    // 10,000 chooses the unindexed read. An empty table gives 0 >= 0 and is also read unindexed; a
    // query that returns no row gives false.
    Query q(db,
        std::string("SELECT (SELECT count(*) FROM korb.") + table + " WHERE " + dateColumn + " >= ? AND "
            + dateColumn + " <= ?) * 4 >= (SELECT count(*) FROM korb." + table + ")",
        first, last);
    return q.next() && q.integer(0) != 0;
}

QList<Source> sources(Database& db, const RankingRequest& r)
{
    // Dates are bound in their stored form, and the same values serve the size test and every
    // selection.
    const QVariant first = toStorageDate(r.first);
    const QVariant last = toStorageDate(r.last);
    const QString status = statusCode(r);
    const QString type = typeCode(r);
    QList<Source> result;
    // NOT INDEXED keeps the query from using an index on the table, so the rows are read in stored
    // order.
    const std::string tra
        = periodCoversMuch(db, "TRA", "Dates", first, last) ? "korb.TRA t NOT INDEXED" : "korb.TRA t";
    if (r.mode == RankingMode::PerProduct) {
        Source s;
        // With every product, whole T.R.A. net totals are summed; with some products, only the
        // detail lines are summed, so a T.R.A. counts only its lines of checked types.
        if (r.allProducts) {
            s.sql = "SELECT t.NameCode AS code, sum(t.Nets) AS amount FROM " + tra
                + " WHERE t.Dates >= ? AND t.Dates <= ?";
        } else {
            // Only lines whose item is of a checked type: the report database's item copy holds just those.
            s.sql = "SELECT t.NameCode AS code, sum(d.NetAmount) AS amount FROM " + tra
                + " JOIN korb.TRADetails d ON d.TRANo = t.TRANo WHERE d.ItemCode IN (SELECT itemcode FROM "
                  "rep.items) AND t.Dates >= ? AND t.Dates <= ?";
        }
        // Binds are positional and follow the order in which the placeholders are appended: the
        // two dates, then the status, then the type when present.
        s.binds = { first, last };
        if (!status.isEmpty()) {
            s.sql += " AND t.StatCode = ?";
            s.binds << status;
        }
        if (!type.isEmpty()) {
            s.sql += " AND t.TRAType = ?";
            s.binds << type;
        }
        s.sql += " GROUP BY t.NameCode";
        result << s;
        return result;
    }
    // Payment ranking yields two sources whose rows for the same member are added together later:
    // cash T.R.A.s, filtered by status but never by the type entry, and payments.
    Source cash;
    cash.sql = "SELECT t.NameCode AS code, sum(t.Nets) AS amount FROM " + tra
        + " WHERE t.TRAType = 'CSH' AND t.Dates >= ? AND t.Dates <= ?";
    cash.binds = { first, last };
    if (!status.isEmpty()) {
        cash.sql += " AND t.StatCode = ?";
        cash.binds << status;
    }
    cash.sql += " GROUP BY t.NameCode";
    result << cash;
    // Payments on time, of members of every status: a due date on a Sunday falls due on the Monday after.
    Source paid;
    // strftime('%w') gives '0' for Sunday: with a Sunday due date, a Monday payment is on or
    // before due date + 1 day and counts, while a Tuesday payment does not; payments get no status
    // filter.
    paid.sql = std::string("SELECT o.PayCode AS code, sum(o.Amount) AS amount FROM ")
        + (periodCoversMuch(db, "OFR", "Dates", first, last) ? "korb.OFR o NOT INDEXED" : "korb.OFR o")
        + " WHERE o.Dates >= ? AND "
          "o.Dates <= ? AND o.Dates <= CASE WHEN strftime('%w', o.DueDate) = '0' THEN date(o.DueDate, "
          "'+1 day') ELSE o.DueDate END GROUP BY o.PayCode";
    paid.binds = { first, last };
    result << paid;
    return result;
}

struct Member
{
    QString lastName;
    QString firstName;
    QString middleName;
    QString groupName;
};

} // namespace

QString rankingHeading(RankingMode mode, int top)
{
    const bool product = mode == RankingMode::PerProduct;
    // A top of 0 or less gives the "ALL" wording; otherwise the count is grouped, so 1000 gives
    // "Top 1,000 Sellers Per Product".
    if (top <= 0)
        return product ? QStringLiteral("Top Sellers Per Product (ALL)")
                       : QStringLiteral("Top Sellers Based on Payment");
    return QStringLiteral("Top ") + formatNumber(top, QStringLiteral("#,##0"))
        + (product ? QStringLiteral(" Sellers Per Product") : QStringLiteral(" Sellers Based on Payment"));
}

QString rankingProductLine(const RankingRequest& request)
{
    // Top "ALL" shows every product even when only some are checked.
    if (request.allProducts || request.top <= 0)
        return QStringLiteral("ALL PRODUCTS - XX");
    QStringList checked;
    for (const ProductEntry& p : request.products)
        if (p.checked)
            checked << p.text;
    // The cut happens before " - XX" is added, so the line is at most 100 characters.
    return checked.join(QStringLiteral(", ")).left(95) + QStringLiteral(" - XX");
}

QString rankingName(bool groupChecking, const QString& code, const QString& lastName,
    const QString& firstName, const QString& middleName, const QString& groupName)
{
    if (groupChecking) {
        // A group name of spaces only counts as none; members who share a group name get the same
        // name here and so are totalled as one row in topsales.
        const QString group = groupName.trimmed().isEmpty()
            ? QString(lastName + QStringLiteral(", ") + firstName + QStringLiteral(" - ") + code)
            : QString(groupName + QStringLiteral(" - GROUP"));
        return cutDisplayName(group);
    }
    return cutDisplayName(lastName) + QStringLiteral(", ") + firstName + QLatin1Char(' ') + middleName.left(1)
        + QLatin1Char('.');
}

QStringList rankingStatusEntries(const QString& transactionDatabase)
{
    QStringList entries { QStringLiteral("ALL STATUS - X") };
    Database db(transactionDatabase, Database::Mode::ReadOnly);
    // Members with a null or empty status code are left out; each distinct code and description
    // pair becomes one entry: the description in upper case, then the code.
    Query q(db,
        "SELECT DISTINCT ifnull(statcode, ''), ifnull(statdesc, '') FROM MEMBERS WHERE ifnull(statcode, '') "
        "<> '' "
        "ORDER BY statdesc, statcode");
    while (q.next())
        entries << q.text(1).toUpper() + QStringLiteral(" - ") + q.text(0);
    return entries;
}

QStringList rankingTypeEntries()
{
    return { QStringLiteral("ALL TYPES - XXX"), QStringLiteral("CASH - CSH"),
        QStringLiteral("I OWE YOU - IOU"), QStringLiteral("OVER THE COUNTER - OTC") };
}

QList<ProductEntry> rankingProductEntries(const QString& libraryDatabase)
{
    QList<ProductEntry> entries;
    Database db(libraryDatabase, Database::Mode::ReadOnly);
    Query q(db,
        "SELECT DISTINCT ifnull(typecode, ''), ifnull(itemtype, '') FROM items WHERE ifnull(typecode, '') <> "
        "'' "
        "ORDER BY itemtype, typecode");
    while (q.next())
        entries.append({ q.text(1).toUpper() + QStringLiteral(" - ") + q.text(0), q.text(0), false });
    return entries;
}

QStringList rankingTopEntries()
{
    return { QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
        QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("150"),
        QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("500"), QStringLiteral("1000"),
        QStringLiteral("ALL") };
}

report::ReportJob rankingPrintJob(const PrintContext& context, const QString& rankingDatabase)
{
    // The preview and company header of the document prints, with the ranking's template and data.
    report::ReportJob job = mainPrintJob(context, 4, 0, QString(), QString());
    const QString dummy
        = paths::findEntry(context.programFolder, QString::fromUtf16(paths::name::DummyFolder));
    job.templatePath = paths::findEntry(dummy, QStringLiteral("top1.rpt"));
    job.dataFiles = { rankingDatabase, QString() };
    job.formulas = { QString(), QString() };
    job.destination = report::ReportJob::Destination::Preview;
    return job;
}

QString rankingDateOrderWarning()
{
    return QStringLiteral("Date Low should not be greater than Date High.");
}

QString rankingNoProductWarning()
{
    return QStringLiteral("Please Select at least one Product Name.");
}

QString rankingNothingFound()
{
    return QStringLiteral(
        "There's no report to print at this moment\nusing the filtering values you just entered.");
}

RankingResult GetSales(
    const RankingFiles& files, const RankingRequest& request, const RankingProgress& progress)
{
    RankingResult result;
    // The aliases korb, lib and rep are the schema names the statements below use, so attaching
    // must come before sources(), whose size test already reads korb.
    Database db(files.rankingDatabase);
    db.attach(files.transactionDatabase, QStringLiteral("korb"));
    db.attach(files.libraryDatabase, QStringLiteral("lib"));
    db.attach(files.reportDatabase, QStringLiteral("rep"));
    const QList<Source> selections = sources(db, request);
    // The item copy, the emptying and heading, each source, the totals.
    const int total = 2 + int(selections.size()) + 1;
    int done = 0;
    auto step = [&] {
        ++done;
        // With no callback the run can't be cancelled, and the last step can't cancel either,
        // since done then equals total.
        return !progress || progress(done, total) || done == total;
    };

    // Everything up to the commit is one transaction; each early return below leaves it
    // uncommitted and reports cancelled, with nothing written and no names.
    Transaction tx(db, Begin::Deferred);
    // The product filter: the library's items, less the types not checked.
    db.exec("DELETE FROM rep.items");
    db.exec(
        "INSERT INTO rep.items (itemcode, itemname, desccode, itemdesc, typecode, itemtype) SELECT itemcode, "
        "itemname, desccode, itemdesc, typecode, itemtype FROM lib.items");
    if (!request.allProducts)
        for (const ProductEntry& p : request.products)
            if (!p.checked)
                db.exec("DELETE FROM rep.items WHERE typecode = ?", p.typeCode);
    if (!step())
        return { false, true, 0 };

    db.exec("DELETE FROM main.topdets");
    db.exec("DELETE FROM main.topsales");
    db.exec("DELETE FROM main.temps");
    // A top of 0 or less is stored as 999999 in topnoz.
    db.exec("INSERT INTO main.topdets (areaz, headz, datez, topnoz, statuz, typez, productz) VALUES (?, ?, "
            "?, ?, ?, "
            "?, ?)",
        request.userOutlet, rankingHeading(request.mode, request.top),
        QStringLiteral("Date Range: ") + formatDate(request.first, patterns::longDate)
            + QStringLiteral(" to ") + formatDate(request.last, patterns::longDate),
        request.top > 0 ? request.top : 999999, request.statusEntry, request.typeEntry,
        rankingProductLine(request));
    if (!step())
        return { false, true, 0 };

    // The members' names are made once per member, from one reading of the members.
    QHash<QString, Member> members;
    {
        Query q(db,
            "SELECT m.IDNo, ifnull(m.LastName, ''), ifnull(m.FirstName, ''), ifnull(m.MiddleName, ''), "
            "ifnull(x.Reserved5, '') FROM korb.MEMBERS m LEFT JOIN korb.MEMBERSExt x ON x.IDNo = m.IDNo");
        while (q.next())
            members.insert(q.text(0).toUpper(), { q.text(1), q.text(2), q.text(3), q.text(4) });
    }
    Query insert(db, "INSERT INTO main.temps (areaz, memberz, amountzz) VALUES (?, ?, ?)");
    for (const Source& s : selections) {
        Query select(db, s.sql);
        for (int i = 0; i < s.binds.size(); ++i)
            select.bind(i + 1, s.binds[i]);
        while (select.next()) {
            const QString code = select.text(0);
            const auto member = members.constFind(code.toUpper());
            const QString name = member == members.constEnd()
                ? QStringLiteral("UNKNOWN")
                : rankingName(request.groupChecking, code, member->lastName, member->firstName,
                    member->middleName, member->groupName);
            // The one prepared insert is reset before each row so it can be bound and run again.
            insert.reset();
            insert.bind(1, request.userOutlet).bind(2, name).bind(3, select.number(1));
            insert.exec();
            // written becomes true on the first row of any source, whatever its amount.
            result.written = true;
        }
        if (!step())
            return { false, true, 0 };
    }

    // Rows with the same outlet and name are totalled here, which merges a member's cash and
    // payment rows and all members ranked under one group name.
    db.exec("INSERT INTO main.topsales (areaz, memberz, amountz) SELECT areaz, memberz, sum(amountzz) FROM "
            "main.temps "
            "GROUP BY areaz, memberz");
    // The result of the final step is not checked: done now equals total, so the step always
    // returns true.
    step();
    tx.commit();
    Query count(db, "SELECT count(*) FROM main.topsales");
    // names counts the topsales rows after the commit; it is 0 when the count returns no row.
    result.names = count.next() ? int(count.integer(0)) : 0;
    return result;
}

} // namespace drav
