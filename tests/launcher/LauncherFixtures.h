#pragma once

#include <QString>
#include <QStringList>

// Builders shared by the launcher tests.
namespace drav::test {

// An installation root with the program folder's seed copies (Systems/temp), the seed files of a new
// branch and year (Systems/initdata, initdata/year), the conversion template (Systems/dummy/check.tmp) and,
// when withMainProgram, the main program.
void makeInstallRoot(const QString& installRoot, bool withMainProgram);

// A transaction database at path (its folder made) with the given version text (none when empty).
void makeTransactionDatabase(const QString& path, const QString& version);

// The first column of every row of a query, as text.
QStringList columnOf(const QString& database, const char* sql);

} // namespace drav::test
