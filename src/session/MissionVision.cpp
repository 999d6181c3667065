/*
 * Produces the two texts of the information area. readMissionVision starts from the built-in
 * statements, replaces them with the file's first two lines when the file opens, and finally lets
 * seasonalGreeting's text of the day take the mission's place.
 */
#include "session/MissionVision.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

namespace drav {

namespace {

const char BuiltInMission[]
    = "To bring quality products within reach of every family, and to give every member "
      "a fair and honest chance at a business of her own.";
const char BuiltInVision[] = "A nationwide community of members and branches that grow together, served by "
                             "people who know them by name.";

} // namespace

QString seasonalGreeting(const QDate& today)
{
    const int month = today.month();
    const int day = today.day();
    QString greeting;
    // The New Year range wraps over the year's end, December 26 to 31 and January 1 to 7; December
    // 25 still falls to the Christmas branch below.
    if ((month == 1 && day <= 7) || (month == 12 && day >= 26))
        greeting = QStringLiteral("Happy New Year To All !!! -From Morvane Corporation");
    else if (month == 2 && day == 13)
        greeting = QStringLiteral("Advance Happy Valentines Day !!! -From Morvane Corporation");
    else if (month == 2 && day == 14)
        greeting = QStringLiteral("Happy Valentines Day !!! -From Morvane Corporation");
    else if (month == 2 && day == 15)
        greeting = QStringLiteral("Belated Happy Valentines Day !!! -From Morvane Corporation");
    else if (month == 12 && day >= 16 && day <= 25)
        greeting = QStringLiteral("Merry Christmas To All !!! -From Morvane Corporation");
    if (greeting.isEmpty())
        return {};
    return greeting + QStringLiteral("\n\nGod bless us all!!!");
}

MissionVision readMissionVision(const QString& file, const QDate& today)
{
    MissionVision texts { QString::fromUtf8(BuiltInMission), QString::fromUtf8(BuiltInVision) };
    QFile source(file);
    // Once the file opens, both texts come from it: a file with a single line leaves the vision
    // empty rather than built in.
    if (source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&source);
        in.setEncoding(QStringConverter::Utf8);
        texts.mission = in.readLine().trimmed();
        texts.vision = in.readLine().trimmed();
    }
    const QString greeting = seasonalGreeting(today);
    // The greeting replaces even a mission read from the file; the vision is never replaced.
    if (!greeting.isEmpty())
        texts.mission = greeting;
    return texts;
}

} // namespace drav
