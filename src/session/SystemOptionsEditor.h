#pragma once

#include <QList>
#include <QString>

namespace drav {

class Settings;
class Voice;
struct Session;

// The System Options screen without the screen: one row per option, in order 0 to 17, with the stored
// value and whether the user's level may change it. A change is stored at once, and options 4, 14 and 15
// take effect at once.
class SystemOptionsEditor
{
public:
    struct Row
    {
        int number;
        QString caption;
        bool checked;
        bool editable;
    };

    SystemOptionsEditor(Settings& settings, Session& session, Voice& voice);

    QList<Row> rows() const;
    // Stores option n; false (nothing stored) when the user's level may not change it.
    bool setOption(int n, bool on);

private:
    Settings& m_settings;
    Session& m_session;
    Voice& m_voice;
};

} // namespace drav
