#pragma once

#include <QString>

namespace drav {

class Speaker;

// The "Morvane Robot Audio Assistant": the sentences the program speaks, and whether it speaks at all
// (System Option 15, read at start-up and switched on the System Options screen).
class Voice
{
public:
    Voice(Speaker& speaker, bool enabled);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    // Speaks the sentence while the voice is on; does nothing otherwise.
    void say(const QString& sentence);

    // The greeting at the first activation of the main window, for a roll of 1 to 10.
    static QString greeting(int roll);
    // The goodbye when the program is quit, for a roll of 1 to 10.
    static QString goodbye(int roll);
    // "hello <user>, welcome to Dravenle Marketing Direct Selling System"
    static QString welcome(const QString& userName);
    static QString switchedOn();
    static QString switchedOff();

private:
    Speaker& m_speaker;
    bool m_enabled;
};

} // namespace drav
