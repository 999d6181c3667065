/*
 * Builds the database state the account journal tests read: a fresh report database, the library's
 * discount and surcharge brackets, two extra items and two members. It also gives helpers that
 * write T.R.A. headers, item lines and OFR payments straight into the transaction database. Each
 * helper opens its own Database on the file path, so its rows are stored before the code under
 * test opens the file. The print context is derived from the display context. report and
 * reportRows read back, read-only, the tables the code under test fills.
 */
#include "JournalFixture.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"

namespace drav::test {

JournalFixture::JournalFixture()
{
    // The file set points at the session's own transaction and library databases, so the code
    // under test reads exactly the rows these helpers write.
    files.transactionDatabase = session.paths.transactionDatabase;
    files.libraryDatabase = session.paths.libraryDatabase;
    // The report database is a separate file under the environment's work folder, created with the
    // report schema each time a fixture is built.
    files.reportDatabase = env.path(QStringLiteral("work/dumrep.mdb"));
    schema::createDatabaseFile(files.reportDatabase, schema::DbKind::Report);

    Database lib(files.libraryDatabase);
    // Each entry is one DISCOUNT row: item type, its group (orders), the amount range and the
    // percent; COSMETICS and FRAGRANCE share group 3.
    const struct
    {
        const char* types;
        int orders;
        double min;
        double max;
        double discount;
    } brackets[] = { { "HEALTH", 1, 5000, 9999999, 5 }, { "REGULAR", 2, 1000, 9999999, 10 },
        { "COSMETICS", 3, 1, 9999999, 3 }, { "FRAGRANCE", 3, 1, 9999999, 3 } };
    for (const auto& b : brackets)
        lib.exec("INSERT INTO DISCOUNT (types, orders, min, max, discount) VALUES (?, ?, ?, ?, ?)", b.types,
            b.orders, b.min, b.max, b.discount);
    // A single surcharge bracket covering amounts 0 to 9999999 at surpercent 0.02.
    lib.exec("INSERT INTO SURCHARGE (minn, maxx, surpercent) VALUES (0, 9999999, 0.02)");
    // Item 20000080 has type PROMO, which no DISCOUNT row names, so it belongs to no
    // volume-discount group.
    lib.exec(
        "INSERT INTO ITEMS (itemcode, itemname, typecode, itemtype) VALUES ('20000045', 'PERFUME', '45', "
        "'FRAGRANCE'), ('20000080', 'PROMO KIT', '80', 'PROMO')");

    // Member 000002 is the buyer in the tests; the last argument is stored as the member's status,
    // "1" here and "2" for 000003.
    addMember(QStringLiteral("000002"), QStringLiteral("DELA CRUZ"), QStringLiteral("JUAN"),
        QStringLiteral("DIAZ"), QStringLiteral("1"));
    addMember(QStringLiteral("000003"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"),
        QStringLiteral("CRUZ"), QStringLiteral("2"));
}

// The header is written by INSERT ... SELECT from MEMBERS, so StatCode and the name come from the
// member row. With no member of that IDNo nothing is inserted, and the ASSERT_EQ on 1 fails.
void JournalFixture::addTraRow(const QString& number, const QString& member, const QDate& date,
    const QTime& time, const QString& type, const QString& recdesc, const QDate& dueDate, double nets,
    double prompt, const QString& outlet)
{
    Database db(session.paths.transactionDatabase);
    Query insert(db,
        "INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, "
        "recdesc, "
        "StatCode, tratype, discount, duedate, nets, prompt) SELECT ?1, ?2, ?3, ?4, 'MAIN BRANCH', ?5, "
        "lastname || ', ' || firstname || ' ' || substr(middlename, 1, 1) || '.', '12 RIZAL ST. - 00000042', "
        "'000001', ?6, statcode, ?7, 0, ?8, ?9, ?10 FROM MEMBERS WHERE IDNo = ?5");
    insert.bind(1, number);
    insert.bind(2, date);
    // Times are stored as HH:mm:ss text, for example 10:00:00 for QTime(10, 0).
    insert.bind(3, time.toString(QStringLiteral("HH:mm:ss")));
    insert.bind(4, outlet);
    insert.bind(5, member);
    insert.bind(6, recdesc);
    insert.bind(7, type);
    insert.bind(8, dueDate);
    insert.bind(9, nets);
    // The default prompt of -1, or any negative value, stores NULL rather than a number.
    if (prompt < 0)
        insert.bind(10, nullptr);
    else
        insert.bind(10, prompt);
    // Being inside a void helper, a failed ASSERT_EQ returns from this helper only; the calling
    // test goes on.
    ASSERT_EQ(insert.exec(), 1);
}

// Quantity is fixed at 1 with no discount, so price, gross and net amount all equal net.
void JournalFixture::addItem(const QString& number, const QString& item, double net, const QString& desc)
{
    Database db(session.paths.transactionDatabase);
    db.exec(
        "INSERT INTO TRADetails (trano, itemcode, itemdesc, pricecode, price, pricedesc, qty, grossamount, "
        "discount, netamount) VALUES (?, ?, ?, '001', ?, 'REGULAR PRICE', 1, ?, 0, ?)",
        number, item, desc, net, net, net);
}

// Payee description, receiving and area codes are fixed; dateposted reuses parameter 2, so it
// always equals the payment date.
void JournalFixture::addPayment(const QString& orno, const QString& member, const QDate& dueDate,
    const QDate& date, const QTime& time, double amount, const QString& charpay, const QString& tradesc,
    double promptz, double surcharge, const QString& remarks)
{
    Database db(session.paths.transactionDatabase);
    Query insert(db,
        "INSERT INTO OFR (orno, dates, tracode, tradesc, paycode, paydesc, amount, surcharge, reccode, "
        "recdesc, "
        "remarks, areacode, areadesc, charpay, duedate, times, promptz, dateposted) VALUES (?1, ?2, '1', ?3, "
        "?4, "
        "'DELA CRUZ, JUAN (SPONSOR) D.', ?5, ?6, '000001', 'ANNA', ?7, '900001', 'MAIN, BRANCH', ?8, ?9, "
        "?10, "
        "?11, ?2)");
    insert.bind(1, orno);
    insert.bind(2, date);
    insert.bind(3, tradesc);
    insert.bind(4, member);
    insert.bind(5, amount);
    insert.bind(6, surcharge);
    insert.bind(7, remarks);
    insert.bind(8, charpay);
    insert.bind(9, dueDate);
    insert.bind(10, time.toString(QStringLiteral("HH:mm:ss")));
    insert.bind(11, promptz);
    // Unlike addTraRow, the number of inserted rows is not checked here.
    insert.exec();
}

// readSettings runs first so that the asOf date and the fixture's clock set afterwards win over
// anything it leaves in the context.
AccountContext JournalFixture::displayContext(const QDate& asOf)
{
    AccountContext c;
    c.readSettings(settings);
    c.asOf = asOf;
    c.clock = &clock;
    return c;
}

// Starts from the display context and clears the three run flags that differ when printing.
AccountContext JournalFixture::printContext(const QDate& asOf)
{
    AccountContext c = displayContext(asOf);
    c.duesView = false;
    c.paymentsAtAnyDate = false;
    c.keepHoldMark = false;
    return c;
}

// Returns a null QVariant when the query yields no row, so a missing row reads as 0 or an empty
// string after conversion.
QVariant JournalFixture::report(const std::string& sql) const
{
    Database db(files.reportDatabase, Database::Mode::ReadOnly);
    Query q(db, sql);
    return q.next() ? q.value(0) : QVariant();
}

// Every column is kept in select order, so tests compare the result with literal lists of rows.
QList<QVariantList> JournalFixture::reportRows(const std::string& sql) const
{
    Database db(files.reportDatabase, Database::Mode::ReadOnly);
    Query q(db, sql);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.columnCount(); ++c)
            row << q.value(c);
        rows << row;
    }
    return rows;
}

} // namespace drav::test
