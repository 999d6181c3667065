#pragma once

#include <QDate>
#include <QString>

namespace drav {

// The texts of the main screen's information area.
struct MissionVision
{
    QString mission;
    QString vision;
};

// The first and second line of Holvard/misvismorvane.txt (trimmed), or the built-in statements when the
// file is missing. A seasonal greeting of the day takes the mission's place.
MissionVision readMissionVision(const QString& file, const QDate& today);

// The greeting of the season: New Year (January 1 to 7 and December 26 to 31), Valentine's (February 13 to
// 15) and Christmas (December 16 to 25), followed by two line breaks and "God bless us all!!!"; empty on
// other days.
QString seasonalGreeting(const QDate& today);

} // namespace drav
