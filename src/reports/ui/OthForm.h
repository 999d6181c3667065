#pragma once

#include "foundation/ui/FormWindow.h"
#include "reports/SalesRanking.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace drav::ui {

class ProgressBar;

// Where the ranking screen reads, writes and previews.
struct RankingScreenSetup
{
    RankingFiles files;
    PrintContext print; // runner, program folder, header folder, version text
    RankingMode mode = RankingMode::PerProduct;
    QString userOutlet;
    QString versionText;
    QDate today;
};

// "Top Sales Report": the two date boxes (stored defaults RangeDef1 and RangeDef2), the report name, the
// Status, Type and Top lists, the product list with its check boxes ("ALL PRODUCTS - XX" excludes the
// others), "Use Group Checking" (UseGroupCheck) and "GENERATE REPORT = F5" with the progress bar. Based on
// payment the Type and product lists stay on their first entries, disabled. A close request during a run asks
// whether to cancel it.
class OthForm : public FormWindow
{
    Q_OBJECT
public:
    OthForm(RankingScreenSetup setup, Settings& settings, Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* startBox() const { return m_start; }
    QLineEdit* endBox() const { return m_end; }
    QComboBox* reportList() const { return m_report; }
    QComboBox* statusList() const { return m_status; }
    QComboBox* typeList() const { return m_type; }
    QListWidget* productList() const { return m_products; }
    QComboBox* topList() const { return m_top; }
    QCheckBox* groupBox() const { return m_group; }
    QPushButton* generateButton() const { return m_generate; }
    ProgressBar* progressBar() const { return m_progress; }
    bool running() const { return m_running; }

    void generate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    std::optional<QDate> dateIn(QLineEdit* box) const;
    void leaveDate(QLineEdit* box);
    void productChanged(int row);
    void setRunning(bool running);
    bool keepGoing(int done, int total);

    RankingScreenSetup m_setup;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QComboBox* m_report = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_type = nullptr;
    QListWidget* m_products = nullptr;
    QComboBox* m_top = nullptr;
    QCheckBox* m_group = nullptr;
    QPushButton* m_generate = nullptr;
    ProgressBar* m_progress = nullptr;
    QList<ProductEntry> m_productEntries;
    bool m_running = false;
    bool m_cancel = false;
    bool m_checking = false;
};

// Opens the ranking screen modally (the report catalogue's entries 4 and 5); returns when it is closed.
void openSalesRanking(RankingScreenSetup setup, Settings& settings, Prompter& prompter, QWidget* parent);

} // namespace drav::ui
