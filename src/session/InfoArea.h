#pragma once

#include <QDate>
#include <QString>

namespace drav {

class Settings;

// The administrator's message of the information area: every line of Holvard/textmorvane.txt joined by
// line breaks; the seasonal greeting of the day takes its place. Empty when the file is missing.
QString adminMessage(const QString& file, const QDate& today);

// The advertisement line from Holvard/adtext.txt (a date on the first line, an occasion on the second):
// "<n> days to <occasion>...", "1 day to <occasion>..." the day before, "Happy <occasion>!!!" on the day,
// empty afterwards, or when either line is missing or the date cannot be read.
QString advertisementLine(const QString& file, const QDate& today);

// The picture of DataPath/MatrixPicPath when it names an existing file; empty otherwise.
QString informationPicture(const Settings& settings);

// Shift-F9 and the "J" label: toggles DataPath/MatrixPicVisible and returns the new state. While the
// administrator's message is shown the area cannot be hidden: it stays (and is stored) shown.
bool toggleInformationArea(Settings& settings, bool adminMessageShown);
// The "J" label's tooltip for the current state.
QString informationToggleTip(bool visible);

// The rate marker beside the document options: "$" when rates are hidden during printing, "7" otherwise.
QString rateMarkerText(bool hideRates);
QString rateMarkerTip(bool hideRates);
// A click on the marker: toggles Options/xCashHideRate and returns the new value.
bool toggleRateMarker(Settings& settings);

} // namespace drav
