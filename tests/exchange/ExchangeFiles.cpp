/*
 * These helpers let the exchange tests build database files of a given kind, fill a small library,
 * run SQL and read a single number or text value back. They also map each file under a folder to
 * its SHA-256 checksum so the tests can compare a folder before and after. Each call opens its own
 * Database and closes it on return.
 */
#include "ExchangeFiles.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace drav::test {

// The int is cast to schema::DbKind. The parent folder is made first so createDatabaseFile has
// somewhere to write.
void makeFile(const QString& path, int kind)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    schema::createDatabaseFile(path, static_cast<schema::DbKind>(kind));
}

// The library gets one area, description, type, item and retail price row. Only the item code and
// name vary between calls.
void makeLibrary(const QString& path, const QString& itemCode, const QString& itemName)
{
    makeFile(path, static_cast<int>(schema::DbKind::Library));
    Database db(path);
    db.exec("INSERT INTO AREA (codes, description, description2) VALUES ('000012', 'BACOLOD', 'NEGROS')");
    db.exec("INSERT INTO DESCZ (desccode, descdesc) VALUES ('01', 'LOTION')");
    db.exec("INSERT INTO TYPEZ (typecode, typedesc) VALUES ('01', 'COSMETICS')");
    db.exec("INSERT INTO ITEMS (itemcode, itemname, desccode, itemdesc, typecode, itemtype) "
            "VALUES (?, ?, '01', 'LOTION', '01', 'COSMETICS')",
        itemCode, itemName);
    db.exec("INSERT INTO ITEMPRICES (itemcode, pricecode, pricedesc, date1, date2, price) "
            "VALUES (?, '001', 'RETAIL', '2026-01-01', '2026-12-31', 125.5)",
        itemCode);
}

void runOn(const QString& path, const QString& sql)
{
    Database db(path);
    db.execute(sql);
}

// Returns -1 when the query yields no row.
qint64 countIn(const QString& path, const QString& sql)
{
    Database db(path, Database::Mode::ReadOnly);
    Query query(db, sql.toStdString());
    return query.next() ? query.integer(0) : -1;
}

// Returns an empty string when the query yields no row.
QString textIn(const QString& path, const QString& sql)
{
    Database db(path, Database::Mode::ReadOnly);
    Query query(db, sql.toStdString());
    return query.next() ? query.text(0) : QString();
}

// Keys are paths relative to the folder, covering hidden, system and nested files. A file that
// cannot be opened keeps an empty checksum, so it still shows up in a comparison.
QMap<QString, QByteArray> checksums(const QString& folder)
{
    QMap<QString, QByteArray> sums;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray sum;
        if (file.open(QIODevice::ReadOnly))
            sum = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        sums.insert(base.relativeFilePath(path), sum);
    }
    return sums;
}

} // namespace drav::test
