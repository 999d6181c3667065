/*
 * Builds and checks the texts of an SMS alert. CleanSMS flattens typed text into one line before
 * the length rules apply. Number checks accept only ASCII digits of the set length. dueMessage
 * picks the owed or fully-paid wording from the amount rounded to cents and cuts it to the built
 * length. greetedMessage then puts the greeting in front, and loggedClientName strips the title
 * for the log.
 */
#include "messaging/SmsText.h"

#include "foundation/Formats.h"
#include "foundation/Text.h"

using namespace Qt::StringLiterals;

namespace drav {

namespace {

bool allDigits(const QString& text)
{
    // An empty text is never all digits.
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString CleanSMS(const QString& text)
{
    QString s = text;
    // CR LF is replaced first so the pair becomes one space, not two.
    s.replace(u"\r\n"_s, u" "_s);
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    s.replace(u'\t', u' ');
    s = s.trimmed();
    // Each pass halves the runs: four spaces become two, then one.
    while (s.contains(u"  "_s))
        s.replace(u"  "_s, u" "_s);
    return s.trimmed();
}

QString smsLengthWarning()
{
    return u"Minimum and maximum length of SMS characters\nis set to 40 and 160 characters, respectively."_s;
}

bool smsLengthAccepted(const QString& cleanedMessage)
{
    return cleanedMessage.size() >= sms::MinLength && cleanedMessage.size() <= sms::MaxLength;
}

bool isUsableSmsNumber(const QString& normalisedNumber)
{
    return normalisedNumber.size() == sms::NumberLength && allDigits(normalisedNumber);
}

bool isAcceptedTypedNumber(const QString& typed)
{
    // The proposed all-zero number counts as not entered.
    return typed.size() == sms::NumberLength && allDigits(typed) && typed != typedNumberProposal();
}

QString typedNumberPrompt()
{
    return u"There's no Cellphone number found in the database.\nPlease enter a valid number to be used "
           u"temporarily.\n\nEnter an 11-Digit Number, eg: 09191234567"_s;
}

QString invalidTypedNumberMessage()
{
    return u"Invalid Cellphone number. Please enter a valid one."_s;
}

QString dueMessage(const QDate& asOf, double amountDue, const QString& branch)
{
    const QString date = formatDate(asOf, patterns::numericDate);
    QString text;
    // Rounding first means 0.004 gives the fully-paid text.
    if (roundToCents(amountDue) > 0)
        text = u"Your due as of "_s + date + u" is P"_s + formatNumber(amountDue, patterns::amount)
            + u". Disregard SMS if already paid. Do not reply. -DRAVENLE "_s + branch;
    else
        text = u"You are fully paid as of "_s + date + u". System generated SMS. Do not reply. -DRAVENLE "_s
            + branch;
    // The cut applies to either wording, branch name included.
    return text.left(sms::BuiltMessageLength);
}

QString greetedMessage(const QString& displayName, const QString& message)
{
    return u"Hi, "_s + displayName.left(sms::GreetingNameLength) + u". "_s + message;
}

QString loggedClientName(const QString& displayName)
{
    const QString upper = displayName.toUpper();
    // The test is case-blind, but the original text is cut, so "mr. Cruz" becomes "Cruz".
    if (upper.startsWith(u"MR. "_s) || upper.startsWith(u"MS. "_s))
        return displayName.mid(4);
    return displayName;
}

QString viewOnlyMarker()
{
    return u"FOR VIEWING HISTORY PURPOSES ONLY."_s;
}

} // namespace drav
