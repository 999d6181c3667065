#pragma once

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace drav::test {

// What one run of the built dravctl printed and returned.
struct CtlRun
{
    int exitCode = -1; // -1 when the process crashed or did not finish
    QString out;
    QString err;
};

// Starts the built dravctl. The password variables of the caller's environment are dropped; env sets
// variables for this run (an empty value removes one).
std::unique_ptr<QProcess> startDravctl(const QStringList& args, const QMap<QString, QString>& env = {});
// Waits for a started run, writing input to its stdin first.
CtlRun finishDravctl(QProcess& process, const QByteArray& input = {});
// Starts and waits.
CtlRun runDravctl(const QStringList& args, const QMap<QString, QString>& env = {}, const QByteArray& input = {});

// A demo branch ("MAIN", 2026, made by `dravctl init --demo` on 03/10/2026) in the test's own folder, and
// dravctl runs on it as SUPERVISOR with that date fixed.
class DemoBranchTest : public ::testing::Test
{
protected:
    static constexpr char SupervisorPassword[] = "Sup3r-secret";

    void SetUp() override;

    // Starts a command on the demo branch; "init" runs as given.
    std::unique_ptr<QProcess> start(QStringList args);
    CtlRun ctl(const QStringList& args);
    // The same, with the arguments written as one line split at blanks.
    CtlRun ctl(const char* line);
    // The first column of every row a query on the branch's transaction database returns, as text.
    QStringList column(const std::string& sql) const;
    // The same, with one value bound to the query's single parameter.
    QStringList column(const std::string& sql, const QString& value) const;

    TestEnvironment env;
    QString server; // the demo's server folder
    QString korb; // its transaction database
};

} // namespace drav::test
