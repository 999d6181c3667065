#pragma once

#include <QString>
#include <QStringList>

namespace drav::processfolders {

// Folders private to one running process (report work tables, the upload agent's database copies) carry
// their owner in their name: prefix-HOST-PID-XXXXXX. A process that crashes cannot remove its folder, so
// the next process that makes one sweeps those whose owner is gone. The host is in the name because a home
// folder (and so the cache folder) may be shared by several computers, where a process id says nothing.

// A QTemporaryDir template for a folder of this process under base: base/prefix-HOST-PID-XXXXXX.
QString folderTemplate(const QString& base, const QString& prefix);

// True when name (a folder name, not a path) was made by folderTemplate with this prefix on this host and
// the process it names is gone. Folders of other hosts, of living processes and names of another form are
// never stale.
bool isStale(const QString& name, const QString& prefix);

// Removes the stale folders of this prefix under base that belong to the user running this process; returns
// the names removed. Links are never followed.
QStringList sweepStale(const QString& base, const QString& prefix);

} // namespace drav::processfolders
