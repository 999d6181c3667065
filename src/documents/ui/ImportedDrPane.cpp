/*
 * Shows a header pane of import buttons and, beneath them, a list of imported documents that opens
 * on demand. The screen calls offerLists or offerDrCopy to pick which buttons show, answers
 * listRequested by handing the rows to showList, and receives the picked row through chosen. The
 * pane keeps the shown documents in m_documents, in the same order as the table rows, so a row
 * number indexes both. closeList and withdraw empty that copy, so a row chosen after the list went
 * away finds nothing.
 */
#include "documents/ui/ImportedDrPane.h"

#include "foundation/Formats.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace drav::ui {

ImportedDrPane::ImportedDrPane(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ImportedDrPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    // The buttons exist from the start and offerLists or offerDrCopy only shows or hides them, so
    // the accessors always return live widgets.
    m_traButton = new QPushButton(QStringLiteral(" Display Imported TRA Database... "));
    m_traButton->setObjectName(QStringLiteral("ImportedTraList"));
    m_strButton = new QPushButton(QStringLiteral(" Display Imported STR Database... "));
    m_strButton->setObjectName(QStringLiteral("ImportedStrList"));
    // The copy of a D.R.'s lines has no caption of its own in the legacy screens; this one says what it does.
    m_drButton = new QPushButton(QStringLiteral(" Import Items from a Submitted D.R.... "));
    m_drButton->setObjectName(QStringLiteral("ImportDrLines"));
    // The buttons take no focus, so keys stay with the header fields or the list, and they never
    // become the default button that Enter would press.
    for (QPushButton* b : { m_traButton, m_strButton, m_drButton }) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The button only asks for the list; the screen reads the documents and calls showList.
    connect(m_traButton, &QPushButton::clicked, this, [this] { emit listRequested(RecordKind::Tra); });
    connect(m_strButton, &QPushButton::clicked, this, [this] { emit listRequested(RecordKind::Str); });
    connect(m_drButton, &QPushButton::clicked, this, &ImportedDrPane::drCopyRequested);

    // The list area starts hidden inside a hidden pane; it only appears through showList after the
    // pane is offered.
    m_listArea = new QWidget;
    auto* listLayout = new QVBoxLayout(m_listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    m_list = new QTableWidget(0, 3);
    m_list->setObjectName(QStringLiteral("ImportedList"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Enter and Escape on the table are handled in eventFilter before the table sees them.
    m_list->installEventFilter(this);
    // Six rows show at once; the header above keeps its room.
    m_list->setFixedHeight(m_list->horizontalHeader()->sizeHint().height()
        + 6 * m_list->verticalHeader()->defaultSectionSize() + 2 * m_list->frameWidth());
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
    m_importButton = new QPushButton(QStringLiteral("IMPORT = Enter"));
    m_importButton->setObjectName(QStringLiteral("ImportChosen"));
    m_importButton->setAutoDefault(false);
    m_importButton->setFocusPolicy(Qt::NoFocus);
    connect(m_importButton, &QPushButton::clicked, this, [this] { choose(m_list->currentRow()); });
    auto* closeButton = new QPushButton(QStringLiteral("CLOSE LIST = ESC"));
    closeButton->setObjectName(QStringLiteral("CloseImportedList"));
    closeButton->setAutoDefault(false);
    closeButton->setFocusPolicy(Qt::NoFocus);
    // Closing the list leaves the buttons visible, so another list can be requested.
    connect(closeButton, &QPushButton::clicked, this, [this] {
        closeList();
        emit listClosed();
    });
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch(1);
    listButtons->addWidget(m_importButton);
    listButtons->addWidget(closeButton);
    listLayout->addWidget(m_list);
    listLayout->addLayout(listButtons);
    layout->addWidget(m_listArea);
    m_listArea->hide();
    hide();
}

// closeList runs here so that a list from an earlier document never shows under a new one.
void ImportedDrPane::offerLists()
{
    m_traButton->show();
    m_strButton->show();
    m_drButton->hide();
    closeList();
    show();
}

void ImportedDrPane::offerDrCopy()
{
    m_traButton->hide();
    m_strButton->hide();
    m_drButton->show();
    closeList();
    show();
}

void ImportedDrPane::withdraw()
{
    closeList();
    hide();
}

void ImportedDrPane::showList(RecordKind kind, const QList<exchange::ImportedDocument>& documents)
{
    m_kind = kind;
    // The rows are kept so that choose can hand back the whole document, not just the table's cell
    // texts.
    m_documents = documents;
    const bool tra = kind == RecordKind::Tra;
    m_list->setHorizontalHeaderLabels(
        { tra ? QStringLiteral("T.R.A. #") : QStringLiteral("S.T.R. #"), QStringLiteral("Date"),
            tra ? QStringLiteral(" Member Name (Type) - Click Button to IMPORT...")
                : QStringLiteral(" Department - Click Button to IMPORT...") });
    m_list->setRowCount(int(documents.size()));
    for (int row = 0; row < documents.size(); ++row) {
        const exchange::ImportedDocument& d = documents.at(row);
        const QString cells[3] = { d.number, formatDate(d.date, patterns::numericDate), d.name };
        for (int c = 0; c < 3; ++c)
            m_list->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    // Number and date take only their own width, and the last column stretches to fill the rest.
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    // Selecting the first row lets Enter import it at once; on an empty list the current row stays
    // -1, and choose ignores it.
    if (!documents.isEmpty())
        m_list->selectRow(0);
    m_listArea->show();
    m_list->setFocus();
}

void ImportedDrPane::closeList()
{
    m_listArea->hide();
    // Emptying the documents makes choose ignore any row number that arrives later.
    m_documents.clear();
    m_list->setRowCount(0);
}

bool ImportedDrPane::listOpen() const
{
    // True only when the list area is not hidden within the pane and the pane itself is on screen.
    return m_listArea->isVisibleTo(const_cast<ImportedDrPane*>(this)) && isVisible();
}

void ImportedDrPane::choose(int row)
{
    // This catches -1 from an empty list and any row past the documents kept.
    if (row < 0 || row >= m_documents.size())
        return;
    // The document and kind are copied before the signal, so a receiver that calls showList or
    // closeList cannot change what it was handed.
    const exchange::ImportedDocument document = m_documents.at(row);
    const RecordKind kind = m_kind;
    // Only the area is hidden, with m_documents kept, so the list can be shown again without a new
    // read.
    m_listArea->hide();
    emit chosen(kind, document);
}

bool ImportedDrPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(m_list->currentRow());
            // Consuming the key stops it from reaching the table or the screen's own key handling.
            return true;
        }
        if (key == Qt::Key_Escape) {
            closeList();
            emit listClosed();
            return true;
        }
    }
    // Every other key and event goes on to the table as usual.
    return QFrame::eventFilter(watched, event);
}

} // namespace drav::ui
