/*
 * Runs the Python gateway as a child process and talks to it through two files in the work folder.
 * The test writes a JSON script of answers; the gateway appends a JSON-lines log of the requests
 * it received. The constructor resets both files, starts the script and reads the port from the
 * first line the script prints. script() rewrites the answer file, and requests() parses the log
 * again on every call, so nothing is cached on this side.
 */
#include "support/LoopbackSmsGateway.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace drav::test {

namespace {

void writeScript(const QString& file, const QList<GatewayAnswer>& answers)
{
    QJsonArray list;
    for (const GatewayAnswer& a : answers) {
        // Body, status and delay are always written. location and fault are written only when they
        // are non-empty.
        QJsonObject o { { QStringLiteral("body"), a.body }, { QStringLiteral("status"), a.status },
            { QStringLiteral("delay"), a.delaySeconds } };
        if (!a.location.isEmpty())
            o.insert(QStringLiteral("location"), a.location);
        if (!a.fault.isEmpty())
            o.insert(QStringLiteral("fault"), a.fault);
        list.append(o);
    }
    QFile out(file);
    // If the file cannot be opened, nothing is written and the previous script stays in force.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

} // namespace

QString GatewayRequest::field(const QString& name) const
{
    const QJsonArray values = fields.value(name).toArray();
    // Each field is kept as an array of values. Only the first value is returned; a missing or
    // empty array gives an empty string.
    return values.isEmpty() ? QString() : values.first().toString();
}

LoopbackSmsGateway::LoopbackSmsGateway(const QString& workFolder)
{
    QDir().mkpath(workFolder);
    m_scriptFile = QDir(workFolder).filePath(QStringLiteral("gateway-script.json"));
    m_logFile = QDir(workFolder).filePath(QStringLiteral("gateway-requests.jsonl"));
    // Starting from an empty script and no log keeps the answers and requests of an earlier run in
    // the same folder out of this one.
    writeScript(m_scriptFile, {});
    QFile::remove(m_logFile);
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments({ QStringLiteral(DRAV_SMS_GATEWAY_SCRIPT), m_scriptFile, m_logFile });
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return;
    // Waits up to 10 seconds per read for a whole first line. If none arrives, m_port stays 0 and
    // running() reports false.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) { }
    if (m_process.canReadLine())
        m_port = m_process.readLine().trimmed().toInt();
}

LoopbackSmsGateway::~LoopbackSmsGateway()
{
    // The gateway is killed rather than asked to stop, then given up to 5 seconds to exit.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString LoopbackSmsGateway::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/php_api/api.php").arg(m_port);
}

void LoopbackSmsGateway::script(const QList<GatewayAnswer>& answers)
{
    // A fresh gateway counter is not needed: the answers are taken by request number, so the script is
    // written with as many leading copies as requests already served.
    const int served = int(requests().size());
    QList<GatewayAnswer> padded;
    padded.reserve(served + answers.size());
    for (int i = 0; i < served; ++i)
        padded << GatewayAnswer { QStringLiteral("0") };
    padded << answers;
    writeScript(m_scriptFile, padded);
}

QList<GatewayRequest> LoopbackSmsGateway::requests() const
{
    QList<GatewayRequest> list;
    QFile in(m_logFile);
    if (!in.open(QIODevice::ReadOnly))
        return list;
    while (!in.atEnd()) {
        // Blank lines are skipped. A line that is not a JSON object still yields a request, with
        // all its fields empty.
        const QByteArray line = in.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        GatewayRequest r;
        r.path = o.value(QStringLiteral("path")).toString();
        r.contentType = o.value(QStringLiteral("content_type")).toString();
        r.rawBody = o.value(QStringLiteral("raw")).toString();
        r.fields = o.value(QStringLiteral("fields")).toObject();
        list << r;
    }
    return list;
}

} // namespace drav::test
