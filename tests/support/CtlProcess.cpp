/*
 * Starts dravctl as a child process with a controlled environment, writes optional stdin to it,
 * and collects its exit code and output as a CtlRun. DemoBranchTest builds a demo server in SetUp
 * with `init --demo`. Every later command gets the server, SUPERVISOR and a fixed date placed
 * before its own arguments. `column` opens the branch's KORB database read-only and returns the
 * first column of a query.
 */
#include "support/CtlProcess.h"

#include "foundation/Database.h"

#include <QProcessEnvironment>

namespace drav::test {

std::unique_ptr<QProcess> startDravctl(const QStringList& args, const QMap<QString, QString>& env)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removes inherited passwords, so the child sees only the ones the caller passes in.
    environment.remove(QStringLiteral("DRAVCTL_PASSWORD"));
    environment.remove(QStringLiteral("DRAVCTL_MASTER_PASSWORD"));
    for (auto it = env.begin(); it != env.end(); ++it) {
        // An empty value in the map removes that variable instead of setting it to an empty
        // string.
        if (it.value().isEmpty())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }
    process->setProcessEnvironment(environment);
    process->start(TestEnvironment::buildRoot() + QStringLiteral("/dravctl"), args);
    return process;
}

CtlRun finishDravctl(QProcess& process, const QByteArray& input)
{
    if (!input.isEmpty())
        process.write(input);
    // Closing stdin gives the child end-of-file, so a prompt with no scripted input cannot block
    // it.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return CtlRun { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
}

CtlRun runDravctl(const QStringList& args, const QMap<QString, QString>& env, const QByteArray& input)
{
    // The temporary QProcess lives until this full expression ends, so it outlives finishDravctl.
    return finishDravctl(*startDravctl(args, env), input);
}

void DemoBranchTest::SetUp()
{
    server = env.path(QStringLiteral("demo server"));
    const CtlRun init = ctl({ QStringLiteral("init"), QStringLiteral("--server"), server,
        QStringLiteral("--branch"), QStringLiteral("MAIN"), QStringLiteral("--year"), QStringLiteral("2026"),
        QStringLiteral("--today"), QStringLiteral("2026-03-10"), QStringLiteral("--demo") });
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    // Path of the branch database that `column` reads.
    korb = server + QStringLiteral("/DataServ/MAIN/2026/KORB.mdb");
}

std::unique_ptr<QProcess> DemoBranchTest::start(QStringList args)
{
    // `init` takes its own --server, so only the other commands receive the prefixed global
    // options.
    if (args.first() != QLatin1String("init"))
        args = QStringList { QStringLiteral("--server"), server, QStringLiteral("--user"),
                   QStringLiteral("SUPERVISOR"), QStringLiteral("--today"), QStringLiteral("2026-03-10") }
            + args;
    return startDravctl(args, { { QStringLiteral("DRAVCTL_PASSWORD"), QString::fromLatin1(SupervisorPassword) } });
}

CtlRun DemoBranchTest::ctl(const QStringList& args)
{
    return finishDravctl(*start(args));
}

CtlRun DemoBranchTest::ctl(const char* line)
{
    // Splits on spaces and drops empty pieces, so an argument given as text cannot contain a
    // space.
    return ctl(QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

namespace {

// Reads every remaining row and keeps the first column as text.
QStringList firstColumn(Query& q)
{
    QStringList values;
    while (q.next())
        values << q.text(0);
    return values;
}

} // namespace

QStringList DemoBranchTest::column(const std::string& sql) const
{
    Database db(korb, Database::Mode::ReadOnly);
    Query q(db, sql);
    return firstColumn(q);
}

QStringList DemoBranchTest::column(const std::string& sql, const QString& value) const
{
    Database db(korb, Database::Mode::ReadOnly);
    Query q(db, sql, value);
    return firstColumn(q);
}

} // namespace drav::test
