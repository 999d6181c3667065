#pragma once

// Helpers of the tools that render the screens to PNG files for the documentation: a silent speaker, a branch
// chooser that takes the user's own branch, and the composing of a screen over the main window.
#include "session/BranchChooser.h"
#include "session/Speaker.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QWidget>

#include <optional>

namespace drav::test {

class SilentSpeaker : public Speaker
{
public:
    void speak(const QString&) override { }
};

class OwnBranchChooser : public BranchChooser
{
public:
    std::optional<BranchSelection> chooseBranchAndYear(const QString& outlet, const QString& year) override
    {
        return BranchSelection { outlet, year };
    }
};

inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The main window with a screen drawn where it would stand, centred below the header line, the window dimmed
// under it as under a modal screen. fitContents: the screen takes its preferred size first.
inline QImage compose(QWidget* main, QWidget* dialog, bool fitContents)
{
    QImage base = main->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (!dialog)
        return base;
    if (fitContents)
        dialog->adjustSize();
    const QImage top = dialog->grab().toImage();
    const QPoint at((base.width() - top.width()) / 2, qMax(70, (base.height() - top.height()) / 2));
    QPainter painter(&base);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(base.rect(), QColor(0, 0, 0, 70));
    for (int i = 8; i > 0; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(
            QRectF(at.x() - i + 4, at.y() - i + 6, top.width() + 2 * i, top.height() + 2 * i), 8, 8);
        painter.fillPath(shadow, QColor(0, 0, 0, 10));
    }
    painter.drawImage(at, top);
    return base;
}

inline bool savePng(const QImage& image, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const bool ok = image.save(path, "PNG", 9);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok;
}

} // namespace drav::test
