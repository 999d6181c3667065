#pragma once

#include <QByteArray>
#include <QString>

namespace drav {

// The result text of the gateway's answer: the body compared exactly and as a whole with the codes "0" to
// "13" (a "0" followed by a line break is no code); anything else gives the empty text.
QString smsResultText(const QByteArray& body);

// The result text of code "0": the one text callers treat as success.
QString smsSuccessText();
bool isSmsSuccess(const QString& resultText);

} // namespace drav
