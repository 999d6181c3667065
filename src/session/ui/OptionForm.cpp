/*
 * Shows one check box for each row that SystemOptionsEditor::rows returns, named "sysOption" plus
 * the row's number, and writes each toggle through setOption at once. A box whose row is not
 * editable is disabled and carries a tooltip saying so.
 */
#include "session/ui/OptionForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace drav::ui {

OptionForm::OptionForm(SystemOptionsEditor& editor, Settings& settings, Prompter& prompter, QWidget* parent)
    : FormWindow(QStringLiteral("OptionMenu"), settings, prompter, parent)
    , m_editor(editor)
{
    setTitle(QStringLiteral("System Options  "));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("optionPanel"));
    panel->setStyleSheet(
        QStringLiteral("#optionPanel { background: rgba(255,255,255,28); border-radius: 8px; }"));
    auto* list = new QVBoxLayout(panel);
    list->setContentsMargins(16, 12, 16, 12);
    list->setSpacing(7);
    for (const SystemOptionsEditor::Row& row : m_editor.rows()) {
        auto* box = new QCheckBox(row.caption, panel);
        box->setObjectName(QStringLiteral("sysOption%1").arg(row.number));
        box->setChecked(row.checked);
        box->setEnabled(row.editable);
        if (!row.editable)
            box->setToolTip(QStringLiteral("Your access level cannot change this option."));
        followColour(box);
        const int number = row.number;
        // The number is captured by value. A refused setOption puts the box back, and the signal
        // blocker keeps that undo from firing toggled again and calling setOption a second time.
        connect(box, &QCheckBox::toggled, this, [this, box, number](bool on) {
            if (!m_editor.setOption(number, on)) {
                const QSignalBlocker block(box);
                box->setChecked(!on);
                return;
            }
            // optionChanged is emitted only after the editor has accepted the value.
            emit optionChanged(number, on);
        });
        list->addWidget(box);
        m_boxes << box;
    }
    contentLayout()->addWidget(panel);

    auto* note = new QLabel(QStringLiteral("Changes are saved as soon as a box is clicked."), this);
    note->setObjectName(QStringLiteral("noteLabel"));
    QFont small = note->font();
    small.setItalic(true);
    note->setFont(small);
    followColour(note);
    contentLayout()->addWidget(note);

    // With no rows there is no box to focus, and the panel stays empty.
    if (!m_boxes.isEmpty())
        m_boxes.first()->setFocus();
    adjustSize();
}

} // namespace drav::ui
