/*
 * Builds the branch used by the member tests. The constructor creates the server folders, the
 * user, library and transaction files for MAIN/2026, seeds the library and generates its due-date
 * schedules. It then records a lock date for area 900001, fills the session, resolves its database
 * paths and adds member 000001. The add and lock helpers write straight into the files named in
 * session.paths, so they depend on the constructor having resolved those paths first. count and
 * text read the first column of the first row over a read-only connection, and deletionLog reads
 * the log file of the session's server folder.
 */
#include "BranchFixture.h"

#include "duedates/DueDateSchedules.h"
#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/LockDate.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"

#include <QDir>

namespace drav::test {

namespace {

// Runs every insert inside one Transaction that is committed at the end, so the seed rows are
// written together.
void seedLibrary(const QString& path)
{
    Database lib(path);
    Transaction tx(lib);
    for (const auto& [code, desc] :
        { std::pair { "1", "DEALER" }, { "2", "MEMBER" }, { "6", "SENIOR DEALER" } })
        lib.exec("INSERT INTO STATCODE (statcode, statdesc) VALUES (?, ?)", code, desc);
    // A status whose description is empty, inserted separately from the three named statuses.
    lib.exec("INSERT INTO STATCODE (statcode, statdesc) VALUES ('9', '')");
    // Area 900001 is the branch's own area: the session's areaCode and the lock date both use it.
    // Area 130002 has an empty second text.
    const char* const areas[][3]
        = { { "900001", "MAIN", "BRANCH" }, { "130001", "QUEZON CITY", "METRO MANILA" },
              { "130002", "MAKATI CITY", "" }, { "034001", "SAN FERNANDO", "PAMPANGA" } };
    for (const auto& a : areas)
        lib.exec("INSERT INTO AREA (codes, description, description2) VALUES (?, ?, ?)", a[0], a[1], a[2]);
    const char* const types[][2] = { { "01", "REGULAR" }, { "02", "HEALTH" }, { "90", "DISCOUNT" } };
    for (const auto& t : types)
        lib.exec("INSERT INTO TYPEZ (typecode, typedesc) VALUES (?, ?)", t[0], t[1]);
    struct Item
    {
        const char* code;
        const char* name;
        const char* typeCode;
        const char* type;
    };
    // The last item has empty type fields, and the 999999xx items carry codes apart from the
    // regular ones.
    const Item items[] = { { "10000011", "LIPSTICK ROSE RED", "01", "REGULAR" },
        { "10000028", "COLOGNE 100ML", "01", "REGULAR" }, { "10000158", "MULTIVITAMINS", "02", "HEALTH" },
        { "99999980", "SPECIAL CHARGE", "01", "REGULAR" },
        { "99999990", "VOLUME DISCOUNT", "90", "DISCOUNT" }, { "10000999", "NO TYPE ITEM", "", "" } };
    for (const Item& i : items) {
        lib.exec("INSERT INTO ITEMS (itemcode, itemname, typecode, itemtype) VALUES (?, ?, ?, ?)", i.code,
            i.name, i.typeCode, i.type);
        // Every item gets two prices. Code 001 runs from 2025-01-01 to 2027-12-31 and so covers
        // 2026. Code 002 ended on 2024-12-31.
        lib.exec("INSERT INTO ITEMPRICES (itemcode, pricecode, pricedesc, date1, date2, price) VALUES (?, "
                 "'001', 'REGULAR PRICE', '2025-01-01', '2027-12-31', 185.5)",
            i.code);
        lib.exec("INSERT INTO ITEMPRICES (itemcode, pricecode, pricedesc, date1, date2, price) VALUES (?, "
                 "'002', 'OLD PRICE', '2024-01-01', '2024-12-31', 150)",
            i.code);
    }
    tx.commit();
}

} // namespace

BranchFixture::BranchFixture()
{
    // The server path is taken with a trailing separator.
    const QString server = env.path(QStringLiteral("server/"));
    const paths::ServerLayout layout(server);
    // The folders are made first, because the database files are created inside them.
    QDir().mkpath(layout.holvardFolder());
    QDir().mkpath(layout.yearFolder(QStringLiteral("MAIN"), QStringLiteral("2026")));
    schema::createDatabaseFile(layout.userDatabase(), schema::DbKind::Users);
    schema::createDatabaseFile(layout.libraryDatabase(), schema::DbKind::Library);
    schema::createDatabaseFile(layout.transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026")),
        schema::DbKind::Transaction, QStringLiteral("v5.1"));
    // The library is seeded before the schedules are generated and the lock date is written,
    // because both of those write into the same library file.
    seedLibrary(layout.libraryDatabase());
    ScheduleSettings schedules;
    schedules.repetition = 1200;
    generateDueDateSchedules(layout.libraryDatabase(), QDate(2025, 1, 1), schedules);
    // Writes the branch's lock record with lockingDisabledDate(). lockUntil later overwrites the
    // same area's record with a real date.
    writeLockDate(layout.libraryDatabase(), QStringLiteral("900001"), lockingDisabledDate(),
        QStringLiteral("SUPERVISOR"));

    session.loggedIn = true;
    session.userName = QStringLiteral("ANNA");
    session.realName = QStringLiteral("ANNA REYES");
    session.level = 5;
    session.nameCode = QStringLiteral("000001");
    session.activeBranch = QStringLiteral("MAIN");
    session.activeYear = QStringLiteral("2026");
    session.areaCode = QStringLiteral("900001");
    // ResolveDatabasePaths fills session.paths, and addMember below writes through
    // session.paths.transactionDatabase. EXPECT_TRUE only records a failure, so the constructor
    // carries on even if resolution fails.
    EXPECT_TRUE(ResolveDatabasePaths(server, session.activeBranch, session.activeYear, session.paths));
    addMember(
        QStringLiteral("000001"), QStringLiteral("REYES"), QStringLiteral("ANNA"), QStringLiteral("LOPEZ"));
}

// Every member is FEMALE with statdesc MEMBER, whatever statCode is given, and has credits of
// 5000. A MEMBERSExt row with a birth date is always added.
void BranchFixture::addMember(const QString& code, const QString& last, const QString& first,
    const QString& middle, const QString& statCode, const QString& actives, const QString& upline)
{
    Database db(session.paths.transactionDatabase);
    db.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, sex, statcode, statdesc, address, "
            "outlet, datereg, credits, credits2, percentdown, actives) VALUES (?, ?, ?, ?, 'FEMALE', ?, "
            "'MEMBER', ?, 'MAIN', '2025-06-01', 5000, 0, 0, ?)",
        code, last, first, middle, statCode, QStringLiteral("12 RIZAL ST."), actives);
    db.exec("INSERT INTO MEMBERSExt (IDNo, bdate) VALUES (?, '1990-05-20')", code);
    // The upline row copies the upline member's names and statdesc with INSERT ... SELECT. If the
    // upline code has no MEMBERS row, the SELECT yields nothing and no link is written.
    if (!upline.isEmpty())
        db.exec("INSERT INTO xUplines (IDNo, IDNo2, lastname, firstname, middlename, statdesc) SELECT ?, "
                "IDNo, lastname, firstname, middlename, statdesc FROM MEMBERS WHERE IDNo = ?",
            code, upline);
}

// The outlet description, party name, address and receiver code are fixed. Only the number, date,
// outlet, member, receiver text and type vary.
void BranchFixture::addTra(const QString& number, const QString& member, const QString& type,
    const QString& recdesc, const QDate& date, const QString& outlet)
{
    Database db(session.paths.transactionDatabase);
    db.exec("INSERT INTO TRA (TRANo, Dates, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, recdesc, "
            "tratype, discount) VALUES (?, ?, ?, 'MAIN', ?, 'SOMEONE', '12 RIZAL ST.', '000001', ?, ?, 0)",
        number, date, outlet, member, recdesc, type);
}

// Table and column names cannot be bound as parameters, so they are joined into the SQL text.
// Callers pass fixed literals.
void BranchFixture::addStockDocument(const char* table, const char* numberColumn, const QString& number,
    const QString& to, const QString& from, const QString& recdesc, const QDate& date)
{
    Database db(session.paths.transactionDatabase);
    db.exec(std::string("INSERT INTO ") + table + " (" + numberColumn
            + ", dates, tocode, todesc, fromcode, fromdesc, reccode, recdesc, discount, sino) VALUES (?, ?, "
              "?, 'TO', ?, 'FROM', '000001', ?, 0, '')",
        number, date, to, from, recdesc);
}

// Gross and net are both qty times price, with no discount: two units at the default 100.0 give
// 200 for each.
void BranchFixture::addLine(const char* table, const char* numberColumn, const QString& number,
    const QString& item, double qty, double price)
{
    Database db(session.paths.transactionDatabase);
    db.exec(std::string("INSERT INTO ") + table + " (" + numberColumn
            + ", itemcode, itemdesc, pricecode, price, pricedesc, qty, grossamount, discount, netamount) "
              "VALUES (?, ?, 'ITEM', '001', ?, 'REGULAR PRICE', ?, ?, 0, ?)",
        number, item, price, qty, qty * price, qty * price);
}

void BranchFixture::lockUntil(const QDate& date)
{
    // Writes to the session's area, which is 900001 from the constructor, so it replaces the lock
    // record written there.
    writeLockDate(session.paths.libraryDatabase, session.areaCode, date, QStringLiteral("SUPERVISOR"));
}

// Returns -1 when the query yields no row, so a missing result can be told apart from a count of
// 0.
qint64 BranchFixture::count(const QString& path, const std::string& sql) const
{
    Database db(path, Database::Mode::ReadOnly);
    Query q(db, sql);
    return q.next() ? q.integer(0) : -1;
}

QString BranchFixture::text(const QString& path, const std::string& sql) const
{
    Database db(path, Database::Mode::ReadOnly);
    Query q(db, sql);
    return q.next() ? q.text(0) : QString();
}

QString BranchFixture::deletionLog() const
{
    // The log path comes from the server layout of session.paths.serverFolder, and the file
    // content is decoded as UTF-8.
    return QString::fromUtf8(readFile(paths::ServerLayout(session.paths.serverFolder).deletionLog()));
}

} // namespace drav::test
