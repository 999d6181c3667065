#pragma once

#include "foundation/Clock.h"
#include "foundation/Settings.h"
#include "members/RecordingAlertSender.h"
#include "session/Session.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace drav::test {

// A branch "MAIN" of year 2026 in a private server folder: a library with statuses, areas (the branch's own
// is 900001), items with prices, types and due-date schedules from 01/01/2025, nothing locked; a transaction
// database with a version record (so xUplines is the upline table) holding the encoder member 000001; a
// session of level 5 logged in as ANNA with that member as encoder. Today is 03/10/2026 10:00.
class BranchFixture : public ::testing::Test
{
protected:
    BranchFixture();

    // A member row with its MEMBERSExt row, and an upline link when upline is not empty.
    void addMember(const QString& code, const QString& last, const QString& first, const QString& middle,
        const QString& statCode = QStringLiteral("2"), const QString& actives = QStringLiteral("YES"),
        const QString& upline = {});
    // A header row written directly; recdesc decides whether it is submitted.
    void addTra(const QString& number, const QString& member, const QString& type, const QString& recdesc,
        const QDate& date = QDate(2026, 3, 2), const QString& outlet = QStringLiteral("900001"));
    void addStockDocument(const char* table, const char* numberColumn, const QString& number,
        const QString& to, const QString& from, const QString& recdesc,
        const QDate& date = QDate(2026, 3, 2));
    void addLine(const char* table, const char* numberColumn, const QString& number, const QString& item,
        double qty, double price = 100.0);
    // The branch's lock date.
    void lockUntil(const QDate& date);

    qint64 count(const QString& path, const std::string& sql) const;
    QString text(const QString& path, const std::string& sql) const;
    qint64 korbCount(const std::string& sql) const { return count(session.paths.transactionDatabase, sql); }
    QString korbText(const std::string& sql) const { return text(session.paths.transactionDatabase, sql); }
    QString deletionLog() const;

    TestEnvironment env;
    Settings settings;
    FixedClock clock { QDateTime(QDate(2026, 3, 10), QTime(10, 0)) };
    Session session;
    ScriptedPrompter prompter;
    RecordingAlertSender alerts;
};

} // namespace drav::test
