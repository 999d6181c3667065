#pragma once

namespace drav {
class AlertSender;
class Clock;
class Prompter;
class Settings;
struct Session;
} // namespace drav

namespace drav::ui {

// What the member screens and the search bar work with: the login's session (read at every action, so a
// new login or a branch change is followed), the settings, the clock, the prompter and the SMS sender of
// the deletion alerts.
struct MemberScreenContext
{
    const Session& session;
    Settings& settings;
    const Clock& clock;
    Prompter& prompter;
    AlertSender& alerts;
};

} // namespace drav::ui
