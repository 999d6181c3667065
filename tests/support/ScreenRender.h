#pragma once

// Helpers of the tools that render the screens to PNG files for the documentation: the start every tool
// shares, a silent speaker, a branch chooser that takes the user's own branch, and the composing of a screen
// over the main window.
#include "foundation/DatabasePaths.h"
#include "foundation/Paths.h"
#include "foundation/ui/WindowConventions.h"
#include "session/BranchChooser.h"
#include "session/Speaker.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryFile>
#include <QTextStream>
#include <QWidget>
#include <optional>
#include <stdio.h>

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

// Gives the offscreen platform one display of this size, as a real one would be, so that windows keep to it
// as they do on a desk (the platform's own screen is a small square). Call before the application is made;
// nothing changes under another platform.
inline void useOffscreenDisplay(const QSize& pixels)
{
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        return;
    // The platform reads the file when the application starts; it lives as long as the program.
    static QTemporaryFile config(QDir::temp().filePath(QStringLiteral("dravenle-display-XXXXXX.json")));
    if (!config.open())
        return;
    config.write(
        QStringLiteral("{ \"screens\": [ { \"name\": \"display\", \"x\": 0, \"y\": 0, \"width\": %1, "
                       "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1.0 } ] }")
            .arg(pixels.width())
            .arg(pixels.height())
            .toUtf8());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}

// What every render tool does once its application is made: the Fusion style and no window animation, so that
// a picture depends neither on the desk's theme nor on a window caught half-way; then its folders, as many as
// the usage line ("render_x SERVER_FOLDER PROGRAM_FOLDER OUTPUT_FOLDER") names after the tool. The last one
// receives the pictures and is made; the others end with a separator. Without the right number of folders
// the usage line goes to standard error and nothing is returned (the tool exits with 2).
inline std::optional<QStringList> renderFolders(int argc, char* argv[], const char* usage)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    ui::WindowConventions::setAnimate(false);
    const qsizetype wanted
        = QString::fromLatin1(usage).split(QLatin1Char(' '), Qt::SkipEmptyParts).size() - 1;
    if (argc - 1 != wanted) {
        fprintf(stderr, "usage: %s\n", usage);
        return std::nullopt;
    }
    QStringList folders;
    for (int i = 1; i < argc; ++i)
        folders << QString::fromLocal8Bit(argv[i]);
    QDir().mkpath(folders.last());
    for (qsizetype i = 0; i + 1 < folders.size(); ++i)
        folders[i] = paths::withTrailingSeparator(folders[i]);
    return folders;
}

// The database files of the demo branch ("dravctl init --demo") in a server folder: MAIN, 2026.
inline DatabasePaths demoBranchPaths(const QString& serverFolder)
{
    DatabasePaths paths;
    ResolveDatabasePaths(serverFolder, QStringLiteral("MAIN"), QStringLiteral("2026"), paths);
    return paths;
}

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
