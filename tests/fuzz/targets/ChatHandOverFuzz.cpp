// A branch's chat message file as it arrives at the company: read by the collector's parser.
#include "../FuzzTarget.h"
#include "chat/ChatHandOver.h"
#include "chat/ChatText.h"

DRAV_FUZZ_TARGET(chat_handover)
{
    const drav::chat::HandOverReading reading = drav::chat::parseHandOver(drav::fuzz::bytesOf(data, size));
    if (reading.message)
        drav::chat::isControlText(reading.message->messagez);
    return 0;
}
