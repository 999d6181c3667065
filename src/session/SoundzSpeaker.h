#pragma once

#include "session/Speaker.h"

namespace drav {

// Speaks through the speech program `soundz` of the program folder: started with the sentence as its one
// argument, not waited for. A missing speech program is silently skipped.
class SoundzSpeaker : public Speaker
{
public:
    explicit SoundzSpeaker(const QString& programFolder);

    void speak(const QString& sentence) override;
    QString programPath() const { return m_program; }

private:
    QString m_program;
};

} // namespace drav
