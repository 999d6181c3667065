/*
 * Moves a whole library database into and out of the branch. An import checks the chosen file
 * through IncomingFile. Where no library exists yet, it installs the checked copy; otherwise it
 * attaches the copy and replaces every library table from it in one transaction. An export writes
 * a compacted copy to a partial file beside the target and swaps it in by a rename.
 */
#include "exchange/LibraryExchange.h"

#include "exchange/FileInstall.h"
#include "exchange/IncomingFile.h"
#include "exchange/TableCopy.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"

#include <QFile>
#include <QFileInfo>

namespace drav::exchange {

using namespace Qt::StringLiterals;

namespace {

const QString ImportDone = u"Importing of Library Database successful."_s;
const QString ExportDone = u"Exporting of Library Database successful."_s;
const QString Incoming = u"incoming"_s;

} // namespace

ExchangeOutcome importLibrary(const QString& chosenFile, const QString& libraryDatabase, const Clock& clock)
{
    const IncomingFile file = IncomingFile::check(chosenFile, IncomingKind::Library);
    if (!file.valid())
        return { false, file.problem() };
    // The check runs before the missing-library case, so a branch without a library still receives
    // only a file that passed.
    if (!QFileInfo::exists(libraryDatabase))
        return installCheckedFile(file, schema::DbKind::Library, libraryDatabase, ImportDone);

    Database db(libraryDatabase);
    const QString kept = keepCopyBeforeImport(libraryDatabase, clock);
    db.attach(file.checkedCopy(), Incoming);
    try {
        Transaction transaction(db);
        // The layout's own table list drives the copy, and columnList names only the layout's
        // columns, so nothing else in the incoming copy is carried over.
        for (const schema::Table& table : schema::tables(schema::DbKind::Library))
            replaceTable(db, table, Incoming, u"main"_s);
        transaction.commit();
    } catch (const DbError& e) {
        db.detach(Incoming);
        return { false,
            u"The library was not changed: %1 could not be copied in (%2)."_s.arg(
                QFileInfo(chosenFile).fileName(), e.message()),
            kept };
    }
    db.detach(Incoming);
    return { true, ImportDone, kept };
}

ExchangeOutcome exportLibrary(
    const QString& libraryDatabase, const QString& target, const QString& webAddress)
{
    if (!QFileInfo::exists(libraryDatabase))
        return { false, libraryNotFoundMessage(webAddress) };
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    {
        Database db(libraryDatabase, Database::Mode::ReadOnly);
        db.vacuumInto(partial);
    }
    QString error;
    if (!paths::replaceFile(partial, target, error)) {
        QFile::remove(partial);
        return { false, u"The library export could not be written to %1 (%2)."_s.arg(target, error) };
    }
    return { true, ExportDone };
}

} // namespace drav::exchange
