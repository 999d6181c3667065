/*
 * Runs the expenses and deposits data-entry screen. The month list and the AM/PM list pick a
 * batch. load() asks PutDepTemp for that batch's rows, and showRows puts them in the table and in
 * m_rows, which the add, save and delete handlers index by the table's current row. setEntryMode
 * shows the entry panel and disables the lists, the table and the ADD and DELETE buttons;
 * saveEntry or cancelEntry closes it again. DepositDesk decides whether an add, save or delete
 * goes ahead, and the form shows the outcome and reloads.
 */
#include "reports/ui/DepForm.h"

#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/LockDate.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportRunner.h"
#include "reports/CashManagementPrint.h"
#include "reports/DepositDesk.h"
#include "session/Session.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace drav::ui {

namespace {

// The keys the day and amount boxes take besides the ones that move or erase.
bool isNumberKey(const QString& text)
{
    // A key counts only when it yields exactly one character from this set, so a multi-character
    // text is treated as a non-number key.
    static const QString allowed = u"0123456789.,-()"_s;
    return text.size() == 1 && allowed.contains(text.at(0));
}

QString monthName(int month)
{
    // The year is fixed because only the month matters to the pattern, and any month from 1 to 12
    // gives a valid date.
    return formatDate(QDate(2000, month, 1), u"mmmm"_s);
}

} // namespace

QString depositListCaption(const QDate& lockDate)
{
    // An invalid date, such as the default one left when reading the lock date fails, gives the
    // plain caption. So does a date not later than lockingDisabledDate().
    if (lockDate.isValid() && lockDate > lockingDisabledDate())
        return u" Bank / Expense (Lock Date: "_s + formatDate(lockDate, patterns::numericDate) + u")"_s;
    return u" Bank / Expense"_s;
}

// All controls are built while m_opening is true, so no load() runs on a half-built form. Picking
// the batch and month at the end triggers the single first load.
DepForm::DepForm(const DepositScreenContext& context, QWidget* parent)
    : FormWindow(u"DepoMenu"_s, context.settings, context.prompter, parent)
    , m_context(context)
    , m_desk(
          std::make_unique<DepositDesk>(context.session, context.settings, context.clock, context.prompter))
{
    // This title is replaced below once today's date is known.
    setTitle(u" Deposits / Expenses Data Entry  "_s);
    setMinimumSize(780, 540);

    auto* lists = new QHBoxLayout;
    auto* monthLabel = new QLabel(u"&Month"_s, this);
    followColour(monthLabel);
    m_month = new QComboBox(this);
    m_month->setObjectName(u"monthList"_s);
    // Each item carries its month number as data, but selectedMonth() reads the index plus one, so
    // the items must stay in January-to-December order.
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(DepositDesk::monthListText(m), m);
    monthLabel->setBuddy(m_month);
    auto* batchLabel = new QLabel(u"&Time of Day"_s, this);
    followColour(batchLabel);
    m_batch = new QComboBox(this);
    m_batch->setObjectName(u"batchList"_s);
    // selectedBatch() maps index 1 to PM and any other index to AM, so these two items must keep
    // this order.
    m_batch->addItem(u"AM"_s);
    m_batch->addItem(u"PM"_s);
    batchLabel->setBuddy(m_batch);
    // The year comes from the desk and does not change while the screen is open; only the month
    // and batch change what is listed.
    m_year = new QLabel(u"Year "_s + QString::number(m_desk->year()), this);
    m_year->setObjectName(u"yearLabel"_s);
    QFont bold = m_year->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    m_year->setFont(bold);
    followColour(m_year);
    lists->addWidget(monthLabel);
    lists->addWidget(m_month);
    lists->addSpacing(16);
    lists->addWidget(batchLabel);
    lists->addWidget(m_batch);
    lists->addStretch(1);
    lists->addWidget(m_year);
    contentLayout()->addLayout(lists);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(u"list"_s);
    QDate lock;
    // A failed read of the lock date is not fatal: lock stays an invalid date and the caption
    // falls back to the plain text.
    try {
        lock = readLockDate(context.session.paths.libraryDatabase, context.session.areaCode).date;
    } catch (const DbError&) { }
    m_list->setHorizontalHeaderLabels({ u"Day"_s, depositListCaption(lock), u"Amount "_s });
    // The table is display only. Entries change through the entry panel and DELETE, and its rows
    // line up index for index with m_rows.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    m_list->setColumnWidth(2, 150);
    left->addWidget(m_list, 1);
    m_report = new QPushButton(this);
    m_report->setObjectName(u"reportButton"_s);
    left->addWidget(m_report);
    middle->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    m_add = new QPushButton(u"ADD = F2"_s, this);
    m_add->setObjectName(u"addButton"_s);
    m_delete = new QPushButton(u"DELETE = F3"_s, this);
    m_delete->setObjectName(u"deleteButton"_s);
    m_exit = new QPushButton(u"EXIT = ESC"_s, this);
    m_exit->setObjectName(u"exitButton"_s);
    for (QPushButton* b : { m_add, m_delete, m_exit }) {
        b->setMinimumWidth(150);
        // With autoDefault off, none of these buttons becomes the one that Return presses in a
        // dialog, so Return is left to the field handling.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    middle->addLayout(buttons);
    contentLayout()->addLayout(middle, 1);

    m_panel = new QFrame(this);
    m_panel->setObjectName(u"entryPanel"_s);
    static_cast<QFrame*>(m_panel)->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(m_panel);
    // Puts a caption over its box in one grid column and routes the box's keys through
    // eventFilter, where field movement and number filtering happen.
    auto field = [&](int column, const QString& caption, const QString& name) {
        auto* label = new QLabel(caption, m_panel);
        followColour(label);
        auto* box = new QLineEdit(m_panel);
        box->setObjectName(name);
        label->setBuddy(box);
        grid->addWidget(label, 0, column);
        grid->addWidget(box, 1, column);
        box->installEventFilter(this);
        return box;
    };
    m_day = field(0, u"&Day"_s, u"dayBox"_s);
    m_bank = field(1, u"&Bank / Expense"_s, u"bankBox"_s);
    m_amount = field(2, u"A&mount"_s, u"amountBox"_s);
    m_day->setMaximumWidth(70);
    m_amount->setAlignment(Qt::AlignRight);
    m_amount->setMaximumWidth(170);
    grid->setColumnStretch(1, 1);
    m_save = new QPushButton(u"SAVE = F2"_s, m_panel);
    m_save->setObjectName(u"saveButton"_s);
    m_cancel = new QPushButton(u"CANCEL = ESC"_s, m_panel);
    m_cancel->setObjectName(u"cancelButton"_s);
    for (QPushButton* b : { m_save, m_cancel })
        b->setAutoDefault(false);
    grid->addWidget(m_save, 1, 3);
    grid->addWidget(m_cancel, 1, 4);
    // The panel starts hidden. entryMode() reads its visibility, so showing the panel is what puts
    // the screen in entry mode.
    m_panel->hide();
    contentLayout()->addWidget(m_panel);

    // Filtering these controls lets F2, F3, F5 and Escape be handled before the focused widget
    // uses them.
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_month, m_batch, m_list, m_add, m_delete, m_exit, m_report, m_save, m_cancel })
        w->installEventFilter(this);

    connect(m_add, &QPushButton::clicked, this, &DepForm::addEntry);
    connect(m_delete, &QPushButton::clicked, this, &DepForm::deleteEntry);
    connect(m_exit, &QPushButton::clicked, this, &DepForm::reject);
    connect(m_report, &QPushButton::clicked, this, &DepForm::previewMonth);
    connect(m_save, &QPushButton::clicked, this, &DepForm::saveEntry);
    connect(m_cancel, &QPushButton::clicked, this, &DepForm::cancelEntry);
    // A month change renames the report button and reloads; a batch change only reloads.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this] {
        setReportCaption();
        load();
    });
    connect(m_batch, &QComboBox::currentIndexChanged, this, [this] { load(); });

    // Opening: AM, then the current month, which loads the list once both are set.
    const QDate today = context.clock.today();
    setTitle(u"Expenses and Deposits - Today is "_s + formatDate(today, u"mmm. d, yyyy"_s) + u".  "_s);
    // Both lists already sit on index 0 after being filled, so this raises no change signal.
    // m_opening is cleared only after it, so no load happens before the month is chosen.
    m_batch->setCurrentIndex(0);
    m_opening = false;
    // A change signal fires only when the index moves. In January the month is already index 0, so
    // the caption and list are set here. In March index 2 is chosen and the month signal does
    // both.
    if (m_month->currentIndex() == today.month() - 1) {
        setReportCaption();
        load();
    } else {
        m_month->setCurrentIndex(today.month() - 1);
    }
    m_add->setFocus();
}

DepForm::~DepForm() = default;

int DepForm::selectedMonth() const
{
    // Index 0 is January, so index 2 gives month 3.
    return m_month->currentIndex() + 1;
}

DepositBatch DepForm::selectedBatch() const
{
    // An index of -1, meaning no current item, also gives AM.
    return m_batch->currentIndex() == 1 ? DepositBatch::Pm : DepositBatch::Am;
}

bool DepForm::entryMode() const
{
    return !m_panel->isHidden();
}

QString DepForm::reportDatabase()
{
    // The name is fetched once and kept. While the context has no callback, or the callback
    // returns an empty name, each call tries again. Anything the callback throws reaches the
    // caller; load and previewMonth catch DbError.
    if (m_reportDatabase.isEmpty() && m_context.reportDatabase)
        m_reportDatabase = m_context.reportDatabase();
    return m_reportDatabase;
}

void DepForm::showError(const QString& text)
{
    prompter().messageBox(Prompter::Icon::Warning, text);
}

void DepForm::setReportCaption()
{
    m_report->setText(u"Preview Report for the Month of "_s + monthName(selectedMonth()) + u" = F5"_s);
}

void DepForm::load()
{
    // Nothing loads while the constructor is still setting the lists.
    if (m_opening)
        return;
    try {
        // The rows come from PutDepTemp for the desk's year and the chosen month and batch.
        // reportDatabase() is called inside the try, so its errors are reported the same way.
        showRows(PutDepTemp(m_context.session.paths.transactionDatabase, reportDatabase(), m_desk->year(),
            selectedMonth(), selectedBatch()));
    } catch (const DbError& e) {
        // On failure the table is emptied before the message, so rows of the previous month or
        // batch are not left on screen.
        showRows({});
        showError(e.message());
    }
}

void DepForm::showRows(const QList<DepositListRow>& rows)
{
    m_rows = rows;
    // Setting the count first drops any surplus rows; every kept cell is replaced below.
    m_list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto cell = [&](int column, const QString& text, Qt::Alignment align) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(align);
            m_list->setItem(r, column, item);
        };
        cell(0, QString::number(rows[r].day), Qt::AlignCenter);
        cell(1, rows[r].bank, Qt::AlignLeft | Qt::AlignVCenter);
        // The trailing space keeps the figure off the right edge, matching the "Amount " header.
        cell(2, formatAmount(rows[r].amount) + u" "_s, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The first row is selected so that addEntry and deleteEntry have a current row right after a
    // load.
    if (!rows.isEmpty())
        m_list->selectRow(0);
}

void DepForm::setEntryMode(bool on)
{
    m_panel->setVisible(on);
    // Exit and the report button are not in this list, so they stay enabled while the panel is
    // open.
    for (QWidget* w : std::initializer_list<QWidget*> { m_month, m_batch, m_list, m_add, m_delete })
        w->setEnabled(!on);
}

void DepForm::addEntry()
{
    // The check is repeated here because F2 calls this directly, without going through the
    // button's enabled state.
    if (entryMode() || !m_add->isEnabled())
        return;
    const int row = m_list->currentRow();
    // The day of the selected row, or no day when nothing is selected, goes to mayAdd, which may
    // refuse the add for the chosen month.
    std::optional<int> day;
    if (row >= 0 && row < m_rows.size())
        day = m_rows[row].day;
    if (!m_desk->mayAdd(selectedMonth(), day))
        return;
    setEntryMode(true);
    // The panel opens with today's day number, an empty bank and a zero amount, and puts the focus
    // in the bank box.
    m_day->setText(QString::number(m_context.clock.today().day()));
    m_bank->clear();
    m_amount->setText(u"0.00"_s);
    m_bank->setFocus();
}

void DepForm::saveEntry()
{
    if (!entryMode())
        return;
    // The desk checks and stores the raw texts. On refusal it may hand back corrected day or
    // amount text and names the field to fix.
    const DepositDesk::Outcome o
        = m_desk->save(selectedMonth(), m_day->text(), m_bank->text(), m_amount->text(), selectedBatch());
    if (!o.done) {
        if (o.dayText)
            m_day->setText(*o.dayText);
        if (o.amountText)
            m_amount->setText(*o.amountText);
        // Any field other than Day or Amount sends the focus to the bank box.
        QLineEdit* box = o.field == DepositDesk::Field::Day ? m_day
            : o.field == DepositDesk::Field::Amount         ? m_amount
                                                            : m_bank;
        box->setFocus();
        box->selectAll();
        return;
    }
    // The list is reloaded and the new entry is found by day, bank and amount. Amounts are
    // compared as Money rather than as doubles. If nothing matches, the first row selected by
    // showRows stays selected.
    load();
    for (int r = 0; r < m_rows.size(); ++r) {
        const DepositListRow& row = m_rows[r];
        if (row.day == o.entry.date.day() && row.bank == o.entry.bank
            && Money::fromDouble(row.amount) == o.entry.amount) {
            m_list->selectRow(r);
            break;
        }
    }
    // The panel closes only on success; on refusal it stays open with the faulty field selected.
    setEntryMode(false);
    m_add->setFocus();
}

void DepForm::cancelEntry()
{
    // Nothing typed is kept; addEntry refills the boxes the next time the panel opens.
    if (!entryMode())
        return;
    setEntryMode(false);
    m_add->setFocus();
}

void DepForm::deleteEntry()
{
    // This uses the same guards as addEntry: no delete while the panel is open or DELETE is
    // disabled.
    if (entryMode() || !m_delete->isEnabled())
        return;
    const int row = m_list->currentRow();
    std::optional<DepositEntry> selected;
    // The entry is rebuilt from the shown row, with its date made from the desk's year and the
    // selected month. With no row, remove gets an empty optional.
    if (row >= 0 && row < m_rows.size())
        selected = DepositEntry { QDate(m_desk->year(), selectedMonth(), m_rows[row].day), m_rows[row].bank,
            selectedBatch(), Money::fromDouble(m_rows[row].amount) };
    try {
        // The list reloads only when the desk reports the entry as removed.
        if (m_desk->remove(selected).done)
            load();
    } catch (const DbError& e) {
        showError(e.message());
    }
}

void DepForm::previewMonth()
{
    // The report reads what the list shows; the focus leaves the list first.
    m_report->setFocus();
    PrintContext print;
    print.runner = &m_context.runner;
    print.prompter = &prompter();
    print.programFolder = m_context.programFolder;
    try {
        // Fetching the report database can fail; the failure is shown and nothing is printed.
        print.reportDatabase = reportDatabase();
    } catch (const DbError& e) {
        showError(e.message());
        return;
    }
    print.versionText = m_context.session.versionText;
    // The report covers the whole month of the desk's year, not just the selected batch. It goes
    // to the print destination held in the settings.
    printMonthCashManagement(print, m_context.session.paths.transactionDatabase, m_desk->year(),
        selectedMonth(), m_context.settings.printDestination());
}

bool DepForm::handleScreenKey(QKeyEvent* event)
{
    // Each of the four keys returns true even when its action is skipped, so the key goes no
    // further.
    switch (event->key()) {
    case Qt::Key_F2:
        if (entryMode())
            saveEntry();
        else
            addEntry();
        return true;
    case Qt::Key_F3:
        // deleteEntry ignores F3 while the panel is open.
        deleteEntry();
        return true;
    case Qt::Key_F5:
        // F5 is consumed in entry mode without starting a preview.
        if (!entryMode())
            previewMonth();
        return true;
    case Qt::Key_Escape:
        if (entryMode())
            cancelEntry();
        else
            reject();
        return true;
    default:
        return false;
    }
}

bool DepForm::handleFieldKey(QLineEdit* field, QKeyEvent* event)
{
    // Up and Down cycle through the day, bank and amount boxes and wrap around. Up from the day
    // box (0) goes to (0+2)%3 = 2, the amount; Down from the amount goes to (2+1)%3 = 0, the day.
    QLineEdit* order[] = { m_day, m_bank, m_amount };
    const int at = field == m_day ? 0 : field == m_bank ? 1 : 2;
    switch (event->key()) {
    case Qt::Key_Up:
        order[(at + 2) % 3]->setFocus();
        return true;
    case Qt::Key_Down:
        order[(at + 1) % 3]->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return moves forward without wrapping; from the amount box it goes to SAVE rather than
        // back to the day.
        if (field == m_amount)
            m_save->setFocus();
        else
            order[at + 1]->setFocus();
        return true;
    default:
        break;
    }
    // The bank box takes any text. In every box, Backspace and keys that give no text, such as the
    // arrows, pass through.
    if (field == m_bank || event->key() == Qt::Key_Backspace || event->text().isEmpty())
        return false;
    // Day and amount take the characters of a number only.
    const QChar c = event->text().at(0);
    // Control characters are left to the box's own handling.
    if (!c.isPrint())
        return false;
    // Returning true swallows the key. A printable character outside the number set never reaches
    // the day or amount box: '5' is typed and 'a' is dropped.
    return !isNumberKey(event->text());
}

bool DepForm::eventFilter(QObject* watched, QEvent* event)
{
    // Screen keys are checked before field keys, so F2 or Escape in a box acts on the screen
    // before the box sees it.
    if (event->type() == QEvent::KeyPress && !isSliding()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleScreenKey(key))
            return true;
        if (auto* field = qobject_cast<QLineEdit*>(watched);
            field && (field == m_day || field == m_bank || field == m_amount) && handleFieldKey(field, key))
            return true;
    }
    // Focus changes on the amount box switch its format. On entry it shows a plain two-decimal
    // number, all selected, for editing. On leaving it shows the formatted amount, and text that
    // does not parse becomes 0.00.
    if (watched == m_amount) {
        if (event->type() == QEvent::FocusIn) {
            const std::optional<double> value = parseAmount(m_amount->text());
            m_amount->setText(formatNumber(value.value_or(0), u"0.00"_s));
            m_amount->selectAll();
        } else if (event->type() == QEvent::FocusOut) {
            const std::optional<double> value = parseAmount(m_amount->text());
            m_amount->setText(value ? formatAmount(*value) : u"0.00"_s);
        }
    }
    // Focus events are never consumed here; the base filter still sees them.
    return FormWindow::eventFilter(watched, event);
}

void DepForm::keyPressEvent(QKeyEvent* event)
{
    if (isSliding())
        return;
    // Keys that reach the form itself, rather than a filtered control, get the same screen-key
    // handling.
    if (handleScreenKey(event))
        return;
    FormWindow::keyPressEvent(event);
}

} // namespace drav::ui
