/*
 * Opens the help window or brings an already open one forward, then polls every 500 ms for a
 * window with the help title. Polling stops at the first find or after MaxTries polls and reports
 * the result through searchFinished. show() and search() share the timer and m_tries, and each new
 * show() starts the count again from zero.
 */
#include "session/ui/HelpLauncher.h"

#include "foundation/Paths.h"
#include "foundation/ui/WindowHelpers.h"
#include "session/ui/HelpWindow.h"

#include <QFileInfo>
#include <QTimer>

namespace drav::ui {

HelpLauncher::HelpLauncher(const QString& helpFolder, QObject* parent)
    : QObject(parent)
    , m_folder(helpFolder)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &HelpLauncher::search);
}

QString HelpLauncher::indexFile() const
{
    return paths::join(m_folder, QStringLiteral("index.html"));
}

bool HelpLauncher::searching() const
{
    return m_timer->isActive();
}

QString HelpLauncher::topicFile(int number) const
{
    return paths::join(m_folder, QStringLiteral("tutorial%1.html").arg(number));
}

void HelpLauncher::showHelp()
{
    show(QString());
}

void HelpLauncher::showTopic(int number)
{
    const QString topic = topicFile(number);
    // A topic with no page falls back to the index; for example, topic 3 without tutorial3.html
    // shows index.html.
    show(QFileInfo(topic).isFile() ? topic : indexFile());
}

void HelpLauncher::show(const QString& page)
{
    if (QWidget* open = findWindowByTitle(HelpWindow::title())) {
        if (auto* window = qobject_cast<HelpWindow*>(open); window && !page.isEmpty())
            window->showPage(page);
        bringToFront(open, true);
        return;
    }
    // An empty page means the index when a new window has to be opened.
    const QString first = page.isEmpty() ? indexFile() : page;
    if (QFileInfo(first).isFile()) {
        auto* window = new HelpWindow(first);
        window->show();
    }
    // The search starts even when no window was created, so it ends with searchFinished(false)
    // after five polls, about 2.5 seconds.
    m_tries = 0;
    m_timer->start();
}

void HelpLauncher::search()
{
    ++m_tries;
    if (QWidget* open = findWindowByTitle(HelpWindow::title())) {
        m_timer->stop();
        bringToFront(open, true);
        emit searchFinished(true);
        return;
    }
    if (m_tries >= MaxTries) {
        m_timer->stop();
        emit searchFinished(false);
    }
}

} // namespace drav::ui
