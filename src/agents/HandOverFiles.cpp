/*
 * Reads and writes the one-line hand-over files in the installation root. Every reader goes
 * through firstLineOf and every writer through writeLineTo, so line-break, byte order mark and
 * replacement handling stay the same for all of them. GetServPathInfo, GetFTPPathInfo and the
 * param.txt functions add the parsing and checks for each file on top of that.
 */
#include "agents/HandOverFiles.h"

#include "foundation/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace drav::agents {

namespace {

using namespace Qt::StringLiterals;

} // namespace

// The root is stored with a trailing separator, which filePath passes to paths::findEntry.
HandOverFiles::HandOverFiles(QString installRoot)
    : m_root(paths::withTrailingSeparator(installRoot))
{ }

QString HandOverFiles::filePath(const QString& name) const
{
    return paths::findEntry(m_root, name);
}

QString HandOverFiles::firstLine(const QString& name) const
{
    return firstLineOf(filePath(name));
}

QString HandOverFiles::firstLineOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One line is all any of these files holds; do not read a stray large file whole.
    QByteArray line = file.readLine(64 * 1024);
    // A leading UTF-8 byte order mark is dropped so it does not become part of the value.
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    // Strips both LF and CRLF endings, and any run of them.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

ServerPathInfo HandOverFiles::GetServPathInfo() const
{
    ServerPathInfo info;
    // The path is kept as written: on this platform folder names are case-sensitive, and the entries
    // below it are looked up without regard to case instead.
    info.value = firstLine(paths::text(ServPathFile)).trimmed();
    if (info.value.isEmpty())
        return info;
    const paths::ServerLayout layout(info.value);
    // The path counts only when the user database below it is an existing file; otherwise valid
    // stays false and serverFolder stays empty.
    if (QFileInfo(layout.userDatabase()).isFile()) {
        info.valid = true;
        info.serverFolder = layout.serverFolder();
    }
    return info;
}

QString HandOverFiles::GetFTPPathInfo() const
{
    const QString number = firstLine(paths::text(FtpPathFile)).trimmed().toUpper();
    return number == u"1"_s || number == u"2"_s ? number : QString();
}

std::optional<ServiceParameters> HandOverFiles::readServiceParameters() const
{
    // A missing file gives nullopt here instead of being parsed as an empty first line.
    if (!QFileInfo::exists(filePath(paths::text(ParamFile))))
        return std::nullopt;
    return parseServiceParameters(firstLine(paths::text(ParamFile)));
}

std::optional<ServiceParameters> HandOverFiles::parseServiceParameters(const QString& line)
{
    // The first seven characters must all be digits. For example, "0300000NORTH" gives intervalMs
    // 300000 and branch "NORTH", while "300000NORTH" fails because its seventh character is a
    // letter.
    if (line.size() < 7)
        return std::nullopt;
    const QString digits = line.left(7);
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    ServiceParameters parameters;
    parameters.intervalMs = digits.toInt();
    parameters.branch = line.mid(7).trimmed();
    return parameters;
}

QString HandOverFiles::formatServiceParameters(const ServiceParameters& parameters)
{
    // Pads with zeros to seven digits: 5000 with branch "NORTH" becomes "0005000NORTH".
    return u"%1"_s.arg(parameters.intervalMs, 7, 10, QLatin1Char('0')) + parameters.branch;
}

bool HandOverFiles::writeServiceParameters(const ServiceParameters& parameters) const
{
    // Negative values, and values needing more than seven digits, are rejected before any file is
    // touched.
    if (parameters.intervalMs < 0 || parameters.intervalMs > MaxIntervalMs)
        return false;
    return writeLine(paths::text(ParamFile), formatServiceParameters(parameters));
}

bool HandOverFiles::writeServerFolder(const QString& serverFolder) const
{
    // An empty folder is written as an empty line, without an added separator.
    return writeLine(paths::text(ServPathFile),
        serverFolder.isEmpty() ? QString() : paths::withTrailingSeparator(serverFolder));
}

bool HandOverFiles::writeServerNumber(const QString& serverNumber) const
{
    return writeLine(paths::text(FtpPathFile), serverNumber);
}

bool HandOverFiles::writeLine(const QString& name, const QString& line) const
{
    return writeLineTo(filePath(name), line);
}

bool HandOverFiles::writeLineTo(const QString& path, const QString& line)
{
    // A line break inside the value would hand the reader a different first line.
    if (line.contains(u'\n') || line.contains(u'\r'))
        return false;
    // QSaveFile writes to a temporary file and only replaces the target on commit, so a reader
    // sees either the old line or the new one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(line.toUtf8() + '\n');
    return file.commit();
}

} // namespace drav::agents
