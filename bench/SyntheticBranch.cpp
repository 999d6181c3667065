#include "SyntheticBranch.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"

#include <QRandomGenerator>

namespace drav::bench {

void writeSyntheticBranch(const QString& path, const BranchSize& size)
{
    schema::createDatabaseFile(path, schema::DbKind::Transaction, QStringLiteral("v5.1"));
    Database db(path);
    Transaction tx(db);
    QRandomGenerator rng(42);
    auto code = [](int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); };

    Query member(db,
        "INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, statcode, actives) "
        "VALUES (?, ?, ?, 'A', ?, 'YES')");
    for (int i = 1; i <= size.members; ++i) {
        member.bind(1, code(i, 6))
            .bind(2, QStringLiteral("LAST%1").arg(i))
            .bind(3, QStringLiteral("FIRST%1").arg(i));
        member.bind(4, QString::number(rng.bounded(1, 9)));
        member.exec();
        member.reset();
    }
    Query header(db, "INSERT INTO TRA (TRANo, Dates, NameCode, tratype, recdesc) VALUES (?, ?, ?, ?, ?)");
    Query line(db,
        "INSERT INTO TRADetails (trano, itemcode, qty, price, grossamount, netamount) VALUES (?, ?, ?, ?, ?, "
        "?)");
    const QDate start(2026, 1, 1);
    for (int d = 1; d <= size.documents; ++d) {
        const QString number = code(d, 6);
        // Every tenth member never buys, so look-ups of members without records are measured too.
        int buyer = rng.bounded(1, size.members + 1);
        if (buyer % 10 == 0)
            buyer -= 1;
        header.bind(1, number).bind(2, start.addDays(rng.bounded(365))).bind(3, code(qMax(1, buyer), 6));
        header.bind(4, rng.bounded(10) < 7 ? QStringLiteral("OTC") : QStringLiteral("CSH"));
        header.bind(5, QStringLiteral("ENCODER1º"));
        header.exec();
        header.reset();
        for (int l = 0; l < size.linesPerDocument; ++l) {
            const double qty = rng.bounded(1, 6);
            const double price = 100.0 + rng.bounded(900);
            line.bind(1, number).bind(2, code(10000000 + rng.bounded(200), 8)).bind(3, qty).bind(4, price);
            line.bind(5, qty * price).bind(6, qty * price);
            line.exec();
            line.reset();
        }
    }
    Query pay(db, "INSERT INTO OFR (orno, dates, paycode, amount) VALUES (?, ?, ?, ?)");
    for (int p = 1; p <= size.payments; ++p) {
        int payer = rng.bounded(1, size.members + 1);
        if (payer % 10 == 0)
            payer -= 1;
        pay.bind(1, code(p, 8)).bind(2, start.addDays(rng.bounded(365))).bind(3, code(qMax(1, payer), 6));
        pay.bind(4, double(rng.bounded(100, 5000)));
        pay.exec();
        pay.reset();
    }
    tx.commit();
}

} // namespace drav::bench
