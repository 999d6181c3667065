/*
 * Builds the paths of the two log files under the installation root and writes them. Each write
 * opens the file, sends all lines as one buffer and flushes. errorlog.txt is truncated on every
 * write. update.txt is truncated by startUpdate and appended to by WriteToUpdate, so ChatAgent
 * calls startUpdate first and appends after it.
 */
#include "agents/AgentLog.h"

#include "foundation/Clock.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"

#include <QFile>

namespace drav::agents {

AgentLog::AgentLog(QString installRoot, const Clock& clock)
    : m_root(paths::withTrailingSeparator(installRoot))
    , m_clock(clock)
{ }

QString AgentLog::errorLogPath() const
{
    return paths::findEntry(m_root, QString::fromUtf16(ErrorLogFile));
}

QString AgentLog::updateLogPath() const
{
    return paths::findEntry(m_root, QString::fromUtf16(UpdateLogFile));
}

QString AgentLog::stamp() const
{
    // The clock is read once, so the date and the time in the stamp belong to the same moment.
    const QDateTime now = m_clock.now();
    return formatDate(now.date(), patterns::numericDate) + QLatin1Char(' ')
        + formatTime(now.time(), patterns::stampTime);
}

bool AgentLog::WriteToLog(const QStringList& lines) const
{
    return writeLines(errorLogPath(), lines, false);
}

bool AgentLog::WriteToUpdate(const QString& line) const
{
    return writeLines(updateLogPath(), { line }, true);
}

bool AgentLog::startUpdate(const QString& line) const
{
    return writeLines(updateLogPath(), { line }, false);
}

bool AgentLog::writeLines(const QString& path, const QStringList& lines, bool append)
{
    QFile file(path);
    const QIODevice::OpenMode mode
        = append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!file.open(mode))
        return false;
    // Every line gets its own '\n' and all of them are gathered into one buffer for a single write
    // call.
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    // Success needs every byte written and a successful flush; a short write returns false.
    return file.write(text) == text.size() && file.flush();
}

} // namespace drav::agents
