/*
 * Puts a dialog in front of a DiscountEditor, which holds the discount figures. Three boxes pass
 * text to the editor, and five figure labels and two formula labels show what it computes. Typing
 * in a box (editing) blanks the derived figures and disables ACCEPT. Leaving a box by Enter, an
 * arrow key or loss of focus passes its text to the editor through leave, rewrites the box with
 * the editor's text and redraws everything. ACCEPT stores the editor's accept() result and closes
 * only when that result has a value; Esc clears the result.
 */
#include "documents/ui/DiscForm.h"

#include "foundation/Formats.h"
#include "foundation/Prompter.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace drav::ui {

namespace {

// The three boxes in their order on the screen.
DiscountEditor::Field editorField(int index)
{
    // The cast relies on DiscountEditor::Field listing first percent, divisor and second percent
    // as 0, 1 and 2, in the order of the boxes.
    return static_cast<DiscountEditor::Field>(index);
}

} // namespace

DiscForm::DiscForm(Prompter& prompter, double grossTotal, QWidget* parent)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_editor(grossTotal)
{
    setObjectName(QStringLiteral("DiscForm"));
    setWindowTitle(QStringLiteral("Discount Editor"));
    auto* layout = new QGridLayout(this);
    auto value = [](const QString& name) {
        auto* label = new QLabel;
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(120);
        return label;
    };
    layout->addWidget(new QLabel(QStringLiteral("O.T.C. Gross Total >>>")), 0, 0);
    m_figures[0] = value(QStringLiteral("Gross"));
    layout->addWidget(m_figures[0], 0, 3);

    const char* names[3] = { "FirstPercent", "Divisor", "SecondPercent" };
    // Digits and separators only, up to six characters.
    const QRegularExpression allowed(QStringLiteral("[0-9.,]{0,6}"));
    for (int i = 0; i < 3; ++i) {
        m_fields[i] = new QLineEdit(m_editor.text(editorField(i)));
        m_fields[i]->setObjectName(QString::fromLatin1(names[i]));
        m_fields[i]->setMaxLength(6);
        // The validator is parented to its box, so it is deleted with the box.
        m_fields[i]->setValidator(new QRegularExpressionValidator(allowed, m_fields[i]));
        // The filter catches Enter, the arrow keys and loss of focus, and each of these commits
        // the box.
        m_fields[i]->installEventFilter(this);
        // textEdited fires only on typing, not on the setText in leave, so rewriting a box does
        // not blank the figures again.
        connect(m_fields[i], &QLineEdit::textEdited, this, &DiscForm::editing);
    }
    layout->addWidget(new QLabel(QStringLiteral("Less %")), 1, 0);
    layout->addWidget(m_fields[0], 1, 1);
    m_firstText = new QLabel;
    m_firstText->setObjectName(QStringLiteral("FirstFormula"));
    layout->addWidget(m_firstText, 1, 2);
    m_figures[1] = value(QStringLiteral("First"));
    layout->addWidget(m_figures[1], 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Balance")), 2, 0);
    m_figures[2] = value(QStringLiteral("Rest"));
    layout->addWidget(m_figures[2], 2, 3);
    layout->addWidget(new QLabel(QStringLiteral("Divide by / Less %")), 3, 0);
    auto* pair = new QHBoxLayout;
    pair->addWidget(m_fields[1]);
    pair->addWidget(m_fields[2]);
    layout->addLayout(pair, 3, 1);
    m_secondText = new QLabel;
    m_secondText->setObjectName(QStringLiteral("SecondFormula"));
    layout->addWidget(m_secondText, 3, 2);
    m_figures[3] = value(QStringLiteral("Second"));
    layout->addWidget(m_figures[3], 3, 3);
    m_figures[4] = value(QStringLiteral("Net"));
    layout->addWidget(m_figures[4], 4, 3);
    layout->addWidget(new QLabel(QStringLiteral("<<< O.T.C. Net Total")), 4, 2, Qt::AlignRight);
    m_accept = new QPushButton(QStringLiteral("ACCEPT"));
    m_accept->setObjectName(QStringLiteral("AcceptButton"));
    m_accept->setAutoDefault(false);
    connect(m_accept, &QPushButton::clicked, this, [this] {
        // When accept() gives no value, m_result stays empty and the dialog stays open.
        m_result = m_editor.accept();
        if (m_result)
            accept();
    });
    layout->addWidget(m_accept, 5, 3);
    // The first redraw fills the figures and ACCEPT's state before the dialog is shown.
    recompute();
}

void DiscForm::editing()
{
    // The gross figure (index 0) is left as it is, since it does not depend on the boxes.
    for (int i = 1; i < 5; ++i)
        m_figures[i]->setText(QStringLiteral("0.00"));
    m_accept->setEnabled(false);
}

void DiscForm::leave(int index)
{
    // The order matters: the editor first takes the raw text, then leave may warn and adjust it,
    // and only then is the box rewritten with the adjusted text.
    m_editor.edit(editorField(index), m_fields[index]->text());
    m_editor.leave(editorField(index), m_prompter);
    m_fields[index]->setText(m_editor.text(editorField(index)));
    recompute();
}

void DiscForm::recompute()
{
    const DiscountFigures figures = m_editor.figures();
    m_figures[0]->setText(formatAmount(figures.gross));
    m_figures[1]->setText(formatAmount(figures.first));
    m_figures[2]->setText(formatAmount(figures.rest));
    m_figures[3]->setText(formatAmount(figures.second));
    m_figures[4]->setText(formatAmount(figures.net));
    m_firstText->setText(figures.firstFormula);
    m_secondText->setText(figures.secondFormula);
    // Whether ACCEPT is enabled is decided by the editor, not by the dialog.
    m_accept->setEnabled(m_editor.acceptEnabled());
}

void DiscForm::moveFrom(int index, int step)
{
    leave(index);
    // Enter in the last box goes to ACCEPT only when it is enabled; otherwise the cursor stays in
    // the box.
    if (step > 0 && index == 2) {
        if (m_accept->isEnabled())
            m_accept->setFocus();
        return;
    }
    // Adding 3 keeps the index positive when stepping back: index 0 with step -1 gives (0 - 1 + 3)
    // % 3 = 2.
    m_fields[(index + step + 3) % 3]->setFocus();
    m_fields[(index + step + 3) % 3]->selectAll();
}

bool DiscForm::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != m_fields[i])
            continue;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                moveFrom(i, 1);
                return true;
            }
            if (key == Qt::Key_Down) {
                leave(i);
                m_fields[(i + 1) % 3]->setFocus();
                return true;
            }
            if (key == Qt::Key_Up) {
                leave(i);
                // (i + 2) % 3 is the box above, wrapping round: from box 0 it goes to box 2.
                m_fields[(i + 2) % 3]->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !m_accept->isEnabled()) {
            leave(i);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DiscForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Clearing the result makes result() empty after a cancel, whatever an earlier ACCEPT
        // attempt stored.
        m_result.reset();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace drav::ui
