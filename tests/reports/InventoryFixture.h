#pragma once

#include "BranchFixture.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "reports/Inventory.h"

#include <QDir>

namespace drav::test {

// The branch fixture with a report database and stock documents whose outlet names are those of the
// library's areas (900001 is "MAIN"). The period of the tests is March 2026.
class InventoryFixture : public BranchFixture
{
protected:
    InventoryFixture()
    {
        QDir().mkpath(env.path(QStringLiteral("program/dummy")));
        files.transactionDatabase = session.paths.transactionDatabase;
        files.libraryDatabase = session.paths.libraryDatabase;
        files.reportDatabase = env.path(QStringLiteral("program/dummy/dumrep.mdb"));
        schema::createDatabaseFile(files.reportDatabase, schema::DbKind::Report);
    }

    static QString mark(bool submitted)
    {
        return submitted ? QStringLiteral("ANNA\u00BA") : QStringLiteral("ANNA");
    }

    static QString areaName(const QString& code)
    {
        if (code == QStringLiteral("900001"))
            return QStringLiteral("MAIN");
        if (code == QStringLiteral("130001"))
            return QStringLiteral("QUEZON CITY");
        return QStringLiteral("MAKATI CITY");
    }

public:
    // A stock document (DR, REP or STR) with one line, its outlets named as the library names them.
    void stock(const char* table, const QString& number, const QString& to, const QString& from,
        const QDate& date, const QString& item, double qty, bool submitted = true)
    {
        const char* numberColumn = std::string(table) == "STR" ? "strno" : "drno";
        const std::string lines = std::string(table) + "Details";
        addStockDocument(table, numberColumn, number, to, from, mark(submitted), date);
        addLine(lines.c_str(), numberColumn, number, item, qty);
        Database db(session.paths.transactionDatabase);
        db.exec(
            std::string("UPDATE ") + table + " SET todesc = ?, fromdesc = ? WHERE " + numberColumn + " = ?",
            areaName(to), areaName(from), number);
    }
    // A T.R.A. of the member 000002 at the branch's outlet with its lines.
    void tra(const QString& number, const QDate& date, const QList<std::pair<QString, double>>& lines,
        bool submitted = true)
    {
        addTra(number, QStringLiteral("000002"), QStringLiteral("OTC"), mark(submitted), date);
        for (const auto& [item, qty] : lines)
            addLine("TRADetails", "trano", number, item, qty);
    }

protected:
    InventoryResult build(
        const QString& item = {}, bool reuse = false, const StatementProgress& progress = {})
    {
        return PutInventory(files, session.areaCode, First, Last, item, reuse, progress);
    }

    qint64 reportCount(const std::string& sql) const { return count(files.reportDatabase, sql); }

    const QDate First { 2026, 3, 1 };
    const QDate Last { 2026, 3, 31 };
    TraceFiles files;
};

} // namespace drav::test
