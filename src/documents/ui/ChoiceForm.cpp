/*
 * Asks the user, in a modal dialog, for a posting type, an upline and a time of entry. The
 * constructor fills the upline grid sorted by last name, selects the current upline, fills the
 * time box and adds the three type buttons. A button click or F5, F6 or F7 goes through choose,
 * which checks the time, fills m_choice and accepts. Types and Captions are parallel arrays that
 * the buttons, the function keys and choose all index the same way, so their order must stay in
 * step. sortBy keeps m_uplines in the grid's row order, so the grid's current row indexes it
 * directly.
 */
#include "documents/ui/ChoiceForm.h"

#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "members/MemberNames.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace drav::ui {

namespace {

// Index 0, 1 and 2 are tied to F5, F6 and F7 in keyPressEvent and to the button columns, so
// reordering this array changes which key posts which type.
const char* const Types[3] = { "IOU", "OTC", "CSH" };
const char* const Captions[3] = { "I.O.U. = F5", "O.T.C. = F6", "CASH = F7" };

} // namespace

// The current type is compared after trimming and upper-casing: type "OTC" with currentType " otc
// " gives "Current -->  O.T.C. = F6". A type that is not in Types gives an empty caption.
QString ChoiceForm::buttonCaption(const QString& type, const QString& currentType)
{
    for (int i = 0; i < 3; ++i)
        if (type == QLatin1String(Types[i]))
            return (currentType.trimmed().toUpper() == type ? QStringLiteral("Current -->  ") : QString())
                + QLatin1String(Captions[i]);
    return {};
}

ChoiceForm::ChoiceForm(Prompter& prompter, const QString& memberName, const QList<UplineRow>& uplines,
    const QString& currentType, const QString& currentUpline, const QTime& time, QWidget* parent)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_uplines(uplines)
{
    setObjectName(QStringLiteral("ChoiceForm"));
    setWindowTitle(QStringLiteral("Posting Type Selector"));
    auto* layout = new QGridLayout(this);
    auto* caption = new QLabel(QStringLiteral("Please select upline for ") + memberName);
    caption->setObjectName(QStringLiteral("UplineCaption"));
    layout->addWidget(caption, 0, 0, 1, 4);
    // The grid has to exist before sortBy runs, because sortBy reads its current row.
    m_grid = new QTableWidget(0, 4);
    m_grid->setObjectName(QStringLiteral("UplineGrid"));
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("ID No."), QStringLiteral(" Last Name"),
        QStringLiteral(" First Name"), QStringLiteral(" Middle Name") });
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The filter lets Enter in the grid move to a type button instead of reaching the dialog's
    // default handling.
    m_grid->installEventFilter(this);
    // A heading click re-sorts by that column, and sortBy keeps the selected upline selected.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &ChoiceForm::sortBy);
    layout->addWidget(m_grid, 1, 0, 1, 4);
    // The first sort runs before the current upline is looked for, so the row found below refers
    // to the sorted order.
    sortBy(1);
    // If two rows share the code, the last one is selected; if none matches, the row 0 that sortBy
    // selected stays.
    for (int row = 0; row < m_uplines.size(); ++row)
        if (m_uplines.at(row).code == currentUpline)
            m_grid->selectRow(row);

    layout->addWidget(new QLabel(QStringLiteral("&Time:")), 2, 0);
    m_time = new QLineEdit(formatTime(time, patterns::stampTime));
    m_time->setObjectName(QStringLiteral("TimeBox"));
    m_time->setMaxLength(20);
    layout->addWidget(m_time, 2, 1);

    for (int i = 0; i < 3; ++i) {
        m_types[i] = new QPushButton(buttonCaption(QLatin1String(Types[i]), currentType));
        m_types[i]->setObjectName(QLatin1String(Types[i]));
        m_types[i]->setMinimumHeight(44);
        // With autoDefault off, Enter does not click a type button by itself; the event filter
        // decides where Enter goes.
        m_types[i]->setAutoDefault(false);
        connect(m_types[i], &QPushButton::clicked, this, [this, i] { choose(i); });
        layout->addWidget(m_types[i], 3, i);
    }
    auto* cancel = new QPushButton(QStringLiteral("CANCEL = ESC"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);
    // Cancel rejects and leaves m_choice empty.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel, 3, 3);
    resize(640, 360);
    m_grid->setFocus();
}

// Column 0 sorts by code, 2 by first name and 3 by middle name; any other column, including 1,
// sorts by last name. The comparison is QString's operator<, so it is case-sensitive. The stable
// sort keeps rows with equal keys in their previous order.
void ChoiceForm::sortBy(int column)
{
    m_sortColumn = column;
    auto key = [column](const UplineRow& r) {
        switch (column) {
        case 0:
            return r.code;
        case 2:
            return r.firstName;
        case 3:
            return r.middleName;
        default:
            return r.lastName;
        }
    };
    // The selected code is read before the sort, because the current row still indexes the old
    // order.
    const QString selected = m_grid->currentRow() >= 0 && m_grid->currentRow() < m_uplines.size()
        ? m_uplines.at(m_grid->currentRow()).code
        : QString();
    std::stable_sort(m_uplines.begin(), m_uplines.end(),
        [&key](const UplineRow& a, const UplineRow& b) { return key(a) < key(b); });
    m_grid->setRowCount(int(m_uplines.size()));
    for (int row = 0; row < m_uplines.size(); ++row) {
        const UplineRow& r = m_uplines.at(row);
        const QString cells[4] = { r.code, r.lastName, r.firstName, r.middleName };
        for (int c = 0; c < 4; ++c)
            m_grid->setItem(row, c, new QTableWidgetItem(cells[c]));
        if (r.code == selected)
            m_grid->selectRow(row);
    }
    // If the previously selected code is gone, or nothing was selected, the first row is selected
    // so that choose has a row to read.
    if (m_grid->currentRow() < 0 && !m_uplines.isEmpty())
        m_grid->selectRow(0);
}

// On a failed parse, the user is told, the box is reset to the current time and false is returned;
// the dialog stays open, so the user can correct the time or choose again.
bool ChoiceForm::checkTime()
{
    if (parseUserTime(m_time->text()))
        return true;
    Prompter::Message message;
    message.text = QStringLiteral("Only Time values are allowed here.");
    m_prompter.showMessage(message);
    m_time->setText(formatTime(QTime::currentTime(), patterns::stampTime));
    return false;
}

// With no row selected, the upline code and name keep whatever m_choice held before, which is
// empty the first time.
void ChoiceForm::choose(int index)
{
    if (!checkTime())
        return;
    m_choice.traType = QLatin1String(Types[index]);
    const int row = m_grid->currentRow();
    if (row >= 0 && row < m_uplines.size()) {
        const UplineRow& r = m_uplines.at(row);
        m_choice.uplineCode = r.code;
        m_choice.uplineName = uplineDisplayName(r.lastName, r.firstName, r.middleName);
    }
    // The parse cannot fail here because checkTime has just passed. Whatever form parseUserTime
    // accepted is stored in the stamp format.
    m_choice.time = formatTime(*parseUserTime(m_time->text()), patterns::stampTime);
    accept();
}

bool ChoiceForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the grid sends the cursor to the I.O.U. button, or to O.T.C. when I.O.U. is
            // disabled, so the next Enter or Space posts that type.
            QPushButton* next = m_types[0]->isEnabled() ? m_types[0] : m_types[1];
            next->setFocus();
            // Returning true consumes the key, so the grid does not also move its row.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChoiceForm::keyPressEvent(QKeyEvent* event)
{
    // F5 to F7 act exactly like the three buttons, and Esc cancels the save as the cancel button
    // does.
    switch (event->key()) {
    case Qt::Key_F5:
        choose(0);
        return;
    case Qt::Key_F6:
        choose(1);
        return;
    case Qt::Key_F7:
        choose(2);
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace drav::ui
