#pragma once

#include <QDate>
#include <QString>

namespace drav {

// The value of the cash sales monitor in the status panel: "Off" unless System Option 13 is on, otherwise
// "P" and the sum of nets of the day's submitted cash T.R.A.s ("P0.00" when there are none or the file
// cannot be read).
QString cashMonitorValue(const QString& transactionDatabase, const QDate& today, bool monitorOn);

} // namespace drav
