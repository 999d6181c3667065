#pragma once

#include "foundation/ui/FormWindow.h"
#include "session/SystemOptionsEditor.h"

#include <QList>

class QCheckBox;

namespace drav::ui {

// The System Options screen ("System Options  "): one check box per option in order 0 to 17, enabled from
// the level each option names. A click stores the option at once; there is no OK or Cancel. Escape (once
// the screen has slid in) or the "X" closes it.
class OptionForm : public FormWindow
{
    Q_OBJECT
public:
    OptionForm(
        SystemOptionsEditor& editor, Settings& settings, Prompter& prompter, QWidget* parent = nullptr);

    const QList<QCheckBox*>& boxes() const { return m_boxes; }

signals:
    // An option was stored; the main window applies the flags that changed.
    void optionChanged(int number, bool on);

private:
    SystemOptionsEditor& m_editor;
    QList<QCheckBox*> m_boxes;
};

} // namespace drav::ui
