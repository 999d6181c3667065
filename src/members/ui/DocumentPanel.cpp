/*
 * Shows one document at a time under the search bar, with the kind's document list beside it.
 * showDocument sets the kind and number and marks the list stale. displayNumber puts the number in
 * the field, then either hands it to the document screen's shower, once one is set, or looks up
 * the party and date itself through RecordSearch. The list is read only when it opens while stale,
 * so opening a document does not read it. Moving the list's current row feeds displayNumber; Enter
 * or a double-click there closes the list and raises listFinished.
 */
#include "members/ui/DocumentPanel.h"

#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/ui/FittingLabel.h"
#include "members/ui/DocumentList.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace drav::ui {

DocumentPanel::DocumentPanel(const DatabasePaths& paths, QWidget* parent)
    : QFrame(parent)
    , m_paths(paths)
{
    setObjectName(QStringLiteral("DocumentPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QGridLayout(this);
    m_title = new QLabel;
    QFont big = m_title->font();
    big.setBold(true);
    // Bold at 1.3 times the default size: a 9-point font becomes 11.7 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_title->setFont(big);
    layout->addWidget(m_title, 0, 0, 1, 4);
    m_number = new QLineEdit;
    m_number->setObjectName(QStringLiteral("Nums"));
    m_number->setReadOnly(true);
    m_number->setMaximumWidth(110);
    m_arrow = new QToolButton;
    m_arrow->setObjectName(QStringLiteral("ListArrow"));
    m_arrow->setText(QStringLiteral("\u25BC"));
    m_arrow->setToolTip(QStringLiteral("Open or close the document list"));
    // A long name or S.I. number ends in "..." rather than widening the main window.
    m_party = new FittingLabel(FittingLabel::Fit::Elide);
    m_date = new QLabel;
    layout->addWidget(new QLabel(QStringLiteral("No.:")), 1, 0);
    layout->addWidget(m_number, 1, 1);
    layout->addWidget(m_arrow, 1, 2);
    layout->addWidget(m_date, 1, 3);
    layout->addWidget(m_party, 2, 0, 1, 4);
    m_list = new DocumentList(m_paths);
    m_list->hide();
    layout->addWidget(m_list, 3, 0, 1, 4);
    // Empty row 4 takes the spare height, so rows 0 to 3 stay packed at the top; setDocumentScreen
    // moves this stretch to row 5.
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(3, 1);
    // Toggling goes through setListOpen, so a stale list is read as it opens.
    connect(m_arrow, &QToolButton::clicked, this, [this] { setListOpen(!listOpen()); });
    connect(m_list, &DocumentList::documentShown, this, &DocumentPanel::displayNumber);
    connect(m_list, &DocumentList::failed, this, &DocumentPanel::warning);
    connect(m_list, &DocumentList::finished, this, [this] {
        setListOpen(false);
        emit listFinished();
    });
}

void DocumentPanel::showDocument(RecordKind kind, const QString& number)
{
    m_kind = kind;
    m_title->setText(RecordSearch::documentAreaTitle(kind));
    m_lastOpened = number;
    // The list is read again, in its default order, the next time it opens.
    m_listStale = true;
    // Hidden directly rather than through setListOpen, so it stays stale until the next open.
    m_list->hide();
    displayNumber(number);
    show();
}

void DocumentPanel::setDocumentScreen(QWidget* screen, DocumentShower shower)
{
    m_shower = std::move(shower);
    // The constructor installed a QGridLayout, which is what makes this cast hold.
    auto* layout = static_cast<QGridLayout*>(this->layout());
    // Hides every widget but the list, the read-only fields included; the list keeps its row 3 and
    // can still open above the screen.
    for (int i = layout->count() - 1; i >= 0; --i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (w && w != m_list)
            w->hide();
    }
    layout->addWidget(screen, 5, 0, 1, 4);
    layout->setRowStretch(4, 0);
    layout->setRowStretch(5, 1);
}

void DocumentPanel::displayNumber(const QString& number)
{
    m_number->setText(number);
    // Once a shower is set, the party and date labels are no longer updated here.
    if (m_shower) {
        m_shower(m_kind, number);
        return;
    }
    const RecordSearch search(m_paths);
    std::optional<RecordSearch::Found> found;
    try {
        found = search.ExecSearch(m_kind, number);
    } catch (const DbError& error) {
        emit warning(error.message());
    }
    m_party->setText(found ? found->name : QString());
    m_date->setText(found ? formatDate(found->date, patterns::numericDate) : QString());
}

void DocumentPanel::setListOpen(bool open)
{
    // Reads only when stale; load resets the order to the default. The row selected is the field's
    // number, and a false return (number not listed) leaves the selection as load set it.
    if (open && m_listStale) {
        m_list->load(m_kind);
        m_listStale = false;
        m_list->selectNumber(m_number->text());
    }
    m_list->setVisible(open);
    // Focus goes to the list so its keys (rows, Enter) work at once.
    if (open)
        m_list->setFocus();
}

bool DocumentPanel::listOpen() const
{
    // isVisible is also false while the panel itself is hidden, so the list counts as closed then.
    return m_list->isVisible();
}

} // namespace drav::ui
