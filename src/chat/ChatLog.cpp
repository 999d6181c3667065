/*
 * Builds the report job of the chat log print: the template is found in the dummy folder, the chat
 * database is given as the first data file by its absolute path, and the title is set.
 */
#include "chat/ChatLog.h"

#include "foundation/Paths.h"

#include <QFileInfo>

namespace drav::chat {

using namespace Qt::StringLiterals;

report::ReportJob chatLogJob(const QString& chatDatabase, const QString& dummyFolder)
{
    report::ReportJob job;
    job.templatePath = paths::findEntry(dummyFolder, QString::fromUtf16(ChatLogTemplate));
    job.dataFiles[0] = QFileInfo(chatDatabase).absoluteFilePath();
    job.title = u"Chat Log"_s;
    return job;
}

} // namespace drav::chat
