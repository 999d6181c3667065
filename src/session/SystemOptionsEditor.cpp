/*
 * Lists the system options with their stored state and stores a change made on the screen. rows
 * asks Settings for each option's value and whether the session's level may edit it. setOption
 * repeats that edit check, stores the value, then updates the session or the voice for the options
 * that act at once.
 */
#include "session/SystemOptionsEditor.h"

#include "foundation/Settings.h"
#include "session/Session.h"
#include "session/Voice.h"

namespace drav {

SystemOptionsEditor::SystemOptionsEditor(Settings& settings, Session& session, Voice& voice)
    : m_settings(settings)
    , m_session(session)
    , m_voice(voice)
{ }

QList<SystemOptionsEditor::Row> SystemOptionsEditor::rows() const
{
    QList<Row> result;
    for (const SystemOptionEntry& option : Settings::systemOptions()) {
        // A box shows as checked only when the stored value reads as exactly one.
        result << Row { option.number, QString(option.caption),
            m_settings.option(static_cast<SystemOption>(option.number), OptionRead::ExactlyOne),
            Settings::canEditOption(option.number, m_session.level) };
    }
    return result;
}

bool SystemOptionsEditor::setOption(int n, bool on)
{
    if (!Settings::canEditOption(n, m_session.level))
        return false;
    const auto option = static_cast<SystemOption>(n);
    // Said while the voice is still enabled, before the stored value and setEnabled silence it.
    if (option == SystemOption::AudioAssistant && !on)
        m_voice.say(Voice::switchedOff()); // the goodbye is the voice's last word
    m_settings.setSysOption(n, on);
    switch (option) {
    case SystemOption::DuesCheckOnCash:
        // Re-read with the same any-non-zero rule start-up uses, so the session matches what a
        // fresh start would read.
        m_session.duesCheckOnCash = m_settings.option(SystemOption::DuesCheckOnCash, OptionRead::AnyNonZero);
        break;
    case SystemOption::AnimateWindows:
        m_session.animateWindows = m_settings.option(SystemOption::AnimateWindows, OptionRead::ExactlyOne);
        break;
    case SystemOption::AudioAssistant:
        m_voice.setEnabled(m_settings.option(SystemOption::AudioAssistant, OptionRead::AnyNonZero));
        // Said after setEnabled so that the newly enabled voice speaks the greeting.
        if (on)
            m_voice.say(Voice::switchedOn());
        break;
    default:
        break;
    }
    return true;
}

} // namespace drav
