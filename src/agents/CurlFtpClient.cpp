/*
 * An FTP client built on libcurl's multi interface, with one easy handle per session. connect
 * validates the host, builds the base URL, sets every fixed option and proves the login with a
 * no-body request. changeFolder, upload and download each describe one request as a Transfer and
 * pass it to perform. perform drives it, writes m_error, and marks the session broken on
 * connection-level failures. Once broken, the session refuses every later call through ready until
 * connect or close resets it. Uploads go to a .part name and are renamed by post-transfer
 * commands, so a half-sent file never carries its real name.
 */
#include "agents/CurlFtpClient.h"

#include <QFile>
#include <QSaveFile>
#include <curl/curl.h>
#include <mutex>

namespace drav::agents {

namespace {

using namespace Qt::StringLiterals;

// Large buffers keep a loopback or LAN upload of a branch year from being bound by the callbacks.
constexpr long TransferBufferBytes = 1024 * 1024;
// The longest the transfer loop sleeps without looking at the transfer again. libcurl's own loop sleeps up to
// a second when, between the passive-mode reply and the data connection, it has no socket to wait on; a
// short wait of our own keeps that from costing a second per file.
constexpr int PollMs = 10;

void initCurlOnce()
{
    // curl_global_init is not thread-safe, and call_once makes it run once per process however
    // many clients are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Failures after which the server is not worth asking again in this session: it cannot be reached, it went
// silent, it dropped us or refused the account, or the run is being stopped.
bool breaksSession(CURLcode code)
{
    // Any other code, such as a missing remote file or a failed rename command, leaves the session
    // usable for the next call.
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_PARTIAL_FILE:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return true;
    default:
        return false;
    }
}

// Percent-encodes one path segment, so "a b.txt" becomes "a%20b.txt"; an encoding failure yields
// an empty segment.
QByteArray escaped(CURL* curl, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    char* raw = curl_easy_escape(curl, utf8.constData(), static_cast<int>(utf8.size()));
    if (!raw)
        return {};
    QByteArray result(raw);
    curl_free(raw);
    return result;
}

// Owns a curl_slist of command lines and frees it on destruction. Each use keeps it local to the
// call whose perform reads it.
class SList
{
public:
    SList() = default;
    explicit SList(const QStringList& lines)
    {
        for (const QString& line : lines)
            m_list = curl_slist_append(m_list, line.toUtf8().constData());
    }
    ~SList() { curl_slist_free_all(m_list); }
    SList(const SList&) = delete;
    SList& operator=(const SList&) = delete;
    curl_slist* get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};

// Returning CURL_READFUNC_ABORT on a read error makes libcurl abandon the upload.
size_t readFromFile(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* file = static_cast<QFile*>(userdata);
    const qint64 read = file->read(buffer, static_cast<qint64>(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

size_t writeToFile(char* data, size_t size, size_t count, void* userdata)
{
    auto* file = static_cast<QSaveFile*>(userdata);
    const qint64 bytes = static_cast<qint64>(size * count);
    // A short count makes libcurl stop with CURLE_WRITE_ERROR.
    return file->write(data, bytes) == bytes ? size * count : 0;
}

// The write callback of no-body and folder requests: any data the server sends is accepted and
// dropped.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// A non-zero return makes libcurl abort the transfer with CURLE_ABORTED_BY_CALLBACK; a null flag
// never stops.
int checkStop(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* stop = static_cast<const std::atomic<bool>*>(clientp);
    return stop && stop->load() ? 1 : 0;
}

} // namespace

// afterTransfer is not owned; the caller's SList must live until perform returns.
struct CurlFtpClient::Transfer
{
    QByteArray url;
    bool noBody = false;
    QFile* source = nullptr; // upload from this file
    QSaveFile* target = nullptr; // download into this file
    curl_slist* afterTransfer = nullptr; // commands sent in the target folder once the transfer is done
};

CurlFtpClient::CurlFtpClient(FtpTimeouts timeouts, const std::atomic<bool>* stop)
    : m_timeouts(timeouts)
    , m_stop(stop)
{
    initCurlOnce();
}

CurlFtpClient::~CurlFtpClient()
{
    close();
}

// Example: "adtext.txt" passes, while "", ".", "..", "a/b", "a\b" or a name with a control
// character fail. A name therefore can never step out of the current folder.
bool CurlFtpClient::isPlainName(const QString& name)
{
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool CurlFtpClient::connect(const FtpAccount& account)
{
    // Closing first gives a reconnect fresh handles, an empty folder list and a cleared broken
    // state.
    close();
    m_error.clear();
    const QString host = account.host.trimmed();
    if (host.isEmpty()) {
        fail(u"No host is set for this FTP account."_s);
        return false;
    }
    // Characters that would change how the URL is read, such as '@', '/' or '#', are refused.
    for (const QChar c : host) {
        if (c.isSpace() || c == u'/' || c == u'@' || c == u'?' || c == u'#' || c == u'\\'
            || c.category() == QChar::Other_Control) {
            fail(u"The FTP host name \""_s + host + u"\" is not valid."_s);
            return false;
        }
    }
    // An IPv6 address is written in brackets in a URL.
    const QString urlHost = host.contains(u':') && !host.startsWith(u'[') ? u'[' + host + u']' : host;
    m_hostUrl = "ftp://" + urlHost.toUtf8() + ':' + QByteArray::number(account.port);
    m_user = account.user.toUtf8();
    // The password is kept so perform can mask it in error text and close can overwrite it.
    m_password = account.password.toUtf8();

    m_multi = curl_multi_init();
    m_curl = curl_easy_init();
    if (!m_multi || !m_curl) {
        fail(u"The FTP library could not be started."_s);
        return false;
    }
    // Only the ftp scheme is accepted for any URL this handle is given.
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_user.constData());
    curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_password.constData());
    // A null FTPPORT selects passive mode: EPSV is tried first, and SKIP_PASV_IP connects to the
    // control connection's address instead of the one in a 227 reply.
    curl_easy_setopt(m_curl, CURLOPT_FTPPORT, nullptr); // passive
    curl_easy_setopt(m_curl, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(m_curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // One CWD per path segment, matching the folder-by-folder URLs that urlOf builds.
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_timeouts.connectSeconds));
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_timeouts.stallSeconds));
    // With a limit of 1 byte per second, a transfer that moves nothing for stallSeconds is cut off
    // with a timeout.
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_timeouts.stallSeconds));
    curl_easy_setopt(m_curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD_BUFFERSIZE, TransferBufferBytes);
    curl_easy_setopt(m_curl, CURLOPT_BUFFERSIZE, CURL_MAX_READ_SIZE);
    // Progress must be enabled, or libcurl never calls checkStop.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &checkStop);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(m_stop));

    // Logging in and reading the folder the login starts in proves that the account works.
    m_connected = true;
    Transfer login;
    login.url = urlOf({});
    login.noBody = true;
    // A failed login marks the session broken, so every later call reports this connect error.
    if (perform(login) != CURLE_OK) {
        m_error = u"Cannot connect to the FTP server "_s + host + u": "_s + m_error;
        m_brokenBy = m_error;
        m_connected = false;
        m_broken = true;
        return false;
    }
    return true;
}

bool CurlFtpClient::isConnected() const
{
    return m_connected && !m_broken;
}

QString CurlFtpClient::currentFolder() const
{
    // Example: the folders DRAVENLIB and x give "DRAVENLIB/x"; at the login folder the text is
    // empty.
    return m_folders.join(u'/');
}

bool CurlFtpClient::ready()
{
    if (isConnected())
        return true;
    // A broken session names the failure that broke it; a session never connected says so instead.
    if (m_broken) {
        fail(m_brokenBy.isEmpty()
                ? u"The FTP server cannot be reached."_s
                : u"The connection to the FTP server was lost earlier ("_s + m_brokenBy + u")."_s);
    } else {
        fail(u"Not connected to an FTP server."_s);
    }
    return false;
}

bool CurlFtpClient::changeFolder(const QString& name)
{
    if (!ready())
        return false;
    if (!isPlainName(name)) {
        fail(u"\""_s + name + u"\" is not a valid remote folder name."_s);
        return false;
    }
    // The new path is tried on a copy and kept only when the server accepts it, so a failed change
    // leaves the current folder as it was.
    QStringList folders = m_folders;
    folders.append(name);
    Transfer step;
    step.url = urlOf(folders);
    step.noBody = true;
    // A no-body request on the folder URL makes libcurl walk the CWDs without transferring
    // anything.
    if (perform(step) != CURLE_OK) {
        m_error = u"Cannot open the remote folder "_s + folders.join(u'/') + u": "_s + m_error;
        return false;
    }
    m_folders = folders;
    return true;
}

bool CurlFtpClient::upload(const QString& localFile, const QString& remoteName)
{
    if (!ready())
        return false;
    if (!isPlainName(remoteName)) {
        fail(u"\""_s + remoteName + u"\" is not a valid remote file name."_s);
        return false;
    }
    QFile source(localFile);
    if (!source.open(QIODevice::ReadOnly)) {
        fail(u"Cannot read "_s + localFile + u": "_s + source.errorString());
        return false;
    }
    // Example: "year.mdb" is sent as "year.mdb.part", and RNFR/RNTO rename it once the data has
    // arrived.
    const QString partName = remoteName + u".part"_s;
    const SList rename({ u"RNFR "_s + partName, u"RNTO "_s + remoteName });
    Transfer send;
    send.url = urlOf(m_folders, partName);
    send.source = &source;
    send.afterTransfer = rename.get();
    const int code = perform(send);
    if (code == CURLE_OK)
        return true;
    const QString sendError = m_error;
    // CURLE_QUOTE_ERROR means the data arrived but a post-transfer command failed; the rename is
    // retried only while the session is still usable.
    if (code == CURLE_QUOTE_ERROR && isConnected()) {
        // Some servers will not rename onto an existing file: remove the old copy first. The company is
        // then without the file only for the moment between the two commands.
        if (renameRemote({ u"*DELE "_s + remoteName, u"RNFR "_s + partName, u"RNTO "_s + remoteName }))
            return true;
    }
    // The .part file is removed as a best effort, and its result is ignored.
    if (isConnected())
        renameRemote({ u"*DELE "_s + partName });
    // renameRemote overwrote m_error, so the saved error of the send is reported instead.
    m_error = u"Cannot send "_s + remoteName + u": "_s + sendError;
    return false;
}

// Sends the commands as post-transfer commands of a no-body request on the current folder.
bool CurlFtpClient::renameRemote(const QStringList& commands)
{
    const SList list(commands);
    Transfer step;
    step.url = urlOf(m_folders);
    step.noBody = true;
    step.afterTransfer = list.get();
    return perform(step) == CURLE_OK;
}

bool CurlFtpClient::download(const QString& remoteName, const QString& localFile)
{
    if (!ready())
        return false;
    if (!isPlainName(remoteName)) {
        fail(u"\""_s + remoteName + u"\" is not a valid remote file name."_s);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces localFile only on commit, so a failed
    // fetch leaves an existing local file untouched.
    QSaveFile target(localFile);
    if (!target.open(QIODevice::WriteOnly)) {
        fail(u"Cannot write "_s + localFile + u": "_s + target.errorString());
        return false;
    }
    Transfer fetch;
    fetch.url = urlOf(m_folders, remoteName);
    fetch.target = &target;
    if (perform(fetch) != CURLE_OK) {
        target.cancelWriting();
        m_error = u"Cannot fetch "_s + remoteName + u": "_s + m_error;
        return false;
    }
    if (!target.commit()) {
        fail(u"Cannot write "_s + localFile + u": "_s + target.errorString());
        return false;
    }
    return true;
}

// Can be called repeatedly, since each handle is nulled after cleanup. The password bytes are
// overwritten with zeros before the buffer is released.
void CurlFtpClient::close()
{
    if (m_curl) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    if (m_multi) {
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
    m_password.fill('\0');
    m_password.clear();
    m_user.clear();
    m_folders.clear();
    m_connected = false;
    m_broken = false;
    m_brokenBy.clear();
}

QString CurlFtpClient::lastError() const
{
    return m_error;
}

QByteArray CurlFtpClient::urlOf(const QStringList& folders, const QString& fileName) const
{
    QByteArray url = m_hostUrl + '/';
    for (const QString& folder : folders)
        url += escaped(m_curl, folder) + '/';
    if (!fileName.isEmpty())
        url += escaped(m_curl, fileName);
    return url;
}

int CurlFtpClient::perform(const Transfer& transfer)
{
    // The buffer lives on this stack frame, so it is detached again before returning.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(m_curl, CURLOPT_URL, transfer.url.constData());
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, transfer.noBody ? 1L : 0L);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, transfer.source ? 1L : 0L);
    // Set on every request, null when there is none, so commands from a previous call are never
    // sent again.
    curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, transfer.afterTransfer);
    if (transfer.source) {
        curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &readFromFile);
        curl_easy_setopt(m_curl, CURLOPT_READDATA, transfer.source);
        curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer.source->size()));
    } else {
        curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_READDATA, nullptr);
        // -1 returns the upload size to unknown for requests that send nothing.
        curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
    }
    if (transfer.target) {
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &writeToFile);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, transfer.target);
    } else {
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, nullptr);
    }

    CURLcode code = CURLE_OK;
    // Driving the multi handle here lets the loop check the stop flag between steps and wait at
    // most PollMs at a time.
    if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
    } else {
        int running = 1;
        while (running) {
            if (m_stop && m_stop->load()) {
                code = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
            // Polling happens only while the transfer runs; the loop ends once curl_multi_perform
            // reports no running handle.
            if (running && curl_multi_poll(m_multi, nullptr, 0, PollMs, nullptr) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
        }
        int left = 0;
        // The handle's own result is taken only when the loop did not already set a failure code.
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl && code == CURLE_OK)
                code = message->data.result;
        }
        // The connection stays in the multi handle's cache for the next call of the session.
        curl_multi_remove_handle(m_multi, m_curl);
    }
    // The command list belongs to the caller and is freed after this call, so its pointer is
    // cleared from the handle.
    curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, nullptr);
    if (code == CURLE_OK)
        return code;

    // libcurl's detailed message is preferred, with the generic text of the code as fallback.
    QString message = QString::fromUtf8(errorBuffer).trimmed();
    if (message.isEmpty())
        message = QString::fromUtf8(curl_easy_strerror(code));
    // A stop gets a fixed message, whether the flag was seen here or by checkStop.
    if (code == CURLE_ABORTED_BY_CALLBACK)
        message = u"the run was stopped"_s;
    // Servers quote commands back in their replies; make sure the password can never be among them.
    if (!m_password.isEmpty())
        message.replace(QString::fromUtf8(m_password), u"****"_s);
    m_error = message;
    // Connection-level failures mark the session broken and keep their message for later calls to
    // ready.
    if (breaksSession(code)) {
        m_broken = true;
        m_brokenBy = message;
    }
    return code;
}

void CurlFtpClient::fail(const QString& message)
{
    m_error = message;
}

} // namespace drav::agents
