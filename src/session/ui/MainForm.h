#pragma once

#include "foundation/ui/ClickableLabel.h"
#include "session/MenuDispatch.h"
#include "session/ui/IconList.h"
#include "session/ui/InformationPanel.h"
#include "session/ui/LoginPanel.h"
#include "session/ui/MainHeader.h"
#include "session/ui/StatusBar.h"

#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace drav {
class BranchChooser;
class Clock;
class MainShell;
class Prompter;
class Settings;
class Voice;
} // namespace drav

namespace drav::ui {

class FontCustomizer;
class HelpLauncher;
class IconStrip;

// The main window: full screen, no system frame, a header line with the caption panel, the top strip (or
// the modal status while an entry's screen is open) and the "M", "J", "_" and "X" labels, the icon list
// down the left (flowing into further columns), the information area in the middle with the login panel in
// front of it while nobody is logged in, and the status bar with the lock date, the cash sales monitor and
// the advertisement line. Every rule is MainShell's and the session core's; this window shows their state
// and forwards keys and clicks.
//
// The member screens plug in with setSearchArea() (the search bar, above the information area) and
// setMemberView() (the member panel, at the right), and hand over the keys they own with the handlers
// below.
class MainForm : public QWidget
{
    Q_OBJECT
public:
    MainForm(MainShell& shell, Settings& settings, Prompter& prompter, const Clock& clock, Voice& voice,
        QWidget* parent = nullptr);
    ~MainForm() override;

    // Tests put a scripted branch-and-year choice in place of the screen.
    void setBranchChooser(BranchChooser* chooser);

    // ---- Places for the member screens.

    // The search bar: placed above the information area, shown while logged in (AssignAccess). The
    // window takes ownership.
    void setSearchArea(QWidget* searchArea);
    // The member view: placed at the right of the information area. The window takes ownership.
    void setMemberView(QWidget* memberView);
    // The document screen; while it is visible the keys of its column of the key table go to it.
    void setDocumentScreen(QWidget* documentScreen);
    QWidget* searchAreaHost() const { return m_searchHost; }
    QWidget* memberViewHost() const { return m_memberHost; }
    // A key the search bar owns (Ctrl-5..9, Ctrl-F5..F9, Shift-F2..F5, Delete); returns true when used.
    using KeyHandler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
    void setSearchBarKeyHandler(KeyHandler handler) { m_searchKeys = std::move(handler); }
    // A key the document screen owns while it is shown; F3 opens the cashier when it returns false.
    void setDocumentKeyHandler(KeyHandler handler) { m_documentKeys = std::move(handler); }
    // Escape on the main screen: the search list, an enlarged picture, the member panel close first. The
    // handler returns true when it closed one of them; otherwise the quit question follows.
    void setEscapeHandler(std::function<bool()> handler) { m_escape = std::move(handler); }
    // The printer dialog of the printer setup entry; tests script it.
    using PrinterChooser = std::function<std::optional<PrinterChoice>()>;
    void setPrinterChooser(PrinterChooser chooser) { m_printerChooser = std::move(chooser); }
    // A subsystem's screen for a menu entry (the cashier, the past-due list, the reports, the library
    // setup...): opened like the built-in entries, behind the supervisor check and the entry's refusals.
    // Until a subsystem plugs in, the entry says that its screen is not available in this build. The entry
    // must be one of the menu table's.
    void setMenuEntryScreen(int entry, std::function<void()> open);
    // The rate marker beside the document options ("$" or "7"), shown for search type 2 only.
    QLabel* rateMarker() const { return m_statusBar->rateMarker(); }
    void setRateMarkerShown(bool shown);

    // The information area: the administrator's message in place of the mission and vision (the chat's
    // control messages switch it).
    void showAdminMessage(bool shown);
    bool adminMessageShown() const { return m_adminShown; }
    // The chat pane: placed at the right edge of the window, beside the member view. The window takes
    // ownership; the chat screens show and hide it.
    void setChatPane(QWidget* chatPane);
    // A menu action runs (a screen is open over the window, a login or a question is under way): the chat
    // does not poll meanwhile.
    bool menuActionRunning() const { return m_busy || m_blockedByScreen; }
    // The chat panel is open: Ctrl-F4 leaves it and the caption panel offers to hide it.
    void setChatOpen(bool open) { m_chatOpen = open; }
    bool chatOpen() const { return m_chatOpen; }
    // Shift-F9 and the "J" label.
    void toggleInformationArea();
    // F2 and the "M" label.
    void showIconsWindow();
    // Recomputes the cash sales monitor the way its timer does (every third tick of 60 seconds).
    void cashTimerTick();

    // The login of the login panel (F5, Enter in the password box, the picture, the label).
    void login();
    // Closing the main window: the quit and switch-user questions.
    void requestQuit();
    // The change-branch button: back through the login and the branch-and-year screen.
    void changeBranch();
    // Opens a menu entry, asking the supervisor check first when the entry is not granted.
    void openMenuEntry(int entry);
    void showHelp();
    // Reads the cash sales monitor again and shows it in the status bar (after a document changed the day's
    // cash sales, or a click on the figure).
    void refreshCashMonitor();

    bool loginPanelShown() const;
    QLineEdit* userNameBox() const { return m_loginPanel->userNameBox(); }
    QLineEdit* passwordBox() const { return m_loginPanel->passwordBox(); }
    QWidget* loginPanel() const;
    QLabel* statusTitleLabel() const { return m_statusBar->statusTitleLabel(); }
    QLabel* statusLineLabel() const { return m_statusBar->statusLineLabel(); }
    QLabel* userLineLabel() const { return m_statusBar->userLineLabel(); }
    QLabel* changeBranchLabel() const { return m_statusBar->changeBranchLabel(); }
    QLabel* cashValueLabel() const { return m_statusBar->cashValueLabel(); }
    QLabel* lockDateLabel() const { return m_statusBar->lockDateLabel(); }
    QLabel* advertisementLabel() const { return m_statusBar->advertisementLabel(); }
    QLabel* iconsLabel() const { return m_header->iconsLabel(); }
    QLabel* infoToggleLabel() const { return m_header->infoToggleLabel(); }
    QLabel* minimizeLabel() const { return m_header->minimizeLabel(); }
    QLabel* quitLabel() const { return m_header->quitLabel(); }
    QLabel* captionPanel() const { return m_captionPanel; }
    QLabel* modalStatus() const { return m_modalStatus; }
    QWidget* informationArea() const { return m_info; }
    QLabel* missionLabel() const { return m_info->missionLabel(); }
    QLabel* adminMessageLabel() const { return m_info->adminMessageLabel(); }
    QLabel* informationPicture() const { return m_info->picture(); }
    // The number of columns the icon list flows into now.
    int iconColumns() const { return m_iconList->columns(); }
    QWidget* iconList() const;
    QWidget* topStrip() const;
    HelpLauncher* helpLauncher() const { return m_help; }
    // The entries the icon list and the top strip show now.
    QList<int> shownEntries() const;
    // The menu table: what opening each entry does.
    const MenuHandlerTable& menuHandlers() const { return m_menu; }

signals:
    // The program ends: the launcher has been started.
    void quitting();
    // An entry is about to open: the search list, the caption panel and an enlarged picture close.
    void menuEntryOpening(int entry);
    // Entry 1, Ctrl-F4: the chat room joins or leaves (the chat screens connect here).
    void chatToggleRequested();
    // A login opened the session (the chat room joins here).
    void sessionOpened();
    // The user leaves the session: quit, switch user or the change-branch button, before the session's
    // values are cleared (the chat room posts its leave row here).
    void sessionClosing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildInfoArea();
    QWidget* buildStatusBar();
    void firstActivation();
    void refresh();
    MenuHandlerTable buildMenu();
    void rebuildMenu();
    void showLoginPanel();
    void openSystemOptions();
    void openUserAdministration();
    void openPasswordEditor();
    void openPrinterSetup();
    void showPlaceholder(int entry);
    void setModalStatus(int entry);
    void layoutIcons();
    void refreshMemberHost();
    void keepMemberViewWidth();
    void layoutStrip();
    void refreshInformationArea();
    void refreshLabels();
    bool documentScreenShown() const;
    void applyConventions();
    void tickClock();

    MainShell& m_shell;
    Settings& m_settings;
    Prompter& m_prompter;
    const Clock& m_clock;
    Voice& m_voice;
    std::unique_ptr<BranchChooser> m_ownChooser;
    BranchChooser* m_chooser = nullptr;

    MainHeader* m_header = nullptr;
    QLabel* m_captionPanel = nullptr;
    IconStrip* m_strip = nullptr;
    QLabel* m_modalStatus = nullptr;
    IconList* m_iconList = nullptr;
    QWidget* m_centre = nullptr;
    QWidget* m_searchHost = nullptr;
    QWidget* m_memberHost = nullptr;
    QVBoxLayout* m_memberSlot = nullptr; // inside the member view's scroll area
    QPointer<QWidget> m_memberView;
    QHBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_documentScreen;
    InformationPanel* m_info = nullptr;
    LoginPanel* m_loginPanel = nullptr;
    StatusBar* m_statusBar = nullptr;
    MenuHandlerTable m_menu;
    QList<QToolButton*> m_entryButtons;
    bool m_adminShown = false;
    bool m_chatOpen = false;
    bool m_rateMarkerShown = false;
    QTimer* m_cashTimer = nullptr;
    int m_cashTicks = 0;
    KeyHandler m_searchKeys;
    KeyHandler m_documentKeys;
    std::function<bool()> m_escape;
    PrinterChooser m_printerChooser;
    FontCustomizer* m_fonts = nullptr;
    HelpLauncher* m_help = nullptr;
    QTimer* m_clockTimer = nullptr;
    int m_colour = 0;
    bool m_activated = false;
    bool m_quitting = false;
    bool m_busy = false;
    bool m_blockedByScreen = false; // a modal screen is open over the window
};

} // namespace drav::ui
