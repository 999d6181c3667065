#pragma once

#include <QDate>
#include <QString>

// The texts of an SMS alert: clean-up, length and number rules, the due message and the greeting.
namespace drav {

namespace sms {
inline constexpr int MinLength = 40;
inline constexpr int MaxLength = 160;
// A message the program builds is cut to this length before the greeting is put in front.
inline constexpr int BuiltMessageLength = 144;
// Characters of the display name the greeting keeps.
inline constexpr int GreetingNameLength = 40;
inline constexpr int NumberLength = 11;
} // namespace sms

// Line breaks (CR LF, and a lone CR or LF) and tabs become one space; the text is trimmed and runs of
// spaces become one space.
QString CleanSMS(const QString& text);

// "Minimum and maximum length of SMS characters" / "is set to 40 and 160 characters, respectively."
QString smsLengthWarning();
// True when the cleaned message may be sent: at least 40 characters (the entry caps it at 160).
bool smsLengthAccepted(const QString& cleanedMessage);

// A stored number made usable: NormalizePhone, then usable when exactly 11 digits.
bool isUsableSmsNumber(const QString& normalisedNumber);

// A number typed by the user (the prompt, dravctl's --number): accepted when exactly 11 digits and not
// "00000000000". Typed numbers are not normalised.
bool isAcceptedTypedNumber(const QString& typed);
// The prompt that asks for a number when the member has none, its proposal and the refusal of a bad one.
QString typedNumberPrompt();
inline QString typedNumberProposal()
{
    return QStringLiteral("00000000000");
}
QString invalidTypedNumberMessage();

// The message after the greeting, cut to 144 characters: the due text when the amount is above 0, the
// fully-paid text otherwise.
QString dueMessage(const QDate& asOf, double amountDue, const QString& branch);
// "Hi, " + the first 40 characters of the display name + ". " + message.
QString greetedMessage(const QString& displayName, const QString& message);
// The name the SMS log keeps: the display name without a leading "MR. " or "MS. " (compared in upper case).
QString loggedClientName(const QString& displayName);

// The marker the SMS screen shows in view-only mode.
QString viewOnlyMarker();

} // namespace drav
