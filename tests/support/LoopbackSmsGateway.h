#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

namespace drav::test {

// One scripted answer of the loopback gateway.
struct GatewayAnswer
{
    QString body;
    int status = 200;
    double delaySeconds = 0;
    QString location = {}; // a redirect's target
    // Instead of an answer: "reset" resets the connection, "garbage" sends bytes that are no HTTP answer.
    QString fault = {};
};

// One request the loopback gateway received.
struct GatewayRequest
{
    QString path;
    QString contentType;
    QString rawBody; // as sent, form-encoded
    QString field(const QString& name) const; // the decoded value; empty when absent
    QJsonObject fields;
};

// A small HTTP gateway on 127.0.0.1 (tests/support/sms_gateway.py run by /usr/bin/python3), started in the
// constructor and stopped in the destructor. It answers each request with the next scripted answer (the last
// one repeats; "0" when nothing is scripted) and records every request.
class LoopbackSmsGateway
{
public:
    explicit LoopbackSmsGateway(const QString& workFolder);
    ~LoopbackSmsGateway();
    LoopbackSmsGateway(const LoopbackSmsGateway&) = delete;
    LoopbackSmsGateway& operator=(const LoopbackSmsGateway&) = delete;

    bool running() const { return m_port > 0; }
    // http://127.0.0.1:<port>/php_api/api.php
    QString url() const;
    // Replaces the script and counts its answers from the first again.
    void script(const QList<GatewayAnswer>& answers);
    QList<GatewayRequest> requests() const;

private:
    QProcess m_process;
    QString m_scriptFile;
    QString m_logFile;
    int m_port = 0;
};

} // namespace drav::test
