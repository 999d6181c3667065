/*
 * Sets up the branch that payment tests share and gives them helpers for data and output. The
 * constructor creates a separate report database, adds one surcharge bracket to the library, fills
 * the session's outlet, encoder name and version text, and adds member 000002. The helpers then
 * write TRA headers and OFR rows straight into the transaction database, read queries back as rows
 * of variants, move the test clock and turn a PDF into text. Each helper opens its own Database
 * for its one task.
 */
#include "PaymentFixture.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"

#include <QProcess>

namespace drav::test {

PaymentFixture::PaymentFixture()
{
    // The report database sits in the test environment's work folder and is created as a
    // Report-kind file before anything uses it.
    reportDatabase = env.path(QStringLiteral("work/dumrep.mdb"));
    schema::createDatabaseFile(reportDatabase, schema::DbKind::Report);
    {
        Database lib(session.paths.libraryDatabase);
        // One bracket covering 0 to 99,999,999 at 0.02, so a past-due 1,000.00 carries a surcharge
        // of 20.00 and 800.00 carries 16.00.
        lib.exec("INSERT INTO SURCHARGE (minn, maxx, surpercent) VALUES (0, 99999999, 0.02)");
    }
    session.userOutlet = QStringLiteral("MAIN");
    session.encoderName = QStringLiteral("REYES, ANNA L.");
    session.versionText = QStringLiteral("v5.1");
    addMember(QStringLiteral("000002"), QStringLiteral("DELA CRUZ"), QStringLiteral("JUAN (SPONSOR)"),
        QStringLiteral("DIAZ"), QStringLiteral("1"));
}

void PaymentFixture::addTraRow(const QString& number, const QString& member, const QDate& date,
    const QString& type, const QString& recdesc, const QDate& dueDate, double nets, const QTime& time,
    const QString& outlet, double discount)
{
    Database db(session.paths.transactionDatabase);
    // Outlet description, member name, address, reccode and StatCode are fixed here, and prompt is
    // always 0.
    db.exec("INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, "
            "recdesc, "
            "StatCode, tratype, discount, duedate, nets, prompt) VALUES (?, ?, ?, ?, 'MAIN BRANCH', ?, "
            "'DELA CRUZ, JUAN (SPONSOR) D.', '12 RIZAL ST.', '000009', ?, '1', ?, ?, ?, ?, 0)",
        number, date, time.toString(QStringLiteral("HH:mm:ss")), outlet, member, recdesc, type, discount,
        dueDate, nets);
}

void PaymentFixture::addPayment(const QString& orno, const QString& member, const QDate& dueDate,
    const QDate& date, double amount, const QString& tradesc, const QString& charpay, double promptz,
    double surcharge, const QString& area)
{
    Database db(session.paths.transactionDatabase);
    // dateposted gets the same date as dates, and the remarks are empty.
    db.exec(
        "INSERT INTO OFR (orno, dates, tracode, tradesc, paycode, paydesc, amount, surcharge, reccode, "
        "recdesc, "
        "remarks, areacode, areadesc, charpay, duedate, times, promptz, dateposted) VALUES (?, ?, '1', ?, ?, "
        "'DELA CRUZ, JUAN D.', ?, ?, '000001', 'REYES, ANNA L.', '', ?, 'MAIN, BRANCH', ?, ?, '09:30:00', ?, "
        "?)",
        orno, date, tradesc, member, amount, surcharge, area, charpay, dueDate, promptz, date);
}

void PaymentFixture::setToday(const QDate& date, const QTime& time)
{
    clock.set(QDateTime(date, time));
}

QList<QVariantList> PaymentFixture::rows(const QString& path, const std::string& sql) const
{
    // Read-only, since these rows are only for checking.
    Database db(path, Database::Mode::ReadOnly);
    Query q(db, sql);
    QList<QVariantList> result;
    while (q.next()) {
        QVariantList row;
        // Each row keeps the SELECT's column order, so callers index columns by position.
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.value(i);
        result << row;
    }
    return result;
}

QString PaymentFixture::templateFolder() const
{
    return TestEnvironment::buildRoot() + QStringLiteral("/Systems/dummy");
}

QString PaymentFixture::pdfText(const QString& pdf)
{
    QProcess p;
    // The "-" argument sends the text to stdout, which is read back below.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    // Waits at most 30 seconds; a timeout and a non-zero exit both give an empty string, just as
    // an empty PDF would.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace drav::test
