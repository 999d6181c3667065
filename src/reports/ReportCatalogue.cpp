/*
 * Describes the fixed list of reports, whose index is the report number the builders and formulas
 * switch on and whose key letter is 'A' plus that index. It also answers per-index questions:
 * library needs, date panel use and its button labels, formulas and option questions. A second
 * part turns Settings values into the date panel's dates and back: a range reads slots 1 and 2, a
 * single date reads slot 3. The rest formats the range and status texts that the panel, the
 * builders and the templates show.
 */
#include "reports/ReportCatalogue.h"

#include "foundation/Formats.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"

using namespace Qt::StringLiterals;

namespace drav {

namespace {

using P = ReportPreparation;
using F = ReportDataFile;

// The row order is the report number, so e.g. row 9 becomes index 9 with key 'J'.
std::array<CatalogueEntry, CatalogueSize> makeCatalogue()
{
    struct Row
    {
        const char16_t* caption;
        P preparation;
        const char16_t* templateName;
        // Only rows 20 and 22 fill it, the same indexes reportQuestion asks a Yes/No question for.
        const char16_t* otherTemplate;
        F dataFile;
    };
    // The inventory reports' template belongs to the inventory screen.
    static const Row rows[CatalogueSize] = {
        { u"Inventory Reports (Range)", P::Inventory, u"invent.rpt", u"", F::Report },
        { u"Inventory With Item Tracing (Range)", P::Inventory, u"invent.rpt", u"", F::Report },
        { u"Range Sales Per Member Status (Individual)", P::SalesPerStatus, u"CBFDOTC.rpt", u"", F::Report },
        { u"Range Sales Per Member Status (Summarized)", P::SalesPerStatus, u"CBFDOTC2.rpt", u"", F::Report },
        { u"Top Seller Based on Product", P::RankingScreen, u"", u"", F::None },
        { u"Top Seller Based on Payment", P::RankingScreen, u"", u"", F::None },
        { u"Percent to Downline Report", P::PercentDown, u"perdown.rpt", u"", F::Downline },
        { u"Past Due of Members Report", P::PastDue, u"dues.rpt", u"", F::Downline },
        { u"Current Due of Members Report", P::CurrentDue, u"dues2.rpt", u"", F::Downline },
        { u"D.R. Summary (Range)", P::CopyDeliveries, u"sysrep9.rpt", u"", F::Report },
        { u"T.R.A. Summary (Range)", P::CopyTras, u"sysrep10.rpt", u"", F::Report },
        { u"S.T.R. Summary (Range)", P::CopyTransfers, u"sysrep11.rpt", u"", F::Report },
        { u"Replacement Summary (Range)", P::CopyReplacements, u"sysrep12.rpt", u"", F::Report },
        { u"P.R. Summary (Range)", P::CopyReceipts, u"sysrep13.rpt", u"", F::Report },
        { u"Payment Reports (With T.R.A.)", P::PaymentsWithTra, u"sysrep14.rpt", u"", F::Report },
        { u"Payment Reports (Non-T.R.A.)", P::PaymentsNonTra, u"sysrep15.rpt", u"", F::Report },
        { u"Payment Reports (Cash Purchase)", P::PaymentsCash, u"sysrep16.rpt", u"", F::Report },
        { u"List of Used T.R.A. Numbers (Range)", P::CopyUsedTras, u"TRAUsed.rpt", u"", F::Report },
        { u"Cash Management Report", P::CashManagement, u"sysrep18.rpt", u"", F::Report },
        { u"List of Documents Not Yet Submitted", P::Unsubmitted, u"sysrep19.rpt", u"", F::Report },
        { u"T.R.A. Listing (By Members / All Listing)", P::CopySubmittedTras, u"sysrep20.rpt",
            u"tralisting.rpt", F::Report },
        { u"List of All Members", P::Nothing, u"sysrep21.rpt", u"", F::Transaction },
        { u"List of Item Names and Prices", P::Nothing, u"items2.rpt", u"items1.rpt", F::Library },
        { u"List of Areas and Outlets", P::Nothing, u"sysrep23.rpt", u"", F::Library },
    };
    // Each entry stores its index, its letter 'A' + index and the row's strings copied from
    // UTF-16.
    std::array<CatalogueEntry, CatalogueSize> result;
    for (int i = 0; i < CatalogueSize; ++i) {
        const Row& row = rows[i];
        result[i] = { i, QChar(u'A' + i), QString::fromUtf16(row.caption), row.preparation,
            QString::fromUtf16(row.templateName), QString::fromUtf16(row.otherTemplate), row.dataFile };
    }
    return result;
}

QString longDate(const QDate& date)
{
    return formatDate(date, patterns::longDate);
}

// Titles of the copy summaries 9 to 13, in front of the range text.
QString summaryTitle(int index)
{
    switch (index) {
    case 9:
        return u"DELIVERY RECEIPTS SUMMARY "_s;
    case 10:
        return u"TRUST RECEIPTS AGREEMENT SUMMARY "_s;
    case 11:
        return u"STOCK TRANSFER RECEIPTS SUMMARY "_s;
    case 12:
        return u"I.O.U. REPLACEMENTS SUMMARY "_s;
    case 13:
        return u"PROVISIONAL RECEIPTS SUMMARY "_s;
    default:
        return {};
    }
}

} // namespace

const std::array<CatalogueEntry, CatalogueSize>& reportCatalogue()
{
    // Built once, on the first call, and shared by every later one.
    static const std::array<CatalogueEntry, CatalogueSize> catalogue = makeCatalogue();
    return catalogue;
}

// Gives null for an index outside 0 to CatalogueSize - 1.
const CatalogueEntry* catalogueEntry(int index)
{
    if (index < 0 || index >= CatalogueSize)
        return nullptr;
    return &reportCatalogue()[index];
}

// Case-insensitive: 'j' maps to index 9, which is returned only when the caller lists it as
// available; letters past 'X' and other characters give -1.
int reportForKey(QChar key, const QList<int>& available)
{
    const QChar upper = key.toUpper();
    if (upper < u'A' || upper > u'X')
        return -1;
    const int index = upper.unicode() - u'A';
    return available.contains(index) ? index : -1;
}

// The inventory, sales and ranking reports (0 to 5) and the item and area lists (22, 23).
bool needsLibrary(int index)
{
    return (index >= 0 && index <= 5) || index == 22 || index == 23;
}

// Every index from 2 onward except the D.R., S.T.R., replacement and used T.R.A. reports (9, 11,
// 12, 17).
QList<int> cashierReports()
{
    QList<int> reports;
    for (int index = 2; index < CatalogueSize; ++index) {
        if (index != 9 && index != 11 && index != 12 && index != 17)
            reports.append(index);
    }
    return reports;
}

bool warnsWithoutLibrary(int index)
{
    return index >= 0 && index <= 3;
}

// Indexes 0 to 20 except the two ranking reports (4, 5), which have their own screen.
bool usesDatePanel(int index)
{
    return index >= 0 && index <= 20 && index != 4 && index != 5;
}

std::array<QString, 2> datePanelButtons(int index)
{
    // The inventory reports fetch or reload data on F5/F6, and every other report previews or
    // prints.
    if (index == 0 || index == 1)
        return { u"GET New = F5"_s, u"Load OLD = F6"_s };
    return { u"Preview = F5"_s, u"Print = F6"_s };
}

QString reportGreeting(const QTime& time, const QString& userName)
{
    // Hour 0 is midnight, 1-5 dawn, 6-11 morning, 12-17 afternoon and 18-23 evening; the text ends
    // in two spaces.
    const int hour = time.hour();
    QString part;
    if (hour == 0)
        part = u"midnight"_s;
    else if (hour <= 5)
        part = u"dawn"_s;
    else if (hour <= 11)
        part = u"morning"_s;
    else if (hour <= 17)
        part = u"afternoon"_s;
    else
        part = u"evening"_s;
    return u"Good reporting "_s + part + u", "_s + userName + u".  "_s;
}

ReportDates storedReportDates(const Settings& settings, const QDate& today)
{
    ReportDates dates;
    dates.range = settings.rangeDate();
    // A single date reads slot 3 and sets end equal to start, so callers can always use both.
    if (dates.range) {
        dates.start = settings.rangeDef(1, today);
        dates.end = settings.rangeDef(2, today);
    } else {
        dates.start = settings.rangeDef(3, today);
        dates.end = dates.start;
    }
    return dates;
}

// Invalid dates are not written, so the slot keeps its earlier value.
void storeReportDates(Settings& settings, const ReportDates& dates)
{
    settings.setRangeDate(dates.range);
    if (dates.range) {
        if (dates.start.isValid())
            settings.setRangeDef(1, dates.start);
        if (dates.end.isValid())
            settings.setRangeDef(2, dates.end);
    } else if (dates.start.isValid()) {
        settings.setRangeDef(3, dates.start);
    }
}

QDate storedBoxDefault(const Settings& settings, bool range, int box, const QDate& today)
{
    if (!range)
        return settings.rangeDef(3, today);
    // In a range, box 2 reads slot 2 and any other box reads slot 1.
    return settings.rangeDef(box == 2 ? 2 : 1, today);
}

QDate dateBoxValue(const QString& text, const QDate& fallback)
{
    // Text that does not parse as a date, including empty text, gives the fallback.
    const std::optional<QDate> date = parseUserDate(CleanText(text).trimmed());
    return date ? *date : fallback;
}

QString dateBoxText(const QDate& date)
{
    return longDate(date);
}

QString dateBoxEditText(const QDate& date)
{
    return formatDate(date, patterns::numericDate);
}

QString startAfterEndMessage()
{
    return u"Starting Date should not be greater than the Ending Date."_s;
}

std::optional<QString> checkReportDates(const ReportDates& dates)
{
    // Only a range can be out of order; a single date always passes.
    if (dates.range && dates.start > dates.end)
        return startAfterEndMessage();
    return std::nullopt;
}

QString reportRangeText(const ReportDates& dates)
{
    // Chooses by the range flag, while builderRangeText chooses by whether the two dates are equal
    // and words the text differently.
    if (!dates.range)
        return u"FOR "_s + longDate(dates.start);
    return u"FROM "_s + longDate(dates.start) + u" TO "_s + longDate(dates.end);
}

QString builderRangeText(const QDate& start, const QDate& end)
{
    if (start == end)
        return u"Date: "_s + longDate(start);
    return u"Range: From "_s + longDate(start) + u" to "_s + longDate(end);
}

QString allStatusLine()
{
    return u"<ALL STATUS> - X"_s;
}

// An empty code or "X" both show as every status.
QString statusLine(const StatusChoice& status)
{
    if (status.code.isEmpty() || status.code == u"X"_s)
        return allStatusLine();
    return status.description + u" - "_s + status.code;
}

QString statusCodeOfLine(const QString& line)
{
    // Reads the last character, so "<ALL STATUS> - X" gives "X" and a statusLine of a one-letter
    // code gives that code back.
    return line.right(1);
}

// Gives up to two formula assignments for the template; an empty second string means only one is
// set, and indexes without formulas get two empty strings.
std::array<QString, 2> reportFormulas(int index, const ReportDates& dates, const StatusChoice& status)
{
    const QString range = reportRangeText(dates);
    switch (index) {
    case 2:
    case 3: {
        // Empty or "X" means every status, as in statusLine.
        const bool all = status.code.isEmpty() || status.code == u"X"_s;
        const QString kind = index == 2 ? u"INDIVIDUAL REPORT"_s : u"SUMMARY REPORT"_s;
        const QString second = all ? QString(u"aaNax2 = 'ALL STATUS - "_s + kind + u"'"_s)
                                   : QString(u"aaNax2 = '"_s + status.description + u" "_s + kind + u"'"_s);
        return { u"aaNax='"_s + range + u"'"_s, second };
    }
    case 7:
        if (!dates.range)
            return { u"aAnax='Past Due Report as of "_s + longDate(dates.start) + u"'"_s, {} };
        return { u"aAnax='Past Due Report from "_s + longDate(dates.start) + u" to "_s + longDate(dates.end)
                + u"'"_s,
            {} };
    case 8:
        if (!dates.range)
            return { u"aAnax='Due Report as of "_s + longDate(dates.start)
                    + u" with 3 Days Notification Allowance'"_s,
                {} };
        return { u"aAnax='Due Report from "_s + longDate(dates.start) + u" to "_s + longDate(dates.end)
                + u" with 3 Days Notification Allowance'"_s,
            {} };
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        return { u"Aanax='"_s + summaryTitle(index) + range + u"'"_s, {} };
    case 17:
    case 20:
        return { u"Aanax='"_s + range + u"'"_s, {} };
    default:
        return {};
    }
}

std::optional<QString> reportQuestion(int index)
{
    if (index == 20)
        return u"Select an Option:\n\nYes = By Members\nNo = All Listing"_s;
    if (index == 22)
        return u"Select an Option:\n\nYes = Full Price Report\nNo = Summarize Price Report"_s;
    return std::nullopt;
}

QString missingTemplateWarning(int index)
{
    const CatalogueEntry* entry = catalogueEntry(index);
    // The file name is built from the index, e.g. index 9 names "SysRep9.rpt", and the caption is
    // left empty for an index outside the catalogue.
    return u"Warning!!!\n\n"_s + (entry ? entry->caption : QString()) + u"\n\nSysRep"_s
        + QString::number(index) + u".rpt file not found in application folder."_s;
}

QString nothingToPrintText()
{
    return u"There's nothing to print as of this moment."_s;
}

} // namespace drav
