#pragma once

#include <QString>
#include <QStringList>

namespace drav {

// The delivery alert numbers of the document screens: areadesc of the first three SETUPTRA rows whose
// area code is "DEL", in T.R.A. range order. A first number "NONE" is cleared (alerts disabled); an empty
// first number (no such row, or no library) takes the deployment's default number.
QStringList loadAlertNumbers(const QString& libraryDatabase, const QString& defaultNumber);

} // namespace drav
