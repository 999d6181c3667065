// The cashier's area: its menus, the member reports and the reprints from the lists.
#include "cashier/print/CashierPrints.h"
#include "duedates/SetupDueDateSchedules.h"
#include "foundation/Clock.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/ui/WindowConventions.h"
#include "payments/MemberReports.h"
#include "payments/ui/CashierModels.h"
#include "payments/ui/PayForm.h"
#include "session/Session.h"

#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace drav::ui {

using namespace Qt::StringLiterals;

namespace {

// Gathers what each print needs: the runner, the prompter, the folders, the version text and three
// print options read as exactly one value each. It is built anew for every print, so a setting
// changed meanwhile applies.
PrintContext printContext(const CashierScreenContext& c)
{
    PrintContext print;
    print.runner = c.runner;
    print.prompter = &c.prompter;
    print.programFolder = c.programFolder;
    print.reportDatabase = c.reportDatabase;
    print.versionText = c.session.versionText;
    print.prePrintedTra = c.settings.option(SystemOption::PrePrintedTra, OptionRead::ExactlyOne);
    print.fullPageTra = c.settings.option(SystemOption::FullPageTra, OptionRead::ExactlyOne);
    print.separateReceiptPaper
        = c.settings.option(SystemOption::SeparateReceiptPaper, OptionRead::ExactlyOne);
    return print;
}

// The account computation of a reprint: the settings' values, the clock, and the cashier's name on the
// receipt when "the encoder's name on T.R.A.s" is on.
AccountContext reprintContext(const CashierScreenContext& c)
{
    return AccountContext::forUser(c.settings, c.clock, c.session.realName);
}

} // namespace

// Does nothing without a report runner, with an empty list, or with no current row. Otherwise the
// current row's receipt number (orno) is reprinted to the settings' print destination.
void PayForm::reprintReceipt()
{
    const QModelIndex current = m_receiptGrid->currentIndex();
    if (!m_context.runner || m_receipts->rowCount() == 0 || !current.isValid())
        return;
    AccountContext context = reprintContext(m_context);
    ReprintProvisionalReceipt(printContext(m_context), m_context.settings, m_posting.files(), context,
        m_receipts->rows().at(current.row()).orno, m_context.settings.printDestination());
}

void PayForm::reprintCashOrTrust()
{
    const QModelIndex current = m_cashGrid->currentIndex();
    // This reprint also needs a displayed member, because the cash list belongs to the member
    // shown.
    if (!m_context.runner || !m_view || m_cash->rowCount() == 0 || !current.isValid())
        return;
    // The mode is read again at reprint time, so a switch made in the File menu applies to the
    // next reprint.
    const bool cashMode = m_context.settings.readYesNo(u"ShowCash"_s, u"Value"_s, true);
    // The T.R.A. number comes from the row's Qt::UserRole data, not from its displayed text.
    const QString traNumber = m_cash->item(current.row())->data(Qt::UserRole).toString();
    AccountContext context = reprintContext(m_context);
    ReprintTraReceipt(printContext(m_context), m_context.settings, m_posting.files(), context, traNumber,
        cashMode, false, m_context.settings.printDestination());
}

// ---- Menus and reports ---------------------------------------------------------------------------------

void PayForm::buildMenus()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(u"menuBar"_s);
    // A non-native menu bar stays inside the window on every platform; inserting it at index 0
    // puts it above the body.
    m_menuBar->setNativeMenuBar(false);
    contentLayout()->insertWidget(0, m_menuBar);
    // Creates the action, names it from the Latin-1 text given and connects its trigger to the
    // slot (here always a lambda). The action is returned for the callers that keep it.
    const auto add = [this](QMenu* menu, const QString& text, const char* name, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu* file = m_menuBar->addMenu(u"&File"_s);
    // The group makes the two mode entries exclusive; the one checked at the start follows
    // "ShowCash" (default yes).
    auto* modes = new QActionGroup(this);
    const bool showCash = m_context.settings.readYesNo(u"ShowCash"_s, u"Value"_s, true);
    QAction* cash
        = add(file, u"Show &CASH Receipt Numbers"_s, "cashReceiptMode", [this] { setReceiptMode(true); });
    QAction* trust
        = add(file, u"Show &Trust Receipt Numbers"_s, "trustReceiptMode", [this] { setReceiptMode(false); });
    for (QAction* a : { cash, trust }) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    (showCash ? cash : trust)->setChecked(true);
    file->addSeparator();
    add(file, u"&Print Blank TRA"_s, "printBlankTra", [this] {
        if (m_context.runner)
            PrintBlankTra(printContext(m_context), m_context.settings.printDestination());
    });
    // The caption shows the current count formatted with patterns::count. Choosing the entry asks
    // for a new count and takes the caption returned.
    m_itemsAction = add(file,
        u"Number of Items in a Page = "_s + formatNumber(m_context.settings.numOfItems(), patterns::count),
        "itemsInAPage",
        [this] { m_itemsAction->setText(NumberOfItemsInAPage(m_context.settings, m_context.prompter)); });
    // The messenger entry exists only when the program supplies the chat hook, and it starts
    // disabled.
    if (m_context.hooks.placeInChat) {
        file->addSeparator();
        m_messengerAction = add(file, u"Ask About this Record in Morvane &Messenger"_s, "askInMessenger",
            [this] { askInMessenger(); });
        m_messengerAction->setEnabled(false);
    }
    file->addSeparator();
    // Exit rejects the screen. Asking in the messenger accepts it instead, leaving the chat text
    // for the caller.
    add(file, u"E&xit"_s, "exit", [this] { reject(); });

    QMenu* lookup = m_menuBar->addMenu(u"&Look-Up"_s);
    // The box is cleared first so the new look-up starts from nothing.
    m_lookupAction = add(lookup, u"Member's &Name Look-Up"_s, "lookupEntry", [this] {
        m_lookup->clear();
        m_lookup->setFocus();
    });
    // The action is checkable, so a trigger has already flipped its checked state; that state
    // becomes the barcode mode.
    m_barcodeAction = add(lookup, u"Use the Barcode &Scanner"_s, "barcodeMode",
        [this] { setBarcodeMode(m_barcodeAction->isChecked()); });
    m_barcodeAction->setCheckable(true);

    QMenu* payment = m_menuBar->addMenu(u"&Payment"_s);
    m_withoutTraAction = add(
        payment, u"Accept Payment Without T.R.A. Record"_s, "withoutTraEntry", [this] { startWithoutTra(); });

    const int year = m_context.session.activeYear.toInt();
    m_reportsMenu = m_menuBar->addMenu(u"&Reports"_s);
    m_reportsMenu->setObjectName(u"reportsMenu"_s);
    // For an active year N, the entries read " (N)" and " (N+1)".
    const QString thisYear = u" ("_s + QString::number(year) + u")"_s;
    const QString nextYear = u" ("_s + QString::number(year + 1) + u")"_s;
    add(m_reportsMenu, u"Individual Reporter"_s + thisYear, "individualReport",
        [this] { individualReport(false); });
    add(m_reportsMenu, u"Individual Reporter"_s + nextYear, "individualReportNext",
        [this] { individualReport(true); });
    add(m_reportsMenu, u"Month-To-Date Reporter"_s + thisYear, "monthToDateReport",
        [this] { monthToDateReport(false); });
    add(m_reportsMenu, u"Month-To-Date Reporter"_s + nextYear, "monthToDateReportNext",
        [this] { monthToDateReport(true); });
    m_reportsMenu->addSeparator();
    add(m_reportsMenu, u"&Other Available Reports for Cashier"_s, "otherReports", [this] { otherReports(); });

    // Utilities: levels 3 to 5; the schedules only for level 5.
    const int level = m_context.session.level;
    m_utilitiesMenu = m_menuBar->addMenu(u"&Utilities"_s);
    m_utilitiesMenu->setObjectName(u"utilitiesMenu"_s);
    // Hiding the menu's own action hides the whole Utilities menu below level 3.
    m_utilitiesMenu->menuAction()->setVisible(level >= 3);
    QAction* schedules = add(m_utilitiesMenu, u"Setup Initial Due Dates"_s, "setupDueDates", [this] {
        SetupDueDateSchedules(m_context.session, m_context.settings, m_context.clock, m_context.prompter);
    });
    schedules->setVisible(level >= 5);
    if (m_context.hooks.deposits)
        add(m_utilitiesMenu, u"&Deposits Data Entry"_s, "depositsEntry",
            [this] { m_context.hooks.deposits(); });
    // The hook is called only from level 3 up, and it receives the level so it can choose the
    // imports and exports that apply.
    if (m_context.hooks.exchangeEntries && level >= 3)
        m_context.hooks.exchangeEntries(*m_utilitiesMenu, level);

    // The menu opens with "0"; refreshSmsCaption replaces it on every showing and activation.
    m_smsMenu = m_menuBar->addMenu(smsMenuCaption(u"0"_s));
    m_smsMenu->setObjectName(u"smsMenu"_s);
    add(m_smsMenu, u"Morvane SMS &Messaging = F1"_s, "smsEntry", [this] { openSms(); });
}

QString PayForm::smsMenuCaption(const QString& sentToday)
{
    return u"Morvane SMS (Total Sent Today: "_s + sentToday + u")"_s;
}

void PayForm::refreshSmsCaption()
{
    // Without the hook, the caption shows "0".
    m_smsMenu->setTitle(
        smsMenuCaption(m_context.hooks.smsSentToday ? m_context.hooks.smsSentToday() : u"0"_s));
}

void PayForm::showEvent(QShowEvent* event)
{
    // The cashier works here all day: the screen takes the display's area below the main window's header
    // (more when its controls need it), so that the ledger, the panels and the lists have room side by
    // side. The frame keeps it within the display.
    if (!hasArrived()) {
        if (const QScreen* display = screen()) {
            const QRect area = display->availableGeometry();
            // The header height is the main window's header bottom less the area's top, bounded
            // between 0 and a quarter of the area's height. For an area at y 0 and 768 tall with
            // the header ending at 120, the screen is made at least 648 high; a header ending at
            // 300 is bounded to 192.
            const int header = qBound(0, WindowConventions::headerBottom() - area.y(), area.height() / 4);
            // qMax means the screen only grows: a size its controls already need is never reduced.
            resize(qMax(width(), area.width()), qMax(height(), area.height() - header));
        }
    }
    FormWindow::showEvent(event);
    // Runs after the base class on every showing, not just the first.
    refreshSmsCaption();
}

void PayForm::changeEvent(QEvent* event)
{
    FormWindow::changeEvent(event);
    // Back from another window (the SMS screen among them): the day's count may have changed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshSmsCaption();
}

void PayForm::openSms()
{
    // Does nothing without an SMS screen handed in or a displayed member.
    if (!m_smsOpener || !m_view)
        return;
    m_smsOpener(*m_view);
    // An alert sent there counts for the member shown.
    redisplay(QString());
    refreshSmsCaption();
}

QString PayForm::chatTextAbout(const QString& name, const QString& code)
{
    return u"Re: "_s + name + u" - "_s + code + u": "_s;
}

void PayForm::askInMessenger()
{
    if (!m_view)
        return;
    // The program opens the chat with this text once the screen has closed.
    m_chatText = chatTextAbout(m_view->name, m_view->code);
    // Accepting closes the screen; the caller reads chatText() afterwards.
    accept();
}

void PayForm::setReceiptMode(bool cash)
{
    // The mode is stored in the settings, so the next opening and later reprints follow it. The
    // member shown is redrawn only if there is one.
    m_context.settings.writeYesNo(u"ShowCash"_s, u"Value"_s, cash);
    m_cashCaption->setText(cash ? u"CASH Receipt No."_s : u"Trust Receipt No."_s);
    if (m_view)
        showView();
}

void PayForm::setBarcodeMode(bool on)
{
    // The mode is only recorded and shown in the two texts; the look-up reads m_barcode.
    m_barcode = on;
    m_lookupAction->setText(on ? u"&Barcode/Name Look-Up"_s : u"Member's &Name Look-Up"_s);
    m_lookupLabel->setText(on ? u"Barcode/Name Look-Up = F4:"_s : u"Member's Name Look-Up = F4:"_s);
}

void PayForm::otherReports()
{
    if (m_context.hooks.otherReports) {
        m_context.hooks.otherReports();
        return;
    }
    // Without the hook, the entry only shows this message.
    m_context.prompter.messageBox(Prompter::Icon::Information,
        u"The other reports for the cashier come with the System Reports screen,\nwhich this program does "
        u"not have yet."_s);
}

bool PayForm::memberForReport()
{
    // With no members listed, nothing is displayed and false is returned. Otherwise the selected
    // member is displayed if none is shown, and the result is true only if that produced a view.
    if (m_members->rowCount() == 0)
        return false;
    if (!m_view)
        displaySelected();
    return m_view.has_value();
}

void PayForm::individualReport(bool nextYear)
{
    // Needs both a member and a report runner; otherwise nothing is asked or printed.
    if (!memberForReport() || !m_context.runner)
        return;
    MemberReports reports(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.reportDatabase);
    // The month is asked for the active year, or the next one. An empty answer ends the report
    // without printing.
    const std::optional<int> month
        = reports.askReportMonth(m_context.session.activeYear.toInt() + (nextYear ? 1 : 0));
    if (!month)
        return;
    reports.individualLedger(m_view->code, *month, nextYear, printContext(m_context));
}

void PayForm::monthToDateReport(bool nextYear)
{
    if (!memberForReport() || !m_context.runner)
        return;
    MemberReports reports(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.reportDatabase);
    // The month-to-date report asks for no month; it goes straight to the displayed member's code
    // and the chosen year.
    reports.monthToDate(m_view->code, nextYear, printContext(m_context));
}

} // namespace drav::ui
