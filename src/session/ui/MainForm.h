#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QFrame;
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
class HelpLauncher;

// The main window: full screen, no system frame, a header line with the top strip and the "_" and "X"
// labels, the icon list down the left, the information area in the middle with the login panel in front
// of it while nobody is logged in, and the status bar. Every rule is MainShell's; this window shows its
// state and forwards keys and clicks.
class MainForm : public QWidget
{
    Q_OBJECT
public:
    MainForm(MainShell& shell, Settings& settings, Prompter& prompter, const Clock& clock, Voice& voice,
        QWidget* parent = nullptr);
    ~MainForm() override;

    // Tests put a scripted branch-and-year choice in place of the screen.
    void setBranchChooser(BranchChooser* chooser);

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
    QWidget* iconList() const;
    QWidget* topStrip() const;
    HelpLauncher* helpLauncher() const { return m_help; }
    // The entries the icon list and the top strip show now.
    QList<int> shownEntries() const;

signals:
    // The program ends: the launcher has been started.
    void quitting();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    QFrame* m_iconList = nullptr;
    QVBoxLayout* m_iconLayout = nullptr;
    QFrame* m_info = nullptr;
    QLabel* m_mission = nullptr;
    QLabel* m_vision = nullptr;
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
    FontCustomizer* m_fonts = nullptr;
    HelpLauncher* m_help = nullptr;
    QTimer* m_clockTimer = nullptr;
    int m_colour = 0;
    bool m_activated = false;
    bool m_quitting = false;
    bool m_busy = false;
};

} // namespace drav::ui
