/*
 * Drives the approval-printing screen: a table model of members that also answers prefix searches,
 * and a form that pairs that table with a computation panel for one chosen member. Keys typed on
 * the table build a search string that moves the cursor. Enter, Insert, a double-click or the
 * button chooses the row, which may first offer a transactions preview and otherwise opens the
 * panel. The panel's three amount boxes feed an ApprovalEntry as each loses focus or when F5/F6
 * print, and the labels are refreshed from the entry's figures after each change. Whether the
 * panel is open is kept only as its enabled state.
 */
#include "payments/ui/ApproveForm.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "payments/ui/PayForm.h"
#include "session/Session.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace drav::ui {

using namespace Qt::StringLiterals;

// ---- The member list -------------------------------------------------------------------------------------

void ApprovalMemberModel::setMembers(QList<MemberRow> members)
{
    // Resetting around the swap makes any attached view drop its indexes into the old list.
    beginResetModel();
    m_members = std::move(members);
    endResetModel();
}

QString ApprovalMemberModel::searchText(const MemberRow& m, int column)
{
    switch (column) {
    case LastName:
        return m.lastName;
    case FirstName:
        return m.firstName;
    case MiddleName:
        return m.middleName;
    case CreditLimit:
        // The credit limit is searched as a plain number, not as it is displayed: a limit of 15000
        // is matched by "150" but not by "15,000".
        return QString::number(m.creditMax.toDouble(), 'g', 15);
    case Code:
        return m.code;
    case Address:
        return m.address;
    case Telephone:
        return m.telno;
    default:
        // Any other column gives empty text, which no non-empty search can match.
        return {};
    }
}

int ApprovalMemberModel::findPrefix(int column, const QString& text) const
{
    // An empty list answers -1 even for empty text, so callers are never sent to row 0 of nothing.
    if (m_members.isEmpty())
        return -1;
    if (text.isEmpty())
        return 0;
    // A linear scan where the first hit wins: with rows "ABAD" then "BACA" in the last-name
    // column, "ba" returns 1.
    for (int row = 0; row < m_members.size(); ++row)
        if (searchText(m_members.at(row), column).startsWith(text, Qt::CaseInsensitive))
            return row;
    return -1;
}

int ApprovalMemberModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_members.size());
}

int ApprovalMemberModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ApprovalMemberModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index left over from before a reset to fewer rows.
    if (!index.isValid() || index.row() >= m_members.size())
        return {};
    const MemberRow& m = m_members.at(index.row());
    // Only the credit limit is shown formatted; every other column shows the same text that the
    // search compares against.
    if (role == Qt::DisplayRole)
        return index.column() == CreditLimit ? formatAmount(m.creditMax) : searchText(m, index.column());
    if (role == Qt::TextAlignmentRole && index.column() == CreditLimit)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ApprovalMemberModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QString headings[ColumnCount] = { u" Last Name "_s, u" First Name"_s, u" Middle Name"_s,
        u" Maximum  Credit Limit "_s, u"ID NO."_s, u"Address"_s, u"TelNo"_s };
    // Sections outside the seven headings get no caption instead of reading past the array.
    return section >= 0 && section < ColumnCount ? headings[section] : QVariant();
}

// ---- The screen -------------------------------------------------------------------------------------------

namespace {

const QString ListCaption = u" Member List (Type to Search, ENTER to Select)"_s;

QLabel* figureLabel(QWidget* parent, const QString& name)
{
    // Figures read "0.00" until a member's values are shown.
    auto* label = new QLabel(u"0.00"_s, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

ApproveForm::ApproveForm(const CashierScreenContext& context, const QString& memberCode, QWidget* parent)
    : FormWindow(u"ApproveForm"_s, context.settings, context.prompter, parent)
    , m_context(context)
    , m_oneMember(!memberCode.isEmpty())
{
    setObjectName(u"ApproveForm"_s);
    setTitle(u"Approval Printing  "_s);
    buildLayout();
    // The database is opened read-only and only for the length of the constructor, just to fill
    // the list.
    Database db(context.session.paths.transactionDatabase, Database::Mode::ReadOnly);
    m_members->setMembers(MemberStore(db).approvalList(
        m_oneMember ? std::optional<QString>(memberCode) : std::optional<QString>()));
    m_list->resizeColumnsToContents();
    // The first row is made current so that searching and Enter have a row from the start.
    if (m_members->rowCount() > 0)
        m_list->setCurrentIndex(m_members->index(0, 0));
    // In one-member mode the panel opens at once when that member was listed; otherwise the form
    // shows the list, which may be empty.
    if (m_oneMember && m_members->rowCount() > 0)
        openPanel();
    else
        m_list->setFocus();
}

ApproveForm::~ApproveForm() = default;

void ApproveForm::buildLayout()
{
    auto* body = new QHBoxLayout;
    contentLayout()->addLayout(body, 1);

    auto* left = new QVBoxLayout;
    body->addLayout(left, 3);
    m_listCaption = new QLabel(ListCaption, this);
    m_listCaption->setObjectName(u"listCaption"_s);
    followColour(m_listCaption);
    left->addWidget(m_listCaption);
    m_members = new ApprovalMemberModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(u"memberList"_s);
    m_list->setModel(m_members);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setWordWrap(false);
    // The form filters the table's keys so it can build the search and catch Enter before the
    // table handles them.
    m_list->installEventFilter(this);
    left->addWidget(m_list, 1);
    m_choose = new QPushButton(u"SELECT MEMBER = ENTER"_s, this);
    m_choose->setObjectName(u"chooseButton"_s);
    m_choose->setAutoDefault(false);
    left->addWidget(m_choose);
    connect(m_choose, &QPushButton::clicked, this, &ApproveForm::chooseSelected);
    connect(m_list, &QTableView::doubleClicked, this, &ApproveForm::chooseSelected);

    m_panel = new QFrame(this);
    m_panel->setObjectName(u"computationPanel"_s);
    m_panel->setFrameShape(QFrame::Box);
    m_panel->setStyleSheet(
        u"QFrame#computationPanel { background-color: #f4f4f4; } QLabel { color: black; }"_s);
    body->addWidget(m_panel, 2);
    auto* grid = new QGridLayout(m_panel);
    int row = 0;
    grid->addWidget(new QLabel(u" Computation Area:"_s, m_panel), row++, 0, 1, 2);
    m_name = new QLabel(m_panel);
    m_name->setObjectName(u"memberName"_s);
    m_name->setStyleSheet(u"font-weight: bold;"_s);
    m_name->setWordWrap(true);
    grid->addWidget(m_name, row++, 0, 1, 2);

    // The first two amount captions are the year before the session's active year and the active
    // year itself; a non-numeric year reads as 0, giving captions -1 and 0.
    const int year = m_context.session.activeYear.toInt();
    const QString captions[ApprovalEntry::FieldCount]
        = { QString::number(year - 1), QString::number(year), u"&Advance"_s };
    const char* const names[ApprovalEntry::FieldCount] = { "previousBalance", "currentBalance", "advance" };
    for (int f = 0; f < ApprovalEntry::FieldCount; ++f) {
        auto* box = new QLineEdit(m_panel);
        box->setObjectName(QString::fromLatin1(names[f]));
        box->setMaxLength(15);
        box->setAlignment(Qt::AlignRight);
        // Each box is filtered so that losing focus commits it to the entry and Enter moves on.
        box->installEventFilter(this);
        auto* caption = new QLabel(captions[f], m_panel);
        caption->setBuddy(box);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row++, 1);
        m_amounts[f] = box;
    }
    // The lambda captures row by reference so each box it makes lands on the next grid row.
    const auto textBox = [this, grid, &row](const QString& label, const QString& name) {
        auto* box = new QLineEdit(m_panel);
        box->setObjectName(name);
        box->setMaxLength(50);
        box->installEventFilter(this);
        auto* caption = new QLabel(label, m_panel);
        caption->setBuddy(box);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row++, 1);
        return box;
    };
    m_remarks = textBox(u"&Remarks"_s, u"remarks"_s);
    m_address = textBox(u"A&ddress"_s, u"address"_s);
    // textEdited fires only on typing, not on setText, so filling these boxes in openPanel does
    // not write back into the entry.
    connect(m_remarks, &QLineEdit::textEdited, this, [this](const QString& t) { m_entry.remarks = t; });
    connect(m_address, &QLineEdit::textEdited, this, [this](const QString& t) { m_entry.address = t; });

    m_limit = figureLabel(m_panel, u"creditLimit"_s);
    grid->addWidget(new QLabel(u"Credit Limit"_s, m_panel), row, 0);
    grid->addWidget(m_limit, row++, 1);
    m_formula = new QLabel(m_panel);
    m_formula->setObjectName(u"formulaLine"_s);
    grid->addWidget(m_formula, row++, 0, 1, 2);
    m_approved = figureLabel(m_panel, u"approvedLimit"_s);
    m_approved->setStyleSheet(u"QLabel { color: #c00000; font-weight: bold; }"_s);
    grid->addWidget(new QLabel(u"Approved Credit Limit"_s, m_panel), row, 0);
    grid->addWidget(m_approved, row++, 1);
    grid->addWidget(new QLabel(u"Calculated Credit Limit"_s, m_panel), row++, 0, 1, 2);
    m_calculation = new QLabel(m_panel);
    m_calculation->setObjectName(u"calculation"_s);
    m_calculation->setWordWrap(true);
    grid->addWidget(m_calculation, row++, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    m_preview = new QPushButton(u"PREVIEW = F5"_s, m_panel);
    m_print = new QPushButton(u"PRINT = F6"_s, m_panel);
    m_cancel = new QPushButton(u"CANCEL = ESC"_s, m_panel);
    for (QPushButton* b : { m_preview, m_print, m_cancel }) {
        b->setAutoDefault(false);
        // A click leaves the cursor in its box: the preview and the print check the boxes themselves, so a
        // mistyped amount is refused there rather than reset on the way to the button.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    connect(m_preview, &QPushButton::clicked, this, [this] { print(false); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(true); });
    connect(m_cancel, &QPushButton::clicked, this, &ApproveForm::closePanel);
    // The panel starts disabled; its enabled state is what panelOpen reports and what gates the
    // focus-out commit.
    m_panel->setEnabled(false);
}

bool ApproveForm::panelOpen() const
{
    return m_panel->isEnabled();
}

QLineEdit* ApproveForm::amountBox(ApprovalEntry::Field field) const
{
    // The field value indexes the array directly, so it must lie below FieldCount.
    return m_amounts[field];
}

bool ApproveForm::searchKey(const QKeyEvent* key)
{
    const int code = key->key();
    // Backspace and Delete are consumed even when the search is already empty, so the table never
    // sees them.
    if (code == Qt::Key_Backspace) {
        m_search.chop(1);
        return true;
    }
    if (code == Qt::Key_Delete) {
        m_search.clear();
        return true;
    }
    if (code == Qt::Key_F1) {
        m_search += QChar(0x00D1); // Ñ, which the keyboards have no key for
        return true;
    }
    // Control and Alt combinations pass through so shortcuts still reach the form.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = key->text();
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    static const QString taken = u" *+-./;=,`[\\]'"_s;
    // Letters join the search in capitals; the match ignores case anyway, but the caption then
    // shows them uppercased.
    if (c.isLetter()) {
        m_search += c.toUpper();
        return true;
    }
    if (c.isDigit() || taken.contains(c)) {
        m_search += c;
        return true;
    }
    // Keys not consumed here, such as the arrows, reach the table for its normal navigation.
    return false;
}

void ApproveForm::searchChanged()
{
    m_listCaption->setText(m_search.isEmpty() ? ListCaption : m_search);
    // The search runs in the column of the current cell, so moving to the Address column and
    // typing searches addresses; with no current cell it uses the first column.
    const int column = std::max(0, m_list->currentIndex().column());
    const int row = m_members->findPrefix(column, m_search);
    // With no match the cursor stays where it was, while the caption still shows the typed text.
    if (row >= 0) {
        m_list->setCurrentIndex(m_members->index(row, column));
        m_list->scrollTo(m_members->index(row, column));
    }
}

void ApproveForm::chooseSelected()
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid() || m_members->rowCount() == 0)
        return;
    // In one-member mode the question is skipped and the panel opens straight away.
    if (!m_oneMember) {
        // A member chosen from the full list: the member's own transactions first, on request.
        Prompter::Message question;
        question.text = u"Select Option:\n\nYes = Payment to Receivables\nNo = Cash Transaction\nCancel = "
                        u"Approval Printing"_s;
        question.buttons = 3;
        question.caption1 = u"&YES"_s;
        question.caption2 = u"&NO"_s;
        question.caption3 = u"&CANCEL"_s;
        const int answer = m_context.prompter.showMessage(question);
        // Yes previews receivables and No cash transactions; either way the panel stays closed,
        // even when there is no runner to show the preview. Any other answer opens the panel.
        if (answer == 1 || answer == 2) {
            if (m_context.runner)
                ApprovalPrinting(m_context.session, m_context.settings)
                    .previewMemberTransactions(m_members->members().at(current.row()).code,
                        answer == 1 ? ApprovalPrinting::MemberTransactions::Receivables
                                    : ApprovalPrinting::MemberTransactions::Cash,
                        paths::findEntry(
                            m_context.programFolder, QString::fromUtf16(paths::name::DummyFolder)),
                        *m_context.runner, m_context.prompter);
            return;
        }
    }
    openPanel();
}

void ApproveForm::openPanel()
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return;
    const MemberRow& m = m_members->members().at(current.row());
    // The entry is rebuilt from the current row on every opening, with the credit limit passed as
    // a double.
    m_entry.choose(ApprovalMember {
        m.code, m.lastName, m.firstName, m.middleName, m.address, m.telno, m.creditMax.toDouble() });
    m_name->setText(m_entry.memberName());
    // The boxes are filled from the entry before the panel is enabled, so no focus-out commit sees
    // a half-filled panel.
    for (int f = 0; f < ApprovalEntry::FieldCount; ++f)
        m_amounts[f]->setText(m_entry.text(ApprovalEntry::Field(f)));
    m_remarks->setText(m_entry.remarks);
    m_address->setText(m_entry.address);
    m_limit->setText(formatAmount(m.creditMax));
    showFigures();
    // Enabling has to come before setFocus, since a disabled box cannot take focus; selectAll lets
    // typing replace the amount.
    m_panel->setEnabled(true);
    m_amounts[ApprovalEntry::PreviousBalance]->setFocus();
    m_amounts[ApprovalEntry::PreviousBalance]->selectAll();
}

void ApproveForm::closePanel()
{
    // A form opened for one member has no list to return to, so cancelling closes the form.
    if (m_oneMember) {
        reject();
        return;
    }
    // The entry keeps its values; the next openPanel replaces them.
    m_panel->setEnabled(false);
    m_list->setFocus();
}

void ApproveForm::leaveAmount(ApprovalEntry::Field field)
{
    // The entry takes the typed text and may refuse or correct it through the prompter. The box is
    // then rewritten with what the entry kept, so a rejected amount does not stay on screen.
    m_entry.edit(field, m_amounts[field]->text());
    m_entry.leave(field, m_context.prompter);
    m_amounts[field]->setText(m_entry.text(field));
    showFigures();
}

void ApproveForm::showFigures()
{
    const std::optional<ApprovalFigures> f = m_entry.figures();
    // With no figures the labels keep what they showed before.
    if (!f)
        return;
    m_formula->setText(f->formulaLine);
    m_approved->setText(formatAmount(f->approved));
    m_calculation->setText(f->calculation);
}

void ApproveForm::print(bool toPrinter)
{
    // Neither key nor button does anything before a member is chosen or when there is no report
    // runner.
    if (!panelOpen() || !m_context.runner)
        return;
    // The box holding the cursor is taken as typed.
    for (int f = 0; f < ApprovalEntry::FieldCount; ++f)
        m_entry.edit(ApprovalEntry::Field(f), m_amounts[f]->text());
    // Remarks and address are also taken from the boxes, so what is printed matches what is on
    // screen.
    m_entry.remarks = m_remarks->text();
    m_entry.address = m_address->text();
    ApprovalPrinting(m_context.session, m_context.settings)
        .print(m_entry, m_context.reportDatabase,
            paths::findEntry(m_context.programFolder, QString::fromUtf16(paths::name::DummyFolder)),
            *m_context.runner, toPrinter, m_context.prompter);
    // After printing, the boxes and figures are redrawn from the entry so they show the amounts as
    // the entry holds them.
    for (int f = 0; f < ApprovalEntry::FieldCount; ++f)
        m_amounts[f]->setText(m_entry.text(ApprovalEntry::Field(f)));
    showFigures();
}

bool ApproveForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Insert chooses the row just as Enter does.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Insert) {
            chooseSelected();
            return true;
        }
        // A consumed search key always reruns the search, even when Backspace left the text
        // unchanged.
        if (searchKey(key)) {
            searchChanged();
            return true;
        }
    }
    for (int f = 0; f < ApprovalEntry::FieldCount; ++f) {
        if (watched != m_amounts[f])
            continue;
        // The focus-out is only observed, not consumed. The enabled and visible checks keep a
        // closed panel or a hidden form from committing and prompting.
        if (event->type() == QEvent::FocusOut && m_panel->isEnabled() && isVisible())
            leaveAmount(ApprovalEntry::Field(f));
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter steps through the amounts and then to remarks; the move itself triggers
                // the focus-out that commits the box just left.
                QLineEdit* next = f + 1 < ApprovalEntry::FieldCount ? m_amounts[f + 1] : m_remarks;
                next->setFocus();
                next->selectAll();
                return true;
            }
        }
    }
    if ((watched == m_remarks || watched == m_address) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on the address wraps back to the first amount, so Enter cycles through the
            // panel without reaching the buttons.
            QLineEdit* next = watched == m_remarks ? m_address : m_amounts[ApprovalEntry::PreviousBalance];
            next->setFocus();
            next->selectAll();
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void ApproveForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        print(false);
        return;
    case Qt::Key_F6:
        print(true);
        return;
    case Qt::Key_Escape:
        // Escape closes the panel, or the whole form in one-member mode; with only the list
        // showing, it falls through to the base handling.
        if (panelOpen() || m_oneMember) {
            closePanel();
            return;
        }
        break;
    default:
        break;
    }
    FormWindow::keyPressEvent(event);
}

} // namespace drav::ui
