/*
 * Lists the mounted volumes a server folder may be placed on, and sets this machine up as the
 * server. driveChoices filters a plain list of Volume values, and machineDriveChoices fills that
 * list from QStorageInfo. setUpServer builds the folder tree and shares it. It then records the
 * path, the upper-cased host name and the branch in the settings and the hand-over files, and
 * grants group access. A failed step is added to failures instead of stopping the rest.
 */
#include "launcher/ServerSetup.h"

#include "agents/HandOverFiles.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "launcher/FolderSharing.h"
#include "launcher/StartupSteps.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QSysInfo>

namespace drav::launcher {

namespace {

bool isPseudoFileSystem(const QString& type)
{
    // Kernel, memory, container, optical-disc and desktop-mount file system types are never
    // offered.
    static const QStringList pseudo { QStringLiteral("proc"), QStringLiteral("sysfs"),
        QStringLiteral("tmpfs"), QStringLiteral("devtmpfs"), QStringLiteral("devpts"),
        QStringLiteral("cgroup"), QStringLiteral("cgroup2"), QStringLiteral("squashfs"),
        QStringLiteral("overlay"), QStringLiteral("ramfs"), QStringLiteral("autofs"),
        QStringLiteral("securityfs"), QStringLiteral("debugfs"), QStringLiteral("tracefs"),
        QStringLiteral("pstore"), QStringLiteral("bpf"), QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"), QStringLiteral("configfs"), QStringLiteral("fusectl"),
        QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"), QStringLiteral("nsfs"),
        QStringLiteral("iso9660"), QStringLiteral("udf"), QStringLiteral("fuse.portal"),
        QStringLiteral("fuse.gvfsd-fuse") };
    return pseudo.contains(type);
}

} // namespace

QList<DriveChoice> driveChoices(const QList<Volume>& volumes)
{
    QList<Volume> usable;
    for (const Volume& v : volumes) {
        // Volumes that are not ready or are read-only are skipped, as are mounts under /proc, /sys
        // and /run. "/boot" and anything below it are skipped too, but "/bootx" is kept.
        if (!v.ready || v.readOnly || isPseudoFileSystem(v.fileSystemType)
            || v.rootPath.startsWith(QStringLiteral("/proc")) || v.rootPath.startsWith(QStringLiteral("/sys"))
            || v.rootPath.startsWith(QStringLiteral("/run")) || v.rootPath == QLatin1String("/boot")
            || v.rootPath.startsWith(QStringLiteral("/boot/")))
            continue;
        usable << v;
    }
    QList<DriveChoice> choices;
    for (const Volume& v : usable) {
        const bool systemVolume = v.rootPath == QLatin1String("/");
        // The root volume is offered only when it is the only usable one. With "/" and "/data"
        // usable, only "/data" is listed, as /data/MORDRAVEN/. With "/" alone it is listed, as
        // /srv/MORDRAVEN/.
        if (systemVolume && usable.size() > 1)
            continue;
        DriveChoice choice;
        choice.rootPath = v.rootPath;
        choice.serverFolder = systemVolume ? QStringLiteral("/srv/MORDRAVEN/")
                                           : paths::join(v.rootPath, QStringLiteral("MORDRAVEN/"));
        // Falls back to the device when the volume has no name.
        const QString name = v.name.isEmpty() ? v.device : v.name;
        choice.label = QStringLiteral("%1  [%2, %3]").arg(v.rootPath, name, v.fileSystemType);
        choices << choice;
    }
    return choices;
}

QList<DriveChoice> machineDriveChoices()
{
    QList<Volume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        // Invalid entries never reach the filter.
        if (!info.isValid())
            continue;
        volumes << Volume { info.rootPath(), QString::fromUtf8(info.fileSystemType()),
            QString::fromUtf8(info.device()), info.name(), info.isReadOnly(), info.isReady() };
    }
    return driveChoices(volumes);
}

QString computerName()
{
    return QSysInfo::machineHostName().toUpper();
}

SetupResult setUpServer(const QString& installRoot, const QString& serverFolder, const QString& branch,
    int year, Settings& settings, FolderSharing& sharing)
{
    SetupResult result;
    // Every later step uses the same path, ending in a separator.
    const QString folder = paths::withTrailingSeparator(serverFolder);
    // The branch is trimmed and upper-cased, e.g. " north " becomes "NORTH", for the tree, the
    // settings and the branch file alike.
    const QString branchName = branch.trimmed().toUpper();
    // The tree's failures start the list, and each later step appends to it.
    result.failures = buildServerTree(installRoot, folder, branchName, year);
    // The sharing outcome is reported on its own, not in failures.
    result.shared = sharing.share(folder);
    settings.setServerPath(folder);
    settings.setServerName(computerName());
    settings.setServerBranch(branchName);
    const agents::HandOverFiles files(installRoot);
    if (!files.writeLine(QString::fromUtf16(agents::HandOverFiles::CheckFile), folder))
        result.failures << files.filePath(QString::fromUtf16(agents::HandOverFiles::CheckFile));
    if (!files.writeServerFolder(folder))
        result.failures << files.filePath(QString::fromUtf16(agents::HandOverFiles::ServPathFile));
    const paths::ServerLayout layout(folder);
    // The branch file is written wherever findEntry locates it inside the holvard folder of the
    // new layout.
    const QString branchFile = paths::findEntry(layout.holvardFolder(), paths::text(paths::name::BranchFile));
    if (!agents::HandOverFiles::writeLineTo(branchFile, branchName))
        result.failures << branchFile;
    if (!sharing.grantAccess(folder))
        result.failures << QStringLiteral("group access to ") + folder;
    // ok depends only on the user database existing, so it can be true while failures is not
    // empty.
    result.ok = QFileInfo::exists(layout.userDatabase());
    return result;
}

} // namespace drav::launcher
