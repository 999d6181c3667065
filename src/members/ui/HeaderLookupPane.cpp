/*
 * A floating pane over the document area that fills a header field by search. open places it under
 * the field and loads the unfiltered list; each change of the search text reloads it through
 * RecordSearch; choose writes the chosen line's code and description into the field and its label.
 * Key presses on both the search box and the list pass through eventFilter: Enter chooses, Escape
 * closes and returns to the field, and arrow and page keys typed in the search box move the list's
 * current row. Field, label and focus targets are held as QPointers, so a widget deleted while the
 * pane is open reads as null and is skipped.
 */
#include "members/ui/HeaderLookupPane.h"

#include "foundation/DbError.h"
#include "foundation/Text.h"
#include "members/SearchListKeys.h"
#include "members/ui/SearchPlaceholder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace drav::ui {

HeaderLookupPane::HeaderLookupPane(const DatabasePaths& paths, QString webAddress, QWidget* area)
    : QFrame(area)
    , m_paths(paths)
    , m_webAddress(std::move(webAddress))
{
    setObjectName(QStringLiteral("HeaderLookup"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("SearchText2"));
    m_text->setMaxLength(100);
    m_placeholder = addSearchPlaceholder(m_text);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("SCombos2"));
    layout->addWidget(m_text);
    layout->addWidget(m_list, 1);
    // Filtering both widgets lets Enter and Escape work whether the cursor is in the box or in the
    // list.
    m_text->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) {
        refreshPlaceholder();
        // The text is cleaned and trimmed before the search, so "  ab " searches "ab".
        LoadSearch2(CleanText(text).trimmed());
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    hide();
}

void HeaderLookupPane::open(RecordKind kind, HeaderLookupField field, QLineEdit* fieldBox,
    QLabel* descriptionLabel, QList<QWidget*> nextFocus, QWidget* saveButton, QWidget* dateField)
{
    m_kind = kind;
    m_field = field;
    m_fieldBox = fieldBox;
    m_description = descriptionLabel;
    m_next.clear();
    // Copied into QPointers so a target deleted later is seen as null in choose.
    for (QWidget* w : nextFocus)
        m_next << w;
    m_save = saveButton;
    m_date = dateField;

    QWidget* area = parentWidget();
    // The field's bottom-left corner in the area's coordinates; the pane's top edge goes there.
    const QPoint at = fieldBox->mapTo(area, QPoint(0, fieldBox->height()));
    const int left = fieldBox->mapTo(area, QPoint(0, 0)).x();
    // As wide as the area less twice the field's offset, down to 150 twips above the area's bottom.
    setGeometry(left, at.y(), qMax(200, area->width() - 2 * left), qMax(120, area->height() - 10 - at.y()));
    // Blocked so clearing does not run the textChanged handler; the one empty search is run
    // explicitly below.
    m_text->blockSignals(true);
    m_text->clear();
    m_text->blockSignals(false);
    refreshPlaceholder();
    LoadSearch2(QString());
    show();
    raise();
    m_text->setFocus();
}

void HeaderLookupPane::LoadSearch2(const QString& text)
{
    // The wait cursor stays up through the search and is restored after the list is filled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RecordSearch search(m_paths, m_webAddress);
    SearchList list;
    try {
        list = search.LoadSearch2(m_kind, m_field, text);
    } catch (const DbError& error) {
        // The file at fault, not an empty list.
        list.warning = error.message();
    }
    // Cleared on failure as well, so lines from an earlier search do not remain.
    m_list->clear();
    if (list.warning)
        emit warning(*list.warning);
    m_list->addItems(list.lines);
    // With no lines the list is hidden, leaving only the search box.
    m_list->setVisible(!list.lines.isEmpty());
    QApplication::restoreOverrideCursor();
}

void HeaderLookupPane::choose(int row)
{
    if (row <= 0 || row >= m_list->count())
        return;
    const QString line = m_list->item(row)->text();
    const QString code = RecordSearch::lineCode(line);
    const QString description = RecordSearch::lineDescription(line);
    // The cursor moves on first, so the field's own focus handling does not see the pane.
    QWidget* target = nullptr;
    // Only the first three candidates are tried; deleted, hidden, disabled and read-only line
    // edits are passed over.
    for (int i = 0; i < m_next.size() && i < 3 && !target; ++i) {
        QWidget* w = m_next[i];
        auto* box = qobject_cast<QLineEdit*>(w);
        if (w && w->isVisible() && w->isEnabled() && !(box && box->isReadOnly()))
            target = w;
    }
    if (!target && m_save && m_save->isEnabled())
        target = m_save;
    // If m_date is null too, the cursor is not moved at all.
    if (!target)
        target = m_date;
    if (target)
        target->setFocus();
    closePane();
    if (m_fieldBox)
        m_fieldBox->setText(code);
    if (m_description)
        m_description->setText(description);
    // Raised after the field and label hold the new values, so receivers read them already
    // written.
    emit chosen(code, description);
}

void HeaderLookupPane::closePane()
{
    hide();
}

void HeaderLookupPane::refreshPlaceholder()
{
    m_placeholder->setVisible(m_text->text().isEmpty());
}

bool HeaderLookupPane::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled; every other event goes on unchanged.
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter is consumed even when choose rejects the row, so it never reaches the field or
        // list.
        choose(m_list->currentRow());
        return true;
    }
    if (key == Qt::Key_Escape) {
        closePane();
        if (m_fieldBox)
            m_fieldBox->setFocus();
        return true;
    }
    // The list keeps its own arrow and page handling; only the search box's are redirected.
    if (watched != m_text)
        return QFrame::eventFilter(watched, event);
    std::optional<ListKey> move;
    if (key == Qt::Key_Down)
        move = ListKey::Down;
    else if (key == Qt::Key_Up)
        move = ListKey::Up;
    else if (key == Qt::Key_PageDown)
        move = ListKey::PageDown;
    else if (key == Qt::Key_PageUp)
        move = ListKey::PageUp;
    if (!move)
        return QFrame::eventFilter(watched, event);
    // moveInList works out the new row and whether the search text is selected; returning true
    // keeps the key from moving the box's caret.
    const ListMove to = moveInList(*move, m_list->currentRow(), m_list->count());
    m_list->setCurrentRow(to.row);
    if (to.selectSearchText)
        m_text->selectAll();
    return true;
}

} // namespace drav::ui
