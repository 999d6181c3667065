/*
 * A top-level window, deleted when it closes, that shows local HTML help pages in a QTextBrowser
 * and resolves relative links against the index file's folder.
 */
#include "session/ui/HelpWindow.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace drav::ui {

HelpWindow::HelpWindow(const QString& indexFile, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    // Closing frees the window, because it is created without a parent.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title());
    setObjectName(QStringLiteral("helpWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(this);
    // Pages link to each other inside the help folder; nothing outside it is opened.
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({ QFileInfo(indexFile).absolutePath() });
    showPage(indexFile);
    layout->addWidget(m_browser);
    resize(720, 620);
}

void HelpWindow::showPage(const QString& file)
{
    // The file is made absolute before it becomes a URL, so page() returns an absolute local path
    // even when it was given a relative one.
    m_browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

QString HelpWindow::page() const
{
    return m_browser->source().toLocalFile();
}

} // namespace drav::ui
