#pragma once

#include "foundation/ui/FormWindow.h"
#include "library/BranchYearChoice.h"

#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace drav {
class Clock;
}

namespace drav::ui {

class ProgressBar;

// The branch-and-year screen ("List of Available Branches  "): the branches of the data path, the years of
// the selected branch ("*" marks a year whose database cannot be opened), connecting with F2, Enter or a
// double-click, and creating the current year from the year before. After exec() selection() holds what
// the user connected to, or nothing when the screen was closed.
class BranchYearForm : public FormWindow
{
    Q_OBJECT
public:
    BranchYearForm(const QString& dataPath, const QString& userOutlet, const QString& activeYear,
        const QString& versionText, Settings& settings, Prompter& prompter, const Clock& clock,
        QWidget* parent = nullptr);

    const std::optional<BranchSelection>& selection() const { return m_selection; }
    const BranchYearChoice& choice() const { return m_choice; }

    QListWidget* branchList() const { return m_branches; }
    QComboBox* yearList() const { return m_years; }
    QLabel* connectCaption() const { return m_connectCaption; }
    QPushButton* createButton() const { return m_create; }

    // Connects to the selected branch and year and closes the screen (F2, Enter, double-click, the image).
    void connectSelected();
    // Creates the current year of the selected branch.
    void createYear();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showBranches();
    void showYears();
    void showConnectState();

    BranchYearChoice m_choice;
    QString m_versionText;
    std::optional<BranchSelection> m_selection;
    QListWidget* m_branches = nullptr;
    QComboBox* m_years = nullptr;
    QToolButton* m_connectImage = nullptr;
    QLabel* m_connectCaption = nullptr;
    QPushButton* m_create = nullptr;
    ProgressBar* m_progress = nullptr;
    bool m_filling = false;
};

} // namespace drav::ui
