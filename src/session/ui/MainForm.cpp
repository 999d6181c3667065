/*
 * Builds and drives the program's frameless main window. A header holds a caption panel, the modal
 * status and an icon strip. Below it the body holds the icon list, a centre column with the search
 * host, login panel and information area, and a scrollable member view at the right, with a status
 * bar at the bottom. MainShell decides about login, closing, branch changes and what may open; the
 * form turns its answers into visibility, labels and menu buttons through refresh(),
 * refreshLabels() and rebuildMenu(). m_busy and m_blockedByScreen keep a second login, quit or
 * entry from starting while one runs or a modal screen covers the window.
 */
#include "session/ui/MainForm.h"

#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/report/ui/ChosenPrinter.h"
#include "foundation/ui/Appearance.h"
#include "foundation/ui/ClickableLabel.h"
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
#include "session/ui/IconList.h"
#include "session/ui/IconStrip.h"
#include "session/ui/IconsForm.h"
#include "session/ui/InformationPanel.h"
#include "session/ui/LoginPanel.h"
#include "session/ui/MainHeader.h"
#include "session/ui/MenuIcons.h"
#include "session/ui/ModalStatusLabel.h"
#include "session/ui/MyUserForm.h"
#include "session/ui/OptionForm.h"
#include "session/ui/StatusBar.h"
#include "session/ui/SuperForm.h"
#include "session/ui/SupervisorForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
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

// Dynamic property under which each menu button keeps its entry number; shownEntries() and the
// hover caption in eventFilter() read it back.
const char EntryProperty[] = "dravEntry";
// With the 60000 ms interval set in the constructor, the cash monitor refreshes about every 3 × 60
// s = 180 seconds.
const int CashTicksPerRefresh = 3; // the monitor's 60-second timer acts every third tick
// keepMemberViewWidth() also caps the view's preferred width by this maximum before weighing it
// against the rest of the body.
const int MemberViewMaximumWidth = 460; // the member view stays beside the main screen, not over it

} // namespace

// Widgets are built in layout order, and only then are the menu table built, conventions applied
// and refresh() run. refresh() touches m_statusBar, m_loginPanel, m_searchHost, m_header and
// m_info, so it has to stay last.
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

    // The data path is read through the lambda each time it is needed, so a path set by a later
    // login is the one used. m_chooser points at this chooser until setBranchChooser() substitutes
    // another.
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
    m_iconList = new IconList(this);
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
    // The search host stays hidden until refresh() finds both the grant and at least one widget in
    // its layout.
    m_searchHost->hide();
    column->addWidget(m_searchHost);
    // The stretches above the login panel and below the information area centre the panel
    // vertically, while the information area takes the larger share with its stretch of 3.
    column->addStretch(1);
    m_loginPanel
        = new LoginPanel(m_shell.startup().startupPicture, m_colour, m_shell.session().versionText, this);
    connect(m_loginPanel, &LoginPanel::loginRequested, this, &MainForm::login);
    connect(m_loginPanel, &LoginPanel::quitRequested, this, &MainForm::requestQuit);
    column->addWidget(m_loginPanel, 0, Qt::AlignHCenter);
    // eventFilter() later changes this stretch of 3, and the search host's, while a document
    // screen is shown.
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
    // m_memberSlot is the layout that setMemberView() empties and refills; its parent widget
    // becomes the member view's parent.
    auto* memberSlot = new QWidget;
    m_memberSlot = new QVBoxLayout(memberSlot);
    m_memberSlot->setContentsMargins(0, 0, 0, 0);
    memberScroll->setContents(memberSlot);
    memberScroll->setVerticalOnly(true);
    memberLayout->addWidget(memberScroll);
    // The host stays hidden until refreshMemberHost() finds a logged-in user and a member view
    // that is not hidden.
    m_memberHost->hide();
    body->addWidget(m_memberHost);
    root->addLayout(body, 1);
    root->addWidget(buildStatusBar());

    m_help = new HelpLauncher(
        paths::join(m_shell.startup().folders.programFolder, QStringLiteral("help")), this);

    m_fonts = new FontCustomizer(settings, prompter, QStringLiteral("MainForm"), this);
    // An empty user name applies the fonts stored for no particular user; rebuildMenu() applies
    // them again under the logged-in user's name once the buttons exist.
    m_fonts->applyStoredFonts(QString());

    m_clockTimer = new QTimer(this);
    // tickClock() replaces the window title every 15 seconds, so the title refresh() sets gives
    // way to the clock caption at the next tick. The timer runs only when the shell is online at
    // construction.
    m_clockTimer->setInterval(15000);
    connect(m_clockTimer, &QTimer::timeout, this, &MainForm::tickClock);
    if (m_shell.online())
        m_clockTimer->start();

    m_cashTimer = new QTimer(this);
    m_cashTimer->setInterval(60000);
    connect(m_cashTimer, &QTimer::timeout, this, &MainForm::cashTimerTick);
    // This timer runs from construction regardless of login or online state; cashTimerTick()
    // decides each time whether to act.
    m_cashTimer->start();

    // Returns nullopt when the dialog is cancelled. A PDF output with a file name gives a choice
    // that names that file as both port and output file. Any other choice gives the printer's name
    // with its location, or "local" when the location is empty, and an empty output file, which
    // openPrinterSetup() reads as a device printer.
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

    // The handler table is built once, here. rebuildMenu() recreates only the buttons, so
    // callbacks replaced through setMenuEntryScreen() survive every later refresh.
    m_menu = buildMenu();
    applyConventions();
    refresh();
}

MainForm::~MainForm() = default;

void MainForm::setChatPane(QWidget* chatPane)
{
    // The pane is added hidden at the right end of the body, after the member host; nothing in
    // this form shows it again.
    chatPane->setParent(this);
    chatPane->hide();
    m_body->addWidget(chatPane);
}

void MainForm::setBranchChooser(BranchChooser* chooser)
{
    // A null chooser falls back to the form's own, so login() always has a chooser to dereference.
    m_chooser = chooser ? chooser : m_ownChooser.get();
}

QWidget* MainForm::buildHeader()
{
    // The header's parts are cached in members so later code reaches them directly.
    m_header = new MainHeader(this);
    m_captionPanel = m_header->captionPanel();
    m_modalStatus = m_header->modalStatus();
    m_strip = m_header->iconStrip();
    connect(m_header, &MainHeader::iconsClicked, this, &MainForm::showIconsWindow);
    connect(m_header, &MainHeader::infoToggleClicked, this, &MainForm::toggleInformationArea);
    connect(m_header, &MainHeader::minimizeClicked, this, &MainForm::showMinimized);
    connect(m_header, &MainHeader::quitClicked, this, &MainForm::requestQuit);
    // The header bottom is 0 until showEvent() and resizeEvent() measure the header's real global
    // position.
    WindowConventions::setHeaderBottom(0);
    return m_header;
}

QWidget* MainForm::buildInfoArea()
{
    m_info = new InformationPanel(m_colour, this);
    refreshInformationArea();
    // Visibility starts from the startup setting; after that only toggleInformationArea() changes
    // it.
    m_info->setVisible(m_shell.startup().matrixPicVisible);
    return m_info;
}

void MainForm::refreshInformationArea()
{
    // Both texts are read from the server folder's files on every call, together with today's
    // date, so a call after the files or the date change shows what they now hold.
    const paths::ServerLayout server(m_shell.session().paths.serverFolder);
    const MissionVision texts = readMissionVision(
        server.holvardFile(QString::fromUtf16(paths::name::MissionVision)), m_clock.today());
    m_info->showTexts(texts.mission, texts.vision,
        adminMessage(server.holvardFile(QString::fromUtf16(paths::name::AdminText)), m_clock.today()),
        m_adminShown);
    // A picture named in the settings takes the place of the texts.
    m_info->showPicture(drav::informationPicture(m_settings));
}

// The message is always recorded in m_adminShown and passed to the area. The area is forced open
// only while a user is logged in, so before login its visibility is left alone.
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
    // The stored setting and m_adminShown together decide the new state. The picture is rescaled
    // afterwards because the area's size may have changed with it.
    const bool visible = drav::toggleInformationArea(m_settings, m_adminShown);
    m_info->setVisible(visible);
    m_header->infoToggleLabel()->setToolTip(informationToggleTip(visible));
    m_info->scalePicture();
}

QWidget* MainForm::buildStatusBar()
{
    m_statusBar = new StatusBar(m_prompter, m_colour, this);
    connect(m_statusBar, &StatusBar::helpClicked, this, [this] {
        // Help clicked while the login panel is in front is ignored.
        if (!loginPanelShown())
            showHelp();
    });
    connect(m_statusBar, &StatusBar::changeBranchClicked, this, &MainForm::changeBranch);
    connect(m_statusBar, &StatusBar::rateMarkerClicked, this, [this] {
        // The setting is flipped first, because refreshLabels() reads xCashHideRate() back to
        // build the marker's text and tip.
        toggleRateMarker(m_settings);
        refreshLabels();
    });
    connect(m_statusBar, &StatusBar::cashValueClicked, this, &MainForm::refreshCashMonitor);
    connect(m_statusBar, &StatusBar::colourChosen, this, [this](int bgr) {
        // The colour arrives as a BGR integer and is stored under the form's name. update()
        // repaints the gradient that paintEvent() draws from m_colour.
        m_colour = bgr;
        m_settings.setColor(QStringLiteral("MainForm"), bgr);
        m_info->setScreenColour(bgr);
        update();
    });
    return m_statusBar;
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
    return m_strip;
}

bool MainForm::loginPanelShown() const
{
    // isVisibleTo() tests the panel's own hidden state relative to the form, so the answer stays
    // the same while the window itself is hidden or minimized.
    return m_loginPanel->isVisibleTo(const_cast<MainForm*>(this));
}

void MainForm::applyConventions()
{
    // Publishes animation settings and the current user name for other windows, with an empty name
    // when logged out. The form calls this again after a login, a switch of user, a branch change
    // and any option change.
    WindowConventions::setAnimateSpeed(m_shell.startup().animateSpeed);
    WindowConventions::setAnimate(m_shell.session().animateWindows);
    WindowConventions::setUserName(m_shell.loggedIn() ? m_shell.session().userName : QString());
}

// Fully resyncs the form from MainShell. The menu is rebuilt on every call, so each button is
// deleted and created anew.
void MainForm::refresh()
{
    const bool loggedIn = m_shell.loggedIn();
    setWindowTitle(m_shell.windowCaption());
    m_statusBar->showSession(m_shell.statusTitle(), m_shell.statusLine(), m_shell.userLine(), loggedIn);
    m_statusBar->showCashMonitor(m_shell.cashMonitorVisible(), m_shell.cashMonitorValue());
    m_statusBar->changeBranchLabel()->setVisible(m_shell.changeBranchVisible());
    m_loginPanel->setVisible(!loggedIn);
    // raise() keeps the login panel above its sibling widgets wherever they overlap.
    if (!loggedIn)
        m_loginPanel->raise();
    // The search bar shows only when it is granted and a search area has been set;
    // setSearchArea(nullptr) therefore hides it.
    m_searchHost->setVisible(m_shell.grants().searchBarVisible && m_searchHost->layout()->count() > 0);
    refreshMemberHost();
    refreshLabels();
    rebuildMenu();
}

void MainForm::refreshLabels()
{
    m_statusBar->showLockDate(m_shell.lockDateText());

    const paths::ServerLayout server(m_shell.session().paths.serverFolder);
    const QString ad
        = advertisementLine(server.holvardFile(QString::fromUtf16(paths::name::AdText)), m_clock.today());
    const QString logo = server.holvardFile(QString::fromUtf16(paths::name::AdLogo));
    // The logo shows only when there is advertisement text and the logo path names an existing
    // file; otherwise an empty pixmap is passed.
    m_statusBar->showAdvertisement(ad, ad.isEmpty() || !QFileInfo(logo).isFile() ? QPixmap() : QPixmap(logo));

    const bool hideRates = m_settings.xCashHideRate();
    m_statusBar->showRateMarker(
        rateMarkerText(hideRates), rateMarkerTip(hideRates), m_shell.loggedIn() && m_rateMarkerShown);

    // "M" and "J" belong to the main screen itself: not over the login panel or the document screen,
    // and no label while a screen is open, be it an entry's or one the search bar opened (the member
    // screen), or a message window over them.
    const bool screenOpen = m_busy || m_blockedByScreen;
    // For example, while the icons window is open m_busy is true, so both "M" and "J" are hidden,
    // and so are minimize and quit.
    const bool mainScreen = m_shell.loggedIn() && !documentScreenShown() && !screenOpen;
    m_header->iconsLabel()->setVisible(mainScreen);
    m_header->infoToggleLabel()->setVisible(mainScreen);
    m_header->infoToggleLabel()->setToolTip(informationToggleTip(!m_info->isHidden()));
    // Minimize and quit depend only on whether a screen is open, so they stay visible on the login
    // panel.
    m_header->minimizeLabel()->setVisible(!screenOpen);
    m_header->quitLabel()->setVisible(!screenOpen);
}

void MainForm::setRateMarkerShown(bool shown)
{
    m_rateMarkerShown = shown;
    refreshLabels();
}

bool MainForm::documentScreenShown() const
{
    // False as long as no document screen has been set.
    return m_documentScreen && m_documentScreen->isVisibleTo(const_cast<MainForm*>(this));
}

void MainForm::setSearchArea(QWidget* searchArea)
{
    // Old widgets go through deleteLater() rather than delete, so a search area replaced from
    // inside one of its own signal handlers is not destroyed while that handler still runs.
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
    // The same emptying as in setSearchArea(); a null view simply leaves the slot empty, and
    // refreshMemberHost() then hides the host.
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
    // The filter moves with the pointer, so only the current document screen drives the layout
    // changes in eventFilter().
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
    // Every old button is deleted and both holders emptied first, so a logged-out form ends with
    // no buttons at all. The icon list's visibility still follows the grant even then.
    qDeleteAll(m_entryButtons);
    m_entryButtons.clear();
    m_iconList->setButtons({});
    m_strip->setButtons({});

    const bool loggedIn = m_shell.loggedIn();
    m_iconList->setVisible(m_shell.grants().iconListVisible);
    // The strip stays hidden while a login, quit or entry is in progress.
    m_strip->setVisible(loggedIn && !m_busy);
    m_captionPanel->clear();
    if (!loggedIn) {
        m_strip->hideArrows();
        return;
    }

    // The badge colour is the window colour darkened: darker(140) divides the colour's value by
    // 1.4, so a value of 210 becomes 150.
    const QColor accent = fromBgr(m_colour).darker(140);
    const std::optional<PrinterChoice>& printer = m_shell.printer();
    // Each button carries its entry number, takes no keyboard focus so keys keep reaching
    // keyPressEvent(), and is watched for hover captions. It joins m_entryButtons, so the next
    // rebuild deletes it.
    auto makeButton = [&](int entry, QWidget* parent, bool strip) {
        const MenuEntry* e = menuEntry(entry);
        auto* button = new QToolButton(parent);
        button->setObjectName(strip ? QStringLiteral("topStripEntry") : QStringLiteral("iconEntry"));
        button->setProperty(EntryProperty, entry);
        FontCustomizer::setIndex(button, entry);
        // Strip buttons show the modal caption, while list buttons show the icon caption, which
        // also depends on the active branch.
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
        if (strip)
            IconStrip::shapeButton(button);
        else
            IconList::shapeButton(button);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, entry] { openMenuEntry(entry); });
        m_entryButtons << button;
        return button;
    };
    QList<QToolButton*> listButtons;
    // The list shows the entries granted to the user, the strip a set chosen by online state. An
    // entry present in both gets one button in each.
    for (int entry : m_shell.grants().iconListEntries())
        listButtons << makeButton(entry, m_iconList, false);
    m_iconList->setButtons(listButtons);
    QList<QToolButton*> stripButtons;
    for (int entry : topStripEntries(m_shell.online()))
        stripButtons << makeButton(entry, m_strip->iconHost(), true);
    m_strip->setButtons(stripButtons);
    // Fonts are applied again because the buttons are new and the stored fonts are kept per user.
    m_fonts->applyStoredFonts(m_shell.session().userName);
    layoutIcons();
    layoutStrip();
}

void MainForm::layoutIcons()
{
    // The list flows by the height left for it beside the header and the status bar.
    m_iconList->flow(m_centre->height() > 0 ? m_centre->height() : height());
}

void MainForm::layoutStrip()
{
    if (m_busy)
        m_strip->hideArrows();
    else
        m_strip->fit(m_header->stripRoom());
}

// List buttons come first, then strip buttons; an entry shown in both places appears twice.
QList<int> MainForm::shownEntries() const
{
    QList<int> result;
    for (QToolButton* button : m_entryButtons)
        result << button->property(EntryProperty).toInt();
    return result;
}

void MainForm::showLoginPanel()
{
    m_loginPanel->showInFront();
}

void MainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Other windows receive the header's bottom edge in global coordinates, which is known only
    // once the window is shown.
    WindowConventions::setHeaderBottom(m_header->mapToGlobal(QPoint(0, m_header->height())).y());
    // m_activated is never reset, so firstActivation() is queued only on the first show. The zero
    // timer runs it after the show has been handled.
    if (!m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, &MainForm::firstActivation);
    }
}

void MainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The member view's width is weighed before the icon list flows and the strip fits, since both
    // depend on the room left to them.
    keepMemberViewWidth();
    layoutIcons();
    layoutStrip();
    m_info->scalePicture();
    if (isVisible())
        WindowConventions::setHeaderBottom(m_header->mapToGlobal(QPoint(0, m_header->height())).y());
}

// Acts only on the run's first login; it hides the change-branch label and brings the login panel
// forward.
void MainForm::firstActivation()
{
    if (!m_shell.firstLoginOfRun())
        return;
    m_shell.firstActivation();
    m_statusBar->changeBranchLabel()->hide();
    showLoginPanel();
}

void MainForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintScreenGradient(painter, rect(), m_colour);
}

void MainForm::login()
{
    // The check also stops a repeated Enter key from starting a second login.
    if (m_busy || !loginPanelShown())
        return;
    // m_busy is held across the shell call, so anything the event loop delivers meanwhile, such as
    // a key or a timer, cannot start another login, quit or entry.
    m_busy = true;
    const MainShell::LoginOutcome outcome
        = m_shell.login(m_loginPanel->userNameBox()->text(), m_loginPanel->passwordBox()->text(), *m_chooser);
    m_busy = false;
    // The password is cleared only when the outcome asks for it; the user name box is never
    // touched here.
    if (outcome.clearPassword)
        m_loginPanel->passwordBox()->clear();
    if (outcome.loggedIn) {
        applyConventions();
        refresh();
        setFocus();
        emit sessionOpened();
        return;
    }
    // Every refusal leaves the login panel in front with the user name kept.
    refresh();
    showLoginPanel();
}

void MainForm::requestQuit()
{
    // The check stops a second close request while one is in progress.
    if (m_busy)
        return;
    m_busy = true;
    const MainShell::CloseAction action = m_shell.requestClose();
    m_busy = false;
    // Listeners hear sessionClosing for Quit and SwitchUser, never for Stay.
    if (action != MainShell::CloseAction::Stay)
        emit sessionClosing();
    switch (action) {
    case MainShell::CloseAction::Quit:
        closeWindowsByTitle(QStringLiteral("Morvane Help"));
        m_shell.startLauncher();
        // m_quitting is set before close() so that closeEvent() accepts this close instead of
        // routing it back here.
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
    // Ignored while busy or when no one is logged in.
    if (m_busy || !m_shell.loggedIn())
        return;
    emit sessionClosing();
    // The password the shell returns is typed into the panel and login() runs at once, taking the
    // user name from whatever the box holds.
    const QString password = m_shell.prepareChangeBranch();
    applyConventions();
    refresh();
    showLoginPanel();
    m_loginPanel->passwordBox()->setText(password);
    login();
}

void MainForm::openMenuEntry(int entry)
{
    // Refused while busy, before login, or for an entry with no button on screen, so neither keys
    // nor the icons window can open an entry the user was not shown.
    if (m_busy || loginPanelShown() || !shownEntries().contains(entry))
        return;
    const MenuHandler* handler = findMenuHandler(m_menu, entry);
    if (!handler)
        return;
    emit menuEntryOpening(entry);
    m_captionPanel->clear();
    // An entry not granted at the user's level opens only after the supervisor check; that holds for the
    // messenger's panel too, which alone opens without the modal status.
    auto supervisorAllows = [this, entry] {
        if (m_shell.grants().isGranted(entry))
            return true;
        SuperForm check(m_shell.session().paths.userDatabase, m_shell.session().userName,
            modalCaption(entry, m_shell.printer()), m_settings, m_prompter, this);
        return check.exec() == QDialog::Accepted;
    };
    // The panel path shows no modal status and skips the shell's entryRefusal() check; the
    // supervisor check is the only gate.
    if (handler->opening == MenuOpening::Panel) {
        m_busy = true;
        const bool allowed = supervisorAllows();
        m_busy = false;
        if (allowed)
            handler->open();
        return;
    }
    // The modal status and m_busy stay in place for as long as handler->open() runs. The screens
    // opened in this file run modally with exec(), so the form is restored only after they close.
    m_busy = true;
    setModalStatus(entry);
    if (supervisorAllows()) {
        if (const std::optional<QString> refusal = m_shell.entryRefusal(entry)) {
            m_prompter.messageBox(Prompter::Icon::Warning, *refusal);
        } else {
            handler->open();
        }
    }
    m_busy = false;
    // -1 clears the modal status and brings the strip back.
    setModalStatus(-1);
}

MenuHandlerTable MainForm::buildMenu()
{
    // screen() wraps a member function as an open callback; placeholder() shows a not-available
    // message for its entry.
    auto screen = [this](int entry, void (MainForm::*open)()) {
        return MenuHandler { entry, MenuOpening::Screen, [this, open] { (this->*open)(); } };
    };
    auto placeholder = [this](int entry) {
        return MenuHandler { entry, MenuOpening::Screen, [this, entry] { showPlaceholder(entry); } };
    };
    return {
        placeholder(menuentry::Cashier),
        // The messenger is a panel of the main screen, not a modal screen.
        { menuentry::Messenger, MenuOpening::Panel, [this] { emit chatToggleRequested(); } },
        placeholder(menuentry::PastDues),
        placeholder(menuentry::Reports),
        placeholder(menuentry::CreditManagement),
        placeholder(menuentry::LibrarySetup),
        placeholder(menuentry::Expenses),
        screen(menuentry::SystemOptions, &MainForm::openSystemOptions),
        screen(menuentry::UserAdministration, &MainForm::openUserAdministration),
        screen(menuentry::PasswordEditor, &MainForm::openPasswordEditor),
        screen(menuentry::PrinterSetup, &MainForm::openPrinterSetup),
    };
}

void MainForm::setMenuEntryScreen(int entry, std::function<void()> open)
{
    // Only the open callback is replaced; the opening kind stays the same, so a Screen entry still
    // gets the modal status and the refusal check.
    for (MenuHandler& handler : m_menu) {
        if (handler.entry == entry) {
            handler.open = std::move(open);
            return;
        }
    }
    // Only the entries of the menu table exist; a number outside it is a programming error.
    Q_ASSERT_X(false, "MainForm::setMenuEntryScreen", "no such menu entry");
}

void MainForm::setModalStatus(int entry)
{
    // Any negative entry clears the status; 0 and above show it.
    const bool modal = entry >= 0;
    // The status comes while the strip still stands, so that the header keeps the height it has with it.
    if (modal) {
        // The status lines are joined with newlines into one block of text.
        m_header->showModalStatus(modalStatusLines(entry, m_shell.printer()).join(QLatin1Char('\n')));
        m_strip->setVisible(false);
    } else {
        m_header->hideModalStatus();
        // After the modal status the strip returns only when a user is logged in.
        m_strip->setVisible(m_shell.loggedIn());
    }
    if (modal) {
        m_strip->hideArrows();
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
    // Every option change republishes the conventions while the form is still open.
    connect(&form, &OptionForm::optionChanged, this, [this](int, bool) { applyConventions(); });
    form.exec();
    // Once the form closes, the cash monitor is recomputed and the whole window refreshed.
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
    // Nothing changes when the dialog is cancelled or no chooser is set.
    if (const std::optional<PrinterChoice> chosen = m_printerChooser()) {
        m_shell.setPrinter(*chosen);
        // Every later print of the run goes there, as when the dialog set the system's default printer.
        if (chosen->outputFile.isEmpty())
            report::ChosenPrinter::set({ chosen->device, QString() });
        else
            report::ChosenPrinter::set({ QString(), chosen->outputFile });
        // The menu is rebuilt because button captions take the chosen printer as input.
        rebuildMenu();
    }
}

void MainForm::showIconsWindow()
{
    if (m_busy || loginPanelShown() || !m_shell.loggedIn())
        return;
    // m_busy hides the header labels while the window is open.
    m_busy = true;
    refreshLabels();
    IconsForm window(shownEntries(), m_shell.printer(), m_settings, m_prompter, this);
    window.exec();
    m_busy = false;
    refreshLabels();
    // The chosen entry opens only after m_busy is cleared, since openMenuEntry() refuses while
    // busy; a negative entry means none was chosen.
    if (window.chosenEntry() >= 0)
        openMenuEntry(window.chosenEntry());
}

void MainForm::cashTimerTick()
{
    // Ticks 1 and 2 return at once; tick 3 resets the count to 0 and goes on.
    if (++m_cashTicks < CashTicksPerRefresh)
        return;
    // The count resets even when the checks below then skip the refresh, so a skipped refresh
    // waits another full three ticks.
    m_cashTicks = 0;
    // True when no search area is set or the search host is showing.
    const bool optionsShown = m_searchHost->layout()->count() == 0 || m_searchHost->isVisible();
    if (m_busy || m_blockedByScreen || loginPanelShown() || !m_shell.loggedIn() || !optionsShown)
        return;
    m_shell.refreshCashMonitor();
    m_statusBar->setCashValue(m_shell.cashMonitorValue());
}

void MainForm::refreshCashMonitor()
{
    // A click on the value refreshes it at once, without the checks the timer applies.
    m_shell.refreshCashMonitor();
    m_statusBar->setCashValue(m_shell.cashMonitorValue());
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
    // The key's meaning comes from mainKeyAction(), given a snapshot of the screen state; this
    // switch only carries it out.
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
        // Search keys are dropped while busy or when no handler has been set.
        if (!m_busy && m_searchKeys)
            m_searchKeys(event->key(), event->modifiers());
        return;
    case MainKeyAction::DocumentScreen:
        // The document handler gets the key first; only a key it does not take opens the entry, if
        // one is mapped.
        if (m_documentKeys && m_documentKeys(event->key(), event->modifiers()))
            return;
        if (key.entry >= 0)
            openMenuEntry(key.entry);
        return;
    case MainKeyAction::Escape:
        // The escape handler can take the key; otherwise Escape asks to quit.
        if (m_escape && m_escape())
            return;
        requestQuit();
        return;
    case MainKeyAction::None:
        break;
    }
    // Only keys mapped to None reach the base class.
    QWidget::keyPressEvent(event);
}

bool MainForm::event(QEvent* event)
{
    // A modal screen opened over the window, by whatever part of the program, blocks it until it closes.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
        // Blocking covers any modal window, including ones opened outside this form, and hides the
        // header labels through refreshLabels().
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
    // Only the close that requestQuit() starts after a Quit decision is accepted.
    if (m_quitting) {
        event->accept();
        return;
    }
    // Any other close, for example one from the window manager, is refused and turned into a quit
    // request, so the shell decides.
    event->ignore();
    requestQuit();
}

void MainForm::refreshMemberHost()
{
    // isHidden() tests the view's own flag, so the host can show even while the window as a whole
    // is not yet visible.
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
    // Worked example: with margins 18 + 18, spacing 2 × 18, an icon list hint of 200 and a centre
    // minimum of 300, others is 572. At a width of 1100, 528 is left, which covers a preferred
    // width of 420, so the minimum is 420. At 900 only 328 is left, so the minimum drops to 0 and
    // the view may shrink.
    const int preferred = qMin(m_memberHost->maximumWidth(), m_memberHost->sizeHint().width());
    const QMargins margins = m_body->contentsMargins();
    const int others = margins.left() + margins.right() + 2 * m_body->spacing()
        + (m_iconList->isVisibleTo(this) ? m_iconList->sizeHint().width() : 0)
        + m_centre->minimumSizeHint().width();
    m_memberHost->setMinimumWidth(width() - others >= preferred ? preferred : 0);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    // ShowToParent and HideToParent follow the view's own show and hide calls, even while its
    // parent is hidden.
    if (watched == m_memberView
        && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        refreshMemberHost();
    // The icon list flows again only when the centre's height changes, and only after the event is
    // handled, so that m_centre->height() already holds the new value.
    if (watched == m_centre && event->type() == QEvent::Resize
        && static_cast<QResizeEvent*>(event)->size().height()
            != static_cast<QResizeEvent*>(event)->oldSize().height())
        QTimer::singleShot(0, this, &MainForm::layoutIcons);
    if (watched == m_documentScreen && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // While a document is open the information area gives way to it, so that on a small screen the
        // document's item grid keeps its rows; the area takes its place again when the document closes.
        const bool open = event->type() == QEvent::Show;
        auto* column = static_cast<QBoxLayout*>(m_centre->layout());
        // The search host, which holds the document, takes nearly all the spare height while a
        // document is open; the information area falls back to stretch 3 and its preferred height
        // when the document closes.
        column->setStretchFactor(m_searchHost, open ? 100 : 0);
        column->setStretchFactor(m_info, open ? 0 : 3);
        QSizePolicy policy = m_info->sizePolicy();
        policy.setVerticalPolicy(open ? QSizePolicy::Ignored : QSizePolicy::Preferred);
        m_info->setSizePolicy(policy);
        // refreshLabels() runs after this event has been handled, once the show or hide has taken
        // effect.
        QTimer::singleShot(0, this, &MainForm::refreshLabels);
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        // Hover over a menu button sets the caption panel, and leaving clears it with an empty
        // caption. The messenger's caption changes while its pane is open.
        if (auto* button = qobject_cast<QToolButton*>(watched); button && m_entryButtons.contains(button)) {
            const int entry = button->property(EntryProperty).toInt();
            QString caption;
            if (event->type() == QEvent::Enter)
                caption = entry == menuentry::Messenger && m_chatOpen
                    ? QStringLiteral("Hide Morvane Messenger")
                    : oneLineCaption(entry, m_shell.printer());
            m_captionPanel->setText(caption);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace drav::ui
