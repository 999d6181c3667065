#pragma once

#include "foundation/DatabasePaths.h"
#include "records/DocumentStore.h"
#include "records/RecordKind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace drav {

// The lines of a result list: alphabetical, with the count line first when anything matched. Each line ends
// with the six-character code or number that opening it uses.
struct SearchList
{
    QStringList lines;
    int matches = 0;
    // Set when the list needed the library and it is missing: the warning to show (the list is empty).
    std::optional<QString> warning;
};

// The header field a look-up pane is opened for.
enum class HeaderLookupField {
    Outlet = 3, // every kind's outlet
    Party = 4, // T.R.A./REP. member, D.R. source, S.T.R. sending outlet
};

// The search bar of the main screen and the look-up lists of the document header: up to 500 matching
// records at once. Searching never writes. A file that cannot be read (missing, in use, damaged) throws
// DbError rather than reading as an empty list or a record not found.
class RecordSearch
{
public:
    static constexpr int MaxLines = 500;

    // webAddress is the company's download page named by the library warning.
    explicit RecordSearch(DatabasePaths paths, QString webAddress = {});

    // The result list of the search box for a kind: every record (blank text), the records of a date (a text
    // that reads as a date) or the records whose names or numbers match. The text is cleaned first.
    SearchList LoadSearch(RecordKind kind, const QString& text) const;

    struct Found
    {
        QString code; // member code or document number
        QString name;
        QDate date; // a document's date
    };
    // Looks a member up by its code, or a document by the last six characters of code.
    std::optional<Found> ExecSearch(RecordKind kind, const QString& code) const;

    // The list of a header look-up pane. A REP.'s member list offers only members with a submitted I.O.U.
    // T.R.A.
    SearchList LoadSearch2(RecordKind kind, HeaderLookupField field, const QString& text) const;

    // Every document of a kind, in the order asked for (at most limit rows; 0 for all).
    QList<DocumentListRow> documentList(RecordKind kind, DocumentListOrder order, int limit = 0) const;
    // The three column headings of a kind's document list ("T.R.A. #", "Date", " Member Name (Type)" ...).
    static QStringList documentListCaptions(RecordKind kind);
    // The order a click on a heading of the document list asks for (0 number, 1 date, 2 name).
    static DocumentListOrder documentListOrderForColumn(int column);
    // The entries of the kind selector: the five kinds, and the two online ones in the "ONLINE" mode.
    static QStringList kindSelectorEntries(bool documents, bool online);
    // The title of the document area for a kind ("Trust Receipts Agreement Area  " ...).
    static QString documentAreaTitle(RecordKind kind);

    // The count line that heads a list of matches for the search text.
    static QString countLine(int matches, const QString& text);
    // Enter on an empty list: "\"TEXT\" not found." or, for a blank text, the kind's own message.
    static QString nothingListedMessage(RecordKind kind, const QString& text);
    // ExecSearch found nothing.
    static QString notFoundMessage(const QString& code);
    // The code a list line opens (its last six characters) and the description a look-up line writes (the
    // line less " - " and the code).
    static QString lineCode(const QString& line);
    static QString lineDescription(const QString& line);

private:
    DatabasePaths m_paths;
    QString m_webAddress;
};

} // namespace drav
