/*
 * Builds the result lists of the main screen's search box and of the document header's look-up
 * panes, looks up single records, and supplies the captions and messages that go with them. Each
 * search opens its own read-only Database, on the transaction file or, for area lists, on the
 * library file. The store calls return raw lines. finish drops blank lines, sorts the rest
 * case-insensitively and puts the count line in front, so row 0 is the count line and matches
 * start at row 1, as SearchListKeys expects.
 */
#include "members/RecordSearch.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Text.h"
#include "records/AreaStore.h"
#include "records/DocumentStore.h"
#include "records/MemberStore.h"
#include "records/SearchPattern.h"

#include <QFileInfo>
#include <algorithm>

namespace drav {

namespace {

// The list keeps its lines in alphabetical order, as the list box of the screen does.
SearchList finish(QStringList lines, const QString& text)
{
    // Blank lines are dropped before counting, so matches counts only real lines. The count line
    // is added only when at least one line remains; an empty result stays an empty list.
    lines.removeIf([](const QString& line) { return line.isEmpty(); });
    std::sort(lines.begin(), lines.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    SearchList list;
    list.matches = int(lines.size());
    if (!lines.isEmpty())
        lines.prepend(RecordSearch::countLine(list.matches, text));
    list.lines = lines;
    return list;
}

SearchList loadDocuments(Database& db, RecordKind kind, const QString& text)
{
    DocumentStore store(db, kind);
    // A blank text lists every document. The date test comes before the pattern, so a text that
    // parseUserDate reads as a date is never matched as a name or number.
    if (text.isEmpty())
        return finish(store.searchLines(), text);
    if (const auto date = parseUserDate(text))
        return finish(store.searchLinesOn(*date), text);
    return finish(store.searchLinesMatching(searchPatternFor(text)), text);
}

} // namespace

RecordSearch::RecordSearch(DatabasePaths paths, QString webAddress)
    : m_paths(std::move(paths))
    , m_webAddress(std::move(webAddress))
{ }

QString RecordSearch::countLine(int matches, const QString& text)
{
    // The text is shown trimmed, upper-cased and cut to 20 characters: " acme " with 3 matches
    // gives "Displaying Top 3 possible matches of "ACME"...".
    const QString shown = text.trimmed().toUpper().left(20);
    if (matches == 1)
        return QStringLiteral("       Displaying the only possible match of \"") + shown
            + QStringLiteral("\"...");
    return QStringLiteral("       Displaying Top ") + QString::number(matches)
        + QStringLiteral(" possible matches of \"") + shown + QStringLiteral("\"...");
}

QString RecordSearch::nothingListedMessage(RecordKind kind, const QString& text)
{
    // The text is cleaned first. Only a text that cleans to nothing falls back to the kind's own
    // message; a kind outside the switch gets the general one.
    const QString cleaned = CleanText(text);
    if (!cleaned.isEmpty())
        return QLatin1Char('"') + cleaned + QStringLiteral("\" not found.");
    switch (kind) {
    case RecordKind::Member:
        return QStringLiteral("No Member record found at this very moment.");
    case RecordKind::Tra:
        return QStringLiteral("No T.R.A record found at this very moment.");
    case RecordKind::Dr:
        return QStringLiteral("No D.R.record found at this very moment.");
    case RecordKind::Str:
        return QStringLiteral("No S.T.R.record found at this very moment.");
    case RecordKind::Rep:
        return QStringLiteral("No Replacementrecord found at this very moment.");
    }
    return QStringLiteral("No record found at this very moment.");
}

QString RecordSearch::notFoundMessage(const QString& code)
{
    // A blank code gets the general message; otherwise the cleaned code is quoted.
    if (code.trimmed().isEmpty())
        return QStringLiteral("There's no record to display as of the moment.");
    return QLatin1Char('"') + CleanText(code) + QStringLiteral("\" not found.");
}

QString RecordSearch::lineCode(const QString& line)
{
    // Lines end with the six-character code, so the last six characters are the code whatever the
    // description holds.
    return line.right(6);
}

QString RecordSearch::lineDescription(const QString& line)
{
    // Drops the last nine characters: " - " and the six-character code. qMax keeps a line of nine
    // characters or fewer from passing a negative length, which QString::left would answer with
    // the whole line.
    return line.left(qMax<qsizetype>(0, line.size() - 9));
}

SearchList RecordSearch::LoadSearch(RecordKind kind, const QString& typed) const
{
    // Member searches hand the cleaned text to MemberStore and document kinds go through
    // loadDocuments. Any other kind gives an empty list with no warning.
    const QString text = CleanText(typed);
    Database db(m_paths.transactionDatabase, Database::Mode::ReadOnly);
    if (kind == RecordKind::Member)
        return finish(MemberStore(db).searchLines(text), text);
    if (isDocumentKind(kind))
        return loadDocuments(db, kind, text);
    return {};
}

std::optional<RecordSearch::Found> RecordSearch::ExecSearch(RecordKind kind, const QString& code) const
{
    Database db(m_paths.transactionDatabase, Database::Mode::ReadOnly);
    if (kind == RecordKind::Member) {
        // The name is built as "Last, First (Middle)"; for a member, Found's date stays null.
        if (const auto m = MemberStore(db).find(code))
            return Found { m->code,
                m->lastName + QStringLiteral(", ") + m->firstName + QStringLiteral(" (") + m->middleName
                    + QLatin1Char(')') };
        return std::nullopt;
    }
    if (!isDocumentKind(kind))
        return std::nullopt;
    // Only the last six characters are looked up, so a whole list line can be passed as it stands.
    if (const auto row = DocumentStore(db, kind).numberDateAndParty(code.right(6)))
        return Found { row->number, row->name, row->date };
    return std::nullopt;
}

SearchList RecordSearch::LoadSearch2(RecordKind kind, HeaderLookupField field, const QString& typed) const
{
    const QString text = CleanText(typed);
    // Outlet fields, and the party field of a D.R. or S.T.R., list areas from the library file;
    // every other party field lists members from the transaction file.
    const bool areaList
        = field == HeaderLookupField::Outlet || kind == RecordKind::Dr || kind == RecordKind::Str;
    if (areaList) {
        // A missing library file gives an empty list with a warning, instead of being opened. The
        // warning names the web address given to the constructor.
        if (!QFileInfo(m_paths.libraryDatabase).isFile()) {
            SearchList missing;
            missing.warning = libraryNotFoundMessage(m_webAddress);
            return missing;
        }
        Database db(m_paths.libraryDatabase, Database::Mode::ReadOnly);
        return finish(AreaStore(db).pickerLines(text), text);
    }
    Database db(m_paths.transactionDatabase, Database::Mode::ReadOnly);
    // A replacement goes only to a member who took goods on an I.O.U. that was submitted.
    const std::optional<QString> submitted
        = kind == RecordKind::Rep ? std::optional<QString>(QStringLiteral("\u00BA")) : std::nullopt;
    return finish(MemberStore(db).pickerLines(text, submitted), text);
}

QStringList RecordSearch::documentListCaptions(RecordKind kind)
{
    const QString source = QStringLiteral(" Source Name (S.I. No.)");
    switch (kind) {
    case RecordKind::Tra:
        return { QStringLiteral("T.R.A. #"), QStringLiteral("Date"), QStringLiteral(" Member Name (Type)") };
    case RecordKind::Dr:
        return { QStringLiteral("D.R. #"), QStringLiteral("Date"), source };
    case RecordKind::Str:
        return { QStringLiteral("S.T.R. #"), QStringLiteral("Date"), source };
    case RecordKind::Rep:
        // A replacement is numbered by the I.O.U. it replaces goods of.
        return { QStringLiteral("I.O.U. #"), QStringLiteral("Date"), source };
    case RecordKind::Member:
        break;
    }
    return {};
}

// Columns 0 to 2 give number, date and name; any other column gives the default order.
DocumentListOrder RecordSearch::documentListOrderForColumn(int column)
{
    switch (column) {
    case 0:
        return DocumentListOrder::Number;
    case 1:
        return DocumentListOrder::Date;
    case 2:
        return DocumentListOrder::Name;
    default:
        return DocumentListOrder::Default;
    }
}

// The member entry is always first. The four document kinds follow only when documents is set, and
// the two online kinds only when online is set as well, giving 1, 5 or 7 entries.
QStringList RecordSearch::kindSelectorEntries(bool documents, bool online)
{
    QStringList entries { QStringLiteral(" I want to Search Existing Members.") };
    if (!documents)
        return entries;
    entries << QStringLiteral(" I want to Search T.R.A. Entries.")
            << QStringLiteral(" I want to Search D.R. Entries.")
            << QStringLiteral(" I want to Search S.T.R. Entries.")
            << QStringLiteral(" I want to Search Replacement Entries.");
    if (online)
        entries << QStringLiteral(" I want to Search Online T.R.A. Entries.")
                << QStringLiteral(" I want to Search Online D.R. Entries.");
    return entries;
}

QString RecordSearch::documentAreaTitle(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Tra:
        return QStringLiteral("Trust Receipts Agreement Area  ");
    case RecordKind::Dr:
        return QStringLiteral("Delivery Receipts Area  ");
    case RecordKind::Str:
        return QStringLiteral("Stock Transfer Area  ");
    case RecordKind::Rep:
        return QStringLiteral("Replacements Area  ");
    case RecordKind::Member:
        break;
    }
    return {};
}

// Non-document kinds give an empty list without opening the database; limit is passed on to
// DocumentStore::list unchanged.
QList<DocumentListRow> RecordSearch::documentList(RecordKind kind, DocumentListOrder order, int limit) const
{
    if (!isDocumentKind(kind))
        return {};
    Database db(m_paths.transactionDatabase, Database::Mode::ReadOnly);
    return DocumentStore(db, kind).list(order, limit);
}

} // namespace drav
