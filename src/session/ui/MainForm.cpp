#include "session/ui/MainForm.h"

#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/report/ui/ChosenPrinter.h"
#include "foundation/ui/Appearance.h"
#include "foundation/ui/ColorSquare.h"
#include "foundation/ui/FittingLabel.h"
#include "foundation/ui/FocusHighlight.h"
#include "foundation/ui/FontCustomizer.h"
#include "foundation/ui/ScreenScrollArea.h"
#include "foundation/ui/WindowConventions.h"
#include "foundation/ui/WindowHelpers.h"
#include "session/InfoArea.h"
#include "session/MainShell.h"
#include "session/MenuEntries.h"
#include "session/MissionVision.h"
#include "session/PasswordEditor.h"
#include "session/SystemOptionsEditor.h"
#include "session/UserAdministration.h"
#include "session/ui/BranchScreenChooser.h"
#include "session/ui/HelpLauncher.h"
#include "session/ui/IconsForm.h"
#include "session/ui/MenuIcons.h"
#include "session/ui/MyUserForm.h"
#include "session/ui/OptionForm.h"
#include "session/ui/SuperForm.h"
#include "session/ui/SupervisorForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

namespace {

const char EntryProperty[] = "dravEntry";
const int StripSpacing = 855; // twips between the icons of the top strip
const int CashTicksPerRefresh = 3; // the monitor's 60-second timer acts every third tick
const int IconButtonWidth = 206; // the widest caption line of the icon list beside its badge
const int MemberViewMaximumWidth = 460; // the member view stays beside the main screen, not over it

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
    // The window keeps the size it was given (the screen's available area): what it shows fits into it,
    // and nothing it shows may make it grow past the screen's edges.
    root->setSizeConstraint(QLayout::SetNoConstraint);
    root->addWidget(buildHeader());

    auto* body = new QHBoxLayout;
    m_body = body;
    body->setContentsMargins(18, 18, 18, 18);
    body->setSpacing(18);
    m_iconList = new QFrame(this);
    m_iconList->setObjectName(QStringLiteral("iconList"));
    m_iconList->setStyleSheet(
        QStringLiteral("#iconList { background: rgba(0,0,0,70); border-radius: 12px; }"));
    m_iconLayout = new QGridLayout(m_iconList);
    m_iconLayout->setContentsMargins(8, 10, 8, 10);
    m_iconLayout->setHorizontalSpacing(6);
    m_iconLayout->setVerticalSpacing(4);
    m_iconLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->addWidget(m_iconList, 0, Qt::AlignTop);

    // The login panel stands in front, above the information area, which takes the middle once it goes.
    // The search bar goes above both, the member view at the right.
    m_centre = new QWidget(this);
    // The icon list flows by the height left for it, which the header (the modal status) changes too.
    m_centre->installEventFilter(this);
    auto* column = new QVBoxLayout(m_centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    m_searchHost = new QWidget(m_centre);
    m_searchHost->setObjectName(QStringLiteral("searchAreaHost"));
    auto* searchLayout = new QVBoxLayout(m_searchHost);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_searchHost->hide();
    column->addWidget(m_searchHost);
    column->addStretch(1);
    column->addWidget(buildLoginPanel(), 0, Qt::AlignHCenter);
    column->addWidget(buildInfoArea(), 3);
    column->addStretch(1);
    body->addWidget(m_centre, 1);
    // The member view scrolls when the screen is not tall enough for the whole record.
    m_memberHost = new QWidget(this);
    m_memberHost->setObjectName(QStringLiteral("memberViewHost"));
    m_memberHost->setMaximumWidth(MemberViewMaximumWidth);
    auto* memberLayout = new QVBoxLayout(m_memberHost);
    memberLayout->setContentsMargins(0, 0, 0, 0);
    auto* memberScroll = new ScreenScrollArea(m_memberHost);
    memberScroll->setObjectName(QStringLiteral("memberViewScroll"));
    auto* memberSlot = new QWidget;
    m_memberSlot = new QVBoxLayout(memberSlot);
    m_memberSlot->setContentsMargins(0, 0, 0, 0);
    memberScroll->setContents(memberSlot);
    memberScroll->setVerticalOnly(true);
    memberLayout->addWidget(memberScroll);
    m_memberHost->hide();
    body->addWidget(m_memberHost);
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

    m_cashTimer = new QTimer(this);
    m_cashTimer->setInterval(60000);
    connect(m_cashTimer, &QTimer::timeout, this, &MainForm::cashTimerTick);
    m_cashTimer->start();

    m_printerChooser = [this]() -> std::optional<PrinterChoice> {
        QPrinter printer;
        // The dialog opens on the printer chosen before.
        report::ChosenPrinter::applyTo(printer);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            return PrinterChoice { QStringLiteral("PDF file"), printer.outputFileName(),
                printer.outputFileName() };
        const QPrinterInfo info(printer);
        const QString port = info.location().isEmpty() ? QStringLiteral("local") : info.location();
        return PrinterChoice { printer.printerName(), port, QString() };
    };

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
    m_caption = new FittingLabel(
        QStringLiteral("Morvane Direct Selling System"), FittingLabel::Fit::Elide, m_header);
    m_caption->setObjectName(QStringLiteral("captionLabel"));
    m_caption->setFont(scaled(font(), 1.35, true));
    m_captionPanel = new FittingLabel(FittingLabel::Fit::Elide, m_header);
    m_captionPanel->setObjectName(QStringLiteral("captionPanel"));
    m_captionPanel->setFont(scaled(font(), 0.95));
    title->addWidget(m_caption);
    title->addWidget(m_captionPanel);
    row->addLayout(title, 1);

    m_stripLeft
        = clickableLabel(QStringLiteral("\u25C0"), QStringLiteral("stripLeftArrow"), QString(), m_header);
    m_stripRight
        = clickableLabel(QStringLiteral("\u25B6"), QStringLiteral("stripRightArrow"), QString(), m_header);
    m_topStrip = new QWidget(m_header);
    m_topStrip->setObjectName(QStringLiteral("topStrip"));
    auto* strip = new QHBoxLayout(m_topStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    row->addWidget(m_stripLeft);
    row->addWidget(m_topStrip);
    row->addWidget(m_stripRight);
    for (QLabel* arrow : { m_stripLeft, m_stripRight }) {
        arrow->installEventFilter(this);
        arrow->hide();
    }

    // While an entry's screen is open the modal status takes the top strip's place.
    m_modalStatus = new FittingLabel(FittingLabel::Fit::Elide, m_header);
    m_modalStatus->setObjectName(QStringLiteral("modalStatus"));
    m_modalStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_modalStatus->hide();
    row->addWidget(m_modalStatus);

    m_iconsLabel = clickableLabel(QStringLiteral("M"), QStringLiteral("iconsLabel"),
        QStringLiteral("Click to Display Icons and Hidden Shortcuts = F2..."), m_header);
    m_infoToggle
        = clickableLabel(QStringLiteral("J"), QStringLiteral("infoToggleLabel"), QString(), m_header);
    m_minimize = clickableLabel(QStringLiteral("_"), QStringLiteral("minimizeLabel"),
        QStringLiteral("Click to Miminize the Main Window = Shift-F8..."), m_header);
    m_quit = clickableLabel(QStringLiteral("X"), QStringLiteral("quitLabel"),
        QStringLiteral("Click to Quit this system = ESC..."), m_header);
    for (QLabel* label : { m_iconsLabel, m_infoToggle, m_minimize, m_quit }) {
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
    auto* outer = new QVBoxLayout(m_info);
    outer->setContentsMargins(0, 0, 0, 0);
    // The texts scroll when the screen is too low for them beside the login panel or the search area.
    m_infoScroll = new ScreenScrollArea(m_info);
    m_infoScroll->setObjectName(QStringLiteral("informationScroll"));
    m_infoTexts = new QWidget;
    auto* layout = new QVBoxLayout(m_infoTexts);
    layout->setContentsMargins(40, 0, 40, 0);
    layout->setSpacing(8);
    auto heading = [&](const QString& text) {
        auto* label = new QLabel(text, m_infoTexts);
        label->setFont(scaled(font(), 1.5, true));
        label->setAlignment(Qt::AlignCenter);
        applyPanelTextColour(label, m_colour);
        layout->addWidget(label);
        return label;
    };
    auto body = [&](const QString& name) {
        auto* label = new FittingLabel(FittingLabel::Fit::Wrap, m_infoTexts);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(scaled(font(), 1.1));
        applyPanelTextColour(label, m_colour);
        layout->addWidget(label);
        return label;
    };
    m_missionHeading = heading(QStringLiteral("Mission"));
    m_mission = body(QStringLiteral("missionLabel"));
    layout->addSpacing(14);
    m_visionHeading = heading(QStringLiteral("Vision"));
    m_vision = body(QStringLiteral("visionLabel"));
    m_adminHeading = heading(QStringLiteral("Message from the Admin:"));
    m_adminText = body(QStringLiteral("adminMessageLabel"));
    m_infoScroll->setContents(m_infoTexts);
    m_infoScroll->setVerticalOnly(true);
    outer->addWidget(m_infoScroll);
    m_infoPicture = new QLabel(m_info);
    m_infoPicture->setObjectName(QStringLiteral("informationPicture"));
    m_infoPicture->setAlignment(Qt::AlignCenter);
    m_infoPicture->setMinimumSize(1, 1);
    m_infoPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    outer->addWidget(m_infoPicture, 1);
    refreshInformationArea();
    m_info->setVisible(m_shell.startup().matrixPicVisible);
    return m_info;
}

void MainForm::refreshInformationArea()
{
    const paths::ServerLayout server(m_shell.session().paths.serverFolder);
    const MissionVision texts = readMissionVision(
        server.holvardFile(QString::fromUtf16(paths::name::MissionVision)), m_clock.today());
    m_mission->setText(texts.mission);
    m_vision->setText(texts.vision);
    m_adminText->setText(
        adminMessage(server.holvardFile(QString::fromUtf16(paths::name::AdminText)), m_clock.today()));
    for (QWidget* w : { static_cast<QWidget*>(m_missionHeading), static_cast<QWidget*>(m_mission),
             static_cast<QWidget*>(m_visionHeading), static_cast<QWidget*>(m_vision) })
        w->setVisible(!m_adminShown);
    m_adminHeading->setVisible(m_adminShown);
    m_adminText->setVisible(m_adminShown);

    // A picture named in the settings takes the place of the texts.
    const QString picture = drav::informationPicture(m_settings);
    m_pictureSource = picture.isEmpty() ? QPixmap() : QPixmap(picture);
    const bool showPicture = !m_pictureSource.isNull();
    m_infoScroll->setVisible(!showPicture);
    m_infoPicture->setVisible(showPicture);
    scalePicture();
}

void MainForm::scalePicture()
{
    if (m_pictureSource.isNull() || !m_infoPicture->isVisibleTo(this))
        return;
    const QSize room = m_infoPicture->size().isValid() && m_infoPicture->width() > 10 ? m_infoPicture->size()
                                                                                      : QSize(640, 400);
    m_infoPicture->setPixmap(m_pictureSource.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void MainForm::showAdminMessage(bool shown)
{
    m_adminShown = shown;
    refreshInformationArea();
    // The administrator's message cannot be hidden.
    if (shown && !m_info->isVisible() && m_shell.loggedIn())
        toggleInformationArea();
}

void MainForm::toggleInformationArea()
{
    const bool visible = drav::toggleInformationArea(m_settings, m_adminShown);
    m_info->setVisible(visible);
    m_infoToggle->setToolTip(informationToggleTip(visible));
    scalePicture();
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

    // The texts whose length depends on the data (company, branch, user, lock date, occasion) end in "..."
    // when the screen is narrow; the tooltip then shows them whole.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    m_statusTitle = new FittingLabel(FittingLabel::Fit::Elide, bar);
    m_statusTitle->setObjectName(QStringLiteral("statusTitleLabel"));
    m_statusTitle->setFont(scaled(font(), 1.0, true));
    m_statusLine = new FittingLabel(FittingLabel::Fit::Elide, bar);
    m_statusLine->setObjectName(QStringLiteral("statusLineLabel"));
    lines->addWidget(m_statusTitle);
    lines->addWidget(m_statusLine);
    row->addLayout(lines, 1);

    auto* userLines = new QVBoxLayout;
    userLines->setSpacing(0);
    m_userLine = new FittingLabel(FittingLabel::Fit::Elide, bar);
    m_userLine->setObjectName(QStringLiteral("userLineLabel"));
    m_userLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lockDateLabel = new FittingLabel(FittingLabel::Fit::Elide, bar);
    m_lockDateLabel->setObjectName(QStringLiteral("lockDateLabel"));
    m_lockDateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    userLines->addWidget(m_userLine);
    userLines->addWidget(m_lockDateLabel);
    row->addLayout(userLines, 1);

    m_rateMarker = clickableLabel(QString(), QStringLiteral("rateMarker"), QString(), bar);
    m_rateMarker->setFont(scaled(font(), 1.2, true));
    m_rateMarker->installEventFilter(this);
    m_rateMarker->hide();
    row->addWidget(m_rateMarker);

    m_cashCaption = new QLabel(QStringLiteral("Actual Cash Sales Today:"), bar);
    m_cashCaption->setObjectName(QStringLiteral("cashCaptionLabel"));
    m_cashValue = new QLabel(bar);
    m_cashValue->setObjectName(QStringLiteral("cashValueLabel"));
    m_cashValue->setFont(scaled(font(), 1.0, true));
    m_cashValue->setCursor(Qt::PointingHandCursor);
    m_cashValue->installEventFilter(this);
    row->addWidget(m_cashCaption);
    row->addWidget(m_cashValue);

    m_adLogo = new QLabel(bar);
    m_adLogo->setObjectName(QStringLiteral("advertisementLogo"));
    m_adLine = new FittingLabel(FittingLabel::Fit::Elide, bar);
    m_adLine->setObjectName(QStringLiteral("advertisementLabel"));
    m_adLine->setFont(scaled(font(), 1.0, true));
    row->addWidget(m_adLogo);
    row->addWidget(m_adLine);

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
    m_searchHost->setVisible(m_shell.grants().searchBarVisible && m_searchHost->layout()->count() > 0);
    refreshMemberHost();
    refreshLabels();
    rebuildMenu();
}

void MainForm::refreshLabels()
{
    const QString lockText = m_shell.lockDateText();
    m_lockDateLabel->setText(lockText);
    m_lockDateLabel->setVisible(!lockText.isEmpty());

    const paths::ServerLayout server(m_shell.session().paths.serverFolder);
    const QString ad
        = advertisementLine(server.holvardFile(QString::fromUtf16(paths::name::AdText)), m_clock.today());
    m_adLine->setText(ad);
    m_adLine->setVisible(!ad.isEmpty());
    const QString logo = server.holvardFile(QString::fromUtf16(paths::name::AdLogo));
    const QPixmap logoPicture = ad.isEmpty() || !QFileInfo(logo).isFile() ? QPixmap() : QPixmap(logo);
    m_adLogo->setPixmap(
        logoPicture.isNull() ? QPixmap() : logoPicture.scaledToHeight(28, Qt::SmoothTransformation));
    m_adLogo->setVisible(!logoPicture.isNull());

    const bool hideRates = m_settings.xCashHideRate();
    m_rateMarker->setText(rateMarkerText(hideRates));
    m_rateMarker->setToolTip(rateMarkerTip(hideRates));
    m_rateMarker->setVisible(m_shell.loggedIn() && m_rateMarkerShown);

    // "M" and "J" belong to the main screen itself: not over the login panel or the document screen,
    // and no label while a screen is open, be it an entry's or one the search bar opened (the member
    // screen), or a message window over them.
    const bool screenOpen = m_busy || m_blockedByScreen;
    const bool mainScreen = m_shell.loggedIn() && !documentScreenShown() && !screenOpen;
    m_iconsLabel->setVisible(mainScreen);
    m_infoToggle->setVisible(mainScreen);
    m_infoToggle->setToolTip(informationToggleTip(!m_info->isHidden()));
    m_minimize->setVisible(!screenOpen);
    m_quit->setVisible(!screenOpen);
}

void MainForm::setRateMarkerShown(bool shown)
{
    m_rateMarkerShown = shown;
    refreshLabels();
}

bool MainForm::documentScreenShown() const
{
    return m_documentScreen && m_documentScreen->isVisibleTo(const_cast<MainForm*>(this));
}

void MainForm::setSearchArea(QWidget* searchArea)
{
    while (QLayoutItem* item = m_searchHost->layout()->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    if (searchArea) {
        searchArea->setParent(m_searchHost);
        m_searchHost->layout()->addWidget(searchArea);
    }
    refresh();
}

void MainForm::setMemberView(QWidget* memberView)
{
    while (QLayoutItem* item = m_memberSlot->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    m_memberView = memberView;
    if (memberView) {
        memberView->setParent(m_memberSlot->parentWidget());
        m_memberSlot->addWidget(memberView);
        // The place at the right is there while the view shows a member.
        memberView->installEventFilter(this);
    }
    refresh();
}

void MainForm::setDocumentScreen(QWidget* documentScreen)
{
    if (m_documentScreen)
        m_documentScreen->removeEventFilter(this);
    m_documentScreen = documentScreen;
    // "M" and "J" follow the document screen as it comes and goes.
    if (m_documentScreen)
        m_documentScreen->installEventFilter(this);
    refreshLabels();
}

void MainForm::rebuildMenu()
{
    qDeleteAll(m_entryButtons);
    m_entryButtons.clear();
    m_iconButtons.clear();
    m_stripButtons.clear();
    m_stripOffset = 0;
    while (QLayoutItem* item = m_iconLayout->takeAt(0))
        delete item;

    const bool loggedIn = m_shell.loggedIn();
    m_iconList->setVisible(m_shell.grants().iconListVisible);
    m_topStrip->setVisible(loggedIn && !m_busy);
    m_captionPanel->clear();
    if (!loggedIn) {
        m_stripLeft->hide();
        m_stripRight->hide();
        return;
    }

    const QColor accent = fromBgr(m_colour).darker(140);
    const std::optional<PrinterChoice>& printer = m_shell.printer();
    auto makeButton = [&](int entry, QWidget* parent, bool strip) {
        const MenuEntry* e = menuEntry(entry);
        auto* button = new QToolButton(parent);
        button->setObjectName(strip ? QStringLiteral("topStripEntry") : QStringLiteral("iconEntry"));
        button->setProperty(EntryProperty, entry);
        FontCustomizer::setIndex(button, entry);
        button->setText(strip ? modalCaption(entry, printer)
                              : iconCaption(entry, m_shell.session().activeBranch, printer));
        button->setToolTip(oneLineCaption(entry, printer) + QStringLiteral(" = ") + e->keyLabel);
        button->setIcon(entryBadge(e->keyLabel, accent));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: white; padding: 4px 8px; border-radius: 8px; "
                           "text-align: left; }"
                           "QToolButton:hover { background: rgba(255,255,255,40); }"));
        if (strip) {
            // The top strip shows the icons only, 855 twips apart; the caption panel names them.
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setIconSize(QSize(40, 40));
            button->setFixedWidth(twipsToPixels(StripSpacing));
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setIconSize(QSize(36, 36));
            button->setFixedWidth(IconButtonWidth);
        }
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, entry] { openMenuEntry(entry); });
        m_entryButtons << button;
        return button;
    };
    for (int entry : m_shell.grants().iconListEntries())
        m_iconButtons << makeButton(entry, m_iconList, false);
    for (int entry : topStripEntries(m_shell.online())) {
        QToolButton* button = makeButton(entry, m_topStrip, true);
        m_stripButtons << button;
        m_topStrip->layout()->addWidget(button);
    }
    m_fonts->applyStoredFonts(m_shell.session().userName);
    layoutIcons();
    layoutStrip();
}

void MainForm::layoutIcons()
{
    while (QLayoutItem* item = m_iconLayout->takeAt(0))
        delete item;
    if (m_iconButtons.isEmpty())
        return;
    // The list flows into a further column when the window is not tall enough for one.
    int buttonHeight = 0;
    for (QToolButton* button : m_iconButtons)
        buttonHeight = qMax(buttonHeight, button->sizeHint().height());
    const int room = m_centre->height() > 0 ? m_centre->height() : height();
    const int perColumn = qMax(1, (room - 20) / (buttonHeight + m_iconLayout->verticalSpacing()));
    m_iconColumns = int((m_iconButtons.size() + perColumn - 1) / perColumn);
    for (int i = 0; i < m_iconButtons.size(); ++i)
        m_iconLayout->addWidget(m_iconButtons.at(i), i % perColumn, i / perColumn);
}

void MainForm::layoutStrip()
{
    if (m_stripButtons.isEmpty() || m_busy) {
        m_stripLeft->hide();
        m_stripRight->hide();
        return;
    }
    // The strip scrolls by one icon with its arrows when the header has no room for all of it.
    const int step = twipsToPixels(StripSpacing);
    const int labels = 4 * 48;
    const int room = m_header->width() - m_caption->sizeHint().width() - labels - 2 * 40;
    const int fits = qMax(1, room / step);
    const int count = int(m_stripButtons.size());
    const bool scrolls = count > fits;
    m_stripOffset = scrolls ? qBound(0, m_stripOffset, count - fits) : 0;
    for (int i = 0; i < count; ++i)
        m_stripButtons.at(i)->setVisible(!scrolls || (i >= m_stripOffset && i < m_stripOffset + fits));
    m_stripLeft->setVisible(scrolls);
    m_stripRight->setVisible(scrolls);
}

void MainForm::scrollStrip(int step)
{
    m_stripOffset += step;
    layoutStrip();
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
    keepMemberViewWidth();
    layoutIcons();
    layoutStrip();
    scalePicture();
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
    if (!menuEntry(entry))
        return;
    emit menuEntryOpening(entry);
    m_captionPanel->clear();
    if (entry == 1) {
        // The messenger is a panel of the main screen, not a modal screen.
        emit chatToggleRequested();
        return;
    }
    m_busy = true;
    setModalStatus(entry);
    bool allowed = m_shell.grants().isGranted(entry);
    if (!allowed) {
        SuperForm check(m_shell.session().paths.userDatabase, m_shell.session().userName,
            modalCaption(entry, m_shell.printer()), m_settings, m_prompter, this);
        allowed = check.exec() == QDialog::Accepted;
    }
    if (allowed) {
        if (const std::optional<QString> refusal = m_shell.entryRefusal(entry)) {
            m_prompter.messageBox(Prompter::Icon::Warning, *refusal);
        } else {
            switch (entry) {
            case 8:
                openSystemOptions();
                break;
            case 9:
                openUserAdministration();
                break;
            case 10:
                openPasswordEditor();
                break;
            case 11:
                openPrinterSetup();
                break;
            default:
                showPlaceholder(entry);
                break;
            }
        }
    }
    m_busy = false;
    setModalStatus(-1);
}

void MainForm::setModalStatus(int entry)
{
    const bool modal = entry >= 0;
    if (modal)
        m_modalStatus->setText(modalStatusLines(entry, m_shell.printer()).join(QLatin1Char('\n')));
    m_modalStatus->setVisible(modal);
    m_topStrip->setVisible(!modal && m_shell.loggedIn());
    if (modal) {
        m_stripLeft->hide();
        m_stripRight->hide();
    } else {
        layoutStrip();
    }
    refreshLabels();
}

void MainForm::showPlaceholder(int entry)
{
    m_prompter.messageBox(Prompter::Icon::Information,
        oneLineCaption(entry, m_shell.printer())
            + QStringLiteral("\n\nThis screen is not available in this build yet."));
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

void MainForm::openUserAdministration()
{
    UserAdministration admin(m_shell.session(), m_settings, m_prompter, m_clock);
    SupervisorForm form(admin, m_shell.session().userName, m_settings, m_prompter, this);
    form.exec();
    // A new lock date shows in the status bar at once, as it was typed.
    if (admin.lockDateSet())
        m_shell.setLockDate(admin.lockDate());
    else
        m_shell.refreshLockDate();
    refresh();
}

void MainForm::openPasswordEditor()
{
    PasswordEditor editor(m_shell.session(), m_prompter);
    MyUserForm form(editor, m_settings, m_prompter, this);
    form.exec();
}

void MainForm::openPrinterSetup()
{
    if (!m_printerChooser)
        return;
    if (const std::optional<PrinterChoice> chosen = m_printerChooser()) {
        m_shell.setPrinter(*chosen);
        // Every later print of the run goes there, as when the dialog set the system's default printer.
        if (chosen->outputFile.isEmpty())
            report::ChosenPrinter::set({ chosen->device, QString() });
        else
            report::ChosenPrinter::set({ QString(), chosen->outputFile });
        rebuildMenu();
    }
}

void MainForm::showIconsWindow()
{
    if (m_busy || loginPanelShown() || !m_shell.loggedIn())
        return;
    m_busy = true;
    refreshLabels();
    IconsForm window(shownEntries(), m_shell.printer(), m_settings, m_prompter, this);
    window.exec();
    m_busy = false;
    refreshLabels();
    if (window.chosenEntry() >= 0)
        openMenuEntry(window.chosenEntry());
}

void MainForm::cashTimerTick()
{
    if (++m_cashTicks < CashTicksPerRefresh)
        return;
    m_cashTicks = 0;
    const bool optionsShown = m_searchHost->layout()->count() == 0 || m_searchHost->isVisible();
    if (m_busy || m_blockedByScreen || loginPanelShown() || !m_shell.loggedIn() || !optionsShown)
        return;
    m_shell.refreshCashMonitor();
    m_cashValue->setText(m_shell.cashMonitorValue());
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
    MainScreenState state;
    state.loginPanelShown = loginPanelShown();
    state.documentScreenShown = documentScreenShown();
    state.chatOpen = m_chatOpen;
    const MainKey key = mainKeyAction(event->key(), event->modifiers(), state);
    switch (key.action) {
    case MainKeyAction::Login:
        login();
        return;
    case MainKeyAction::Help:
        showHelp();
        return;
    case MainKeyAction::IconsWindow:
        showIconsWindow();
        return;
    case MainKeyAction::OpenEntry:
        openMenuEntry(key.entry);
        return;
    case MainKeyAction::LeaveChat:
        emit chatToggleRequested();
        return;
    case MainKeyAction::Minimize:
        showMinimized();
        return;
    case MainKeyAction::ToggleInfoArea:
        toggleInformationArea();
        return;
    case MainKeyAction::SearchBar:
        if (!m_busy && m_searchKeys)
            m_searchKeys(event->key(), event->modifiers());
        return;
    case MainKeyAction::DocumentScreen:
        if (m_documentKeys && m_documentKeys(event->key(), event->modifiers()))
            return;
        if (key.entry >= 0)
            openMenuEntry(key.entry);
        return;
    case MainKeyAction::Escape:
        if (m_escape && m_escape())
            return;
        requestQuit();
        return;
    case MainKeyAction::None:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool MainForm::event(QEvent* event)
{
    // A modal screen opened over the window, by whatever part of the program, blocks it until it closes.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
        m_blockedByScreen = event->type() == QEvent::WindowBlocked;
        refreshLabels();
    }
    // What the window shows changed its wishes (icons, the member view, the search area): the member view's
    // share is weighed again.
    if (event->type() == QEvent::LayoutRequest)
        keepMemberViewWidth();
    return QWidget::event(event);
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

void MainForm::refreshMemberHost()
{
    m_memberHost->setVisible(m_shell.loggedIn() && m_memberView && !m_memberView->isHidden());
    keepMemberViewWidth();
}

void MainForm::keepMemberViewWidth()
{
    // The member view takes the width it prefers (the picture and the signature side by side) as long as
    // the icon list and the centre keep the width they cannot do without; on a narrower screen it gives
    // way, down to its own least width.
    if (!m_memberHost->isVisibleTo(this)) {
        m_memberHost->setMinimumWidth(0);
        return;
    }
    const int preferred = qMin(m_memberHost->maximumWidth(), m_memberHost->sizeHint().width());
    const QMargins margins = m_body->contentsMargins();
    const int others = margins.left() + margins.right() + 2 * m_body->spacing()
        + (m_iconList->isVisibleTo(this) ? m_iconList->sizeHint().width() : 0)
        + m_centre->minimumSizeHint().width();
    m_memberHost->setMinimumWidth(width() - others >= preferred ? preferred : 0);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_memberView
        && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        refreshMemberHost();
    if (watched == m_centre && event->type() == QEvent::Resize
        && static_cast<QResizeEvent*>(event)->size().height()
            != static_cast<QResizeEvent*>(event)->oldSize().height())
        QTimer::singleShot(0, this, &MainForm::layoutIcons);
    if (watched == m_documentScreen && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        QTimer::singleShot(0, this, &MainForm::refreshLabels);
    if ((watched == m_user || watched == m_password) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            (watched == m_user ? m_password : m_user)->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        if (auto* button = qobject_cast<QToolButton*>(watched); button && m_entryButtons.contains(button)) {
            const int entry = button->property(EntryProperty).toInt();
            QString caption;
            if (event->type() == QEvent::Enter)
                caption = entry == 1 && m_chatOpen ? QStringLiteral("Hide Morvane Messenger")
                                                   : oneLineCaption(entry, m_shell.printer());
            m_captionPanel->setText(caption);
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
        if (watched == m_iconsLabel) {
            showIconsWindow();
            return true;
        }
        if (watched == m_infoToggle) {
            toggleInformationArea();
            return true;
        }
        if (watched == m_stripLeft || watched == m_stripRight) {
            scrollStrip(watched == m_stripLeft ? -1 : 1);
            return true;
        }
        if (watched == m_rateMarker) {
            toggleRateMarker(m_settings);
            refreshLabels();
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
