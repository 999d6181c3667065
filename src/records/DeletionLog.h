#pragma once

#include "records/RecordKind.h"

#include <QDateTime>
#include <QString>

namespace drav {

// The deletion-log line, e.g. "MAIN 2026 TRA# 000123 DELETED by ANNA on 12/12/26 09:05 PM." A member is
// named "ID# ".
QString deletionLogLine(const QString& branch, const QString& year, RecordKind kind, const QString& number,
    const QString& userName, const QDateTime& when);
// Appends the line to the deletion log (created when missing). Returns false when it cannot be written.
bool ReadWriteSpy(const QString& deletionLog, const QString& branch, const QString& year, RecordKind kind,
    const QString& number, const QString& userName, const QDateTime& when);

} // namespace drav
