#pragma once

#include <QDate>
#include <QString>

namespace drav {

// The age shown beside the birth date on the member screen: whole years ("34"), else months ("7 M"), else
// days ("19 D"). Empty when either date is invalid.
QString GetAge(const QDate& birth, const QDate& today);

// The member view's wording of an age: "34 years old", "1 year old", "7 Months old", "1 Day old".
QString ageInWords(const QString& age);

} // namespace drav
