#pragma once

#include "foundation/report/ReportJob.h"

#include <QString>

namespace drav::chat {

// The template of the chat log print, in the program folder's dummy folder.
inline constexpr char16_t ChatLogTemplate[] = u"chatlog.rpt";

// The report job of "/PRINTLOG": the chat log template over a chat database (read only).
report::ReportJob chatLogJob(const QString& chatDatabase, const QString& dummyFolder);

} // namespace drav::chat
