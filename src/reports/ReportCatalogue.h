#pragma once

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

namespace drav {

class Settings;

// The database a report's template reads as its data file.
enum class ReportDataFile {
    None, // the report has no template of its own (the rankings screen)
    Report, // the report database (dumrep.mdb)
    Downline, // the percent-to-downline and dues database (dummy.mdb)
    Transaction, // the branch's transaction database
    Library, // the library
};

// What prepares a report's rows before the engine is called.
enum class ReportPreparation {
    Inventory, // 0 and 1: the inventory build (set by the program)
    SalesPerStatus, // 2, 3
    RankingScreen, // 4, 5: the sales ranking screen (set by the program)
    PercentDown, // 6
    PastDue, // 7
    CurrentDue, // 8
    CopyDeliveries, // 9
    CopyTras, // 10: T.R.A.s into the D.R. tables
    CopyTransfers, // 11
    CopyReplacements, // 12: into the D.R. tables
    CopyReceipts, // 13
    PaymentsWithTra, // 14
    PaymentsNonTra, // 15
    PaymentsCash, // 16
    CopyUsedTras, // 17
    CashManagement, // 18 (set by the program)
    Unsubmitted, // 19
    CopySubmittedTras, // 20
    Nothing, // 21 to 23: the template reads the files as they are
};

// One line of the report catalogue.
struct CatalogueEntry
{
    int index = 0; // 0 to 23
    QChar key; // A for 0 ... X for 23
    QString caption;
    ReportPreparation preparation = ReportPreparation::Nothing;
    QString templateName; // file name in the dummy folder; empty for the ranking screen
    QString otherTemplate; // the template of the "No" answer of reports 20 and 22
    ReportDataFile dataFile = ReportDataFile::None;
};

inline constexpr int CatalogueSize = 24;

// The 24 reports in catalogue order.
const std::array<CatalogueEntry, CatalogueSize>& reportCatalogue();
// The entry of an index; nothing outside 0..23.
const CatalogueEntry* catalogueEntry(int index);
// The report a key letter chooses among the available ones (either case); -1 when none.
int reportForKey(QChar key, const QList<int>& available);

// The reports the cashier's "&Other Available Reports for Cashier" offers whatever the level: 2 to 8, 10, 13
// to 16 and 18 to 23.
QList<int> cashierReports();

// Reports that need the library: 0 to 5, 22 and 23. Of these 4, 5, 22 and 23 say nothing when it is missing;
// the others warn.
bool needsLibrary(int index);
bool warnsWithoutLibrary(int index);
// Reports that open the date panel: every one except 4, 5 and 21 to 23.
bool usesDatePanel(int index);
// The date panel's buttons: "GET New = F5" / "Load OLD = F6" for reports 0 and 1, "Preview = F5" /
// "Print = F6" for the others.
std::array<QString, 2> datePanelButtons(int index);

// The screen's heading: the greeting of the hour followed by the user name and ".  ".
QString reportGreeting(const QTime& time, const QString& userName);

// ---- Dates ---------------------------------------------------------------------------------------------

// The dates the panel hands over. In one-date mode the end is the start.
struct ReportDates
{
    bool range = true;
    QDate start;
    QDate end;

    static ReportDates oneDate(const QDate& date) { return { false, date, date }; }
    static ReportDates between(const QDate& start, const QDate& end) { return { true, start, end }; }
};

// The panel as it opens: the mode of RangeDate and the stored dates (today when never stored).
ReportDates storedReportDates(const Settings& settings, const QDate& today);
// Keeps the mode and the valid dates for the next time (RangeDef1/RangeDef2, or RangeDef3).
void storeReportDates(Settings& settings, const ReportDates& dates);
// The stored default of a date box: box 1 start and 2 end in range mode; RangeDef3 in one-date mode.
QDate storedBoxDefault(const Settings& settings, bool range, int box, const QDate& today);

// What a date box holds when it is left: the cleaned text read as a date, or the fallback when it is none
// (02/30/2016 is none).
QDate dateBoxValue(const QString& text, const QDate& fallback);
// A date as the box shows it when left ("mmmm d, yyyy") and when entered ("mm/dd/yyyy").
QString dateBoxText(const QDate& date);
QString dateBoxEditText(const QDate& date);

// The refusal of a range whose start is after its end; nothing when the dates may be used.
std::optional<QString> checkReportDates(const ReportDates& dates);
QString startAfterEndMessage();

// "FOR " + the date, or "FROM " + start + " TO " + end, dates as "mmmm d, yyyy".
QString reportRangeText(const ReportDates& dates);
// "Date: " + the date when the two dates are the same, else "Range: From " + start + " to " + end.
QString builderRangeText(const QDate& start, const QDate& end);

// ---- Formulas and texts --------------------------------------------------------------------------------

// The status list of reports 2 and 3: "<ALL STATUS> - X" first, then statdesc + " - " + statcode.
struct StatusChoice
{
    QString code; // "X" for all
    QString description; // empty for all
};
QString statusLine(const StatusChoice& status);
QString allStatusLine();
// The status code a list line stands for: its last character.
QString statusCodeOfLine(const QString& line);

// Formulas 0 and 1 of a report run with the panel's dates (and, for 2 and 3, the chosen status).
std::array<QString, 2> reportFormulas(int index, const ReportDates& dates, const StatusChoice& status = {});

// The questions of reports 20 and 22 (Yes takes the entry's template, No its other one).
std::optional<QString> reportQuestion(int index);

// "Warning!!!", the caption and "SysRep" + number + ".rpt file not found in application folder.".
QString missingTemplateWarning(int index);
QString nothingToPrintText();

} // namespace drav
