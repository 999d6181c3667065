#pragma once

#include <QObject>

class QWidget;

namespace drav::ui {

// The focus highlight of every text box and combo box on the program's screens: gaining the focus paints
// the box 0x80C0FF with 0x800000 text and selects all its text; losing it cleans the text of a text box
// (CleanText: no apostrophe ever reaches a statement) and gives the box its colours back.
//
// Installed once on the application; it acts only inside windows marked with markScreen(), so the
// standard file and colour dialogs keep their own behaviour. Password boxes are highlighted but never
// cleaned (the password is taken exactly as typed), nor are boxes marked with keepText().
class FocusHighlight : public QObject
{
    Q_OBJECT
public:
    explicit FocusHighlight(QObject* parent = nullptr);

    // Installs one highlighter on the running application (idempotent).
    static void install();
    // Marks a window whose boxes get the highlight.
    static void markScreen(QWidget* window);
    // Exempts one box from the cleaning on leaving it.
    static void keepText(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace drav::ui
