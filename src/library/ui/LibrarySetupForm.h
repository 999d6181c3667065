#pragma once

#include "foundation/ui/FormWindow.h"
#include "library/LibrarySetup.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace drav::ui {

// The library setup screen ("System Data Library Setup  "): six tabs of grids over the library. Insert or a
// double-click on a code adds through the tab's add box, Delete deletes after the checks, F5 and F6 go to the
// first and last row, a heading sorts, a double-click on a "(Button to Change)" column changes that value,
// typing on the item lists searches, Escape closes the open price grid, otherwise the screen. Every rule is
// LibrarySetup's; the screen shows and forwards.
class LibrarySetupForm : public FormWindow
{
    Q_OBJECT
public:
    LibrarySetupForm(LibrarySetup& setup, Settings& settings, Prompter& prompter, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    QTableWidget* grid(LibraryTab tab) const;
    QTableWidget* priceGrid() const { return m_priceGrid; }
    QWidget* pricePanel() const { return m_pricePanel; }
    QLabel* priceTitle() const { return m_priceTitle; }
    QLabel* searchCaption(LibraryTab tab) const;
    QPushButton* removePriceButton() const { return m_removePrice; }
    QPushButton* donePriceButton() const { return m_donePrice; }

    LibraryTab currentTab() const;
    // The tab's grid shown again from the library, keeping the current code when it is still there.
    void reload(LibraryTab tab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableWidget* makeGrid(LibraryTab tab, const QStringList& headings);
    QWidget* makeTab(LibraryTab tab, QTableWidget* grid, bool searchable);
    bool gridKey(LibraryTab tab, QKeyEvent* key);
    void addOn(LibraryTab tab);
    void deleteOn(LibraryTab tab);
    void cellActivated(LibraryTab tab, int row, int column);
    void showOutcome(const SetupOutcome& outcome);
    QString currentCode(LibraryTab tab) const;
    void selectCode(LibraryTab tab, const QString& code);
    void search(LibraryTab tab);
    std::optional<QString> pickFrom(CodeList list);
    void openPrices(int itemRow);
    void closePrices();
    void reloadPrices();
    void priceCellChanged(int row, int column);
    void addPrice();
    void rangeCellChanged(int row, int column);
    void tabChosen(int index);

    LibrarySetup& m_setup;
    QTabWidget* m_tabs = nullptr;
    QList<QTableWidget*> m_grids; // by LibraryTab
    QList<QLabel*> m_searchCaptions; // by LibraryTab; nullptr where the tab does not search
    QList<QString> m_searchTexts;
    QWidget* m_pricePanel = nullptr;
    QLabel* m_priceTitle = nullptr;
    QTableWidget* m_priceGrid = nullptr;
    QPushButton* m_removePrice = nullptr;
    QPushButton* m_donePrice = nullptr;
    QString m_priceItem;
    int m_lastTab = 0;
    bool m_filling = false;
};

// Opens the library setup screen over a parent window for the user of the session.
void openLibrarySetup(QWidget* parent, const QString& libraryDatabase, const QString& transactionDatabase,
    LibraryUser user, Settings& settings, Prompter& prompter);

} // namespace drav::ui
