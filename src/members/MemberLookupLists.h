#pragma once

#include "foundation/DatabasePaths.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace drav {

// The three look-up lists of the member screen: statuses and areas from the library, members from the
// transaction database.
enum class MemberLookup { Status, Outlet, Upline };

// How a look-up grid is ordered: its query's own order, or by one of its two columns (0 the name, 1 the
// code), ascending with a heading click or F3, descending with F4.
struct LookupOrder
{
    int column = -1; // -1: the list's own order
    bool descending = false;
};

struct LookupRow
{
    QString name;
    QString code;
};

struct LookupRows
{
    QList<LookupRow> rows;
    // Set when nothing can be offered: the library is missing, or the list is empty. The caller shows it
    // and opens no list.
    std::optional<QString> warning;
};

// The rows of a look-up list. webAddress is the company's download page that the library warning names.
LookupRows memberLookupRows(
    const DatabasePaths& paths, MemberLookup list, LookupOrder order, const QString& webAddress);

// The column headings of a list (" Status", " Code" ...).
QStringList memberLookupCaptions(MemberLookup list);

// What the chosen row writes into the member screen's field: the status or area description, or for the
// upline the member's name, " - " and the code (the last six characters are the upline's code).
QString memberLookupFieldText(MemberLookup list, const LookupRow& row);

// The typed text of a type-ahead grid after a key: A-Z, 0-9, the blank and * + - . / ; = , ` [ \ ] '
// add their character (letters in capitals), Backspace removes the last one and Delete clears the text.
// Nothing for any other key. keyText is the character the key produced.
std::optional<QString> typeAheadText(const QString& text, int key, const QString& keyText);

// The row a type-ahead grid moves to for a text: the first row for an empty text, otherwise the first row
// whose value starts with the text (without regard to case); -1 when none does (the grid stays).
int typeAheadRow(const QStringList& values, const QString& text);

} // namespace drav
