/*
 * Produces the texts, tooltips and stored toggles of the main window's information area and rate
 * marker. The administrator's message and the advertisement line are read from text files, and the
 * picture path comes from the settings. Two toggles flip a stored setting and return its new value
 * for the caller to display.
 */
#include "session/InfoArea.h"

#include "foundation/Formats.h"
#include "foundation/Settings.h"
#include "session/MissionVision.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QTextStream>

namespace drav {

namespace {

// Returns no lines when the file cannot be opened. Text is decoded as UTF-8, and line endings are
// dropped.
QStringList readLines(const QString& file)
{
    QStringList lines;
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&source);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

} // namespace

QString adminMessage(const QString& file, const QDate& today)
{
    // A non-empty seasonal greeting wins, and the file is then not read at all.
    const QString greeting = seasonalGreeting(today);
    if (!greeting.isEmpty())
        return greeting;
    return readLines(file).join(QLatin1Char('\n'));
}

QString advertisementLine(const QString& file, const QDate& today)
{
    const QStringList lines = readLines(file);
    // Only the first two lines are used: the date on the first, the occasion on the second.
    if (lines.size() < 2)
        return {};
    const QString occasion = lines.at(1).trimmed();
    const std::optional<QDate> date = parseUserDate(lines.at(0).trimmed());
    if (occasion.isEmpty() || !date || !date->isValid())
        return {};
    // Counts the days from today to the date. For example, today the 10th and a date of the 15th
    // gives 5 and "5 days to ...". The 14th of the month gives 1, the 15th gives 0, and the 16th
    // gives -1, which is empty.
    const qint64 days = today.daysTo(*date);
    if (days > 1)
        return QString::number(days) + QStringLiteral(" days to ") + occasion + QStringLiteral("...");
    if (days == 1)
        return QStringLiteral("1 day to ") + occasion + QStringLiteral("...");
    if (days == 0)
        return QStringLiteral("Happy ") + occasion + QStringLiteral("!!!");
    return {};
}

QString informationPicture(const Settings& settings)
{
    const QString path = settings.matrixPicPath().trimmed();
    // The path must name a regular file; a folder or a missing path gives an empty result.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return path;
}

bool toggleInformationArea(Settings& settings, bool adminMessageShown)
{
    // While the administrator's message is shown, the result is forced to true and stored,
    // whatever the stored state was.
    const bool visible = adminMessageShown ? true : !settings.matrixPicVisible();
    settings.setMatrixPicVisible(visible);
    return visible;
}

QString informationToggleTip(bool visible)
{
    return visible ? QStringLiteral("Click to Hide the Main Screen InfoText = Shift-F9...")
                   : QStringLiteral("Click to Display the Main Screen InfoText = Shift-F9...");
}

QString rateMarkerText(bool hideRates)
{
    return hideRates ? QStringLiteral("$") : QStringLiteral("7");
}

QString rateMarkerTip(bool hideRates)
{
    return hideRates ? QStringLiteral(" Click to Display Rates during Printing... ")
                     : QStringLiteral(" Click to Hide Rates during Printing... ");
}

bool toggleRateMarker(Settings& settings)
{
    // Flips the stored hide flag and writes it back at once.
    const bool hide = !settings.xCashHideRate();
    settings.setXCashHideRate(hide);
    return hide;
}

} // namespace drav
