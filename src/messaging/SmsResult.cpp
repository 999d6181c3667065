/*
 * Maps the gateway's numeric answer to the text the user reads. The code is the index into the
 * table, so the table's order is the code order. Success is judged by comparing a result text with
 * the text of code 0.
 */
#include "messaging/SmsResult.h"

#include <array>

namespace drav {

namespace {

constexpr std::array<const char*, 14> ResultTexts {
    "Success! SMS Message is now on queue and\nwill be sent as soon as possible by Morvane.",
    "Invalid Number.",
    "Number prefix not supported. Please\ncontact Morvane so we can add the prefix.",
    "Invalid Morvane Code.",
    "Maximum Message per day reached.",
    "Maximum allowed characters for message reached.",
    "Morvane SMS Server is Offline.",
    "Expired Morvane Code.",
    "Morvane Error. Please try again later.",
    "Invalid Function Parameters.",
    "Recipient's number is blocked\ndue to FLOODING, message was ignored.",
    "Recipient's number is blocked temporarily\ndue to HARD sending (after 3 retries of\nsending and message "
    "still failed to send)\nand the message was ignored. Try again after an hour.",
    "Invalid request. You can't set message\npriorities on non corporate Morvane codes.",
    "Invalid or Not Registered Custom Sender ID.",
};

} // namespace

QString smsResultText(const QByteArray& body)
{
    // A linear search over decimal strings, compared exactly: "00", " 0" or "0\n" match no code.
    for (std::size_t code = 0; code < ResultTexts.size(); ++code)
        if (body == QByteArray::number(qulonglong(code)))
            return QString::fromLatin1(ResultTexts[code]);
    return {};
}

QString smsSuccessText()
{
    return QString::fromLatin1(ResultTexts[0]);
}

bool isSmsSuccess(const QString& resultText)
{
    // Any other text, the empty one included, counts as a failure.
    return resultText == smsSuccessText();
}

} // namespace drav
