/*
 * Formats a member's SMS log as a plain-text report and reads it from the SMS database.
 * readSmsHistory opens the database read-only and turns a missing file, an engine error or an
 * empty history into a warning. Only when rows exist does it build the text with smsHistoryText,
 * which groups neighbouring rows by due date and closes with a grand total.
 */
#include "messaging/SmsHistory.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace drav {

namespace {

QString times(int count)
{
    // Only counts above 1 take "times": 1 gives "1 time", 2 gives "2 times".
    return formatNumber(count, patterns::count) + (count > 1 ? u" times"_s : u" time"_s);
}

QString groupClose(const QDate& due, int count)
{
    return u" Total SMS Alerts for Due Date "_s + formatDate(due, patterns::numericDate) + u":  "_s
        + times(count);
}

} // namespace

QString smsHistoryText(const QString& name, const QList<SmsLogEntry>& rows)
{
    const QString rule64(64, u'-');
    QStringList lines;
    lines << u"SMS History of "_s + name + u":"_s;
    bool first = true;
    QDate group;
    int inGroup = 0;
    for (const SmsLogEntry& row : rows) {
        // Grouping follows neighbouring rows only, so it relies on rows sorted by due date. Due
        // dates A, A, B give "2 times" for A, "1 time" for B and "3 times" in all.
        if (first || row.dueDate != group) {
            // The first row opens a group without closing one first.
            if (!first)
                lines << rule64 << groupClose(group, inGroup);
            first = false;
            group = row.dueDate;
            inGroup = 0;
            lines << QString()
                  << u"          ***  Cut-Off Due Date: "_s + formatDate(group, patterns::numericDate)
                    + u"  ***"_s
                  << u" SMS Date     SMS Time      Due Amount      Cell. No.     Sender"_s << rule64;
        }
        ++inGroup;
        // The amount is right-justified to 12 characters after the "P" so the columns line up.
        lines << formatDate(row.smsDate.date(), patterns::numericDate) + u"   "_s
                + formatTime(row.smsDate.time(), patterns::stampTime) + u"   P"_s
                + formatNumber(row.amount, u"#,###,###,##0.00"_s).rightJustified(12) + u"   "_s + row.telno
                + u"   "_s + row.encoder;
    }
    // Closes the last open group; with no rows only the grand total is written.
    if (!first)
        lines << rule64 << groupClose(group, inGroup) << QString();
    lines << QString(28, u'-') << u" Total SMS Alerts Sent to: "_s
          << u"   "_s + name + u":  "_s + times(int(rows.size()));
    return lines.join(u'\n') + u'\n';
}

SmsHistory readSmsHistory(const QString& smsDatabase, const QString& idNo, const QString& name)
{
    SmsHistory history;
    if (!QFileInfo(smsDatabase).isFile()) {
        history.warning = u"SMS Database not found."_s;
        return history;
    }
    QList<SmsLogEntry> rows;
    try {
        Database db(smsDatabase, Database::Mode::ReadOnly);
        rows = SmsStore(db).history(idNo);
    } catch (const DbError& e) {
        history.warning = e.message();
        return history;
    }
    if (rows.isEmpty()) {
        history.warning = u"There's no SMS History found for: \n\n"_s + name + u"."_s;
        return history;
    }
    history.text = smsHistoryText(name, rows);
    return history;
}

} // namespace drav
