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
    for (const SystemOption& option : Settings::systemOptions()) {
        result << Row { option.number, QString(option.caption), m_settings.sysOption(option.number),
            Settings::canEditOption(option.number, m_session.level) };
    }
    return result;
}

bool SystemOptionsEditor::setOption(int n, bool on)
{
    if (!Settings::canEditOption(n, m_session.level))
        return false;
    if (n == 15 && !on)
        m_voice.say(Voice::switchedOff()); // the goodbye is the voice's last word
    m_settings.setSysOption(n, on);
    switch (n) {
    case 4:
        m_session.duesCheckOnCash = m_settings.OptionIsOn(4);
        break;
    case 14:
        m_session.animateWindows = m_settings.sysOption(14);
        break;
    case 15:
        m_voice.setEnabled(m_settings.OptionIsOn(15));
        if (on)
            m_voice.say(Voice::switchedOn());
        break;
    default:
        break;
    }
    return true;
}

} // namespace drav
