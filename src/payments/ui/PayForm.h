#pragma once

#include "foundation/ui/FormWindow.h"
#include "payments/PaymentPosting.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace drav {
namespace report {
class ReportRunner;
}
class Clock;
class Prompter;
class Settings;
struct Session;
} // namespace drav

namespace drav::ui {

class LedgerModel;
class MemberListModel;
class ReceiptListModel;

// What the program hands the cashier's area from subsystems above it. Each may be left empty.
struct CashierHooks
{
    // The SMS screen for the member shown (the SMS panel's picture, F1 and the SMS menu).
    std::function<void(const MemberAccountView& view)> openSms;
    // The SMS counter of the day read without counting ("#,##0") for the SMS menu's caption; 0 without it.
    std::function<QString()> smsSentToday;
    // "&Other Available Reports for Cashier": opens the report catalogue with the cashier's reports (2 to 8,
    // 10, 13 to 16 and 18 to 23) available whatever the level. Without it the entry says where they are.
    std::function<void()> otherReports;
    // "&Deposits Data Entry" in the Utilities menu: the expenses and deposits screen, with its outlet rule.
    // Without it the entry is not shown.
    std::function<void()> deposits;
    // Adds the data exchange entries (imports for levels 3 to 5, exports for 4 and 5) to the Utilities menu.
    std::function<void(QMenu& utilities, int level)> exchangeEntries;
    // The text the screen leaves for the chat on closing: the chat opens if it is not open and the text
    // waits in its message box. Without it the File menu offers no question in the messenger.
    std::function<void(const QString& text)> placeInChat;
};

// What the cashier's screens work with: the login's session, the settings, the clock, the prompter and the
// process's private report database (the account's work tables).
struct CashierScreenContext
{
    const Session& session;
    Settings& settings;
    const Clock& clock;
    Prompter& prompter;
    QString reportDatabase;
    // The reprints: the program folder (its dummy folder holds the templates) and the report engine's
    // runner (the preview window and the chosen printer). Without a runner the reprint keys do nothing.
    QString programFolder;
    report::ReportRunner* runner = nullptr;
    CashierHooks hooks = {};
};

// The cashier's area: the member list with its look-up box, the displayed member's ledger, dues, P.R. and
// receipt lists, the SMS panel and the payment panel. Every amount and every rule is PaymentPosting's; the
// screen shows its values and forwards keys and clicks.
class PayForm : public FormWindow
{
    Q_OBJECT
public:
    explicit PayForm(const CashierScreenContext& context, QWidget* parent = nullptr);
    ~PayForm() override;

    // Selects a member in the list (the member view's cashier option) and displays it; false when the code
    // is not in the list.
    bool preselect(const QString& memberCode);

    // The SMS panel's picture and F1: the program hands in the SMS screen. Without it the picture is
    // disabled.
    using SmsOpener = std::function<void(const MemberAccountView& view)>;
    void setSmsOpener(SmsOpener opener);

    // The caption of the window.
    static QString caption(const QDate& today, const QDate& lockDate);
    // The display button's text for the selected member: displayed or not.
    static QString displayCaption(const QString& name, bool displayed);
    // The SMS menu's caption.
    static QString smsMenuCaption(const QString& sentToday);

    const std::optional<MemberAccountView>& displayed() const { return m_view; }
    // The text left for the chat when the screen closed ("Re: " and the displayed record), empty when none.
    const QString& chatText() const { return m_chatText; }
    // The beginning of a message about a member: "Re: " + name + " - " + code + ": ".
    static QString chatTextAbout(const QString& name, const QString& code);
    bool paymentPanelOpen() const { return m_panel.kind != PaymentPanel::Kind::Closed; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void loadMembers();
    int selectedRow() const;
    void selectRow(int row);
    void lookupEdited(const QString& text);
    void lookupEntered();
    void displaySelected();
    void showView();
    void showDues();
    void updateButtons();
    void updateLedgerButton();
    void updateListCaptions();
    void changeCreditAsOf();
    void reprintReceipt();
    void reprintCashOrTrust();
    void editReceipt();
    // Displays the member shown again (after an edit) and puts the P.R. list on that number when listed.
    void redisplay(const QString& receiptNumber);
    void buildMenus();
    // The displayed member for a report; displays the selected member first when none is shown.
    bool memberForReport();
    void individualReport(bool nextYear);
    void monthToDateReport(bool nextYear);
    void otherReports();
    void setReceiptMode(bool cash);
    void setBarcodeMode(bool on);
    void refreshSmsCaption();
    void openSms();
    void askInMessenger();

    PaymentPosting::ListSelection listSelection() const;
    void startLinePayment();
    void startWithoutTra();
    void openPanel();
    void closePanel();
    void readPanelFields();
    void writePanelFields();
    void post();
    void changeDate();
    void focusField(PaymentPanel::Field field);
    QLineEdit* fieldBox(PaymentPanel::Field field) const;
    void moveField(QObject* from, int step);

    CashierScreenContext m_context;
    PaymentPosting m_posting;
    std::optional<MemberAccountView> m_view;
    PaymentPanel m_panel;
    int m_rowBeforeTyping = -1;
    bool m_notFound = false;
    SmsOpener m_smsOpener;
    QString m_chatText;

    MemberListModel* m_members = nullptr;
    LedgerModel* m_ledger = nullptr;
    ReceiptListModel* m_receipts = nullptr;

    QMenuBar* m_menuBar = nullptr;
    QMenu* m_reportsMenu = nullptr;
    QMenu* m_utilitiesMenu = nullptr;
    QMenu* m_smsMenu = nullptr;
    QAction* m_withoutTraAction = nullptr;
    QAction* m_lookupAction = nullptr;
    QAction* m_barcodeAction = nullptr;
    QAction* m_itemsAction = nullptr;
    QAction* m_messengerAction = nullptr;
    bool m_barcode = false;
    QTableView* m_memberList = nullptr;
    QLabel* m_lookupLabel = nullptr;
    QLineEdit* m_lookup = nullptr;
    QPushButton* m_display = nullptr;
    QPushButton* m_record = nullptr;
    QLabel* m_ledgerCaption = nullptr;
    QTableView* m_ledgerGrid = nullptr;
    QStackedWidget* m_ledgerStack = nullptr; // the ledger, or the payment panel in its place
    QFrame* m_duesPanel = nullptr;
    QLabel* m_credit = nullptr;
    QLabel* m_payment = nullptr;
    QLabel* m_balance = nullptr;
    QLabel* m_pastDue = nullptr;
    QLabel* m_pastDuePayment = nullptr;
    QLabel* m_pastDueBalance = nullptr;
    QLabel* m_asOf = nullptr;
    QLabel* m_totalsHeading = nullptr;
    QLabel* m_receiptCaption = nullptr;
    QTableView* m_receiptGrid = nullptr;
    QLabel* m_cashCaption = nullptr;
    QTableView* m_cashGrid = nullptr;
    QStandardItemModel* m_cash = nullptr;
    QLabel* m_smsCount = nullptr;
    QToolButton* m_smsPicture = nullptr;

    QFrame* m_paymentPanel = nullptr;
    QLabel* m_information = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_surcharge = nullptr;
    QLineEdit* m_type = nullptr;
    QLineEdit* m_remarks = nullptr;
    QPushButton* m_post = nullptr;
    QPushButton* m_changeDate = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace drav::ui
