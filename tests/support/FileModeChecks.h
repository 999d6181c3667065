#pragma once

#include <QString>
#include <QStringList>

namespace drav::test {

// Sets the process's file creation mask for one test and puts the old one back. Tests that check the
// rights of what the programs create run under the common 022, which leaves new files readable by anybody,
// so a missing restriction shows.
class ScopedUmask
{
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    unsigned m_old;
};

// The mode bits (07777) of a file or folder, without following a link; 0 when it does not exist.
unsigned modeOf(const QString& path);

// root itself and everything under it that others may read, write or enter, as paths relative to root
// ("." for root) followed by the octal mode.
QStringList openToOthers(const QString& root);

// The process id of a process that has ended (and was reaped): no process of that id exists any more.
qint64 pidOfEndedProcess();

// The name a private folder of the given process on this host gets (see ProcessFolders.h), with suffix
// standing for the random part.
QString processFolderName(
    const QString& prefix, qint64 pid, const QString& suffix = QStringLiteral("Abcdef"));

} // namespace drav::test
