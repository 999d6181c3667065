#pragma once

#include "foundation/ui/FormWindow.h"
#include "session/MenuDispatch.h"

#include <QList>
#include <optional>

class QLabel;
class QToolButton;

namespace drav::ui {

// The "All Icons and Shortcuts" window (the "M" label, F2): the entries of the icon list and the top strip
// as buttons, five per row, the line naming the entry pointed at, and the list of the main screen's
// keyboard shortcuts. Choosing an entry (a click, or F3 to F12) closes the window; the main window then
// opens chosenEntry().
class IconsForm : public FormWindow
{
    Q_OBJECT
public:
    IconsForm(const QList<int>& entries, const std::optional<PrinterChoice>& printer, Settings& settings,
        Prompter& prompter, QWidget* parent = nullptr);

    int chosenEntry() const { return m_chosen; }
    QList<QToolButton*> buttons() const { return m_buttons; }
    QLabel* entryLine() const { return m_line; }
    QLabel* shortcutList() const { return m_shortcuts; }
    // Enlarges the icon of one entry and returns every other to its usual size.
    void highlight(int entry);
    void choose(int entry);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<int> m_entries;
    std::optional<PrinterChoice> m_printer;
    QList<QToolButton*> m_buttons;
    QLabel* m_line = nullptr;
    QLabel* m_shortcuts = nullptr;
    int m_chosen = -1;
};

} // namespace drav::ui
