#include "session/MainShell.h"

#include "foundation/Clock.h"
#include "foundation/DatabasePaths.h"
#include "foundation/DbError.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "library/CheckVerzBranch.h"
#include "records/AreaStore.h"
#include "session/AlertNumbers.h"
#include "session/BranchChooser.h"
#include "session/CashSalesMonitor.h"
#include "session/CheckPass.h"
#include "session/LoginMessages.h"
#include "session/MemberDisplayName.h"
#include "session/Voice.h"

#include <QFileInfo>
#include <QProcess>

namespace drav {

namespace {

const char Mismatch[] = " (Mismatch)";

} // namespace

MainShell::ProgramStarter MainShell::detachedStarter()
{
    return [](const QString& program, const QString& workingFolder) {
        if (!QFileInfo(program).isExecutable())
            return false;
        return QProcess::startDetached(program, {}, workingFolder);
    };
}

MainShell::MainShell(Settings& settings, Prompter& prompter, const Clock& clock, Voice& voice,
    StartupState startup, Roller roll, ProgramStarter starter)
    : m_settings(settings)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_voice(voice)
    , m_startup(std::move(startup))
    , m_roll(std::move(roll))
    , m_starter(std::move(starter))
    , m_session(m_startup.session)
    , m_grants(m_startup.grants)
{
    m_statusTitle = loggedOutTitle();
    m_statusLine = m_startup.companyLine;
}

QString MainShell::loggedOutTitle() const
{
    return QStringLiteral("  Morvane Direct Selling System ") + m_session.versionText;
}

QString MainShell::windowCaption() const
{
    return QStringLiteral("Morvane Direct Selling System ") + m_session.versionText;
}

void MainShell::firstActivation()
{
    if (m_firstLoginOfRun)
        m_voice.say(Voice::greeting(m_roll(1, 10)));
}

MainShell::LoginOutcome MainShell::login(
    const QString& typedUser, const QString& password, BranchChooser& chooser)
{
    namespace msg = loginMessages;
    LoginOutcome outcome;

    // 1. The account. A refusal must leave the session as it was, so the check fills a candidate.
    const QString user = CleanText(typedUser);
    Session candidate = m_session;
    switch (CheckPass(m_session.paths.userDatabase, m_settings, user, password, candidate)) {
    case PassResult::NotRecognised:
        m_prompter.showMessage(user.isEmpty() ? msg::blankUserName() : msg::notRecognised(user));
        return outcome;
    case PassResult::SafeMode:
        m_statusLine = m_startup.companyLine;
        m_prompter.showMessage(msg::dataServerFailure());
        return outcome;
    case PassResult::Good:
        break;
    }
    if (candidate.activeYear.isEmpty())
        candidate.activeYear = QString::number(m_clock.today().year());

    // 4. The branch: the user's own on the first login of the run, otherwise the user chooses.
    QString chosen = candidate.activeBranch;
    auto choose = [&] {
        if (const std::optional<BranchSelection> selection
            = chooser.chooseBranchAndYear(candidate.userOutlet, candidate.activeYear)) {
            chosen = selection->branch;
            candidate.activeYear = selection->year;
            candidate.userOutlet = selection->branch;
        }
        // The year picked stays picked even when this login goes no further.
        m_session.activeYear = candidate.activeYear;
    };
    if (!m_firstLoginOfRun || chosen.isEmpty())
        choose();

    const QString programVersion = programVersionText();
    for (;;) {
        // 5. The branch's databases.
        if (chosen.isEmpty()) {
            outcome.clearPassword = true;
            return outcome;
        }
        candidate.activeBranch = chosen;
        candidate.versionText = programVersion;
        const bool found = ResolveDatabasePaths(
            m_settings, !m_startup.commandLine.isEmpty(), chosen, candidate.activeYear, candidate.paths);
        if (!found) {
            m_statusLine = m_startup.companyLine;
            if (m_firstLoginOfRun) {
                m_firstLoginOfRun = false;
                choose();
                continue;
            }
            m_prompter.showMessage(msg::serverFailure(chosen));
            return outcome;
        }

        // 6. The database must be of this program's version. A file that cannot be read says nothing about
        //    its version: in use or damaged is said as such (online, a file still arriving is an unfinished
        //    upload, below).
        const VersionCheck check = CheckVerz(candidate.paths.transactionDatabase);
        if (check.outcome == VersionCheck::Outcome::Busy
            || (check.outcome == VersionCheck::Outcome::Unrecognised && !candidate.online)) {
            m_prompter.showMessage(msg::databaseUnavailable(chosen, candidate.activeYear, check.problem));
            return outcome;
        }
        const QString databaseVersion = check.version.toUpper();
        candidate.hasVersionRecord = check.hasVersionRecord;
        if (programVersion.toUpper() == databaseVersion)
            break;
        const QString shownVersion = databaseVersion.isEmpty()
            ? QString::fromLatin1(OldestVersionText) + QStringLiteral(" or lower")
            : databaseVersion;
        const QString later = QStringLiteral("Okay, I'll check this Version later.");

        // 7. What a mismatch means depends on where the program runs.
        if (!candidate.online) {
            const QString button = candidate.hasVersionRecord
                ? QStringLiteral("Okay, I'll install Dravenle ") + databaseVersion + QLatin1Char('.')
                : QStringLiteral("Okay, I'll install Database ") + programVersion + QLatin1Char('.');
            m_prompter.showMessage(msg::versionMismatch(chosen, candidate.activeYear,
                QStringLiteral("Mismatch Versions Detected!"), programVersion, shownVersion, button));
            if (!candidate.masterAccount)
                return outcome;
            break;
        }
        if (databaseVersion == QLatin1String(UnfinishedDatabase)) {
            m_prompter.showMessage(msg::versionMismatch(chosen, candidate.activeYear,
                QStringLiteral("UNFINISHED UPLOAD Detected!"), programVersion, QStringLiteral("UNFINISHED"),
                later));
            if (m_firstLoginOfRun) {
                m_firstLoginOfRun = false;
                choose();
                continue;
            }
            return outcome;
        }
        m_prompter.showMessage(msg::versionMismatch(chosen, candidate.activeYear,
            QStringLiteral("Mismatch Versions Detected!"), programVersion, shownVersion, later));
        candidate.versionText = programVersion + QLatin1String(Mismatch);
        break;
    }

    // 8. The session opens. The master account may first rebuild the outlet list, which the branch's area
    // code is read from: an outlet missing from it would leave the code empty and lock every date.
    if (candidate.masterAccount)
        offerOutletListRefresh(candidate.paths);
    candidate.loggedIn = true;
    try {
        candidate.areaCode = branchAreaCode(candidate.paths.userDatabase, chosen).value_or(QString());
    } catch (const DbError& e) {
        // Without its area code the branch would open with everything locked, for no reason anyone could see.
        m_prompter.showMessage(msg::databaseUnavailable(chosen, candidate.activeYear, e.message()));
        return outcome;
    }
    const EncoderInfo encoder = readEncoder(candidate.paths.transactionDatabase, candidate.nameCode);
    candidate.encoderName = encoder.name;
    candidate.encoderStatus = encoder.status;
    candidate.animateWindows = m_settings.option(SystemOption::AnimateWindows, OptionRead::ExactlyOne);
    candidate.alertNumbers = loadAlertNumbers(candidate.paths.libraryDatabase, m_settings.alertNumber());
    m_session = candidate;
    m_settings.normalizePrintSetting();

    m_statusTitle = QStringLiteral("  ") + m_startup.company.name + QStringLiteral(" Direct Selling System ")
        + m_session.versionText;
    m_statusLine = QStringLiteral("Active Database: ") + chosen + QStringLiteral(" (") + m_session.activeYear
        + QStringLiteral(")     ");
    m_voice.say(Voice::welcome(m_session.userName));
    m_lastPassword = password;
    m_firstLoginOfRun = false;
    m_grants = AssignAccess(1, m_session.level);
    m_cashMonitorVisible = m_settings.cashVaultValueDisp() == 1;
    refreshCashMonitor();
    refreshLockDate();

    outcome.loggedIn = true;
    outcome.clearPassword = true;
    return outcome;
}

void MainShell::offerOutletListRefresh(const DatabasePaths& paths)
{
    if (!m_prompter.messageBox(
            Prompter::Icon::Question, QStringLiteral("Do you want to Update Area List?"), true))
        return;
    try {
        if (!refreshOutletList(paths.userDatabase, paths.libraryDatabase))
            m_prompter.messageBox(
                Prompter::Icon::Warning, libraryNotFoundMessage(m_settings.companyWebAddress()));
    } catch (const DbError& error) {
        // The list stays as it was (the refresh is one transaction); the login goes on with it.
        m_prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
}

void MainShell::refreshCashMonitor()
{
    if (!m_session.loggedIn)
        return;
    m_cashMonitorValue = drav::cashMonitorValue(m_session.paths.transactionDatabase, m_clock.today(),
        m_settings.option(SystemOption::CashSalesMonitor, OptionRead::ExactlyOne));
}

void MainShell::refreshLockDate()
{
    m_lockDate = systemLockDate();
    if (!m_session.loggedIn)
        return;
    try {
        m_lockDate = readLockDate(m_session.paths.libraryDatabase, m_session.areaCode);
    } catch (const DbError& e) {
        // Everything stays locked while the library cannot be read; say why rather than show a lock date
        // nobody set. Saving a document gives the same reason.
        m_prompter.messageBox(Prompter::Icon::Warning, e.message());
    }
}

void MainShell::setLockDate(const LockDate& lock)
{
    if (m_session.loggedIn)
        m_lockDate = lock;
}

QString MainShell::lockDateText() const
{
    return m_session.loggedIn ? m_lockDate.statusText() : QString();
}

std::optional<QString> MainShell::entryRefusal(int entry) const
{
    return menuEntryRefusal(entry, m_session, QFileInfo(m_session.paths.libraryDatabase).isFile(),
        m_settings.companyWebAddress());
}

QList<int> MainShell::availableReports() const
{
    return drav::availableReports(
        m_session.level, m_settings.option(SystemOption::LevelFourReports, OptionRead::ExactlyOne));
}

QString MainShell::userLine() const
{
    if (!m_session.loggedIn)
        return {};
    return QStringLiteral("User: ") + m_session.userName + QStringLiteral(" (") + m_session.realName
        + QStringLiteral("), Access: Level ") + QString::number(m_session.level);
}

void MainShell::toLoggedOut()
{
    m_grants = AssignAccess(0, 0);
    // The user's values and rights go; the year stays for the next login's branch-and-year screen.
    Session next;
    next.online = m_session.online;
    next.activeYear = m_session.activeYear;
    next.paths = m_session.paths;
    next.duesCheckOnCash = m_session.duesCheckOnCash;
    next.animateWindows = m_session.animateWindows;
    next.versionText = programVersionText();
    m_session = next;
}

MainShell::CloseAction MainShell::requestClose()
{
    if (m_firstLoginOfRun)
        return CloseAction::Quit;
    if (m_session.loggedIn) {
        switch (m_prompter.showMessage(loginMessages::quitOrSwitch())) {
        case 1:
            m_voice.say(Voice::goodbye(m_roll(1, 10)));
            return CloseAction::Quit;
        case 2:
            switchUser();
            return CloseAction::SwitchUser;
        default:
            return CloseAction::Stay;
        }
    }
    return m_prompter.showMessage(loginMessages::reallyQuit()) == 1 ? CloseAction::Quit : CloseAction::Stay;
}

void MainShell::switchUser()
{
    toLoggedOut();
    m_lastPassword.clear();
    m_statusTitle = loggedOutTitle();
    m_statusLine = m_startup.companyLine;
}

QString MainShell::prepareChangeBranch()
{
    const QString password = m_lastPassword;
    toLoggedOut();
    m_statusTitle = loggedOutTitle();
    m_statusLine = QStringLiteral("Current Database: ") + m_settings.useOutlet() + QStringLiteral(" (")
        + m_session.activeYear + QStringLiteral(")     ");
    return password;
}

QString MainShell::launcherPath() const
{
    // The launcher that starts this program names itself in DRAVENLE_LAUNCHER (launcher/ui/LauncherWindow):
    // "DravMenuServer" on the data server, "dravmenu" on the branch's other PCs. Quitting starts the same
    // one, so that the data server gets its own launcher back. Only those two names are taken; anything else,
    // or nothing (a program started by hand), starts dravmenu.
    const QString launcher = qEnvironmentVariable("DRAVENLE_LAUNCHER") == QLatin1String("DravMenuServer")
        ? QStringLiteral("DravMenuServer")
        : QStringLiteral("dravmenu");
#ifdef Q_OS_WIN
    return paths::join(m_startup.folders.installRoot, launcher + QStringLiteral(".exe"));
#else
    return paths::join(m_startup.folders.installRoot, launcher);
#endif
}

bool MainShell::startLauncher()
{
    return m_starter && m_starter(launcherPath(), m_startup.folders.installRoot);
}

} // namespace drav
