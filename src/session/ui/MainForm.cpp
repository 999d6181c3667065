#include "session/ui/MainForm.h"

#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/ui/Appearance.h"
#include "foundation/ui/ColorSquare.h"
#include "foundation/ui/FocusHighlight.h"
#include "foundation/ui/FontCustomizer.h"
#include "foundation/ui/WindowConventions.h"
#include "foundation/ui/WindowHelpers.h"
#include "session/MainShell.h"
#include "session/MenuEntries.h"
#include "session/MissionVision.h"
#include "session/SystemOptionsEditor.h"
#include "session/ui/BranchScreenChooser.h"
#include "session/ui/HelpLauncher.h"
#include "session/ui/OptionForm.h"
#include "session/ui/SuperForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

namespace {

const char EntryProperty[] = "dravEntry";

QFont scaled(QFont font, double factor, bool bold = false)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    if (bold)
        font.setBold(true);
    return font;
}

// The built-in picture of the login panel: the company's initial on a round badge.
QPixmap emblem(int size, const QColor& colour)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, colour.lighter(115));
    fill.setColorAt(1, colour.darker(170));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(size * 46 / 100);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("M"));
    return pixmap;
}

// The key label of a menu entry on a small round badge.
QIcon badge(const QString& text, const QColor& colour)
{
    const int size = 40;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 10, 10);
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    p.setPen(Qt::white);
    // "Ctrl-F10" goes on two lines: "Ctrl" above the function key.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    font.setPixelSize(dash > 0 ? 11 : 14);
    p.setFont(font);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter,
        dash > 0 ? text.left(dash) + QLatin1Char('\n') + text.mid(dash + 1) : text);
    return QIcon(pixmap);
}

// The login picture: an arrow into a door.
QIcon loginIcon()
{
    const int size = 48;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x5C, 0xC8));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setBrush(Qt::white);
    QPainterPath arrow;
    arrow.moveTo(12, 21);
    arrow.lineTo(24, 21);
    arrow.lineTo(24, 14);
    arrow.lineTo(35, 24);
    arrow.lineTo(24, 34);
    arrow.lineTo(24, 27);
    arrow.lineTo(12, 27);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return QIcon(pixmap);
}

QLabel* clickableLabel(const QString& text, const QString& name, const QString& tip, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setToolTip(tip);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

int entryForKey(const QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (shift)
        return -1;
    if (ctrl) {
        if (event->key() == Qt::Key_F3)
            return 10;
        if (event->key() == Qt::Key_F10)
            return 11;
        if (event->key() == Qt::Key_F4)
            return 1;
        return -1;
    }
    switch (event->key()) {
    case Qt::Key_F3:
        return 0;
    case Qt::Key_F4:
        return 1;
    case Qt::Key_F6:
        return 3;
    case Qt::Key_F7:
        return 4;
    case Qt::Key_F8:
        return 5;
    case Qt::Key_F9:
        return 6;
    case Qt::Key_F10:
        return 7;
    case Qt::Key_F11:
        return 8;
    case Qt::Key_F12:
        return 9;
    default:
        return -1;
    }
}

} // namespace

MainForm::MainForm(MainShell& shell, Settings& settings, Prompter& prompter, const Clock& clock, Voice& voice,
    QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_shell(shell)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_voice(voice)
    , m_colour(shell.startup().windowColour)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(m_shell.windowCaption());
    FocusHighlight::markScreen(this);

    m_ownChooser = std::make_unique<BranchScreenChooser>(
        settings, prompter, clock, [this] { return m_shell.session().paths.dataPath; }, this);
    m_chooser = m_ownChooser.get();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());

    auto* body = new QHBoxLayout;
    body->setContentsMargins(18, 18, 18, 18);
    body->setSpacing(18);
    m_iconList = new QFrame(this);
    m_iconList->setObjectName(QStringLiteral("iconList"));
    m_iconList->setStyleSheet(
        QStringLiteral("#iconList { background: rgba(0,0,0,70); border-radius: 12px; }"));
    m_iconLayout = new QVBoxLayout(m_iconList);
    m_iconLayout->setContentsMargins(8, 10, 8, 10);
    m_iconLayout->setSpacing(4);
    m_iconList->setFixedWidth(250);
    body->addWidget(m_iconList);

    // The login panel stands in front, above the information area, which takes the middle once it goes.
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(28);
    column->addStretch(1);
    column->addWidget(buildLoginPanel(), 0, Qt::AlignHCenter);
    column->addWidget(buildInfoArea());
    column->addStretch(1);
    body->addWidget(centre, 1);
    root->addLayout(body, 1);
    root->addWidget(buildStatusBar());

    m_help = new HelpLauncher(
        paths::join(m_shell.startup().folders.programFolder, QStringLiteral("help")), this);

    m_fonts = new FontCustomizer(settings, prompter, QStringLiteral("MainForm"), this);
    m_fonts->applyStoredFonts(QString());

    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(15000);
    connect(m_clockTimer, &QTimer::timeout, this, &MainForm::tickClock);
    if (m_shell.online())
        m_clockTimer->start();

    applyConventions();
    refresh();
}

MainForm::~MainForm() = default;

void MainForm::setBranchChooser(BranchChooser* chooser)
{
    m_chooser = chooser ? chooser : m_ownChooser.get();
}

QWidget* MainForm::buildHeader()
{
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("headerBar"));
    m_header->setStyleSheet(QStringLiteral("#headerBar { background: rgba(0,0,0,120); }"
                                           "#headerBar QLabel { color: white; }"));
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(18, 8, 14, 8);
    row->setSpacing(14);

    auto* title = new QVBoxLayout;
    title->setSpacing(0);
    m_caption = new QLabel(QStringLiteral("Morvane Direct Selling System"), m_header);
    m_caption->setObjectName(QStringLiteral("captionLabel"));
    m_caption->setFont(scaled(font(), 1.35, true));
    m_captionPanel = new QLabel(m_header);
    m_captionPanel->setObjectName(QStringLiteral("captionPanel"));
    m_captionPanel->setFont(scaled(font(), 0.95));
    title->addWidget(m_caption);
    title->addWidget(m_captionPanel);
    row->addLayout(title);
    row->addStretch(1);

    m_topStrip = new QWidget(m_header);
    m_topStrip->setObjectName(QStringLiteral("topStrip"));
    auto* strip = new QHBoxLayout(m_topStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(6);
    row->addWidget(m_topStrip);

    m_minimize = clickableLabel(QStringLiteral("_"), QStringLiteral("minimizeLabel"),
        QStringLiteral("Click to Miminize the Main Window = Shift-F8..."), m_header);
    m_quit = clickableLabel(QStringLiteral("X"), QStringLiteral("quitLabel"),
        QStringLiteral("Click to Quit this system = ESC..."), m_header);
    for (QLabel* label : { m_minimize, m_quit }) {
        label->setFont(scaled(font(), 1.4, true));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(34, 34);
        label->installEventFilter(this);
        row->addWidget(label);
    }
    WindowConventions::setHeaderBottom(0);
    return m_header;
}

QWidget* MainForm::buildInfoArea()
{
    m_info = new QFrame(this);
    m_info->setObjectName(QStringLiteral("infoArea"));
    auto* layout = new QVBoxLayout(m_info);
    layout->setContentsMargins(40, 0, 40, 0);
    layout->setSpacing(8);
    const MissionVision texts
        = readMissionVision(paths::ServerLayout(m_shell.session().paths.serverFolder)
                                .holvardFile(QString::fromUtf16(paths::name::MissionVision)),
            m_clock.today());
    auto heading = [&](const QString& text) {
        auto* label = new QLabel(text, m_info);
        label->setFont(scaled(font(), 1.5, true));
        label->setAlignment(Qt::AlignCenter);
        applyPanelTextColour(label, m_colour);
        layout->addWidget(label);
    };
    auto body = [&](const QString& text, const QString& name) {
        auto* label = new QLabel(text, m_info);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(scaled(font(), 1.1));
        applyPanelTextColour(label, m_colour);
        layout->addWidget(label);
        return label;
    };
    heading(QStringLiteral("Mission"));
    m_mission = body(texts.mission, QStringLiteral("missionLabel"));
    layout->addSpacing(14);
    heading(QStringLiteral("Vision"));
    m_vision = body(texts.vision, QStringLiteral("visionLabel"));
    m_info->setVisible(m_shell.startup().matrixPicVisible);
    return m_info;
}

QWidget* MainForm::buildLoginPanel()
{
    m_loginPanel = new QFrame(this);
    m_loginPanel->setObjectName(QStringLiteral("loginPanel"));
    m_loginPanel->setStyleSheet(QStringLiteral("#loginPanel { background: #fbfbfd; border-radius: 14px; "
                                               "border: 1px solid rgba(0,0,0,60); }"));
    QPalette dark = m_loginPanel->palette();
    dark.setColor(QPalette::WindowText, QColor(0x22, 0x28, 0x33));
    m_loginPanel->setPalette(dark);
    m_loginPanel->setFixedWidth(560);

    auto* outer = new QVBoxLayout(m_loginPanel);
    outer->setContentsMargins(26, 14, 16, 24);
    outer->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    m_loginClose = clickableLabel(QStringLiteral("X"), QStringLiteral("loginCloseLabel"),
        QStringLiteral("Click to Quit this system = ESC..."), m_loginPanel);
    m_loginClose->setFont(scaled(font(), 1.2, true));
    m_loginClose->installEventFilter(this);
    top->addWidget(m_loginClose);
    outer->addLayout(top);

    auto* row = new QHBoxLayout;
    row->setSpacing(26);
    m_picture = new QLabel(m_loginPanel);
    m_picture->setObjectName(QStringLiteral("startupPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFixedSize(170, 170);
    const QString picture = m_shell.startup().startupPicture;
    QPixmap pixmap = picture.isEmpty() ? QPixmap() : QPixmap(picture);
    if (pixmap.isNull())
        pixmap = emblem(150, fromBgr(m_colour).darker(130));
    m_picture->setPixmap(pixmap.scaled(170, 170, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(m_picture, 0, Qt::AlignTop);

    auto* form = new QVBoxLayout;
    form->setSpacing(6);
    auto* welcome = new QLabel(QStringLiteral("Morvane Direct Selling System"), m_loginPanel);
    welcome->setObjectName(QStringLiteral("loginTitle"));
    welcome->setFont(scaled(font(), 1.3, true));
    auto* version = new QLabel(m_shell.session().versionText, m_loginPanel);
    version->setObjectName(QStringLiteral("loginVersion"));
    QPalette muted = version->palette();
    muted.setColor(QPalette::WindowText, QColor(0x6B, 0x72, 0x80));
    version->setPalette(muted);
    form->addWidget(welcome);
    form->addWidget(version);
    form->addSpacing(12);

    auto* userLabel = new QLabel(QStringLiteral("&Username"), m_loginPanel);
    userLabel->setObjectName(QStringLiteral("userNameLabel"));
    m_user = new QLineEdit(m_loginPanel);
    m_user->setObjectName(QStringLiteral("userNameBox"));
    m_user->setMaxLength(15);
    m_user->setMinimumHeight(30);
    userLabel->setBuddy(m_user);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password"), m_loginPanel);
    passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
    m_password = new QLineEdit(m_loginPanel);
    m_password->setObjectName(QStringLiteral("passwordBox"));
    m_password->setMaxLength(20);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumHeight(30);
    passwordLabel->setBuddy(m_password);
    form->addWidget(userLabel);
    form->addWidget(m_user);
    form->addSpacing(4);
    form->addWidget(passwordLabel);
    form->addWidget(m_password);
    form->addSpacing(14);

    auto* go = new QHBoxLayout;
    go->setSpacing(10);
    m_loginButton = new QToolButton(m_loginPanel);
    m_loginButton->setObjectName(QStringLiteral("loginPicture"));
    m_loginButton->setIcon(loginIcon());
    m_loginButton->setIconSize(QSize(40, 40));
    m_loginButton->setAutoRaise(true);
    m_loginButton->setCursor(Qt::PointingHandCursor);
    m_loginButton->setFocusPolicy(Qt::NoFocus);
    m_loginLabel = clickableLabel(
        QStringLiteral("Login to System = F5"), QStringLiteral("loginLabel"), QString(), m_loginPanel);
    m_loginLabel->setFont(scaled(font(), 1.05, true));
    m_loginLabel->installEventFilter(this);
    go->addWidget(m_loginButton);
    go->addWidget(m_loginLabel);
    go->addStretch(1);
    form->addLayout(go);
    row->addLayout(form, 1);
    outer->addLayout(row);

    connect(m_loginButton, &QToolButton::clicked, this, &MainForm::login);
    connect(m_user, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &MainForm::login);
    m_user->installEventFilter(this);
    m_password->installEventFilter(this);
    return m_loginPanel;
}

QWidget* MainForm::buildStatusBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setStyleSheet(QStringLiteral("#statusBar { background: rgba(0,0,0,150); }"
                                      "#statusBar QLabel { color: white; }"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 6, 14, 6);
    row->setSpacing(18);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    m_statusTitle = new QLabel(bar);
    m_statusTitle->setObjectName(QStringLiteral("statusTitleLabel"));
    m_statusTitle->setFont(scaled(font(), 1.0, true));
    m_statusLine = new QLabel(bar);
    m_statusLine->setObjectName(QStringLiteral("statusLineLabel"));
    lines->addWidget(m_statusTitle);
    lines->addWidget(m_statusLine);
    row->addLayout(lines);
    row->addStretch(1);

    m_userLine = new QLabel(bar);
    m_userLine->setObjectName(QStringLiteral("userLineLabel"));
    row->addWidget(m_userLine);

    m_cashCaption = new QLabel(QStringLiteral("Actual Cash Sales Today:"), bar);
    m_cashCaption->setObjectName(QStringLiteral("cashCaptionLabel"));
    m_cashValue = new QLabel(bar);
    m_cashValue->setObjectName(QStringLiteral("cashValueLabel"));
    m_cashValue->setFont(scaled(font(), 1.0, true));
    m_cashValue->setCursor(Qt::PointingHandCursor);
    m_cashValue->installEventFilter(this);
    row->addWidget(m_cashCaption);
    row->addWidget(m_cashValue);

    m_helpLabel = clickableLabel(QStringLiteral("F1 = Help"), QStringLiteral("helpLabel"), QString(), bar);
    m_helpLabel->installEventFilter(this);
    row->addWidget(m_helpLabel);

    m_changeBranch = clickableLabel(QStringLiteral("\u21C4"), QStringLiteral("changeBranchLabel"),
        QStringLiteral(" Click to Change Branch Databaase. "), bar);
    m_changeBranch->setFont(scaled(font(), 1.6, true));
    m_changeBranch->installEventFilter(this);
    row->addWidget(m_changeBranch);

    m_colorSquare = new ColorSquare(m_prompter, m_colour, bar);
    connect(m_colorSquare, &ColorSquare::colourChosen, this, [this](int bgr) {
        m_colour = bgr;
        m_settings.setColor(QStringLiteral("MainForm"), bgr);
        for (QLabel* label : m_info->findChildren<QLabel*>())
            applyPanelTextColour(label, bgr);
        update();
    });
    row->addWidget(m_colorSquare);
    return bar;
}

QWidget* MainForm::loginPanel() const
{
    return m_loginPanel;
}

QWidget* MainForm::iconList() const
{
    return m_iconList;
}

QWidget* MainForm::topStrip() const
{
    return m_topStrip;
}

bool MainForm::loginPanelShown() const
{
    return m_loginPanel->isVisibleTo(const_cast<MainForm*>(this));
}

void MainForm::applyConventions()
{
    WindowConventions::setAnimateSpeed(m_shell.startup().animateSpeed);
    WindowConventions::setAnimate(m_shell.session().animateWindows);
    WindowConventions::setUserName(m_shell.loggedIn() ? m_shell.session().userName : QString());
}

void MainForm::refresh()
{
    const bool loggedIn = m_shell.loggedIn();
    setWindowTitle(m_shell.windowCaption());
    m_statusTitle->setText(m_shell.statusTitle());
    m_statusLine->setText(m_shell.statusLine());
    m_userLine->setText(m_shell.userLine());
    m_userLine->setVisible(loggedIn);
    m_cashCaption->setVisible(m_shell.cashMonitorVisible());
    m_cashValue->setVisible(m_shell.cashMonitorVisible());
    m_cashValue->setText(m_shell.cashMonitorValue());
    m_changeBranch->setVisible(m_shell.changeBranchVisible());
    m_loginPanel->setVisible(!loggedIn);
    if (!loggedIn)
        m_loginPanel->raise();
    rebuildMenu();
}

void MainForm::rebuildMenu()
{
    qDeleteAll(m_entryButtons);
    m_entryButtons.clear();
    while (QLayoutItem* item = m_iconLayout->takeAt(0))
        delete item;

    const bool loggedIn = m_shell.loggedIn();
    m_iconList->setVisible(m_shell.grants().iconListVisible);
    m_topStrip->setVisible(loggedIn);
    m_captionPanel->clear();
    if (!loggedIn)
        return;

    const QColor accent = fromBgr(m_colour).darker(140);
    auto makeButton = [&](int entry, QWidget* parent, bool compact) {
        const MenuEntry* e = menuEntry(entry);
        auto* button = new QToolButton(parent);
        button->setObjectName(compact ? QStringLiteral("topStripEntry") : QStringLiteral("iconEntry"));
        button->setProperty(EntryProperty, entry);
        FontCustomizer::setIndex(button, entry);
        QStringList lines = e->captionLines;
        if (entry == 3)
            lines.prepend(
                QStringLiteral("- ") + m_shell.session().activeBranch.left(12) + QStringLiteral(" -"));
        button->setText(compact ? e->captionLines.first() : lines.join(QLatin1Char('\n')));
        button->setToolTip(e->oneLineCaption + QStringLiteral(" = ") + e->keyLabel);
        button->setIcon(badge(e->keyLabel, accent));
        button->setIconSize(compact ? QSize(26, 26) : QSize(36, 36));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: white; padding: 4px 8px; border-radius: 8px; "
                           "text-align: left; }"
                           "QToolButton:hover { background: rgba(255,255,255,40); }"));
        if (!compact)
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, entry] { openMenuEntry(entry); });
        m_entryButtons << button;
        return button;
    };
    for (int entry : m_shell.grants().iconListEntries())
        m_iconLayout->addWidget(makeButton(entry, m_iconList, false));
    m_iconLayout->addStretch(1);
    for (int entry : topStripEntries(m_shell.online()))
        m_topStrip->layout()->addWidget(makeButton(entry, m_topStrip, true));
    m_fonts->applyStoredFonts(m_shell.session().userName);
}

QList<int> MainForm::shownEntries() const
{
    QList<int> result;
    for (QToolButton* button : m_entryButtons)
        result << button->property(EntryProperty).toInt();
    return result;
}

void MainForm::showLoginPanel()
{
    m_loginPanel->show();
    m_loginPanel->raise();
    m_user->setFocus();
}

void MainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    WindowConventions::setHeaderBottom(m_header->mapToGlobal(QPoint(0, m_header->height())).y());
    if (!m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, &MainForm::firstActivation);
    }
}

void MainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        WindowConventions::setHeaderBottom(m_header->mapToGlobal(QPoint(0, m_header->height())).y());
}

void MainForm::firstActivation()
{
    if (!m_shell.firstLoginOfRun())
        return;
    m_shell.firstActivation();
    m_changeBranch->hide();
    showLoginPanel();
}

void MainForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintScreenGradient(painter, rect(), m_colour);
}

void MainForm::login()
{
    if (m_busy || !loginPanelShown())
        return;
    m_busy = true;
    const MainShell::LoginOutcome outcome = m_shell.login(m_user->text(), m_password->text(), *m_chooser);
    m_busy = false;
    if (outcome.clearPassword)
        m_password->clear();
    if (outcome.loggedIn) {
        applyConventions();
        refresh();
        setFocus();
        return;
    }
    // Every refusal leaves the login panel in front with the user name kept.
    refresh();
    showLoginPanel();
}

void MainForm::requestQuit()
{
    if (m_busy)
        return;
    m_busy = true;
    const MainShell::CloseAction action = m_shell.requestClose();
    m_busy = false;
    switch (action) {
    case MainShell::CloseAction::Quit:
        closeWindowsByTitle(QStringLiteral("Morvane Help"));
        m_shell.startLauncher();
        m_quitting = true;
        emit quitting();
        close();
        break;
    case MainShell::CloseAction::SwitchUser:
        applyConventions();
        refresh();
        showLoginPanel();
        break;
    case MainShell::CloseAction::Stay:
        break;
    }
}

void MainForm::changeBranch()
{
    if (m_busy || !m_shell.loggedIn())
        return;
    const QString password = m_shell.prepareChangeBranch();
    applyConventions();
    refresh();
    showLoginPanel();
    m_password->setText(password);
    login();
}

void MainForm::openMenuEntry(int entry)
{
    if (m_busy || loginPanelShown() || !shownEntries().contains(entry))
        return;
    const MenuEntry* e = menuEntry(entry);
    if (!e)
        return;
    m_busy = true;
    // While a screen is open the main window's close and minimise labels are hidden.
    m_minimize->hide();
    m_quit->hide();
    bool allowed = m_shell.grants().isGranted(entry);
    if (!allowed) {
        SuperForm check(m_shell.session().paths.userDatabase, m_shell.session().userName, menuCaption(entry),
            m_settings, m_prompter, this);
        allowed = check.exec() == QDialog::Accepted;
    }
    if (allowed) {
        if (entry == 8)
            openSystemOptions();
        else
            m_prompter.messageBox(Prompter::Icon::Information,
                e->oneLineCaption + QStringLiteral("\n\nThis screen is not available in this build yet."));
    }
    m_minimize->show();
    m_quit->show();
    m_busy = false;
}

void MainForm::openSystemOptions()
{
    SystemOptionsEditor editor(m_settings, m_shell.session(), m_voice);
    OptionForm form(editor, m_settings, m_prompter, this);
    connect(&form, &OptionForm::optionChanged, this, [this](int, bool) { applyConventions(); });
    form.exec();
    m_shell.refreshCashMonitor();
    refresh();
}

void MainForm::showHelp()
{
    m_help->showHelp();
}

void MainForm::tickClock()
{
    setWindowTitle(clockCaption(m_shell.session().versionText, m_clock.now().time()));
}

void MainForm::keyPressEvent(QKeyEvent* event)
{
    const bool loginShown = loginPanelShown();
    if (loginShown) {
        if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
            login();
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    }
    if ((event->key() == Qt::Key_F1) && !(event->modifiers() & Qt::ShiftModifier)) {
        showHelp();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        requestQuit();
        return;
    }
    if (event->key() == Qt::Key_F8 && event->modifiers() == Qt::ShiftModifier) {
        showMinimized();
        return;
    }
    const int entry = entryForKey(event);
    if (entry >= 0) {
        openMenuEntry(entry);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainForm::closeEvent(QCloseEvent* event)
{
    if (m_quitting) {
        event->accept();
        return;
    }
    event->ignore();
    requestQuit();
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_user || watched == m_password) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            (watched == m_user ? m_password : m_user)->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        if (auto* button = qobject_cast<QToolButton*>(watched); button && m_entryButtons.contains(button)) {
            const MenuEntry* e = menuEntry(button->property(EntryProperty).toInt());
            m_captionPanel->setText(event->type() == QEvent::Enter && e ? e->oneLineCaption : QString());
        }
    }
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_quit || watched == m_loginClose) {
            requestQuit();
            return true;
        }
        if (watched == m_minimize) {
            showMinimized();
            return true;
        }
        if (watched == m_loginLabel) {
            login();
            return true;
        }
        if (watched == m_changeBranch) {
            changeBranch();
            return true;
        }
        if (watched == m_helpLabel) {
            if (!loginPanelShown())
                showHelp();
            return true;
        }
        if (watched == m_cashValue) {
            m_shell.refreshCashMonitor();
            m_cashValue->setText(m_shell.cashMonitorValue());
            return true;
        }
    }
    if (watched == m_changeBranch && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // 0xC00000 under the pointer.
        m_changeBranch->setStyleSheet(event->type() == QEvent::Enter
                ? QStringLiteral("color: %1;").arg(fromBgr(0xC00000).name())
                : QString());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace drav::ui
