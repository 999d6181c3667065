// The body the SMS gateway answers with: turned into the result text the screens show.
#include "../FuzzTarget.h"
#include "messaging/SmsResult.h"

DRAV_FUZZ_TARGET(sms_answer)
{
    drav::isSmsSuccess(drav::smsResultText(drav::fuzz::bytesOf(data, size)));
    return 0;
}
