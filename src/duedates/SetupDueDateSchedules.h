#pragma once

namespace drav {

class Clock;
class Prompter;
class Settings;
struct Session;

// How the "Setup Initial Due Dates" tool ended.
enum class ScheduleSetupResult {
    Updated, // all five schedules were regenerated
    Cancelled, // the starting date was left empty
    Refused, // the user is not level 5, or the library is missing (the person was told)
};

// The "Setup Initial Due Dates" tool of the cashier's Utilities menu (level 5 only, in the online mode too,
// which leaves the library writable): asks for a starting
// date and regenerates all five due-date schedules of the library in one transaction, with the generator
// settings (missing ones are stored with their defaults first).
ScheduleSetupResult SetupDueDateSchedules(
    const Session& session, Settings& settings, const Clock& clock, Prompter& prompter);

} // namespace drav
