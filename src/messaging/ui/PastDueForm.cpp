/*
 * Lists members with past dues as of a cut-off date and sends them SMS alerts in one batch. Enter
 * in the date box calls buildList, which runs computePastDues, writes the rows to the private
 * report database and reads them back into m_rows and the grid. sendAlerts then sends those rows
 * for m_listed, the cut-off of that build, and rebuilds the list afterwards. Both long runs go
 * through setBusy and keepGoing: keepGoing moves the progress bar and pumps events so Stop, Escape
 * or a close request can set m_stopRequested, which the next progress callback returns as false.
 * While busy, the inputs and Send are disabled and a second run is refused.
 */
#include "messaging/ui/PastDueForm.h"

#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "foundation/ui/ProgressBar.h"
#include "messaging/PastDueList.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace drav::ui {

namespace {

// The limits offered in the combo box; each item carries its number as data, which buildList
// passes to computePastDues. The first one, 50, is selected at start.
const int Limits[] = { 50, 100, 150, 200, 250, 300, 350, 400, 500 };

} // namespace

QString pastDueCaption(int count, const QDate& cutoff)
{
    const QString date = formatDate(cutoff, patterns::longDate);
    // A count above zero gives the "Found" caption with the number formatted by the pattern
    // #,###,##0; zero or less gives the "No detected" line, which sendAlerts also uses as its
    // warning when nothing is listed.
    if (count > 0)
        return u"Found "_s + formatNumber(count, u"#,###,##0"_s)
            + u" Member(s) with Past Due as of Cut-Off Date: "_s + date + u"..."_s;
    return u"No detected Past Due for Cut-Off Date: "_s + date + u"..."_s;
}

PastDueForm::PastDueForm(SmsAlertDispatch& dispatch, const Clock& clock, int level, Settings& settings,
    Prompter& prompter, QWidget* parent)
    : FormWindow(u"DuesForm"_s, settings, prompter, parent)
    , m_dispatch(dispatch)
    , m_clock(clock)
{
    setTitle(u"Members With Past Dues (Manual SMS Alert)  "_s);
    setMinimumSize(900, 560);

    auto* top = new QHBoxLayout;
    auto* cutoffLabel = new QLabel(u"Cut-Off Date:"_s, this);
    followColour(cutoffLabel);
    // Starts on the clock's today. The event filter installed below turns Enter, F2 and a
    // double-click in this box into a list build or the calendar popup.
    m_cutoff = new QDateEdit(clock.now().date(), this);
    m_cutoff->setObjectName(u"cutoffBox"_s);
    m_cutoff->setDisplayFormat(u"MMMM d, yyyy"_s);
    m_cutoff->setCalendarPopup(true);
    m_cutoff->installEventFilter(this);
    cutoffLabel->setBuddy(m_cutoff);
    auto* limitLabel = new QLabel(u"Limit:"_s, this);
    followColour(limitLabel);
    m_limit = new QComboBox(this);
    m_limit->setObjectName(u"limitList"_s);
    for (int limit : Limits)
        m_limit->addItem(QString::number(limit), limit);
    m_limit->setCurrentIndex(0);
    m_skipSent = new QCheckBox(u"Do not include those with Sent SMS count already..."_s, this);
    m_skipSent->setObjectName(u"skipSentBox"_s);
    m_skipSent->setChecked(true);
    // Below level 5 the box stays checked and locked, so members already alerted are always left
    // out of the batch.
    m_skipSent->setEnabled(level >= 5);
    followColour(m_skipSent);
    top->addWidget(cutoffLabel);
    top->addWidget(m_cutoff);
    top->addSpacing(12);
    top->addWidget(limitLabel);
    top->addWidget(m_limit);
    top->addSpacing(12);
    top->addWidget(m_skipSent, 1);
    contentLayout()->addLayout(top);

    m_caption = new QLabel(this);
    m_caption->setObjectName(u"captionLabel"_s);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    followColour(m_caption);
    contentLayout()->addWidget(m_caption);

    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(u"grid"_s);
    m_grid->setHorizontalHeaderLabels(
        { u" Name of Members"_s, u"SMS No."_s, u" Last Due Date"_s, u" Amount Due "_s, u"Sent SMS Count"_s });
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c)
        m_grid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    contentLayout()->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    m_progress = new ProgressBar(this);
    m_progress->setObjectName(u"progressBar"_s);
    m_stop = new QPushButton(u"Stop"_s, this);
    m_stop->setObjectName(u"stopButton"_s);
    // Stop is enabled only while setBusy(true) is in effect.
    m_stop->setEnabled(false);
    m_send = new QPushButton(u"Send SMS Alerts"_s, this);
    m_send->setObjectName(u"sendButton"_s);
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(m_stop);
    bottom->addWidget(m_send);
    contentLayout()->addLayout(bottom);

    connect(m_stop, &QPushButton::clicked, this, &PastDueForm::requestStop);
    connect(m_send, &QPushButton::clicked, this, &PastDueForm::sendAlerts);

    // The list of the last build stays in the report database only until the screen opens again.
    try {
        // A failure to clear is ignored so the screen still opens; the grid starts with no rows
        // either way.
        clearPastDueTable(dispatch.place().files.reportDatabase);
    } catch (const DbError&) { }
    // No caption until a list is built: "No detected Past Due" before Enter would report a search never made.
    m_caption->clear();
    m_cutoff->setFocus();
}

QDate PastDueForm::cutoff() const
{
    // An invalid date in the box falls back to the clock's today.
    const QDate d = m_cutoff->date();
    return d.isValid() ? d : m_clock.now().date();
}

void PastDueForm::setBusy(bool busy)
{
    m_busy = busy;
    // Every change of busy state clears a pending stop, so a Stop pressed during one run does not
    // cut short the next one.
    m_stopRequested = false;
    m_stop->setEnabled(busy);
    m_send->setEnabled(!busy);
    m_cutoff->setEnabled(!busy);
    m_limit->setEnabled(!busy);
}

bool PastDueForm::keepGoing(int done, int total)
{
    // Percent done by integer division, e.g. 37 of 150 gives 3700 / 150 = 24; a total of zero
    // shows 100 instead of dividing by zero.
    m_progress->ShowProgress(total > 0 ? done * 100 / total : 100);
    // Pumping events here is what lets the Stop button, Escape and a close request run inside a
    // long loop; the return value tells the caller whether to go on.
    QApplication::processEvents();
    return !m_stopRequested;
}

void PastDueForm::showRows(const QList<PastDueRow>& rows)
{
    // m_rows keeps the rows shown, so sendAlerts sends exactly what the grid lists.
    m_rows = rows;
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const PastDueRow& row = rows[r];
        // Cells are left-aligned by default; dates and counts are centred and amounts
        // right-aligned.
        auto cell
            = [&](int column, const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
                  auto* item = new QTableWidgetItem(text);
                  item->setTextAlignment(align);
                  m_grid->setItem(r, column, item);
              };
        cell(0, row.member);
        cell(1, row.telno);
        cell(2, formatDate(row.lastDueDate, patterns::numericDate), Qt::AlignCenter);
        cell(3, formatAmount(row.amountDue), Qt::AlignRight | Qt::AlignVCenter);
        cell(4, QString::number(row.sentCount), Qt::AlignCenter);
    }
}

void PastDueForm::buildList()
{
    // A rebuild is refused while a run is in progress or while isSliding() reports true.
    if (m_busy || isSliding())
        return;
    const QDate date = cutoff();
    // Writes the fallback date back, so the box shows the cut-off the list is built for.
    m_cutoff->setDate(date);
    setBusy(true);
    const SmsAlertPlace& place = m_dispatch.place();
    try {
        // The selected item's data, e.g. 100, goes to computePastDues as its limit.
        const PastDueBuild build = computePastDues(place.files, place.smsDatabase, date,
            m_limit->currentData().toInt(), [this](int done, int total) { return keepGoing(done, total); });
        // The rows pass through the report database and are read back, so the grid shows the
        // table's content.
        writePastDueTable(place.files.reportDatabase, build.rows);
        showRows(readPastDueTable(place.files.reportDatabase));
    } catch (const DbError& e) {
        setBusy(false);
        prompter().messageBox(Prompter::Icon::Warning, e.message());
        return;
    }
    // Set only after a successful build; sendAlerts does nothing but warn until it is valid and
    // rows are listed.
    m_listed = date;
    m_caption->setText(pastDueCaption(int(m_rows.size()), date));
    m_progress->ShowProgress(100);
    setBusy(false);
}

void PastDueForm::sendAlerts()
{
    if (m_busy || isSliding())
        return;
    // Nothing built yet, or an empty build: the "No detected" caption for the box's date serves as
    // the warning.
    if (!m_listed.isValid() || m_rows.isEmpty()) {
        prompter().messageBox(Prompter::Icon::Warning, pastDueCaption(0, cutoff()));
        return;
    }
    BatchOptions options;
    // The batch uses the cut-off of the listed rows, not whatever the date box shows now.
    options.cutoff = m_listed;
    options.skipAlreadySent = m_skipSent->isChecked();
    // Alerts of an earlier run whose outcome was never stored; only when there are some is the
    // user asked, otherwise resendUnknown keeps the value BatchOptions gives it.
    const int unknown = m_dispatch.unknownCount();
    if (unknown > 0)
        options.resendUnknown = prompter().messageBox(Prompter::Icon::Question,
            QString::number(unknown)
                + u" SMS alert(s) of an earlier run may have been sent already: the program stopped before "
                  u"their "
                  "outcome was kept.\n\nSend them again?"_s,
            true, true);
    setBusy(true);
    BatchResult result;
    try {
        result
            = sendPastDueAlerts(m_dispatch, m_rows, options, m_clock, [this](int done, int total, int sent) {
                  if (sent > 0)
                      m_caption->setText(
                          u"Sent SMS Alert(s): "_s + formatNumber(sent, u"#,###,##0"_s) + u"..."_s);
                  return keepGoing(done, total);
              });
    } catch (const DbError& e) {
        setBusy(false);
        prompter().messageBox(Prompter::Icon::Warning, e.message());
        return;
    }
    // Busy is cleared first because buildList refuses to run while busy.
    setBusy(false);
    // buildList reads the date box, so the listed cut-off is put back before the list is rebuilt
    // from the databases.
    m_cutoff->setDate(m_listed);
    buildList();
    // The message gives the sent count and the cut-off, plus a note when earlier-run alerts were
    // declined.
    QString message = batchFinishedMessage(result.sent, options.cutoff);
    if (result.skippedUnknown > 0)
        message += u"\n\n"_s + QString::number(result.skippedUnknown)
            + u" alert(s) of an earlier run were not sent again."_s;
    prompter().messageBox(Prompter::Icon::Information, message);
}

bool PastDueForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cutoff) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter is consumed, so the date box does not act on it as well.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                buildList();
                return true;
            }
            if (key == Qt::Key_F2) {
                // The calendar is set to the box's date first, so the popup opens on that date.
                if (QCalendarWidget* calendar = m_cutoff->calendarWidget()) {
                    calendar->setSelectedDate(m_cutoff->date());
                    // The popup opens on the arrow key the date box reserves for it.
                    QKeyEvent open(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
                    QApplication::sendEvent(m_cutoff, &open);
                }
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            QKeyEvent open(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
            QApplication::sendEvent(m_cutoff, &open);
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void PastDueForm::keyPressEvent(QKeyEvent* event)
{
    // Escape during a run only asks the loop to stop and the screen stays open; otherwise the base
    // class handles it.
    if (event->key() == Qt::Key_Escape && m_busy) {
        requestStop();
        return;
    }
    FormWindow::keyPressEvent(event);
}

void PastDueForm::reject()
{
    // A close during a run becomes a stop request, so reject does not close the dialog while a
    // loop is still working on its widgets.
    if (m_busy) {
        requestStop();
        return;
    }
    FormWindow::reject();
}

} // namespace drav::ui
