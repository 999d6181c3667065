#pragma once

#include "foundation/DbError.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace drav {
class Database;
}

// Database files in the states a user meets after a crash, a full disk or another PC's lock, made by the
// test.
namespace drav::test {

// Cuts a file to half its size, as an interrupted copy leaves it.
void truncateToHalf(const QString& path);
// Empties a file (0 bytes).
void makeEmpty(const QString& path);
// Overwrites the first page of a table and of each of its indexes with garbage, as a bad sector would: the
// file opens and its other tables read, but any read of that table fails as damaged.
void spoilTable(const QString& path, const QString& table);

// The message of the DbError a call throws; empty when it throws none. kind, when given, receives its kind.
QString dbErrorOf(const std::function<void()>& call, DbError::Kind* kind = nullptr);

// For its lifetime, every connection the process opens waits only this long for a lock (the
// DRAVENLE_BUSY_TIMEOUT_MS seam); the previous value comes back afterwards.
class ShortBusyTimeout
{
public:
    explicit ShortBusyTimeout(int milliseconds = 100);
    ~ShortBusyTimeout();
    ShortBusyTimeout(const ShortBusyTimeout&) = delete;
    ShortBusyTimeout& operator=(const ShortBusyTimeout&) = delete;

private:
    QByteArray m_old;
    bool m_had = false;
};

// Another connection holding a file's exclusive lock (nobody else may read or write it) until it goes away,
// as another PC in the middle of a long write does.
class ExclusiveLock
{
public:
    explicit ExclusiveLock(const QString& path);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    std::unique_ptr<Database> m_db;
};

} // namespace drav::test
