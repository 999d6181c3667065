#pragma once

#include <QImage>

namespace drav {

// What saving a member does with one of the member's two pictures (photograph or signature). Clearing puts
// the default silhouette or the blank signature back, which are never stored as files.
struct PictureChange
{
    enum class Action { Keep, Clear, Replace };
    Action action = Action::Keep;
    QImage image; // for Replace

    static PictureChange keep() { return {}; }
    static PictureChange clear() { return { Action::Clear, {} }; }
    static PictureChange replace(const QImage& image) { return { Action::Replace, image }; }
};

} // namespace drav
