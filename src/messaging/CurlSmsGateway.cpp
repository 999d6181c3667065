/*
 * Sends one SMS as a form-encoded POST through libcurl and turns the gateway's answer into a
 * result text. SendSMSMessage checks the configuration and starts libcurl once per process. It
 * then reuses a single easy handle, reset before each request, and sends the body built by
 * smsRequestBody. The answer is gathered by collect into a buffer with a size cap. Every failure
 * returns the empty string and leaves its description in m_lastProblem, which each call clears
 * first. The destructor releases the handle.
 */
#include "messaging/CurlSmsGateway.h"

#include "foundation/Settings.h"
#include "messaging/SmsResult.h"

#include <curl/curl.h>

using namespace Qt::StringLiterals;

namespace drav {

namespace {

// A stray gateway cannot fill memory: the answers are a number of one or two digits.
constexpr qsizetype MaxAnswerBytes = 64 * 1024;

struct Answer
{
    QByteArray body;
    bool tooLong = false;
};

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* answer = static_cast<Answer*>(user);
    const size_t bytes = size * count;
    // Returning a count other than the bytes offered makes libcurl abort the transfer with a write
    // error, so an oversized answer is reported as an unreachable gateway.
    if (answer->body.size() + qsizetype(bytes) > MaxAnswerBytes) {
        answer->tooLong = true;
        return 0; // ends the transfer
    }
    answer->body.append(data, qsizetype(bytes));
    return bytes;
}

void appendEncoded(QByteArray& out, const QString& value)
{
    static const char hex[] = "0123456789ABCDEF";
    // Encoding works byte by byte on the UTF-8 form. For example, "a b" becomes "a+b", "&" becomes
    // "%26", and "é" (bytes C3 A9) becomes "%C3%A9".
    for (const char c : value.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '*' || b == '-'
            || b == '.' || b == '_') {
            out.append(char(b));
        } else if (b == ' ') {
            out.append('+');
        } else {
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 0x0F]);
        }
    }
}

bool curlReady()
{
    // The function-local static runs curl_global_init exactly once, even across threads, and
    // caches the outcome, so a failed start stays failed for the rest of the process.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

} // namespace

SmsGatewayConfig SmsGatewayConfig::fromSettings(const Settings& settings)
{
    SmsGatewayConfig config;
    config.url = settings.smsGatewayUrl().trimmed();
    config.timeoutSeconds = settings.smsTimeoutSeconds();
    config.caFile = settings.smsCaFile().trimmed();
    return config;
}

QByteArray smsRequestBody(const QString& number, const QString& message, const QString& accountCode)
{
    QByteArray body;
    // The body begins with "&" before the first field; the fields are keyed 1, 2 and 3 in that
    // order.
    body.append("&1=");
    appendEncoded(body, number);
    body.append("&2=");
    appendEncoded(body, message);
    body.append("&3=");
    appendEncoded(body, accountCode);
    return body;
}

QString smsGatewayNotConfiguredText()
{
    return u"No SMS gateway is configured (the setting SMSGateway/URL is empty)."_s;
}

CurlSmsGateway::CurlSmsGateway(SmsGatewayConfig config)
    : m_config(std::move(config))
{ }

CurlSmsGateway::~CurlSmsGateway()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

QString CurlSmsGateway::SendSMSMessage(
    const QString& number, const QString& message, const QString& accountCode)
{
    // The problem is cleared first so that a successful send never reports an earlier failure.
    m_lastProblem.clear();
    if (!configured()) {
        m_lastProblem = smsGatewayNotConfiguredText();
        return {};
    }
    if (!curlReady()) {
        m_lastProblem = u"The network library could not be started."_s;
        return {};
    }
    // The handle is created lazily; if creation fails, m_curl stays null and creation is retried
    // on the next send.
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_curl);
    if (!curl) {
        m_lastProblem = u"The network library could not be started."_s;
        return {};
    }
    // Resetting drops the previous send's options but keeps libcurl's open connections and caches,
    // so a batch of sends can reuse one connection.
    curl_easy_reset(curl);

    const QByteArray url = m_config.url.toUtf8();
    // body must stay alive until curl_easy_perform returns, because CURLOPT_POSTFIELDS keeps only
    // a pointer to the data.
    const QByteArray body = smsRequestBody(number, message, accountCode);
    const QByteArray caFile = m_config.caFile.toLocal8Bit();
    Answer answer;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without NOSIGNAL, libcurl may use signals for time-outs, which is not usable in a
    // multithreaded program.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // A configured time-out of zero or less becomes 30 seconds.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(m_config.timeoutSeconds > 0 ? m_config.timeoutSeconds : 30));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // The status is read even after a failure; it stays 0 when no answer arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The handle's header pointer is cleared before the list is freed, so the kept handle never
    // points at freed memory.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);

    if (code != CURLE_OK) {
        if (code == CURLE_OPERATION_TIMEDOUT)
            m_lastProblem = u"The SMS gateway did not answer within "_s
                + QString::number(m_config.timeoutSeconds) + u" seconds."_s;
        else
            m_lastProblem = u"The SMS gateway could not be reached: "_s
                + QString::fromLocal8Bit(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        return {};
    }
    // Since redirects are not followed, a 3xx answer also ends here as a failure.
    if (status != 200) {
        m_lastProblem = u"The SMS gateway answered with HTTP status "_s + QString::number(status) + u"."_s;
        return {};
    }
    // smsResultText gives the empty string for a body that is not one of the gateway's result
    // codes.
    const QString result = smsResultText(answer.body);
    if (result.isEmpty())
        m_lastProblem = u"The SMS gateway's answer is not one of its result codes."_s;
    return result;
}

} // namespace drav
