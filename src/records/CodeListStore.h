#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace drav {

class Database;

// The library's two code lists of two columns each: item descriptions (DESCZ) and item types (TYPEZ).
enum class CodeList { Descriptions, Types };

struct CodeListRow
{
    QString code;
    QString text;
};

// One of the library's code lists. Works on an open connection to the library (schema: the alias it is
// attached under, empty for the main file). Engine faults come out as DbError.
class CodeListStore
{
public:
    CodeListStore(Database& db, CodeList list, QString schema = {});

    // "DESCZ"/"TYPEZ" and the two column names, for messages and dumps.
    const char* table() const;
    const char* codeColumn() const;
    const char* textColumn() const;

    std::optional<CodeListRow> find(const QString& code) const;
    // Every row, by text unless byCode (ties in stored order).
    QList<CodeListRow> list(bool byCode = false) const;
    // Adds the row, or rewrites the text of the row with that code. True when a row was added.
    bool save(const CodeListRow& row);
    int setText(const QString& code, const QString& text);
    int remove(const QString& code);

private:
    Database& m_db;
    CodeList m_list;
    QString m_schema;
};

} // namespace drav
