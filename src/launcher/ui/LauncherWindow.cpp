/*
 * The launcher's menu window: a frameless, fixed-size panel with four menu buttons (start the main
 * program, the online server and its updates, database compaction, exit), a status area with a
 * countdown, the role and version line, a backup reminder and, on a server, the service controls.
 * The constructor builds every widget. begin() then starts three timers and the first check, and
 * from then on tick() runs every second. On a server each check goes through the asynchronous
 * online checker, whose result arrives in onlineFinished(). On a client, clientState() instead
 * tests whether the server folder's user database exists. The shared counters
 * m_checkCountdownSeconds, m_messageSeconds, m_presses and m_connected tie the timers, key presses
 * and button presses together.
 */
#include "launcher/ui/LauncherWindow.h"

#include "agents/FtpTimeouts.h"
#include "agents/HandOverFiles.h"
#include "agents/PlatformFirewall.h"
#include "backup/ServerBackup.h"
#include "foundation/Clock.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/ui/Appearance.h"
#include "foundation/ui/ClickableLabel.h"
#include "foundation/ui/WindowDrag.h"
#include "launcher/Maintenance.h"
#include "launcher/ServiceControl.h"
#include "launcher/ui/ServiceControlsPanel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace drav::launcher::ui {

namespace {

using drav::ui::ClickableLabel;

// Seconds between two checks; onlineFinished() and clientState() reset the countdown to this, and
// tick() counts it down while no online check runs.
constexpr int CheckSeconds = 60;
// Lifetime of ordinary messages; a message shown with 0 seconds has no countdown and is left to
// hideIdleStatus(), a close press or a later message.
constexpr int MessageSeconds = 8;
constexpr int OnlineMessageSeconds = 11;
constexpr int CompactionSeconds = 10;

const QString OnlyServersAccess
    = QStringLiteral("Sorry, Only Database Servers\ncan access this application for now.");
const QString OnlyServersCompact
    = QStringLiteral("Sorry, Only Database Servers\ncan use Database compacting method.");
const QString OnlyServersInstall
    = QStringLiteral("Sorry, Only Database Servers\ncan install Offline Service.");
const QString CommandProblem
    = QStringLiteral("Sorry, System encountered a problem\nwhile trying to execute command.");

// One tip per menu button, by index; the second is empty because updateCaptions() replaces button
// 1's tip with one that depends on whether an online server answered.
const std::array<const char*, 4> Tips = {
    "Dravenle transactions data entry and results generation, inventory reports, other functions...",
    "",
    "system administration, database maintenance wizard, other administrative functions...",
    "stop using direct selling system by Morvane Corp., press ESC Key to shift back to the operating "
    "system...",
};

// The menu buttons' pictures, drawn here so that the launcher needs no picture files: a coloured tile with a
// white sign (the main program's window, the online globe or its tick once a server answers, the database
// drum, the way out).
QIcon menuPicture(int button, bool on)
{
    // A 48-pixel square on a transparent ground, so the rounded tile's corners show the window
    // behind.
    constexpr int Size = 48;
    QPixmap picture(Size, Size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor tiles[] = { QColor(0x2F, 0x6F, 0xB5), QColor(0xC9, 0x8A, 0x1B),
        QColor(0x6B, 0x4F, 0xA0), QColor(0xB5, 0x3A, 0x2F) };
    p.setPen(Qt::NoPen);
    // Button 1 turns green once a server answers; the others always keep their tile colour from
    // the table above, by index.
    p.setBrush(button == 1 && on ? QColor(0x2E, 0x9E, 0x44) : tiles[button]);
    p.drawRoundedRect(QRectF(2, 2, Size - 4, Size - 4), 9, 9);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (button) {
    case 0: // a window with its title bar
        p.drawRect(QRectF(11, 13, 26, 22));
        p.drawLine(QPointF(11, 19), QPointF(37, 19));
        break;
    case 1:
        if (on) { // a tick
            p.drawPolyline(QPolygonF({ QPointF(13, 25), QPointF(21, 33), QPointF(35, 15) }));
        } else { // a globe
            p.drawEllipse(QRectF(11, 11, 26, 26));
            p.drawEllipse(QRectF(18, 11, 12, 26));
            p.drawLine(QPointF(11, 24), QPointF(37, 24));
        }
        break;
    case 2: // a database drum
        p.drawEllipse(QRectF(12, 10, 24, 8));
        p.drawLine(QPointF(12, 14), QPointF(12, 34));
        p.drawLine(QPointF(36, 14), QPointF(36, 34));
        // Qt measures arcs in sixteenths of a degree: a start of 180 degrees with a span of 180
        // draws the lower half of each ellipse, giving the drum's bottom and middle rings.
        p.drawArc(QRectF(12, 30, 24, 8), 180 * 16, 180 * 16);
        p.drawArc(QRectF(12, 21, 24, 8), 180 * 16, 180 * 16);
        break;
    default: // a door with an arrow going out
        p.drawPolyline(QPolygonF({ QPointF(27, 14), QPointF(27, 11), QPointF(13, 11), QPointF(13, 37),
            QPointF(27, 37), QPointF(27, 34) }));
        p.drawLine(QPointF(20, 24), QPointF(37, 24));
        p.drawPolyline(QPolygonF({ QPointF(32, 19), QPointF(37, 24), QPointF(32, 29) }));
        break;
    }
    return QIcon(picture);
}

} // namespace

// Only stores the collaborators and builds the widgets; nothing runs until begin() starts the
// timers.
LauncherWindow::LauncherWindow(LauncherState state, Settings& settings, Prompter& prompter,
    ServiceControl& services, const Clock& clock, Starter starter, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_settings(settings)
    , m_prompter(prompter)
    , m_serviceManager(services)
    , m_clock(clock)
    , m_starter(std::move(starter))
{
    setObjectName(QStringLiteral("Menu"));
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Dravenle Menu"));
    setFocusPolicy(Qt::StrongFocus);
    // Read before build(), which applies the text colour for this back colour and sets the version
    // line's colour from it.
    m_backColor = m_settings.menuBackColor();
    // build() creates m_backupLine, so the reminder can only be filled in afterwards.
    build();
    updateBackupLine();
    connect(&m_checker, &OnlineChecker::finished, this, &LauncherWindow::onlineFinished);
}

LauncherWindow::~LauncherWindow() = default;

void LauncherWindow::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(14, 8, 14, 10);
    root->setSpacing(6);

    auto* top = new QHBoxLayout;
    m_version = new QLabel(m_state.launcherVersion, this);
    m_version->setObjectName(QStringLiteral("versionLine"));
    auto* web = new ClickableLabel(m_settings.companyWebAddress(), QStringLiteral("webLabel"),
        QStringLiteral("Open the company's web site"), this);
    auto* minimise = new ClickableLabel(
        QStringLiteral("_"), QStringLiteral("minimiseLabel"), QStringLiteral("Minimise"), this);
    auto* close = new ClickableLabel(
        QStringLiteral("X"), QStringLiteral("closeLabel"), QStringLiteral("Close"), this);
    top->addWidget(m_version);
    top->addStretch();
    top->addWidget(web);
    top->addSpacing(12);
    top->addWidget(minimise);
    top->addWidget(close);
    root->addLayout(top);
    // The address is read again at each click; when it is empty the click does nothing.
    connect(web, &ClickableLabel::clicked, this, [this] {
        const QString address = m_settings.companyWebAddress();
        if (!address.isEmpty())
            QDesktopServices::openUrl(QUrl::fromUserInput(address));
    });
    connect(minimise, &ClickableLabel::clicked, this, &QWidget::showMinimized);
    connect(close, &ClickableLabel::clicked, this, &QWidget::close);

    m_serverLine = new ClickableLabel(serverLineText(), QStringLiteral("serverLine"),
        QStringLiteral("Show the transfer agents' error log"), this);
    connect(m_serverLine, &ClickableLabel::clicked, this, &LauncherWindow::showErrorLog);
    root->addWidget(m_serverLine);

    auto* logos = new QHBoxLayout;
    // Two server logos, hidden until onlineFinished() shows the one matching the connected server
    // number (1 or 2).
    for (int i = 0; i < 2; ++i) {
        m_logos[i] = new ClickableLabel(QString::fromLatin1(i == 0 ? ServerOneName : ServerTwoName),
            QStringLiteral("logo%1").arg(i), QStringLiteral("Choose the online server"), this);
        m_logos[i]->setFrameShape(QFrame::Box);
        m_logos[i]->hide();
        connect(m_logos[i], &ClickableLabel::clicked, this, [this, i] { logoClicked(i); });
        logos->addWidget(m_logos[i]);
    }
    logos->addStretch();
    root->addLayout(logos);

    m_title = new QLabel(m_state.title, this);
    m_title->setObjectName(QStringLiteral("titleLine"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 3);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    root->addWidget(m_title);

    // Clicking the role line re-runs the database version check, which recheckVersions() only does
    // on a server.
    m_roleLine = new ClickableLabel(QString(), QStringLiteral("roleLine"), QString(), this);
    m_roleLine->setWordWrap(true);
    connect(m_roleLine, &ClickableLabel::clicked, this, &LauncherWindow::recheckVersions);
    root->addWidget(m_roleLine);

    m_statusArea = new QFrame(this);
    m_statusArea->setObjectName(QStringLiteral("statusArea"));
    // The cast is sound because m_statusArea was just created as a QFrame.
    static_cast<QFrame*>(m_statusArea)->setFrameShape(QFrame::StyledPanel);
    m_statusArea->setAutoFillBackground(true);
    auto* status = new QGridLayout(m_statusArea);
    m_statusText = new QLabel(m_statusArea);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    m_statusText->setWordWrap(true);
    auto* statusClose = new ClickableLabel(
        QStringLiteral("x"), QStringLiteral("statusClose"), QStringLiteral("Close"), m_statusArea);
    m_statusCountdown = new QLabel(m_statusArea);
    m_statusCountdown->setObjectName(QStringLiteral("statusCountdown"));
    m_gotIt = new QPushButton(QStringLiteral("OK, I GOT IT."), m_statusArea);
    m_gotIt->setObjectName(QStringLiteral("gotIt"));
    status->addWidget(m_statusText, 0, 0);
    status->addWidget(statusClose, 0, 1, Qt::AlignTop | Qt::AlignRight);
    status->addWidget(m_statusCountdown, 1, 0);
    status->addWidget(m_gotIt, 1, 1);
    status->setColumnStretch(0, 1);
    // Room for the longest messages (six lines) without the area growing over the buttons.
    m_statusText->setMinimumHeight(m_statusText->fontMetrics().lineSpacing() * 6);
    m_statusText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Hiding the area does not reset m_messageSeconds, so tick() keeps counting that countdown
    // down while the area stays hidden.
    connect(statusClose, &ClickableLabel::clicked, m_statusArea, &QWidget::hide);
    connect(m_gotIt, &QPushButton::clicked, m_statusArea, &QWidget::hide);
    m_statusArea->hide();
    root->addWidget(m_statusArea);

    auto* buttons = new QGridLayout;
    // Four buttons in a two-by-two grid, row i / 2 and column i % 2: 0 top left, 1 top right, 2
    // bottom left, 3 bottom right.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("menuButton%1").arg(i));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(menuPicture(i, false));
        b->setIconSize(QSize(40, 40));
        b->setMinimumSize(150, 84);
        b->setFocusPolicy(Qt::StrongFocus);
        // The filter lets focus changes refresh the captions and lets Up, Down and Escape reach
        // keyPressEvent() instead of the tool button.
        b->installEventFilter(this);
        connect(b, &QToolButton::clicked, this, [this, i] { pressButton(i); });
        m_buttons[i] = b;
        buttons->addWidget(b, i / 2, i % 2);
    }
    root->addLayout(buttons);
    m_checkCountdown = new QLabel(this);
    m_checkCountdown->setObjectName(QStringLiteral("checkCountdown"));
    root->addWidget(m_checkCountdown);
    m_backupLine = new QLabel(this);
    m_backupLine->setObjectName(QStringLiteral("backupLine"));
    m_backupLine->setWordWrap(true);
    root->addWidget(m_backupLine);

    m_tip = new QLabel(this);
    m_tip->setObjectName(QStringLiteral("tipLine"));
    m_tip->setWordWrap(true);
    m_tip->setMinimumHeight(36);
    root->addWidget(m_tip);

    // Only a server shows the service controls; on a client the panel exists but stays hidden.
    m_services = new ServiceControlsPanel(m_serviceManager, m_settings.serviceIntervalPosition(), this);
    m_services->setVisible(m_state.role == Role::Server);
    connect(m_services, &ServiceControlsPanel::installPressed, this, &LauncherWindow::installPressed);
    connect(m_services, &ServiceControlsPanel::startPressed, this, &LauncherWindow::startPressed);
    root->addWidget(m_services);

    m_colour = new QPushButton(QStringLiteral("Colour..."), this);
    m_colour->setObjectName(QStringLiteral("colourButton"));
    connect(m_colour, &QPushButton::clicked, this, &LauncherWindow::chooseColour);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_colour);
    root->addLayout(bottom);

    // The window has no frame, so these labels serve as the places to drag it by.
    auto* drag = new drav::ui::WindowDrag(this);
    for (QWidget* handle : { static_cast<QWidget*>(m_version), static_cast<QWidget*>(m_title),
             static_cast<QWidget*>(m_tip), static_cast<QWidget*>(m_checkCountdown) })
        drag->addHandle(handle);

    // The one-second tick drives both countdowns, the service timer refreshes the service panel
    // each second, and the three-second timer removes idle messages.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("secondTimer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &LauncherWindow::tick);
    m_serviceTimer = new QTimer(this);
    m_serviceTimer->setObjectName(QStringLiteral("serviceTimer"));
    m_serviceTimer->setInterval(1000);
    connect(m_serviceTimer, &QTimer::timeout, m_services, &ServiceControlsPanel::refresh);
    m_hideTimer = new QTimer(this);
    m_hideTimer->setObjectName(QStringLiteral("statusHideTimer"));
    m_hideTimer->setInterval(3000);
    connect(m_hideTimer, &QTimer::timeout, this, &LauncherWindow::hideIdleStatus);

    setFixedSize(560, 700);
    // The window-wide text colour is applied first; the status area's own palette below then
    // overrides it.
    drav::ui::applyPanelTextColour(this, m_backColor);
    // The status area keeps dark text on a light ground whatever the window's colour.
    QPalette statusPalette = m_statusArea->palette();
    statusPalette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE8));
    statusPalette.setColor(QPalette::WindowText, Qt::black);
    m_statusArea->setPalette(statusPalette);
    for (QLabel* label : m_statusArea->findChildren<QLabel*>())
        label->setPalette(statusPalette);
    // Both need the buttons and labels made above.
    updateCaptions();
    updateRoleLine();
}

QString LauncherWindow::serverLineText() const
{
    // A server with an empty name still gets the name and branch lines; only a client shows the
    // unreachable text.
    if (m_state.role == Role::Client && m_state.serverName.isEmpty())
        return QStringLiteral("Server Name: UNREACHABLE");
    return QStringLiteral("Server Name: ") + m_state.serverName + QStringLiteral("\nBranch Data: ")
        + m_state.branch;
}

QString LauncherWindow::roleLineText() const
{
    return m_state.role == Role::Server
        ? QStringLiteral("You are a SERVER. You are using Version (%1) Database.")
              .arg(m_state.databaseVersion)
        : QStringLiteral("You are a CLIENT. You are connected to Version (%1) Database.")
              .arg(m_state.databaseVersion);
}

void LauncherWindow::updateRoleLine()
{
    m_roleLine->setText(roleLineText());
    // For the oldest database version the line gets a white ground with dark red text; otherwise
    // it has no fill and pale yellow text over the gradient.
    const bool oldest = m_state.databaseVersion == QLatin1String(OldestVersionText);
    m_roleLine->setAutoFillBackground(oldest);
    QPalette p = m_roleLine->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, oldest ? QColor(0x80, 0, 0) : QColor(0xFF, 0xFF, 0xC0));
    m_roleLine->setPalette(p);
    QPalette v = m_version->palette();
    // On these two back colours the version line turns black instead of yellow, so it stays
    // readable.
    const bool yellow = m_backColor == 0x80FFFF || m_backColor == 0x00FFFF;
    v.setColor(QPalette::WindowText, yellow ? Qt::black : Qt::yellow);
    m_version->setPalette(v);
}

void LauncherWindow::updateCaptions()
{
    // Button 1's caption also records state: pressButton() tests on a client whether it begins
    // with "Offline Server:".
    m_captions[0] = QStringLiteral("Dravenle\nMarketing");
    if (m_state.role == Role::Server) {
        m_captions[1] = m_connected != 0 ? QStringLiteral("Server Available:\nClick to Update")
                                         : QStringLiteral("Searching\nOnline Servers...");
    } else {
        // The same reachability test as clientState(): a server folder is set and its user
        // database file exists.
        const bool reachable = !m_state.serverFolder.isEmpty()
            && QFileInfo::exists(paths::ServerLayout(m_state.serverFolder).userDatabase());
        m_captions[1] = reachable ? QStringLiteral("Offline Server:\n") + m_state.serverName
                                  : QStringLiteral("Searching\nDatabase Servers...");
    }
    m_captions[2] = QStringLiteral("Compact\nDatabase");
    m_captions[3] = QStringLiteral("Exit Menu\n(") + m_state.userName + QLatin1Char(')');
    // The focused button is shown as "- caption -" and its tip goes to the tip line; when no
    // button has the focus, the tip line keeps its last text.
    for (int i = 0; i < 4; ++i) {
        const bool focused = m_buttons[i]->hasFocus();
        m_buttons[i]->setText(
            focused ? QStringLiteral("- ") + m_captions[i] + QStringLiteral(" -") : m_captions[i]);
        if (focused) {
            QString tip = QString::fromLatin1(Tips[i]);
            if (i == 1) {
                tip = m_connected != 0
                    ? QStringLiteral(
                        "connect to Morvane Online Server and download the latest database and system "
                        "updates...")
                    : QStringLiteral(
                        "Morvane Online Servers cannot be reached, either you have no internet connection "
                        "or the servers are down...");
            }
            m_tip->setText(tip);
        }
    }
}

QString LauncherWindow::buttonCaption(int button) const
{
    // The shown text, so a focused button's caption comes with its dashes.
    return m_buttons.at(button)->text();
}

void LauncherWindow::updateBackupLine()
{
    // Refreshed here at construction and in checkOnline(); clientState() does not refresh it.
    const backup::BackupReminder reminder = backup::backupReminder(m_state.serverFolder, m_clock.now());
    m_backupWarning = reminder.warning;
    m_backupLine->setText(reminder.text);
    m_backupLine->setAutoFillBackground(reminder.warning);
    QPalette p = m_backupLine->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, reminder.warning ? QColor(0x80, 0, 0) : QColor(0xFF, 0xFF, 0xC0));
    m_backupLine->setPalette(p);
}

QString LauncherWindow::backupLineText() const
{
    return m_backupLine->text();
}

bool LauncherWindow::backupWarningShown() const
{
    return m_backupWarning;
}

void LauncherWindow::begin()
{
    // Until this call no countdown runs and no check happens; the first check follows right away.
    m_timer->start();
    m_serviceTimer->start();
    m_hideTimer->start();
    if (m_state.role == Role::Server)
        checkOnline();
    else
        clientState();
}

// With 0 seconds tick() never counts the message down. The countdown line stays empty until the
// next tick writes it.
void LauncherWindow::showStatus(const QString& text, int seconds)
{
    m_statusText->setText(text);
    m_messageSeconds = seconds;
    m_statusCountdown->clear();
    m_statusArea->show();
}

QString LauncherWindow::statusText() const
{
    return m_statusText->text();
}

bool LauncherWindow::statusShowing() const
{
    return !m_statusArea->isHidden();
}

bool LauncherWindow::checkingMessageShown() const
{
    // True only while the message from checkOnline() is still in view; pressButton() ignores
    // presses then.
    return m_checkingMessage && statusShowing();
}

void LauncherWindow::tick()
{
    // Both countdowns pause while an online check runs. A server whose countdown has run out
    // starts a new check, and onlineFinished() later resets the countdown to 60. A client runs
    // clientState(), which resets it at once.
    if (!m_checker.running()) {
        --m_checkCountdownSeconds;
        if (m_checkCountdownSeconds <= 0) {
            if (m_state.role == Role::Server)
                checkOnline();
            else
                clientState();
        }
    }
    m_checkCountdown->setText(
        m_checker.running() ? QString() : QStringLiteral("Next check in %1 s").arg(m_checkCountdownSeconds));
    // Worked numbers: a message shown with 8 seconds reads 7 after the first tick, down to "1
    // second" after the seventh, and is hidden on the eighth.
    if (m_messageSeconds > 0 && !m_checker.running()) {
        --m_messageSeconds;
        if (m_messageSeconds >= 2)
            m_statusCountdown->setText(
                QStringLiteral("This message will disappear in %1 seconds...").arg(m_messageSeconds));
        else if (m_messageSeconds == 1)
            m_statusCountdown->setText(QStringLiteral("This message will disappear in 1 second..."));
        else
            m_statusArea->hide();
    }
}

// A message without a countdown left (or whose countdown has run out) goes once a whole round of this timer
// has passed without a press; the checking message stays until its check ends.
void LauncherWindow::hideIdleStatus()
{
    if (m_checker.running() || !statusShowing())
        return;
    // Each press of a button or of any key but Escape buys one more three-second round before an
    // idle message goes.
    if (m_presses > 0) {
        --m_presses;
        return;
    }
    // A message whose countdown has not run out is left to tick().
    if (m_messageSeconds == 0)
        m_statusArea->hide();
}

void LauncherWindow::checkOnline()
{
    if (m_checker.running())
        return;
    updateBackupLine(); // once a minute, with the online check
    // When m_fixedInput is set, the input already in m_onlineInput is used as it stands and only
    // the forced server is updated. Otherwise the accounts, timeouts and program path are read
    // from the settings at each check.
    if (!m_fixedInput) {
        m_onlineInput.server1 = m_settings.ftpAccount(QStringLiteral("1"));
        m_onlineInput.server2 = m_settings.ftpAccount(QStringLiteral("2"));
        m_onlineInput.timeouts = agents::FtpTimeouts::fromSettings(m_settings);
        m_onlineInput.programFile = QApplication::applicationFilePath();
        // One firewall object is shared by every check from every window.
        static agents::PlatformFirewall firewall;
        m_onlineInput.firewall = &firewall;
    }
    m_onlineInput.forced = m_forced;
    // After a check that found no server, the wording says it is reconnecting.
    const QString first = m_checked && m_connected == 0
        ? QStringLiteral("Re-connecting to Server, Please wait...")
        : QStringLiteral("Checking Online Server, Please wait...");
    // Shown with no countdown, so it stays until onlineFinished() replaces it.
    showStatus(first + QStringLiteral("\nChecking Server Status..."), 0);
    m_checkingMessage = true;
    m_checker.start(m_onlineInput);
}

void LauncherWindow::onlineFinished(const OnlineCheckResult& result)
{
    m_checked = true;
    m_checkingMessage = false;
    // 0 means no server answered; 1 and 2 name the server that did, and they choose the logo shown
    // and the number handed over below.
    m_connected = result.connected;
    m_forced = result.forced;
    m_buttons[1]->setIcon(menuPicture(1, m_connected != 0));
    m_logos[0]->setVisible(m_connected == 1);
    m_logos[1]->setVisible(m_connected == 2);
    showStatus(onlineStatusText(result, m_clock.now()), OnlineMessageSeconds);
    m_checkCountdownSeconds = CheckSeconds;
    // The connected server's number is written to the hand-over files in the installation root,
    // including 0 when none answered.
    agents::HandOverFiles(m_state.installRoot).writeServerNumber(serverNumberText(m_connected));
    updateCaptions();
}

void LauncherWindow::clientState()
{
    // Reset first, so the next client check comes 60 seconds from now whatever the outcome.
    m_checkCountdownSeconds = CheckSeconds;
    const bool reachable = !m_state.serverFolder.isEmpty()
        && QFileInfo::exists(paths::ServerLayout(m_state.serverFolder).userDatabase());
    if (reachable) {
        showStatus(QStringLiteral("Status: You are Connected to\n") + m_state.serverName
                + QStringLiteral(" (Database Server)"),
            MessageSeconds);
    } else {
        showStatus(
            QStringLiteral(
                "Status: %1 is Unreachable.\n(As of %2)\n\nPlease check your LAN connections.\nYou must "
                "see %1\ncomputer for this to work out.")
                .arg(m_state.serverName,
                    QLocale::c().toString(m_clock.now(), QStringLiteral("MM/dd/yy hh:mm:ss AP"))),
            MessageSeconds);
    }
    updateCaptions();
}

void LauncherWindow::pressButton(int button)
{
    // While a check's message is shown, presses are dropped and not counted for hideIdleStatus().
    if (checkingMessageShown())
        return;
    ++m_presses;
    switch (button) {
    case 0: {
        // The main program sits in the program folder found under the installation root.
        const QString program
            = paths::join(paths::findEntry(m_state.installRoot, paths::text(paths::name::SystemsFolder)),
                QString::fromLatin1(MainProgramName));
        // The main program starts the launcher again when it quits (session/MainShell::launcherPath): this
        // one, so that the data server does not come back as a client.
        qputenv("DRAVENLE_LAUNCHER", m_state.role == Role::Server ? "DravMenuServer" : "dravmenu");
        // The variable is set first so that the started program inherits it. On success the menu
        // closes; on failure a server gets the command problem and a client the servers-only
        // notice.
        if (m_starter(program, {})) {
            close();
            return;
        }
        showStatus(m_state.role == Role::Server ? CommandProblem : OnlyServersAccess, MessageSeconds);
        return;
    }
    case 1:
        if (m_state.role == Role::Client) {
            // The caption records whether the server's user database was reachable at the last
            // updateCaptions(); if not, the press runs a fresh client check.
            if (m_captions[1].startsWith(QStringLiteral("Offline Server:")))
                showStatus(OnlyServersAccess, MessageSeconds);
            else
                clientState();
            return;
        }
        if (m_connected != 0) {
            runUpdate();
            return;
        }
        // With one second or less left the automatic check is due anyway; checkOnline() then
        // starts a check at once unless one is already running.
        if (m_checkCountdownSeconds > 1) {
            showStatus(QStringLiteral("Status: Online Server is Unreachable.\nNext check in %1 seconds.")
                           .arg(m_checkCountdownSeconds),
                MessageSeconds);
        }
        checkOnline();
        return;
    case 2:
        runCompaction();
        return;
    case 3:
        close();
        return;
    default:
        return;
    }
}

ServiceInputs LauncherWindow::serviceInputs() const
{
    // The order must match ServiceInputs: installation root, server folder, branch, then the
    // panel's interval position and account.
    return { m_state.installRoot, m_state.serverFolder, m_state.branch, m_services->intervalPosition(),
        m_services->account() };
}

void LauncherWindow::runUpdate()
{
    if (!m_prompter.messageBox(
            Prompter::Icon::Question, QStringLiteral("Do you really want to download Server Updates?"), true))
        return;
    // The update is prepared before either download program starts, and the panel is refreshed to
    // show it.
    m_services->controls().prepareUpdate(serviceInputs());
    m_services->refresh();
    const bool upload
        = m_starter(paths::join(m_state.installRoot, QStringLiteral("MorvaneFTP")), { m_state.branch });
    const bool chat = m_starter(
        paths::join(m_state.installRoot, QStringLiteral("MorvChatFTP")), { serverNumberText(m_connected) });
    // The problem is reported only when both programs fail to start; if either starts, the
    // download message is shown.
    if (!upload && !chat) {
        showStatus(CommandProblem, MessageSeconds);
        return;
    }
    showStatus(QStringLiteral(
                   "System is now downloading updates.\nIt will take around 2 to 5 minutes,\ndepending on "
                   "the size of the update file\nand the connection speed of your internet."),
        MessageSeconds);
}

void LauncherWindow::runCompaction()
{
    // Compaction is refused on a client before anything is touched.
    if (m_state.role == Role::Client) {
        showStatus(OnlyServersCompact, MessageSeconds);
        return;
    }
    const QStringList report = CompactServerData(
        m_state.serverFolder, m_state.branch, m_clock.today().year(),
        [this](const QString& database) { return compactWithRepairOffer(database, m_prompter); },
        [this](const QStringList& lines) {
            // Each progress report is shown at once and repainted on the spot, since the
            // compaction runs in this call and the event loop gets no turn until it returns.
            showStatus(lines.join(QLatin1Char('\n')), CompactionSeconds);
            m_statusText->repaint();
        });
    // The full report replaces the last progress lines for another ten seconds.
    showStatus(report.join(QLatin1Char('\n')), CompactionSeconds);
}

void LauncherWindow::installPressed()
{
    // While a message with a countdown is in view, service presses are ignored.
    if (statusShowing() && m_messageSeconds > 0)
        return;
    if (m_state.role == Role::Client) {
        showStatus(OnlyServersInstall, MessageSeconds);
        return;
    }
    m_services->controls().install(serviceInputs());
    m_services->refresh();
}

void LauncherWindow::startPressed()
{
    if (statusShowing() && m_messageSeconds > 0)
        return;
    // The chosen interval is saved before the service is started or stopped, so the setting
    // follows what was used.
    m_settings.setServiceIntervalPosition(m_services->intervalPosition());
    m_services->controls().startOrStop(serviceInputs());
    m_services->refresh();
}

void LauncherWindow::activated()
{
    m_services->refresh();
    // A data server always gets its services: installed by themselves the first time the window is active,
    // and not tried again on every activation where no service manager runs.
    if (m_state.role == Role::Server && !m_autoInstallTried
        && m_services->controls().mainState() == ServiceState::NotInstalled) {
        // Set before asking for the service manager, so a missing manager costs one try only and
        // is not tried again.
        m_autoInstallTried = true;
        if (m_services->controls().managerRuns()) {
            m_services->controls().install(serviceInputs());
            m_services->refresh();
        }
    }
}

void LauncherWindow::logoClicked(int logo)
{
    // Built from the current state only to word the question's first line.
    OnlineCheckResult current { m_connected, m_forced, false };
    Prompter::Message question;
    question.text = onlineStateLine(current) + QStringLiteral("\n\n")
        + (logo == 0 ? QStringLiteral("   Yes = FORCE a connection to PLDT")
                     : QStringLiteral("   Yes = FORCE a connection to Singapore"))
        + QStringLiteral("\n   No = Auto-Search ONLINE Server");
    question.buttons = 3;
    question.caption1 = QStringLiteral("&Yes");
    question.caption2 = QStringLiteral("&No");
    question.caption3 = QStringLiteral("&Cancel");
    const int answer = m_prompter.showMessage(question);
    // Yes forces the logo's server (logo 0 sets 2, logo 1 sets 1), No returns to the automatic
    // search with 0, and Cancel or closing the box changes nothing and starts no check.
    if (answer == 1)
        m_forced = logo == 0 ? 2 : 1;
    else if (answer == 2)
        m_forced = 0;
    else
        return;
    checkOnline();
}

void LauncherWindow::chooseColour()
{
    const std::optional<int> chosen = m_prompter.chooseColor(m_backColor);
    // A cancelled choice leaves colour, setting and palette as they were.
    if (!chosen)
        return;
    m_backColor = *chosen;
    m_settings.setMenuBackColor(m_backColor);
    // The text colour, the version line's colour and the gradient painted in paintEvent() all
    // follow the new colour.
    drav::ui::applyPanelTextColour(this, m_backColor);
    updateRoleLine();
    update();
}

void LauncherWindow::showErrorLog()
{
    QFile file(paths::join(m_state.installRoot, QStringLiteral("errorlog.txt")));
    // A missing or unreadable log gives a warning instead of an empty box.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_prompter.messageBox(Prompter::Icon::Warning, QStringLiteral("No error log found."));
        return;
    }
    QStringList lines;
    QTextStream stream(&file);
    while (!stream.atEnd())
        lines << stream.readLine().trimmed();
    m_prompter.messageBox(Prompter::Icon::Warning, lines.join(QLatin1Char('\n')));
}

void LauncherWindow::recheckVersions()
{
    // Only a server checks and records database versions; on a client a click on the role line
    // does nothing.
    if (m_state.role != Role::Server)
        return;
    const QString programFolder
        = paths::findEntry(m_state.installRoot, paths::text(paths::name::SystemsFolder));
    const QString templateDatabase
        = paths::join(paths::findEntry(programFolder, paths::text(paths::name::DummyFolder)),
            paths::text(paths::name::ConversionTemplate));
    // The shown version is written to the versions file in the Holvard folder and then shown on
    // the role line.
    m_state.databaseVersion = CheckDatabaseVersions(m_state.serverFolder, m_state.branch,
        m_clock.today().year(), templateDatabase, m_state.launcherVersion, m_prompter)
                                  .shownVersion;
    const paths::ServerLayout layout(m_state.serverFolder);
    agents::HandOverFiles(layout.holvardFolder())
        .writeLine(paths::text(paths::name::VersionsFile), m_state.databaseVersion);
    updateRoleLine();
}

void LauncherWindow::focusButton(int index)
{
    // Wraps the index from the arrow keys: -1 focuses button 3 and 4 focuses button 0.
    m_buttons[(index + 4) % 4]->setFocus();
}

void LauncherWindow::keyPressEvent(QKeyEvent* event)
{
    int focused = -1;
    for (int i = 0; i < 4; ++i) {
        if (m_buttons[i]->hasFocus())
            focused = i;
    }
    // Escape does not count as a press for hideIdleStatus(), so an idle message can still go after
    // it.
    if (event->key() != Qt::Key_Escape)
        ++m_presses;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape first hides a message, and only a second Escape closes the menu.
        if (statusShowing())
            m_statusArea->hide();
        else
            close();
        return;
    case Qt::Key_Up:
        // Up and Down step through the buttons in order 0 to 3 and wrap; with no button focused,
        // Up picks 3 and Down picks 0.
        focusButton(focused < 0 ? 3 : focused - 1);
        return;
    case Qt::Key_Down:
        focusButton(focused < 0 ? 0 : focused + 1);
        return;
    case Qt::Key_Left:
        // Left and Right only pick a button while none has the focus; otherwise they fall through
        // to the default handling.
        if (focused < 0) {
            focusButton(3);
            return;
        }
        break;
    case Qt::Key_Right:
        if (focused < 0) {
            focusButton(0);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return or Enter presses the focused button, with the same rules as a click.
        if (focused >= 0) {
            pressButton(focused);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool LauncherWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (QToolButton* b : m_buttons) {
            if (watched == b) {
                // Deferred to the event loop, so hasFocus() already reflects the change when the
                // captions and tip are rebuilt.
                QTimer::singleShot(0, this, &LauncherWindow::updateCaptions);
                break;
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // These three keys are taken from a focused button and handled as window keys; Return and
        // Enter reach the button itself.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Escape) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LauncherWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // A vertical gradient from the back colour, read in the order fromBgr expects, down to black
    // at the bottom.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, drav::ui::fromBgr(m_backColor));
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(rect(), gradient);
    QWidget::paintEvent(event);
}

void LauncherWindow::showEvent(QShowEvent* event)
{
    // No button has the focus at first: the arrow keys then pick the first or the last one.
    QWidget::showEvent(event);
    setFocus();
}

void LauncherWindow::changeEvent(QEvent* event)
{
    // Each time the window becomes active the service panel is refreshed and, on a server, the one
    // automatic install may be tried.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated();
    QWidget::changeEvent(event);
}

} // namespace drav::launcher::ui
