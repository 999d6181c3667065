#pragma once

#include <QString>
#include <QStringList>

namespace drav {
class Clock;
}

namespace drav::agents {

// The two log files the agents leave in the installation root for the launcher to show: errorlog.txt,
// replaced on every failure, and update.txt, the times of the latest transfers. Both agents may run at the
// same time and write update.txt; every line goes out in one write, so lines never interleave.
class AgentLog
{
public:
    static constexpr char16_t ErrorLogFile[] = u"errorlog.txt";
    static constexpr char16_t UpdateLogFile[] = u"update.txt";

    AgentLog(QString installRoot, const Clock& clock);

    QString errorLogPath() const;
    QString updateLogPath() const;

    // The moment as the logs write it: "mm/dd/yyyy hh:mm:ss AM/PM".
    QString stamp() const;

    // Replaces errorlog.txt with these lines (`WriteToLog`).
    bool WriteToLog(const QStringList& lines) const;
    // Appends one line to update.txt (`WriteToUpdate`).
    bool WriteToUpdate(const QString& line) const;
    // Starts update.txt afresh with one line.
    bool startUpdate(const QString& line) const;

    // Writes lines to a file, replacing it or appending to it. Used for the picture marker too.
    static bool writeLines(const QString& path, const QStringList& lines, bool append);

private:
    QString m_root;
    const Clock& m_clock;
};

} // namespace drav::agents
