#pragma once

#include "foundation/Schema.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace drav::exchange {

// The kinds of database files that arrive from outside and replace data of this branch.
enum class IncomingKind {
    Library, // morvlib*.exe: a whole library database
    Documents, // <branch>-imp.exe: the T.R.A. and S.T.R. documents the purchasing department issued
    Override, // <branch>-inv.exe: the branch's opening stock documents and the tables around them
    Users, // holvard*.exe: the user and outlet database
};

// The tables a file of that kind must hold, exactly these and no others, with the columns each must have.
QList<schema::Table> expectedTables(IncomingKind kind);

// Which step of the check refused a file.
enum class IncomingCheck {
    Passed,
    Location, // missing, not a regular file, or a link that leads out of its folder
    Open, // the engine does not read it as a database
    Integrity, // PRAGMA quick_check found damage
    Objects, // it carries views or triggers
    Tables, // not exactly the expected tables
    Columns, // an expected column is missing or of an incompatible type
    Values, // a value no screen could have entered (a number out of range, an overlong text, a bad date)
};

// An incoming file after the checks. The checks run on a private copy taken first, so the chosen file is
// only read once and the file that was checked is the one that is used, whatever happens to the original.
class IncomingFile
{
public:
    // Copies the chosen file and checks the copy. Never throws for a bad file; never writes anything but the
    // private copy.
    static IncomingFile check(const QString& chosenFile, IncomingKind kind);

    bool valid() const { return m_check == IncomingCheck::Passed; }
    IncomingCheck failedCheck() const { return m_check; }
    // Why the file was refused: the check that failed and what it expected. Empty when valid.
    const QString& problem() const { return m_problem; }
    // The checked copy (valid files only); it lives as long as this object.
    const QString& checkedCopy() const { return m_copy; }
    const QString& chosenFile() const { return m_chosen; }
    IncomingKind kind() const { return m_kind; }

private:
    IncomingFile() = default;
    void refuse(IncomingCheck check, const QString& problem);

    IncomingKind m_kind = IncomingKind::Library;
    IncomingCheck m_check = IncomingCheck::Passed;
    QString m_problem;
    QString m_chosen;
    QString m_copy;
    std::shared_ptr<QTemporaryDir> m_dir;
};

// The largest amount, quantity or percentage an incoming file may hold (beyond it a value is damage, not
// data).
inline constexpr double LargestIncomingNumber = 1e12;
// The longest text an incoming file may hold in a column the entry screens do not limit more tightly.
inline constexpr int LongestIncomingText = 255;

} // namespace drav::exchange
