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

void HelpLauncher::showHelp()
{
    if (QWidget* open = findWindowByTitle(HelpWindow::title())) {
        bringToFront(open, true);
        return;
    }
    if (QFileInfo(indexFile()).isFile()) {
        auto* window = new HelpWindow(indexFile());
        window->show();
    }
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
