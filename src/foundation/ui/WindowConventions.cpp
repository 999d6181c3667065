/*
 * Static accessors read and write a single function-local State, created on first use, that every
 * screen shares.
 */
#include "foundation/ui/WindowConventions.h"

#include <QRandomGenerator>

namespace drav::ui {

namespace {

struct State
{
    bool animate = true;
    int speed = 1500;
    int headerBottom = 0;
    QString user;
    std::function<int()> roller;
};

State& state()
{
    // Created on the first call, so all accessors see the same instance.
    static State s;
    return s;
}

} // namespace

bool WindowConventions::animate()
{
    return state().animate;
}

void WindowConventions::setAnimate(bool on)
{
    state().animate = on;
}

int WindowConventions::animateSpeed()
{
    return state().speed;
}

void WindowConventions::setAnimateSpeed(int twips)
{
    // A speed of zero or less would never arrive.
    state().speed = twips > 0 ? twips : 1500;
}

int WindowConventions::headerBottom()
{
    return state().headerBottom;
}

void WindowConventions::setHeaderBottom(int pixels)
{
    // Negative pixel values are stored as 0.
    state().headerBottom = qMax(0, pixels);
}

QString WindowConventions::userName()
{
    return state().user;
}

void WindowConventions::setUserName(const QString& user)
{
    state().user = user;
}

int WindowConventions::rollSide()
{
    // An injected roller replaces the random draw; setting an empty function brings the random
    // draw back.
    if (state().roller)
        return state().roller();
    // bounded's upper limit is exclusive, so this yields 1 to 100.
    return QRandomGenerator::global()->bounded(1, 101);
}

void WindowConventions::setSideRoller(std::function<int()> roller)
{
    state().roller = std::move(roller);
}

} // namespace drav::ui
