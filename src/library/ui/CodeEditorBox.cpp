/*
 * Builds a modal box with one line edit per EditorField under a bold copy of the title, then a
 * status label and Save/Cancel, and passes field events to the callbacks the caller assigns.
 * Leaving a changed field runs onFieldLeft, and a double-click on a field runs
 * onFieldDoubleClicked through the event filter. Save first runs onFieldLeft for every field still
 * marked modified, then asks onSave for a SetupOutcome. A refused outcome shows its warning and
 * keeps the box open, while a done outcome accepts it. An empty callback skips its step.
 */
#include "library/ui/CodeEditorBox.h"

#include "foundation/Prompter.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace drav::ui {

using namespace Qt::StringLiterals;

CodeEditorBox::CodeEditorBox(
    const QString& title, const QList<EditorField>& fields, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_prompter(prompter)
{
    setObjectName(u"codeEditorBox"_s);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(u"editorTitle"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* form = new QFormLayout;
    for (int i = 0; i < fields.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(u"field%1"_s.arg(i));
        edit->setMaxLength(fields[i].maxLength);
        edit->setReadOnly(fields[i].readOnly);
        if (fields[i].readOnly)
            edit->setFocusPolicy(Qt::NoFocus);
        // Fields longer than ten characters get the wide entry (360 pixels); short code fields get
        // 110.
        edit->setMinimumWidth(fields[i].maxLength > 10 ? 360 : 110);
        edit->installEventFilter(this);
        // Only a field the user changed is looked up. The flag is cleared before the call, so a
        // repeated editingFinished for the same edit does not run the look-up twice. The field
        // index is captured by value.
        connect(edit, &QLineEdit::editingFinished, this, [this, i] {
            if (onFieldLeft && m_fields[i]->isModified()) {
                m_fields[i]->setModified(false);
                onFieldLeft(*this, i);
            }
        });
        form->addRow(fields[i].caption, edit);
        m_fields << edit;
    }
    layout->addLayout(form);

    m_status = new QLabel(this);
    m_status->setObjectName(u"statusLabel"_s);
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(u"&Save"_s, this);
    m_save->setObjectName(u"saveButton"_s);
    m_cancel = new QPushButton(u"&Cancel"_s, this);
    m_cancel->setObjectName(u"cancelButton"_s);
    // With autoDefault off on both buttons, Enter in a field presses neither Save nor Cancel.
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &CodeEditorBox::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CodeEditorBox::setStatus(const QString& status)
{
    m_status->setText(status);
}

bool CodeEditorBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && onFieldDoubleClicked) {
        // indexOf gives -1 for watched objects that are not one of the fields. A double-click on a
        // field is consumed, so the line edit does not also handle it.
        const int index = m_fields.indexOf(qobject_cast<QLineEdit*>(watched));
        if (index >= 0) {
            onFieldDoubleClicked(*this, index);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CodeEditorBox::save()
{
    // A field still being typed in has not been looked up yet.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->isModified() && onFieldLeft) {
            m_fields[i]->setModified(false);
            onFieldLeft(*this, i);
        }
    // Without onSave, Save has no effect and the box stays open.
    if (!onSave)
        return;
    const SetupOutcome outcome = onSave(*this);
    if (outcome.result == SetupOutcome::Result::Refused) {
        m_prompter.messageBox(Prompter::Icon::Warning, outcome.message);
        return;
    }
    // An outcome that is neither refused nor done keeps the box open without a message.
    if (outcome.done())
        accept();
}

} // namespace drav::ui
