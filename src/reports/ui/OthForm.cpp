/*
 * Builds and drives the top-sales ranking dialog: the date boxes, the status, type and top lists,
 * the product list and a generate action. The status and product lists are loaded from the
 * databases while the dialog is built. generate() checks the dates and the product choice, packs
 * them into a RankingRequest and runs GetSales with a callback that pumps events, moves the
 * progress bar and says whether to go on. During a run setRunning keeps the inputs disabled, and
 * reject() turns a close request into a question whose answer the callback hands back. A written
 * result is passed to the report runner.
 */
#include "reports/ui/OthForm.h"

#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportRunner.h"
#include "foundation/ui/ProgressBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace drav::ui {

namespace {

const QString AllProducts = u"ALL PRODUCTS - XX"_s;

// Sets the busy cursor for its lifetime and restores it on destruction, so every exit from a
// scope, an exception included, gives the cursor back; copying is disabled because each copy would
// restore once more than was set.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

OthForm::OthForm(RankingScreenSetup setup, Settings& settings, Prompter& prompter, QWidget* parent)
    : FormWindow(u"OtherSalesMenu"_s, settings, prompter, parent)
    , m_setup(std::move(setup))
{
    setTitle(u"Top Sales Report "_s + m_setup.versionText + u"  "_s);
    setMinimumSize(720, 520);
    const bool perProduct = m_setup.mode == RankingMode::PerProduct;

    auto* grid = new QGridLayout;
    int row = 0;
    // The caption goes in column 0 and the field in column 1 of the next grid row, and the caption
    // becomes the field's buddy so its & shortcut focuses the field. The product caption is
    // top-aligned because the list is several rows tall, which relies on m_products being assigned
    // before its row is added.
    auto addRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        followColour(label);
        label->setBuddy(field);
        grid->addWidget(label, row, 0, field == m_products ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(field, row, 1);
        ++row;
    };
    m_start = new QLineEdit(this);
    m_start->setObjectName(u"startBox"_s);
    m_end = new QLineEdit(this);
    m_end->setObjectName(u"endBox"_s);
    // Each box starts from the stored range default for its slot (1 for the start, 2 for the end),
    // with today passed along; generate() writes both slots back after each run.
    m_start->setText(formatDate(settings.rangeDef(1, m_setup.today), patterns::longDate));
    m_end->setText(formatDate(settings.rangeDef(2, m_setup.today), patterns::longDate));
    for (QLineEdit* box : { m_start, m_end })
        box->installEventFilter(this);
    m_report = new QComboBox(this);
    m_report->setObjectName(u"reportList"_s);
    m_report->addItem(perProduct ? u"Top Seller Per Product"_s : u"Top Seller Based on Payment"_s);
    m_status = new QComboBox(this);
    m_status->setObjectName(u"statusList"_s);
    m_type = new QComboBox(this);
    m_type->setObjectName(u"typeList"_s);
    m_type->addItems(rankingTypeEntries());
    m_products = new QListWidget(this);
    m_products->setObjectName(u"productList"_s);
    m_products->setMinimumHeight(150);
    m_products->setMaximumHeight(240);
    m_top = new QComboBox(this);
    m_top->setObjectName(u"topList"_s);
    m_top->addItems(rankingTopEntries());
    m_group = new QCheckBox(u"Use Group Checking"_s, this);
    m_group->setObjectName(u"groupBox"_s);
    m_group->setChecked(settings.useGroupCheck() != 0);
    followColour(m_group);
    addRow(u"&Starting Date"_s, m_start);
    addRow(u"Ending &Date"_s, m_end);
    addRow(u"Report Name"_s, m_report);
    addRow(u"S&tatus"_s, m_status);
    addRow(u"Typ&e"_s, m_type);
    addRow(u"&Product"_s, m_products);
    addRow(u"T&op"_s, m_top);
    grid->addWidget(m_group, row++, 1);
    grid->setColumnStretch(1, 1);
    contentLayout()->addLayout(grid);
    contentLayout()->addStretch(1);

    m_generate = new QPushButton(u"GENERATE REPORT = F5"_s, this);
    m_generate->setObjectName(u"generateButton"_s);
    m_generate->setAutoDefault(false);
    m_progress = new ProgressBar(this);
    m_progress->setObjectName(u"progressBar"_s);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(m_generate);
    contentLayout()->addLayout(bottom);

    // If the status query throws, the product query is skipped and the status list gets a single
    // fallback entry; if only the product query throws, the loaded statuses stay. Either way
    // m_productEntries stays empty, so the list holds just its all-products row, and the dialog
    // still opens after the warning.
    try {
        m_status->addItems(rankingStatusEntries(m_setup.files.transactionDatabase));
        m_productEntries = rankingProductEntries(m_setup.files.libraryDatabase);
    } catch (const DbError& error) {
        if (m_status->count() == 0)
            m_status->addItem(u"ALL STATUS - X"_s);
        prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    // Row 0 is always the all-products entry, checked by default, so list row r matches
    // m_productEntries[r - 1] in generate().
    auto* all = new QListWidgetItem(AllProducts, m_products);
    all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    all->setCheckState(Qt::Checked);
    for (const ProductEntry& p : m_productEntries) {
        auto* item = new QListWidgetItem(p.text, m_products);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    m_products->setCurrentRow(0);
    m_type->setEnabled(perProduct);
    m_products->setEnabled(perProduct);

    connect(m_products, &QListWidget::itemChanged, this,
        [this](QListWidgetItem* item) { productChanged(m_products->row(item)); });
    connect(m_group, &QCheckBox::clicked, this,
        [this](bool checked) { this->settings().setUseGroupCheck(checked ? 1 : 0); });
    connect(m_generate, &QPushButton::clicked, this, &OthForm::generate);
    m_start->setFocus();
}

void OthForm::productChanged(int row)
{
    // Only a box being checked sets off the exclusion, so unchecking never cascades. The
    // setCheckState calls below emit itemChanged again, and m_checking keeps those nested calls
    // from acting.
    if (m_checking || m_products->item(row)->checkState() != Qt::Checked)
        return;
    // Every product excludes the single ones, and a single one excludes every product.
    m_checking = true;
    if (row == 0) {
        for (int r = 1; r < m_products->count(); ++r)
            m_products->item(r)->setCheckState(Qt::Unchecked);
    } else {
        m_products->item(0)->setCheckState(Qt::Unchecked);
    }
    m_checking = false;
}

std::optional<QDate> OthForm::dateIn(QLineEdit* box) const
{
    return parseUserDate(box->text().trimmed());
}

// Text that parses is rewritten in the long pattern; anything else is replaced by today's date.
void OthForm::leaveDate(QLineEdit* box)
{
    const std::optional<QDate> date = dateIn(box);
    box->setText(
        date ? formatDate(*date, patterns::longDate) : formatDate(m_setup.today, patterns::numericDate));
}

bool OthForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (box == m_start || box == m_end)) {
        // On entry a valid date is shown in the numeric pattern for editing, and the whole text is
        // selected so typing replaces it.
        if (event->type() == QEvent::FocusIn) {
            if (const auto date = dateIn(box))
                box->setText(formatDate(*date, patterns::numericDate));
            box->selectAll();
        } else if (event->type() == QEvent::FocusOut) {
            leaveDate(box);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // With only two boxes, Enter and both arrow keys move to the other box; returning true
            // keeps the line edit from handling the key as well.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down) {
                (box == m_start ? m_end : m_start)->setFocus();
                return true;
            }
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void OthForm::keyPressEvent(QKeyEvent* event)
{
    // F5 is swallowed without generating while the button is disabled, which setRunning does for
    // the length of a run.
    if (event->key() == Qt::Key_F5 && !isSliding()) {
        if (m_generate->isEnabled())
            generate();
        return;
    }
    FormWindow::keyPressEvent(event);
}

void OthForm::reject()
{
    // During a run, Escape or a close request does not close the dialog: the answer goes into
    // m_cancel, and keepGoing hands it to GetSales at the next progress call.
    if (m_running) {
        m_cancel = prompter().messageBox(Prompter::Icon::Question,
            u"Report generation is still on process. Do you really want to Cancel?"_s, true);
        return;
    }
    FormWindow::reject();
}

void OthForm::setRunning(bool running)
{
    m_running = running;
    const bool perProduct = m_setup.mode == RankingMode::PerProduct;
    // The inputs stay disabled for the whole run, so the request cannot change under GetSales and
    // F5 cannot start a second run.
    for (QWidget* w :
        std::initializer_list<QWidget*> { m_start, m_end, m_report, m_status, m_top, m_generate })
        w->setEnabled(!running);
    m_type->setEnabled(!running && perProduct);
    m_products->setEnabled(!running && perProduct);
    // After a run in payment mode the type and product lists go back to their first entries.
    if (!running && !perProduct) {
        m_type->setCurrentIndex(0);
        m_products->setCurrentRow(0);
    }
}

bool OthForm::keepGoing(int done, int total)
{
    // Pumping events here lets the cancel question appear during GetSales. Integer division gives
    // the percentage: 3 of 12 done shows 25, and a total of 0 shows 0.
    QApplication::processEvents();
    m_progress->ShowProgress(total > 0 ? done * 100 / total : 0);
    return !m_cancel;
}

void OthForm::generate()
{
    if (m_running)
        return;
    // Unreadable boxes are reset to today in the long pattern, so the two dereferences below rely
    // on parseUserDate reading that pattern back.
    for (QLineEdit* box : { m_start, m_end })
        if (!dateIn(box))
            box->setText(formatDate(m_setup.today, patterns::longDate));
    const QDate first = *dateIn(m_start);
    const QDate last = *dateIn(m_end);
    if (first > last) {
        prompter().messageBox(Prompter::Icon::Warning, rankingDateOrderWarning());
        m_start->setFocus();
        return;
    }
    RankingRequest request;
    request.mode = m_setup.mode;
    request.first = first;
    request.last = last;
    request.statusEntry = m_status->currentText();
    request.userOutlet = m_setup.userOutlet;
    request.groupChecking = m_group->isChecked();
    const QString top = m_top->currentText();
    request.top = top == u"ALL"_s ? 0 : top.toInt();
    if (m_setup.mode == RankingMode::PerProduct) {
        request.typeEntry = m_type->currentText();
        request.allProducts = m_products->item(0)->checkState() == Qt::Checked;
        // The entries are copied and given their check flags from list rows 1 onward. The run is
        // refused when neither the all-products row nor any single product is checked.
        request.products = m_productEntries;
        bool any = request.allProducts;
        for (int r = 1; r < m_products->count(); ++r) {
            request.products[r - 1].checked = m_products->item(r)->checkState() == Qt::Checked;
            any = any || request.products[r - 1].checked;
        }
        if (!any) {
            prompter().messageBox(Prompter::Icon::Warning, rankingNoProductWarning());
            m_start->setFocus();
            return;
        }
    }

    setRunning(true);
    // Cleared here because a yes from an earlier run would otherwise stop this run at its first
    // progress call.
    m_cancel = false;
    RankingResult result;
    {
        // The inner scope gives the cursor back before any message below is shown.
        WaitCursor wait;
        try {
            result = GetSales(
                m_setup.files, request, [this](int done, int total) { return keepGoing(done, total); });
        } catch (const DbError&) {
            // A missing or locked file ends the collection without a word; nothing is previewed.
            result = {};
            result.cancelled = true;
        }
    }
    m_progress->ShowProgress(0);
    setRunning(false);
    // The dates are stored even when the run was cancelled or found nothing.
    settings().setRangeDef(1, first);
    settings().setRangeDef(2, last);
    if (result.cancelled)
        return;
    if (!result.written) {
        prompter().messageBox(Prompter::Icon::Warning, rankingNothingFound());
        return;
    }
    m_start->setFocus();
    WaitCursor wait;
    std::optional<QString> error;
    // A missing runner is reported the same way as an error text returned by run.
    if (!m_setup.print.runner)
        error = u"No report engine is available."_s;
    else
        error = m_setup.print.runner->run(rankingPrintJob(m_setup.print, m_setup.files.rankingDatabase));
    if (error)
        prompter().messageBox(Prompter::Icon::Information, *error);
}

void openSalesRanking(RankingScreenSetup setup, Settings& settings, Prompter& prompter, QWidget* parent)
{
    OthForm form(std::move(setup), settings, prompter, parent);
    form.exec();
}

} // namespace drav::ui
