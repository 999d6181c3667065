#pragma once

#include "session/MenuDispatch.h"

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

class ColorSquare;
class FontCustomizer;
class ScreenScrollArea;
class HelpLauncher;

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
    // The rate marker beside the document options ("$" or "7"), shown for search type 2 only.
    QLabel* rateMarker() const { return m_rateMarker; }
    void setRateMarkerShown(bool shown);

    // The information area: the administrator's message in place of the mission and vision (the chat's
    // control messages switch it).
    void showAdminMessage(bool shown);
    bool adminMessageShown() const { return m_adminShown; }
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

    bool loginPanelShown() const;
    QLineEdit* userNameBox() const { return m_user; }
    QLineEdit* passwordBox() const { return m_password; }
    QWidget* loginPanel() const;
    QLabel* statusTitleLabel() const { return m_statusTitle; }
    QLabel* statusLineLabel() const { return m_statusLine; }
    QLabel* userLineLabel() const { return m_userLine; }
    QLabel* changeBranchLabel() const { return m_changeBranch; }
    QLabel* cashValueLabel() const { return m_cashValue; }
    QLabel* lockDateLabel() const { return m_lockDateLabel; }
    QLabel* advertisementLabel() const { return m_adLine; }
    QLabel* iconsLabel() const { return m_iconsLabel; }
    QLabel* infoToggleLabel() const { return m_infoToggle; }
    QLabel* minimizeLabel() const { return m_minimize; }
    QLabel* quitLabel() const { return m_quit; }
    QLabel* captionPanel() const { return m_captionPanel; }
    QLabel* modalStatus() const { return m_modalStatus; }
    QWidget* informationArea() const { return m_info; }
    QLabel* missionLabel() const { return m_mission; }
    QLabel* adminMessageLabel() const { return m_adminText; }
    QLabel* informationPicture() const { return m_infoPicture; }
    // The number of columns the icon list flows into now.
    int iconColumns() const { return m_iconColumns; }
    QWidget* iconList() const;
    QWidget* topStrip() const;
    HelpLauncher* helpLauncher() const { return m_help; }
    // The entries the icon list and the top strip show now.
    QList<int> shownEntries() const;

signals:
    // The program ends: the launcher has been started.
    void quitting();
    // An entry is about to open: the search list, the caption panel and an enlarged picture close.
    void menuEntryOpening(int entry);
    // Entry 1, Ctrl-F4: the chat room joins or leaves (the chat screens connect here).
    void chatToggleRequested();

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
    QWidget* buildLoginPanel();
    QWidget* buildInfoArea();
    QWidget* buildStatusBar();
    void firstActivation();
    void refresh();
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
    void scrollStrip(int step);
    void refreshInformationArea();
    void refreshLabels();
    void scalePicture();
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

    QFrame* m_header = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_captionPanel = nullptr;
    QWidget* m_topStrip = nullptr;
    QLabel* m_minimize = nullptr;
    QLabel* m_quit = nullptr;
    QLabel* m_iconsLabel = nullptr;
    QLabel* m_infoToggle = nullptr;
    QLabel* m_stripLeft = nullptr;
    QLabel* m_stripRight = nullptr;
    QLabel* m_modalStatus = nullptr;
    QFrame* m_iconList = nullptr;
    QGridLayout* m_iconLayout = nullptr;
    QWidget* m_centre = nullptr;
    QWidget* m_searchHost = nullptr;
    QWidget* m_memberHost = nullptr;
    QVBoxLayout* m_memberSlot = nullptr; // inside the member view's scroll area
    QPointer<QWidget> m_memberView;
    QHBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_documentScreen;
    QFrame* m_info = nullptr;
    ScreenScrollArea* m_infoScroll = nullptr;
    QWidget* m_infoTexts = nullptr;
    QLabel* m_mission = nullptr;
    QLabel* m_vision = nullptr;
    QLabel* m_missionHeading = nullptr;
    QLabel* m_visionHeading = nullptr;
    QLabel* m_adminHeading = nullptr;
    QLabel* m_adminText = nullptr;
    QLabel* m_infoPicture = nullptr;
    QPixmap m_pictureSource;
    QLabel* m_lockDateLabel = nullptr;
    QLabel* m_adLine = nullptr;
    QLabel* m_adLogo = nullptr;
    QLabel* m_rateMarker = nullptr;
    QFrame* m_loginPanel = nullptr;
    QLabel* m_picture = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QToolButton* m_loginButton = nullptr;
    QLabel* m_loginLabel = nullptr;
    QLabel* m_loginClose = nullptr;
    QLabel* m_statusTitle = nullptr;
    QLabel* m_statusLine = nullptr;
    QLabel* m_userLine = nullptr;
    QLabel* m_cashCaption = nullptr;
    QLabel* m_cashValue = nullptr;
    QLabel* m_changeBranch = nullptr;
    QLabel* m_helpLabel = nullptr;
    ColorSquare* m_colorSquare = nullptr;
    QList<QToolButton*> m_entryButtons;
    QList<QToolButton*> m_iconButtons;
    QList<QToolButton*> m_stripButtons;
    int m_stripOffset = 0;
    int m_iconColumns = 1;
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
