#pragma once

#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "support/QStringPrinter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <memory>

namespace drav::test {

// A fresh transaction database of the current layout, open for the test.
class StoreFixture : public ::testing::Test
{
protected:
    StoreFixture()
        : path(env.path(QStringLiteral("KORB.mdb")))
    {
        schema::createDatabaseFile(path, schema::DbKind::Transaction, QStringLiteral("v5.1"));
        db = std::make_unique<Database>(path);
    }

    // A second transaction database, attached to the open one under alias.
    void attachAnother(const QString& alias)
    {
        const QString other = env.path(alias + QStringLiteral(".mdb"));
        schema::createDatabaseFile(other, schema::DbKind::Transaction, QStringLiteral("v5.1"));
        db->attach(other, alias);
    }

    qint64 count(const std::string& sql)
    {
        Query q(*db, sql);
        return q.next() ? q.integer(0) : -1;
    }

    TestEnvironment env;
    QString path;
    std::unique_ptr<Database> db;
};

} // namespace drav::test
