/*
 * Replaces the override documents of a transaction database with those of a checked inventory
 * override file. IncomingFile checks and copies the chosen file. A copy of the database is kept,
 * and the checked copy is attached under the schema name held in Incoming. Inside one transaction,
 * each table of overrideTables loses its "º" rows and gets those of the attached copy. The copy is
 * detached on the success path and on the DbError path alike, and both outcomes carry the kept
 * copy's name.
 */
#include "exchange/InventoryOverride.h"

#include "exchange/IncomingFile.h"
#include "exchange/TableCopy.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Schema.h"

#include <QFileInfo>

namespace drav::exchange {

using namespace Qt::StringLiterals;

namespace {

// One table to replace and the column that holds its document number, whose first character marks
// an override document.
struct OverrideTable
{
    QString table;
    QString number;
};

// In the order the documents are replaced: lines before their headers.
const QList<OverrideTable>& overrideTables()
{
    static const QList<OverrideTable> tables {
        { u"TRADetails"_s, u"trano"_s },
        { u"TRA"_s, u"TRANo"_s },
        { u"DRDetails"_s, u"drno"_s },
        { u"DR"_s, u"drno"_s },
        { u"STRDetails"_s, u"strno"_s },
        { u"STR"_s, u"strno"_s },
    };
    return tables;
}

const QString Incoming = u"incoming"_s;

} // namespace

ExchangeOutcome importOverride(
    const QString& chosenFile, const QString& transactionDatabase, const Clock& clock)
{
    if (!QFileInfo::exists(transactionDatabase))
        return { false, u"Sorry, KORB.MDB file not found"_s };
    const IncomingFile file = IncomingFile::check(chosenFile, IncomingKind::Override);
    if (!file.valid())
        return { false,
            u"Warning!!!\n\nInventory Override File is not a valid Import File.\n"_s + file.problem() };

    Database db(transactionDatabase);
    const QString kept = keepCopyBeforeImport(transactionDatabase, clock);
    db.attach(file.checkedCopy(), Incoming);
    try {
        Transaction transaction(db);
        for (const OverrideTable& entry : overrideTables()) {
            const schema::Table* table = schema::findTable(schema::DbKind::Transaction, entry.table);
            const QString columns = columnList(*table);
            // Only rows whose number starts with "º" are touched: "º0012" is deleted from main and
            // taken again from the file, while "A0012" stays in main and is never read from the
            // file.
            const QString overrideRows = u"substr(\"%1\", 1, 1) = 'º'"_s.arg(entry.number);
            db.execute(u"DELETE FROM main.\"%1\" WHERE %2"_s.arg(table->name, overrideRows));
            db.execute(u"INSERT INTO main.\"%1\" (%2) SELECT %2 FROM \"%3\".\"%1\" WHERE %4"_s.arg(
                table->name, columns, Incoming, overrideRows));
        }
        transaction.commit();
    } catch (const DbError& e) {
        db.detach(Incoming);
        return { false,
            u"The documents were not changed: %1 could not be copied in (%2)."_s.arg(
                QFileInfo(chosenFile).fileName(), e.message()),
            kept };
    }
    db.detach(Incoming);
    return { true, u"Importing of Inventory Override successful."_s, kept };
}

} // namespace drav::exchange
