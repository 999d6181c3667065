#pragma once

#include "library/BranchSelection.h"

#include <optional>

namespace drav {

// Shows the branch-and-year screen modally. Returns the branch and year the user connected to (the screen
// has stored them as Options/UseOutlet and Options/UseYear), or nullopt when the user closed the screen.
class BranchChooser
{
public:
    virtual ~BranchChooser() = default;
    virtual std::optional<BranchSelection> chooseBranchAndYear(
        const QString& userOutlet, const QString& activeYear)
        = 0;
};

} // namespace drav
