#include "agents/UploadAgent.h"

#include "agents/CurlFtpClient.h"
#include "agents/Firewall.h"
#include "agents/FtpClient.h"
#include "agents/HandOverFiles.h"
#include "agents/UploadCopy.h"
#include "foundation/Clock.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"
#include "foundation/ProcessFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <future>
#include <thread>

namespace drav::agents {

namespace {

using namespace Qt::StringLiterals;

struct DatabaseFile
{
    const char16_t* localName;
    const char16_t* remoteName;
};

constexpr DatabaseFile YearDatabases[] = {
    { paths::name::TransactionDatabase, u"KORB.MDB" },
    { paths::name::SmsDatabase, u"KORBSMS.MDB" },
    { paths::name::CompanionDatabase, u"KORBTMP.MDB" },
};

QString yearText(int year)
{
    return u"%1"_s.arg(year, 4, 10, QLatin1Char('0'));
}

} // namespace

UploadAgent::UploadAgent(AgentEnvironment environment, QString workParent)
    : m_env(std::move(environment))
    , m_workParent(std::move(workParent))
    , m_log(m_env.installRoot, *m_env.clock)
{ }

bool UploadAgent::stopRequested() const
{
    return m_env.stop && m_env.stop->load();
}

RunOutcome UploadAgent::run(const QString& branch)
{
    m_failures.clear();
    // Copies a crashed run left behind are full copies of branch data: they go before anything else.
    processfolders::sweepStale(m_workParent, m_env.programName);
    const HandOverFiles handOver(m_env.installRoot);

    const ServerPathInfo serverPath = handOver.GetServPathInfo();
    if (!serverPath.valid) {
        m_log.WriteToLog({ u"Download failed on "_s + m_log.stamp() + u"."_s,
            serverPath.value.isEmpty() ? u"Server Path value is empty/blank."_s
                                       : u"Server Path = "_s + serverPath.value + u" is invalid."_s });
        return RunOutcome::InvalidServerPath;
    }
    // The branch names a folder of DataServ and of the company's server: it must stay one folder name.
    if (!CurlFtpClient::isPlainName(branch)) {
        m_log.WriteToLog({ u"Download failed on "_s + m_log.stamp() + u"."_s,
            u"Branch name = "_s + branch + u" is invalid."_s });
        return RunOutcome::InvalidArgument;
    }
    const QString serverNumber = handOver.GetFTPPathInfo();

    // A new year's folder is made ready on the data server. Only for a branch that exists: a mistyped
    // branch on the command line must not make a new branch folder appear in every branch list.
    const paths::ServerLayout layout(serverPath.serverFolder);
    const QString yearFolder = layout.yearFolder(branch, yearText(m_env.clock->today().year()));
    if (QFileInfo(layout.branchFolder(branch)).isDir()
        && !QFileInfo::exists(paths::findEntry(yearFolder, paths::text(paths::name::TransactionDatabase))))
        filemodes::makeFolders(yearFolder);

    if (!m_env.firewall->allowProgram(m_env.programFile, m_env.programName)) {
        m_log.WriteToLog({ u"Firewall exemption failed on "_s + m_log.stamp() + u"."_s });
        return RunOutcome::FirewallFailed;
    }

    GetServerUpdate(serverPath.serverFolder, branch, serverNumber);

    if (stopRequested())
        m_failures.append(u"The run was stopped before it finished."_s);
    if (!m_failures.isEmpty()) {
        m_log.WriteToLog(QStringList { u"Download failed on "_s + m_log.stamp() + u"."_s } + m_failures);
        return stopRequested() ? RunOutcome::Stopped : RunOutcome::DoneWithFailures;
    }
    return RunOutcome::Done;
}

void UploadAgent::GetServerUpdate(
    const QString& serverFolder, const QString& branch, const QString& serverNumber)
{
    const FtpAccount account = chooseFtpAccount(*m_env.settings, serverNumber);
    const int year = m_env.clock->today().year();
    UploadDatabase(serverFolder, branch, yearText(year), account);
    if (!stopRequested())
        UploadDatabase(serverFolder, branch, yearText(year - 1), account);
    if (!stopRequested())
        UploadPictures(serverFolder, branch, account);
    if (!stopRequested())
        m_log.WriteToUpdate(u"Server files latest upload: "_s + m_log.stamp());
}

bool UploadAgent::UploadDatabase(
    const QString& serverFolder, const QString& branch, const QString& year, const FtpAccount& account)
{
    constexpr size_t Count = std::size(YearDatabases);
    const QString yearFolder = paths::ServerLayout(serverFolder).yearFolder(branch, year);
    std::array<QString, Count> sources;
    bool anyDatabase = false;
    for (size_t i = 0; i < Count; ++i) {
        const QString source = paths::findEntry(yearFolder, paths::text(YearDatabases[i].localName));
        if (QFileInfo(source).isFile()) {
            sources[i] = source;
            anyDatabase = true;
        }
    }
    // A year without databases (a branch's first year has no previous one) has nothing to send; the
    // company need not keep a folder for it.
    if (!anyDatabase)
        return true;

    const std::unique_ptr<FtpClient> client = m_env.makeClient();
    if (!openRemoteFolder(*client, account, { paths::text(remote::UploadRoot), branch, year })) {
        m_failures.append(u"The "_s + year + u" databases were not sent: "_s + client->lastError());
        client->close();
        return false;
    }

    // A private folder of this run: nothing else ever reads or replaces these copies, and they go away
    // with the folder whatever happens below.
    filemodes::makePrivateFolders(m_workParent);
    QTemporaryDir work(processfolders::folderTemplate(m_workParent, m_env.programName));
    if (!work.isValid()) {
        m_failures.append(u"The "_s + year + u" databases were not sent: no temporary folder in "_s
            + m_workParent + u"."_s);
        client->close();
        return false;
    }

    // The copies are made one after another on a helper thread while this one sends those already made.
    // Smallest first: the small databases are on their way while the large transaction database is copied,
    // so a run takes little more than copying the largest file and sending them all.
    std::array<QString, Count> copies;
    std::array<size_t, Count> order;
    std::array<std::promise<UploadCopyResult>, Count> made;
    std::array<std::future<UploadCopyResult>, Count> ready;
    for (size_t i = 0; i < Count; ++i) {
        copies[i]
            = sources[i].isEmpty() ? QString() : paths::join(work.path(), paths::text(YearDatabases[i].remoteName));
        ready[i] = made[i].get_future();
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&sources](size_t a, size_t b) {
        return QFileInfo(sources[a]).size() < QFileInfo(sources[b]).size();
    });
    std::jthread copier([&sources, &copies, &order, &made] {
        for (const size_t i : order) {
            UploadCopyResult result;
            if (sources[i].isEmpty()) {
                result.ok = true; // a year may lack one of its databases
            } else {
                try {
                    result = makeUploadCopy(sources[i], copies[i]);
                } catch (const std::exception& e) {
                    result.error = QString::fromUtf8(e.what());
                }
            }
            made[i].set_value(result);
        }
    });

    bool allSent = true;
    for (const size_t i : order) {
        const UploadCopyResult copied = ready[i].get();
        const QString remoteName = paths::text(YearDatabases[i].remoteName);
        if (!copied.ok) {
            allSent = false;
            m_failures.append(remoteName + u" of "_s + year + u" was not sent: "_s + copied.error);
            continue;
        }
        if (copies[i].isEmpty())
            continue;
        if (stopRequested() || !client->upload(copies[i], remoteName)) {
            allSent = false;
            m_failures.append(remoteName + u" of "_s + year + u" was not sent: "_s
                + (stopRequested() ? u"the run was stopped"_s : client->lastError()));
        }
        QFile::remove(copies[i]);
    }
    copier.join();
    client->close();
    return allSent;
}

QStringList UploadAgent::picturesToSend(const QString& picturesFolder, const std::optional<QDateTime>& limit)
{
    QStringList result;
    if (picturesFolder.isEmpty() || !QFileInfo(picturesFolder).isDir())
        return result;
    const QDir dir(picturesFolder);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.fileName().right(4).toUpper().endsWith(u".JPG"_s) || !entry.isFile() || entry.isSymLink())
            continue;
        if (limit && entry.lastModified().toSecsSinceEpoch() <= limit->toSecsSinceEpoch())
            continue;
        result.append(entry.fileName());
    }
    return result;
}

bool UploadAgent::UploadPictures(
    const QString& serverFolder, const QString& branch, const FtpAccount& account)
{
    const paths::ServerLayout layout(serverFolder);
    const QString picturesFolder = layout.picturesFolder(branch);
    const QString marker = paths::findEntry(picturesFolder, paths::text(PictureMarkerFile));
    std::optional<QDateTime> limit;
    if (QFileInfo(marker).isFile())
        limit = QFileInfo(marker).lastModified();

    // The file system's clock, not the run's: the limit is compared with file times. A picture saved while
    // this run is sending is later than this moment and goes with the next run.
    const QDateTime listedAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    const QStringList due = picturesToSend(picturesFolder, limit);

    int unsent = 0;
    QString firstError;
    if (!due.isEmpty()) {
        const std::unique_ptr<FtpClient> client = m_env.makeClient();
        if (!openRemoteFolder(*client, account, { paths::text(remote::UploadRoot), branch, paths::text(remote::Pictures) })) {
            unsent = static_cast<int>(due.size());
            firstError = client->lastError();
        } else {
            for (const QString& name : due) {
                if (stopRequested() || !client->upload(paths::join(picturesFolder, name), name)) {
                    if (firstError.isEmpty())
                        firstError = stopRequested() ? u"the run was stopped"_s : client->lastError();
                    ++unsent;
                }
            }
        }
        client->close();
    }

    const QString line = u"Picture files latest upload: "_s + m_log.stamp();
    if (unsent > 0) {
        m_failures.append(QString::number(unsent) + (unsent == 1 ? u" picture was"_s : u" pictures were"_s)
            + u" not sent: "_s + firstError);
    } else if (QFileInfo(picturesFolder).isDir()) {
        // Every picture changed up to the listing is at the company: that moment becomes the new limit.
        QFile markerFile(marker);
        if (!AgentLog::writeLines(marker, { line }, false) || !markerFile.open(QIODevice::ReadWrite)
            || !markerFile.setFileTime(listedAt, QFileDevice::FileModificationTime))
            m_failures.append(u"The picture marker "_s + marker + u" could not be written."_s);
    }
    m_log.WriteToUpdate(line);
    return unsent == 0;
}

} // namespace drav::agents
