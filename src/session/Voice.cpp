/*
 * Holds a speaker and an on/off flag; say() passes a sentence to the speaker only while the flag
 * is set, and setEnabled() changes the flag for later calls. The static functions only build
 * sentences. greeting() and goodbye() map a roll onto one of five fixed sentences, and welcome()
 * puts a user name into a fixed phrase.
 */
#include "session/Voice.h"

#include "session/Speaker.h"

namespace drav {

Voice::Voice(Speaker& speaker, bool enabled)
    : m_speaker(speaker)
    , m_enabled(enabled)
{ }

void Voice::say(const QString& sentence)
{
    if (m_enabled)
        m_speaker.speak(sentence);
}

QString Voice::greeting(int roll)
{
    // The roll falls into bands of two: 1–2, 3–4, 5–6, 7–8, then anything higher. For example,
    // roll 7 fails the first three tests and gets the fourth sentence. Rolls of 0 or below take
    // the first sentence.
    if (roll <= 2)
        return QStringLiteral(
            "hello, welcome to morvane corporation system. thank you very much, have a nice day.");
    if (roll <= 4)
        return QStringLiteral("welcome to morvane corporation system. thank you very much, have a nice day.");
    if (roll <= 6)
        return QStringLiteral("hi, welcome to morvane corporation system. thank you very much.");
    if (roll <= 8)
        return QStringLiteral("have a nice day, welcome to morvane corporation system.");
    return QStringLiteral(
        "hello everybody, welcome to morvane corporation system. enjoy the rest of the day.");
}

QString Voice::goodbye(int roll)
{
    // Uses the same bands as greeting(), so a roll of 9 or 10 reaches the last sentence.
    if (roll <= 2)
        return QStringLiteral("goodbye! morvane corporation system is shutting down, see you again later.");
    if (roll <= 4)
        return QStringLiteral("morvane corporation system is shutting down, see you again later. goodbye.");
    if (roll <= 6)
        return QStringLiteral("i will be shutting down for now, see you again later. goodbye.");
    if (roll <= 8)
        return QStringLiteral(
            "you shut me down, i have no choice but to say goodbye. i will be missing you.");
    return QStringLiteral("goodbye for now, from the morvane corporation team, see you again later.");
}

QString Voice::welcome(const QString& userName)
{
    // The name is placed between the two parts exactly as passed, with no trimming or case change.
    return QStringLiteral("hello ") + userName
        + QStringLiteral(", welcome to Dravenle Marketing Direct Selling System");
}

QString Voice::switchedOn()
{
    return QStringLiteral("hello, morvane corporation audio assistant is now ready to serve you.");
}

QString Voice::switchedOff()
{
    return QStringLiteral(
        "morvane corporation audio assistant is shutting down, see you again later. goodbye.");
}

} // namespace drav
