/*
 * Builds the Session a dravctl command works in, in the login's order. It resolves the server
 * folder, checks the account when a user is given or required, and picks the branch and year. It
 * then resolves that branch-year's database paths and compares the transaction database's version
 * with the program's. A missing option throws UsageError; anything the system rejects throws
 * Refusal with the login's own text.
 */
#include "ctl/CtlSession.h"

#include "ctl/CtlCommand.h"
#include "foundation/Clock.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "records/AreaStore.h"
#include "session/CheckPass.h"

#include <QFileInfo>

namespace drav::ctl {

Session openSession(const Arguments& args, const Clock& clock, Settings& settings, bool requireLogin)
{
    Session session;
    session.online = args.flag("--online");
    session.versionText = programVersionText();

    QString server = args.value("--server");
    if (server.isEmpty())
        server = settings.resolveServerPath(session.online);
    // At this point only the shared user database is needed, for the password check, so the paths
    // are resolved without branch or year. The branch's own paths are resolved further down, once
    // the branch is known.
    DatabasePaths shared;
    ResolveDatabasePaths(server, QString(), QString(), shared);

    const QString user = CleanText(args.value("--user"));
    // A user given on the command line is always checked, even by commands that do not require a
    // login.
    if (!user.isEmpty() || requireLogin) {
        if (user.isEmpty())
            throw UsageError(QStringLiteral("give the user with --user (the password goes in DRAVCTL_PASSWORD)"));
        switch (CheckPass(shared.userDatabase, settings, user, qEnvironmentVariable("DRAVCTL_PASSWORD"), session)) {
        case PassResult::Good:
            session.loggedIn = true;
            break;
        case PassResult::NotRecognised:
            throw Refusal(QStringLiteral("Sorry %1.\n\nYour Username or Password\nis not recognized by the server.")
                              .arg(user));
        case PassResult::SafeMode:
            throw Refusal(QStringLiteral(
                "Data Server Connection failure.\nPlease contact system administrator.\nUse nMap for diagnostics."));
        }
    }

    session.activeBranch = args.value("--branch").trimmed();
    if (session.activeBranch.isEmpty())
        session.activeBranch = session.userOutlet;
    if (session.activeBranch.isEmpty())
        session.activeBranch = settings.useOutlet();
    session.activeYear = args.value("--year").trimmed();
    if (session.activeYear.isEmpty())
        session.activeYear = settings.useYear();
    if (session.activeYear.isEmpty())
        session.activeYear = QString::number(clock.today().year());
    // The year always ends with a value, the clock's at worst, but the branch can still be empty
    // here.
    if (session.activeBranch.isEmpty())
        throw UsageError(QStringLiteral("no branch chosen: give --branch NAME"));

    if (!ResolveDatabasePaths(server, session.activeBranch, session.activeYear, session.paths))
        throw Refusal(QStringLiteral("%1\nServer Connection failure.\nPlease contact system administrator.\nUse nMap "
                                     "for diagnostics.")
                          .arg(session.activeBranch));

    const VersionCheck version = CheckVerz(session.paths.transactionDatabase);
    // A file in use or damaged says nothing about its version (online, a file still arriving is an
    // unfinished upload, below).
    if (version.outcome == VersionCheck::Outcome::Busy
        || (version.outcome == VersionCheck::Outcome::Unrecognised && !session.online))
        throw Refusal(QStringLiteral("%1 %2 Database\n%3")
                          .arg(session.activeBranch, session.activeYear, version.problem));
    // The program's text is upper-cased before comparing, so a program text "v5.1a" matches only a
    // stored "V5.1A".
    if (version.version != session.versionText.toUpper()) {
        const bool unfinished = version.outcome == VersionCheck::Outcome::Unrecognised;
        // An unfinished upload is shown as UNFINISHED, and an empty stored version as "v4.8.8 or
        // lower".
        const QString shown = unfinished ? QStringLiteral("UNFINISHED")
            : version.version.isEmpty()  ? QStringLiteral("v4.8.8 or lower")
                                         : version.version;
        const QString message = QStringLiteral("%1 %2 Database\n%3\n\nDravenle Version: %4\nDatabase Version: %5")
                                    .arg(session.activeBranch, session.activeYear,
                                        unfinished ? QStringLiteral("UNFINISHED UPLOAD Detected!")
                                                   : QStringLiteral("Mismatch Versions Detected!"),
                                        session.versionText, shown);
        // An unfinished upload always refuses. A real mismatch is accepted online or for the
        // master account, and only online runs carry "(Mismatch)" in the version text.
        if (unfinished || !(session.online || session.masterAccount))
            throw Refusal(message);
        if (session.online)
            session.versionText += QStringLiteral(" (Mismatch)");
    }
    // A branch with no known area code leaves areaCode empty rather than failing.
    session.areaCode = branchAreaCode(session.paths.userDatabase, session.activeBranch).value_or(QString());
    return session;
}

} // namespace drav::ctl
