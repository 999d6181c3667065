#pragma once

#include <QDate>
#include <QString>

namespace drav {

class Settings;

// The branch's daily count of sent messages: the first line of the shared counter file (Holvard's
// smscount.txt) counts the messages of the day this PC keeps in FleaTick/DateSMS. Reading without
// incrementing gives the count "#,##0"; incrementing writes and gives the new count as plain digits. A new
// day (on this PC) starts the count afresh. A file that cannot be read or written loses only the count: this
// never fails.
QString CountSentToday(const QString& counterFile, Settings& settings, const QDate& today, bool increment);

} // namespace drav
