/*
 * Checks a file chosen for import before anything is installed from it. The file is copied into a
 * private temporary folder, and every check reads that copy, opened read-only. The checks run in a
 * fixed order: location, open, integrity, extra schema objects, exact table set, column types,
 * then column values. The first failure is recorded with its stage and message, and the checks
 * stop there. m_dir is shared, so the temporary copy lives as long as any copy of the IncomingFile
 * that checkedCopy refers to.
 */
#include "exchange/IncomingFile.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace drav::exchange {

using namespace Qt::StringLiterals;

namespace {

using schema::ColumnType;

QList<schema::Table> transactionTablesNamed(const QStringList& names)
{
    QList<schema::Table> result;
    for (const QString& name : names) {
        const schema::Table* table = schema::findTable(schema::DbKind::Transaction, name);
        // Every name is a constant listed below; a name missing from the schema stops a debug
        // build and is left out otherwise.
        Q_ASSERT(table);
        if (table)
            result << *table;
    }
    return result;
}

// The type affinity the engine gives a declared column type.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity affinityOf(const QString& declared)
{
    // The tests follow the engine's order, so the first match wins. "BIGINT" is Integer,
    // "VARCHAR(50)" is Text, an empty type is Blob, "DOUBLE" is Real and "DECIMAL(10,2)" is
    // Numeric.
    const QString type = declared.toUpper();
    if (type.contains(u"INT"_s))
        return Affinity::Integer;
    if (type.contains(u"CHAR"_s) || type.contains(u"CLOB"_s) || type.contains(u"TEXT"_s))
        return Affinity::Text;
    if (type.isEmpty() || type.contains(u"BLOB"_s))
        return Affinity::Blob;
    if (type.contains(u"REAL"_s) || type.contains(u"FLOA"_s) || type.contains(u"DOUB"_s))
        return Affinity::Real;
    return Affinity::Numeric;
}

bool holdsText(ColumnType type)
{
    // Dates and times are stored as text, so they are checked as text.
    return type == ColumnType::Text || type == ColumnType::Date || type == ColumnType::Time
        || type == ColumnType::DateTime;
}

bool compatible(ColumnType expected, Affinity found)
{
    if (holdsText(expected))
        return found == Affinity::Text;
    // A number column accepts any numeric affinity, but neither Text nor Blob.
    return found == Affinity::Integer || found == Affinity::Real || found == Affinity::Numeric;
}

QString typeWord(ColumnType type)
{
    return holdsText(type) ? u"text"_s : u"number"_s;
}

// The entry width of the columns the screens limit to less than the general text limit.
int textLimit(const QString& table, const QString& column)
{
    // Keys are "TABLE.COLUMN" upper-cased; any column not listed gets LongestIncomingText.
    static const QHash<QString, int> limits {
        { u"ITEMS.ITEMNAME"_s, 50 },
        { u"ITEMS.ITEMCODE"_s, 15 },
        { u"DESCZ.DESCDESC"_s, 50 },
        { u"TYPEZ.TYPEDESC"_s, 50 },
        { u"AREA.DESCRIPTION"_s, 50 },
        { u"AREA.DESCRIPTION2"_s, 50 },
        { u"LOGGER.USERNAME"_s, 15 },
    };
    return limits.value((table + u'.' + column).toUpper(), LongestIncomingText);
}

bool isInternalTable(const QString& name)
{
    // Engine tables and tables with the MSys prefix are ignored when the file's tables are
    // compared with the expected set.
    return name.startsWith(u"sqlite_"_s, Qt::CaseInsensitive)
        || name.startsWith(u"MSys"_s, Qt::CaseInsensitive);
}

QString quoted(const QString& name)
{
    // Used only on names from this program's schema, so no escaping of embedded quotes is done.
    return u'"' + name + u'"';
}

} // namespace

QList<schema::Table> expectedTables(IncomingKind kind)
{
    switch (kind) {
    case IncomingKind::Library:
        return schema::tables(schema::DbKind::Library);
    case IncomingKind::Documents:
        return schema::tables(schema::DbKind::StrPort);
    case IncomingKind::Override:
        // The override file holds only these fourteen transaction tables, not the whole
        // transaction layout.
        return transactionTablesNamed({ u"DEPOSITS"_s, u"DR"_s, u"DRDetails"_s, u"MEMBERS"_s, u"MEMBERSExt"_s,
            u"OFR"_s, u"Rebates"_s, u"REP"_s, u"REPDetails"_s, u"STR"_s, u"STRDetails"_s, u"TRA"_s,
            u"TRADetails"_s, u"Uplines"_s });
    case IncomingKind::Users:
        return schema::tables(schema::DbKind::Users);
    }
    return {};
}

// Records the stage and reason that valid() and problem() report afterwards.
void IncomingFile::refuse(IncomingCheck check, const QString& problem)
{
    m_check = check;
    m_problem = problem;
}

IncomingFile IncomingFile::check(const QString& chosenFile, IncomingKind kind)
{
    IncomingFile file;
    file.m_kind = kind;
    file.m_chosen = chosenFile;
    const QFileInfo chosen(chosenFile);
    const QString name = chosen.fileName();

    // Only the named file itself is read: a link is followed only while it stays in the chosen folder.
    if (!chosen.exists()) {
        file.refuse(IncomingCheck::Location, u"%1 was not found."_s.arg(chosenFile));
        return file;
    }
    // A link is accepted only when its resolved target lies in the canonical form of the link's
    // own folder; a link that cannot be resolved is refused.
    if (chosen.isSymLink()) {
        const QString target = chosen.canonicalFilePath();
        const QString folder = QFileInfo(chosen.absolutePath()).canonicalFilePath();
        if (target.isEmpty() || QFileInfo(target).canonicalPath() != folder) {
            file.refuse(IncomingCheck::Location,
                u"%1 is a link to a file outside its folder; choose the file itself."_s.arg(name));
            return file;
        }
    }
    // Folders and other non-regular entries are refused before anything is copied.
    if (!chosen.isFile()) {
        file.refuse(IncomingCheck::Location, u"%1 is not a file."_s.arg(name));
        return file;
    }

    file.m_dir = std::make_shared<QTemporaryDir>();
    file.m_copy = file.m_dir->filePath(u"incoming.db"_s);
    // The copy reads the canonical path, so a link accepted above is copied from its target.
    if (!file.m_dir->isValid() || !QFile::copy(chosen.canonicalFilePath(), file.m_copy)) {
        file.refuse(IncomingCheck::Location, u"%1 could not be read."_s.arg(name));
        return file;
    }
    // Only the owner may read or write the copy.
    QFile(file.m_copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A damaged file may fail in any statement: the step it failed in names the check.
    IncomingCheck stage = IncomingCheck::Open;
    try {
        Database db(file.m_copy, Database::Mode::ReadOnly);
        // From here an engine error is reported as damage rather than as a file that cannot be
        // opened.
        stage = IncomingCheck::Integrity;

        QStringList damage;
        {
            // A sound file gives exactly one row, "ok"; otherwise up to the first three findings
            // are named.
            Query quick(db, "PRAGMA quick_check");
            while (quick.next())
                damage << quick.text(0);
        }
        if (damage != QStringList { u"ok"_s }) {
            file.refuse(IncomingCheck::Integrity,
                u"%1 is damaged (the database check found: %2); a sound database file was expected."_s.arg(
                    name, damage.mid(0, 3).join(u"; "_s)));
            return file;
        }

        stage = IncomingCheck::Objects;
        QStringList objects;
        {
            // Views, triggers and any other object besides tables and indexes lead to a refusal.
            Query query(db,
                "SELECT type, name FROM sqlite_master WHERE type NOT IN ('table', 'index') ORDER BY type, "
                "name");
            while (query.next())
                objects << u"%1 %2"_s.arg(query.text(0), query.text(1));
        }
        if (!objects.isEmpty()) {
            file.refuse(IncomingCheck::Objects,
                u"%1 holds %2; an exchange file holds tables only."_s.arg(name, objects.join(u", "_s)));
            return file;
        }

        stage = IncomingCheck::Tables;
        const QList<schema::Table> expected = expectedTables(kind);
        QSet<QString> expectedNames;
        QStringList expectedList;
        for (const schema::Table& table : expected) {
            // Table names are compared upper-cased, so "drdetails" matches the expected DRDetails.
            expectedNames.insert(table.name.toUpper());
            expectedList << table.name.toUpper();
        }
        QStringList found;
        QStringList unexpected;
        {
            Query query(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
            while (query.next()) {
                const QString table = query.text(0);
                if (isInternalTable(table))
                    continue;
                found << table.toUpper();
                if (!expectedNames.contains(table.toUpper()))
                    unexpected << table;
            }
        }
        QStringList missing;
        for (const QString& table : expectedList)
            if (!found.contains(table))
                missing << table;
        // The count comparison also refuses names that become equal when upper-cased, which
        // neither list shows; the message then gives only the count.
        if (!unexpected.isEmpty() || !missing.isEmpty() || found.size() != expected.size()) {
            QStringList what;
            if (!unexpected.isEmpty())
                what << u"unexpected %1"_s.arg(unexpected.join(u", "_s));
            if (!missing.isEmpty())
                what << u"missing %1"_s.arg(missing.join(u", "_s));
            if (what.isEmpty())
                what << u"%1 tables"_s.arg(found.size());
            file.refuse(IncomingCheck::Tables,
                u"%1 does not hold the expected tables (%2); expected exactly the %3 tables %4."_s.arg(
                    name, what.join(u"; "_s), QString::number(expected.size()), expectedList.join(u", "_s)));
            return file;
        }

        // Extra columns in the file are allowed; each expected column must exist and have a
        // compatible declared type.
        stage = IncomingCheck::Columns;
        for (const schema::Table& table : expected) {
            QHash<QString, QString> declared; // upper-cased column name -> declared type
            {
                // The table name is bound as a value, not spliced into the SQL.
                Query query(db, "SELECT name, type FROM pragma_table_info(?1)", table.name);
                while (query.next())
                    declared.insert(query.text(0).toUpper(), query.text(1));
            }
            for (const schema::Column& column : table.columns) {
                const auto it = declared.constFind(column.name.toUpper());
                if (it == declared.cend()) {
                    file.refuse(IncomingCheck::Columns,
                        u"%1: table %2 has no column %3 (a %4 column was expected)."_s.arg(
                            name, table.name.toUpper(), column.name, typeWord(column.type)));
                    return file;
                }
                // For example, a text column declared "INTEGER" has Integer affinity and is
                // refused.
                if (!compatible(column.type, affinityOf(it.value()))) {
                    file.refuse(IncomingCheck::Columns,
                        u"%1: column %2.%3 is declared \"%4\"; a %5 column was expected."_s.arg(
                            name, table.name.toUpper(), column.name, it.value(), typeWord(column.type)));
                    return file;
                }
            }
        }

        stage = IncomingCheck::Values;
        // Values: the names below are this program's own constants, never the file's.
        for (const schema::Table& table : expected) {
            for (const schema::Column& column : table.columns) {
                const QString col = quoted(column.name);
                const QString from = u" FROM main.%1"_s.arg(quoted(table.name));
                QString condition;
                QString expectation;
                if (holdsText(column.type)) {
                    const int limit = textLimit(table.name, column.name);
                    // Blobs and texts longer than the limit are counted. NULL passes, because
                    // typeof gives 'null' and length(NULL) is NULL.
                    condition = u"typeof(%1) = 'blob' OR length(%1) > %2"_s.arg(col).arg(limit);
                    expectation = u"a text of at most %1 characters"_s.arg(limit);
                    if (column.type == ColumnType::Date) {
                        // A non-empty text that date() does not give back unchanged, because it is
                        // NULL or in another form, counts as out of range.
                        condition
                            += u" OR (typeof(%1) = 'text' AND %1 <> '' AND date(%1) IS NOT %1)"_s.arg(col);
                        expectation = u"a date"_s;
                    }
                } else {
                    // Text and blob values in a number column are refused, as are numbers whose
                    // absolute value exceeds the bound. Seventeen significant digits write the
                    // bound exactly into the SQL.
                    condition
                        = u"typeof(%1) NOT IN ('integer', 'real', 'null') OR abs(%1) > %2"_s.arg(col).arg(
                            LargestIncomingNumber, 0, 'g', 17);
                    expectation = u"a number between -%1 and %1"_s.arg(LargestIncomingNumber, 0, 'g', 3);
                }
                // One count per column, so the message can say how many values are wrong.
                const QString sql = u"SELECT count(*)"_s + from + u" WHERE "_s + condition;
                Query query(db, sql.toStdString());
                if (query.next() && query.integer(0) > 0) {
                    file.refuse(IncomingCheck::Values,
                        u"%1: column %2.%3 holds %4 value(s) out of range; %5 was expected."_s.arg(name,
                            table.name.toUpper(), column.name, QString::number(query.integer(0)),
                            expectation));
                    return file;
                }
            }
        }
    } catch (const DbError& e) {
        // Only a failure while opening is reported as an unreadable file; any later engine error
        // is reported as damage, whatever stage was reached.
        if (stage == IncomingCheck::Open)
            file.refuse(stage,
                u"%1 cannot be read as a database (%2); a database file was expected."_s.arg(
                    name, e.message()));
        else
            file.refuse(IncomingCheck::Integrity,
                u"%1 is damaged (%2); a sound database file was expected."_s.arg(name, e.message()));
        return file;
    }
    // Reaching here means every check passed and no refusal was recorded.
    return file;
}

} // namespace drav::exchange
