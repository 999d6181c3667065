#pragma once

#include <QString>
#include <functional>

namespace drav::ui {

// The program-wide state every screen reads when it opens: whether screens slide (System Option 14), how
// fast (AnimateSpeed), where the main window's header line ends, and whose fonts apply. The main window
// sets it at start-up and at login; screens never change it.
class WindowConventions
{
public:
    static bool animate();
    static void setAnimate(bool on);
    // Twips per 10 ms step.
    static int animateSpeed();
    static void setAnimateSpeed(int twips);
    // Pixels from the top of the screen to the lower edge of the main window's header line.
    static int headerBottom();
    static void setHeaderBottom(int pixels);
    // The logged-in user, whose per-user fonts apply; empty while nobody is logged in.
    static QString userName();
    static void setUserName(const QString& user);
    // A random number from 1 to 100 that picks the side a screen slides in from.
    static int rollSide();
    static void setSideRoller(std::function<int()> roller);
};

} // namespace drav::ui
