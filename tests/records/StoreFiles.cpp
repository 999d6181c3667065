/*
 * Creates the three empty database files a records test uses, under the test environment's folder.
 */
#include "StoreFiles.h"

#include "foundation/Schema.h"

namespace drav::test {

StoreFiles::StoreFiles(const TestEnvironment& env)
    : korb(env.path(QStringLiteral("2026/KORB.mdb")))
    , library(env.path(QStringLiteral("Holvard/KORBLIB.mdb")))
    , users(env.path(QStringLiteral("Holvard/holvard.mdb")))
{
    // Only the transaction file gets the v5.1 version record, which decides MemberStore's upline
    // table.
    schema::createDatabaseFile(korb, schema::DbKind::Transaction, QStringLiteral("v5.1"));
    schema::createDatabaseFile(library, schema::DbKind::Library);
    schema::createDatabaseFile(users, schema::DbKind::Users);
}

} // namespace drav::test
