#include "session/SoundzSpeaker.h"

#include "foundation/Paths.h"

#include <QFileInfo>
#include <QProcess>

namespace drav {

SoundzSpeaker::SoundzSpeaker(const QString& programFolder)
{
#ifdef Q_OS_WIN
    m_program = paths::join(programFolder, QStringLiteral("soundz.exe"));
#else
    m_program = paths::join(programFolder, QStringLiteral("soundz"));
#endif
}

void SoundzSpeaker::speak(const QString& sentence)
{
    if (sentence.isEmpty() || !QFileInfo(m_program).isExecutable())
        return;
    // The sentence travels as one argument, never through a shell.
    QProcess::startDetached(m_program, { sentence });
}

} // namespace drav
