#pragma once

#include <QString>

namespace drav {

// The branch and year a user connects to on the branch-and-year screen.
struct BranchSelection
{
    QString branch;
    QString year; // four digits
};

} // namespace drav
