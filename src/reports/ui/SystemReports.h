#pragma once

#include "reports/ReportCatalogueRun.h"

#include <QDate>
#include <QDialog>
#include <QTime>

class QButtonGroup;
class QCalendarWidget;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace drav::ui {

class ProgressBar;

// The "System Reports Area  " screen: the catalogue of the reports the user may run, chosen by key letter or
// click, and the date panel that asks for the dates of a report and runs it to the preview (F5) or the
// printer (F6). The screen shows and forwards only: the rules are the catalogue's (reports/).
class SystemReports : public QDialog
{
    Q_OBJECT
public:
    // available: the reports of the user's level and System Option 12, in catalogue order.
    SystemReports(CatalogueContext context, QList<int> available, const QString& userName, const QTime& now,
        const QDate& today, QWidget* parent = nullptr);

    // For tests and the screenshot.
    QListWidget* reportList() const { return m_list; }
    QFrame* datePanel() const { return m_panel; }
    QLineEdit* startBox() const { return m_start; }
    QLineEdit* endBox() const { return m_end; }
    QCalendarWidget* calendar() const { return m_calendar; }
    QComboBox* statusList() const { return m_status; }
    QPushButton* firstButton() const { return m_preview; }
    QPushButton* secondButton() const { return m_print; }
    QRadioButton* oneDateOption() const { return m_oneDate; }
    QRadioButton* rangeOption() const { return m_range; }
    QLabel* heading() const { return m_heading; }
    int chosenReport() const { return m_report; }
    bool preparing() const { return m_preparing; }

    // Chooses a report as its letter or its icon does.
    void chooseReport(int report);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void openDatePanel(int report);
    void closeDatePanel();
    void setRangeMode(bool range);
    void run(int destination);
    void boxEntered(QLineEdit* box);
    void boxLeft(QLineEdit* box);
    void moveCalendarBelow(QLineEdit* box);
    void fitColumns();
    QList<QLineEdit*> visibleBoxes() const;
    ReportDates panelDates() const;

    CatalogueContext m_context;
    QList<int> m_available;
    QDate m_today;
    int m_report = -1;
    bool m_preparing = false;
    bool m_cancel = false;
    QLineEdit* m_lastBox = nullptr;

    QLabel* m_heading = nullptr;
    QListWidget* m_list = nullptr;
    QFrame* m_panel = nullptr;
    QLabel* m_panelTitle = nullptr;
    QRadioButton* m_oneDate = nullptr;
    QRadioButton* m_range = nullptr;
    QLabel* m_startLabel = nullptr;
    QLabel* m_endLabel = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QLabel* m_statusLabel = nullptr;
    QComboBox* m_status = nullptr;
    QFrame* m_calendarPanel = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_print = nullptr;
    ProgressBar* m_progress = nullptr;
    QList<StatusChoice> m_statuses;
};

} // namespace drav::ui
