#include "duedates/SetupDueDateSchedules.h"

#include "duedates/DueDateSchedules.h"
#include "foundation/Clock.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "session/Session.h"

#include <QFileInfo>

namespace drav {

ScheduleSetupResult SetupDueDateSchedules(
    const Session& session, Settings& settings, const Clock& clock, Prompter& prompter)
{
    // The menu shows the tool to level 5 only; the tool checks again, as every action that writes does. The
    // online mode makes branch data read-only, not the library, so a level-5 user there may run it too.
    if (session.accessLevel().below(AccessLevel::Developer)) {
        prompter.messageBox(Prompter::Icon::Warning,
            QStringLiteral("Only users with level access of 5 can Setup Initial Due Dates."));
        return ScheduleSetupResult::Refused;
    }
    const QString library = session.paths.libraryDatabase;
    if (library.isEmpty() || !QFileInfo(library).isFile()) {
        prompter.messageBox(Prompter::Icon::Warning, libraryNotFoundMessage(settings.companyWebAddress()));
        return ScheduleSetupResult::Refused;
    }
    const ScheduleSettings schedule = readScheduleSettings(settings);

    QDate start;
    while (!start.isValid()) {
        const std::optional<QString> answer = prompter.inputBox(QStringLiteral("Enter Starting Date:"),
            settings.companyName(), formatDate(clock.today(), patterns::numericDate));
        if (!answer || answer->trimmed().isEmpty())
            return ScheduleSetupResult::Cancelled;
        if (const auto date = parseUserDate(*answer))
            start = *date;
        else
            prompter.messageBox(
                Prompter::Icon::Warning, QStringLiteral("Only Date values are allowed here."));
    }

    generateDueDateSchedules(library, start, schedule);
    prompter.messageBox(
        Prompter::Icon::Information, QStringLiteral("Due Dates Schedule successfully updated."));
    return ScheduleSetupResult::Updated;
}

} // namespace drav
