#pragma once

#include "foundation/ui/FormWindow.h"
#include "messaging/SmsAlerts.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace drav {
class Clock;
}

namespace drav::ui {

class ProgressBar;

// "Members With Past Dues (Manual SMS Alert)": the cut-off date (Enter builds the list, F2 opens the
// calendar), the limit list, the check box that leaves out members already alerted (level 5 may change it),
// the grid with its caption, the progress bar with its stop button, and the batch send.
class PastDueForm : public FormWindow
{
    Q_OBJECT
public:
    PastDueForm(SmsAlertDispatch& dispatch, const Clock& clock, int level, Settings& settings,
        Prompter& prompter, QWidget* parent = nullptr);

    QDateEdit* cutoffBox() const { return m_cutoff; }
    QComboBox* limitList() const { return m_limit; }
    QCheckBox* skipSentBox() const { return m_skipSent; }
    QTableWidget* grid() const { return m_grid; }
    QLabel* captionLabel() const { return m_caption; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* stopButton() const { return m_stop; }
    ProgressBar* progressBar() const { return m_progress; }
    bool busy() const { return m_busy; }

    void buildList();
    void sendAlerts();
    void requestStop() { m_stopRequested = true; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void showRows(const QList<PastDueRow>& rows);
    void setBusy(bool busy);
    bool keepGoing(int done, int total);
    QDate cutoff() const;

    SmsAlertDispatch& m_dispatch;
    const Clock& m_clock;
    QDateEdit* m_cutoff = nullptr;
    QComboBox* m_limit = nullptr;
    QCheckBox* m_skipSent = nullptr;
    QLabel* m_caption = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_stop = nullptr;
    ProgressBar* m_progress = nullptr;
    QList<PastDueRow> m_rows;
    QDate m_listed; // the cut-off of the rows shown
    bool m_busy = false;
    bool m_stopRequested = false;
};

// The grid caption of a list.
QString pastDueCaption(int count, const QDate& cutoff);

} // namespace drav::ui
