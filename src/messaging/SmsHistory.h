#pragma once

#include "messaging/SmsStore.h"

#include <QList>
#include <QString>

namespace drav {

// The history text of a member's alerts (rows as SmsStore::history gives them: due dates newest first),
// one line per item, each ended by a line break.
QString smsHistoryText(const QString& name, const QList<SmsLogEntry>& rows);

// What the history shows: the text, or a warning instead.
struct SmsHistory
{
    QString text; // empty when there is a warning
    QString warning; // no SMS database, a damaged one, or no rows
};
// Reads the member's history from the SMS database. A missing file gives "SMS Database not found."; a file
// the engine cannot read gives the engine's message naming the file.
SmsHistory readSmsHistory(const QString& smsDatabase, const QString& idNo, const QString& name);

} // namespace drav
