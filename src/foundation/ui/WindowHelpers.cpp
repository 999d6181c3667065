/*
 * Helpers built on Qt's application and desktop services: placing a window on its screen's free
 * area, finding, closing and raising top-level windows by title, queuing key strokes to the
 * focused widget, and handing a local document to the desktop's default viewer. The functions are
 * independent and keep no state between calls.
 */
#include "foundation/ui/WindowHelpers.h"

#include "foundation/Text.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace drav::ui {

void centreWindow(QWidget* window, int verticalOffsetTwips)
{
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    // Example: a free area at (0, 40) sized 1920x1040 and an 800x600 frame give left 560 and top
    // 260 plus the offset in pixels. qMax keeps a large negative offset from lifting the frame
    // above the area's top.
    const int left = area.x() + (area.width() - size.width()) / 2;
    const int top = area.y() + (area.height() - size.height()) / 2 + twipsToPixels(verticalOffsetTwips);
    window->move(left, qMax(area.y(), top));
}

QWidget* findWindowByTitle(const QString& titlePart)
{
    if (titlePart.isEmpty())
        return nullptr;
    // Titles are matched case-sensitively as substrings, and the first visible match in Qt's
    // top-level list wins.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle().contains(titlePart))
            return widget;
    }
    return nullptr;
}

int closeWindowsByTitle(const QString& titlePart)
{
    if (titlePart.isEmpty())
        return 0;
    int closed = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle().contains(titlePart)) {
            widget->close();
            ++closed;
        }
    }
    return closed;
}

void bringToFront(QWidget* window, bool topMost)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    if (topMost && !(window->windowFlags() & Qt::WindowStaysOnTopHint)) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window->show(); // changing the flags hides the window
    }
    window->raise();
    window->activateWindow();
}

void SendKey(int key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    // Both events are queued and reach the widget in order once control returns to the event loop.
    // They carry no text, so only keys that widgets handle by key code take effect.
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

bool OpenWithShell(const QString& verb, const QString& file, const QString& parameters, const QString& folder)
{
    Q_UNUSED(parameters);
    if (verb.compare(QLatin1String("Open"), Qt::CaseInsensitive) != 0)
        return false;
    // A relative file is resolved against folder when one is given, so report.pdf in /srv/docs
    // becomes /srv/docs/report.pdf. Missing files and folders fail isFile().
    QFileInfo info(folder.isEmpty() || QDir::isAbsolutePath(file) ? file : QDir(folder).filePath(file));
    if (!info.isFile())
        return false;
    static const QStringList runnable { QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),
        QStringLiteral("cmd"), QStringLiteral("msi"), QStringLiteral("scr"), QStringLiteral("ps1"),
        QStringLiteral("vbs"), QStringLiteral("js"), QStringLiteral("sh"), QStringLiteral("desktop") };
    // A file with an execute permission, or with a listed suffix compared lower-cased (SETUP.EXE
    // counts), is refused.
    if (info.isExecutable() || runnable.contains(info.suffix().toLower()))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace drav::ui
