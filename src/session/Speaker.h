#pragma once

#include <QString>

namespace drav {

// Something that says one sentence aloud. The program hands sentences to the speech program; tests
// record them.
class Speaker
{
public:
    virtual ~Speaker() = default;
    virtual void speak(const QString& sentence) = 0;
};

} // namespace drav
