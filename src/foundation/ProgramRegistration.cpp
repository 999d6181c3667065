/*
 * Keeps one small key=value text file per running program in the server's Running folder, and
 * reads these files back. registerOn writes the file through QSaveFile under a name built from the
 * program, the PC and the process id. remove deletes that file and is called by the destructor and
 * at the start of every registerOn. runningPrograms parses each .txt file with value(), skips this
 * process's own file, and deletes files of this PC whose process is no longer alive.
 */
#include "foundation/ProgramRegistration.h"

#include "foundation/MaintenanceLock.h"
#include "foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace drav::maintenance {

using namespace Qt::StringLiterals;

namespace {

QString value(const QList<QByteArray>& lines, const char* key)
{
    // The key must start the line and be followed directly by "=": "pid=4711" matches key "pid",
    // but " pid=4711" does not. The first match wins, and trimming also drops a trailing "\r".
    const QByteArray prefix = QByteArray(key) + '=';
    for (const QByteArray& line : lines)
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size())).trimmed();
    return {};
}

// A name safe in a file name on every PC: letters, digits, "-" and "_"; anything else becomes "_".
QString fileNamePart(const QString& text)
{
    QString part;
    for (const QChar c : text)
        part += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' ? c : QChar(u'_');
    // An empty name becomes "_" so that no part of the file name is empty. For example, "Ann's PC"
    // becomes "Ann_s_PC".
    return part.isEmpty() ? u"_"_s : part;
}

} // namespace

QString runningFolderOf(const QString& serverFolder)
{
    return paths::join(
        paths::join(serverFolder, paths::text(paths::name::Holvard)), paths::text(RunningFolderName));
}

QList<RunningProgram> runningPrograms(const QString& serverFolder)
{
    QList<RunningProgram> programs;
    const QDir folder(runningFolderOf(serverFolder));
    const qint64 self = QCoreApplication::applicationPid();
    const QString pc = thisPc();
    for (const QFileInfo& info : folder.entryInfoList({ u"*.txt"_s }, QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Missing keys fall back to defaults: an absent pid reads as 0, and an absent since reads
        // as an invalid date, which describe() leaves out.
        const QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        RunningProgram program { value(lines, "program"), value(lines, "pc"), value(lines, "user"),
            value(lines, "pid").toLongLong(), QDateTime::fromString(value(lines, "since"), Qt::ISODate),
            info.filePath() };
        // PC names are matched without regard to case. Only entries of this PC are checked for a
        // live process, because a process id from another PC says nothing here.
        const bool here = program.pc.compare(pc, Qt::CaseInsensitive) == 0;
        if (here && program.pid == self)
            continue;
        if (here && !processAlive(program.pid)) {
            QFile::remove(info.filePath());
            continue;
        }
        programs << program;
    }
    return programs;
}

QString describe(const RunningProgram& program)
{
    QString text = (program.program.isEmpty() ? u"a program"_s : program.program) + u" on "_s
        + (program.pc.isEmpty() ? u"an unknown PC"_s : program.pc) + u" (user "_s + program.user
        + u", process "_s + QString::number(program.pid) + u")"_s;
    if (program.since.isValid())
        text += u" since "_s + program.since.toString(u"MM/dd/yyyy hh:mm AP"_s);
    return text;
}

ProgramRegistration::ProgramRegistration(const QString& serverFolder, const QString& program)
{
    registerOn(serverFolder, program);
}

ProgramRegistration::~ProgramRegistration()
{
    remove();
}

void ProgramRegistration::registerOn(const QString& serverFolder, const QString& program)
{
    remove();
    if (serverFolder.isEmpty())
        return;
    const QString holvard = paths::join(serverFolder, paths::text(paths::name::Holvard));
    if (!QDir(holvard).exists())
        return;
    const QString folder = runningFolderOf(serverFolder);
    // mkpath creates Running when it is missing, but Holvard must already exist, so nothing is
    // written into a folder that is not a server folder.
    if (!QDir().mkpath(folder))
        return;
    const qint64 pid = QCoreApplication::applicationPid();
    const QString path = paths::join(folder,
        fileNamePart(program) + u'-' + fileNamePart(thisPc()) + u'-' + QString::number(pid) + u".txt"_s);
    QByteArray text;
    text += "program=" + program.toUtf8() + '\n';
    text += "pc=" + thisPc().toUtf8() + '\n';
    text += "user=" + thisUser().toUtf8() + '\n';
    text += "pid=" + QByteArray::number(pid) + '\n';
    text += "since="
        + QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch()).toString(Qt::ISODate).toUtf8()
        + '\n';
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit, so a reader never sees a
    // half-written registration. On any failure, m_file stays empty and the program stays
    // unregistered.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return;
    m_file = path;
}

void ProgramRegistration::remove()
{
    if (m_file.isEmpty())
        return;
    QFile::remove(m_file);
    // Clearing makes a second call, such as the destructor after an explicit remove, do nothing.
    m_file.clear();
}

} // namespace drav::maintenance
