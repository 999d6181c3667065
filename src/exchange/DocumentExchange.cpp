/*
 * Builds and installs the T.R.A./S.T.R. exchange files. An import checks the chosen file with
 * IncomingFile, then hands it to installCheckedFile, which puts it in place of the working copy.
 * An export reads the outlets from the user database and handles them one at a time. For each
 * outlet it makes a fresh StrPort-layout file under a ".part" name and attaches it to the
 * transaction database as "outfile". It copies that outlet's documents in one transaction,
 * detaches and compacts the file, then renames it over the target. importFileName decides both the
 * file name and whether an outlet is skipped.
 */
#include "exchange/DocumentExchange.h"

#include "exchange/FileInstall.h"
#include "exchange/IncomingFile.h"
#include "exchange/TableCopy.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace drav::exchange {

using namespace Qt::StringLiterals;

namespace {

// The schema name the partial file is attached under; the SQL of copyOutletDocuments writes to
// "outfile." and the detach must use the same name.
const QString Out = u"outfile"_s;

// One outlet as the export needs it; the upper-casing at read time lets the T.R.A. match compare
// against an upper-cased member address.
struct Outlet
{
    QString code;
    QString description; // upper-cased
    QString address; // upper-cased
};

// The outlets in code order, which is also the order the files are written and progress is
// reported.
QList<Outlet> outletsByCode(const QString& userDatabase)
{
    Database db(userDatabase, Database::Mode::ReadOnly);
    QList<Outlet> outlets;
    Query query(db, "SELECT codes, descriptions, branchadd FROM outlets ORDER BY codes");
    while (query.next())
        outlets << Outlet { query.text(0), query.text(1).trimmed().toUpper(),
            query.text(2).trimmed().toUpper() };
    return outlets;
}

// Collects the first column of every row of a fixed statement as text.
QStringList numbersIn(Database& db, const char* sql)
{
    QStringList numbers;
    Query query(db, sql);
    while (query.next())
        numbers << query.text(0);
    return numbers;
}

// Fills the attached file with one outlet's submitted documents. The outlet's names are bound as values.
void copyOutletDocuments(
    Database& db, const Outlet& outlet, const std::function<void(const QString&)>& progress)
{
    // The StrPort layouts give the column lists, so the same columns are named on both sides of
    // each INSERT ... SELECT.
    const schema::Table* str = schema::findTable(schema::DbKind::StrPort, u"STR"_s);
    const schema::Table* strLines = schema::findTable(schema::DbKind::StrPort, u"STRDetails"_s);
    const schema::Table* tra = schema::findTable(schema::DbKind::StrPort, u"TRA"_s);
    const schema::Table* traLines = schema::findTable(schema::DbKind::StrPort, u"TRADetails"_s);

    // S.T.R. headers are chosen by the receiving outlet's code and by a recdesc ending in 'º'.
    db.exec(
        u"INSERT INTO outfile.STR (%1) SELECT %1 FROM main.STR WHERE tocode = ?1 AND substr(recdesc, -1) = 'º'"_s
            .arg(columnList(*str))
            .toStdString(),
        outlet.code);
    // The lines follow their headers by number. The header copy must come first, because this
    // selection reads outfile.STR.
    db.execute(u"INSERT INTO outfile.STRDetails (%1) SELECT %1 FROM main.STRDetails "
               u"WHERE strno IN (SELECT strno FROM outfile.STR)"_s.arg(columnList(*strLines)));
    // A name left empty must not match every address.
    db.exec(
        u"INSERT INTO outfile.TRA (%1) SELECT %1 FROM main.TRA WHERE substr(recdesc, -1) = 'º' "
        u"AND ((?1 <> '' AND instr(ucase(nameadd), ?1) > 0) OR (?2 <> '' AND instr(ucase(nameadd), ?2) > 0))"_s
            .arg(columnList(*tra))
            .toStdString(),
        outlet.description, outlet.address);
    // As with the S.T.R. lines, only lines of T.R.A.s already copied into outfile.TRA are taken.
    db.execute(u"INSERT INTO outfile.TRADetails (%1) SELECT %1 FROM main.TRADetails "
               u"WHERE trano IN (SELECT TRANo FROM outfile.TRA)"_s.arg(columnList(*traLines)));
    // The numbers are read back from outfile, which holds only this outlet's documents, so
    // progress names exactly what went into this file.
    if (progress) {
        for (const QString& number : numbersIn(db, "SELECT strno FROM outfile.STR ORDER BY strno"))
            progress(outlet.description + u" - "_s + number);
        for (const QString& number : numbersIn(db, "SELECT TRANo FROM outfile.TRA ORDER BY TRANo"))
            progress(outlet.description + u" - "_s + number);
    }
}

} // namespace

ExchangeOutcome importDocuments(const QString& chosenFile, const QString& workingCopy)
{
    const IncomingFile file = IncomingFile::check(chosenFile, IncomingKind::Documents);
    if (!file.valid())
        return { false, u"Warning!!!\n\nTRA/STR File is not a valid Import File.\n"_s + file.problem() };
    return installCheckedFile(
        file, schema::DbKind::StrPort, workingCopy, u"Importing of TRA/STR File successful."_s);
}

// For example, the address " Cubao Branch " gives "CUBAO BRANCH-imp.exe", and an empty address
// falls back to the description.
QString importFileName(const QString& description, const QString& address)
{
    const QString name = (address.trimmed().isEmpty() ? description : address).trimmed().toUpper();
    // The first character must be a letter, digit or Ñ, and no slash or backslash is allowed, so
    // the name cannot hold a path. ".." is refused separately below.
    static const QRegularExpression plain(u"^[A-Z0-9Ñ][A-Z0-9Ñ .,()&'_-]*$"_s);
    if (name.isEmpty() || !plain.match(name).hasMatch() || name.contains(u".."_s))
        return {};
    return name + u"-imp.exe"_s;
}

ExchangeOutcome exportDocuments(const QString& transactionDatabase, const QString& userDatabase,
    const QString& outputFolder, const std::function<void(const QString&)>& progress,
    const std::function<bool()>& stopRequested)
{
    // These checks run before any file is made, so a missing database leaves the output folder
    // untouched.
    if (!QFileInfo::exists(transactionDatabase))
        return { false, u"Sorry, KORB.MDB file not found"_s };
    if (!QFileInfo::exists(userDatabase))
        return { false, u"The user database %1 was not found."_s.arg(userDatabase) };
    if (!QDir().mkpath(outputFolder))
        return { false, u"The folder %1 could not be made."_s.arg(outputFolder) };

    QStringList skipped;
    QStringList written;
    // Read-write only because files attached to a read-only connection cannot be written: the transaction
    // database itself is only read.
    Database db(transactionDatabase);
    for (const Outlet& outlet : outletsByCode(userDatabase)) {
        // Asked only between outlets, so a stop never leaves a half-built file under a target
        // name.
        if (stopRequested && stopRequested()) {
            QString message = u"The export was stopped."_s;
            message += written.isEmpty() ? u" No file was written."_s
                                         : u"\nFiles written before the stop: "_s + written.join(u", "_s);
            return { false, message };
        }
        const QString fileName = importFileName(outlet.description, outlet.address);
        // An outlet without a usable name is listed by code and description, and the export goes
        // on with the next outlet.
        if (fileName.isEmpty()) {
            skipped << QString(outlet.code + u" "_s + outlet.description).trimmed();
            continue;
        }
        if (progress)
            progress(outlet.description);
        const QString target = paths::join(outputFolder, fileName);
        const QString partial = target + u".part"_s;
        // A partial left from an earlier failed run is removed, so createDatabaseFile starts from
        // an empty file.
        QFile::remove(partial);
        schema::createDatabaseFile(partial, schema::DbKind::StrPort);
        // On an engine fault the partial is deleted and the error passed on. The target, including
        // an older file of the same name, is not touched.
        try {
            db.attach(partial, Out);
            {
                // All four copies commit together, so the file holds either the outlet's whole set
                // of documents or none.
                Transaction transaction(db, Begin::Deferred);
                copyOutletDocuments(db, outlet, progress);
                transaction.commit();
            }
            // Detached before the VACUUM, which opens the partial on a connection of its own.
            db.detach(Out);
            {
                Database written(partial);
                // VACUUM rewrites the file compactly before it leaves the folder.
                written.execute(u"VACUUM"_s);
            }
        } catch (const DbError&) {
            QFile::remove(partial);
            throw;
        }
        QString error;
        // The rename happens only after the file is complete, so a reader of the target sees
        // either the old file or the new one.
        if (!paths::replaceFile(partial, target, error)) {
            QFile::remove(partial);
            return { false, u"%1 could not be written (%2)."_s.arg(target, error) };
        }
        written << fileName;
    }
    if (progress)
        progress(u"FINISHED"_s);
    // The success message is given even when outlets were skipped; it then lists them.
    QString message = u"Finished Exporting TRA/STR Database to Morvane Website."_s;
    if (!skipped.isEmpty())
        message += u"\nSkipped (the outlet's name cannot serve as a file name): "_s + skipped.join(u", "_s);
    return { true, message };
}

} // namespace drav::exchange
