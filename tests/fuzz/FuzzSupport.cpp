/*
 * Gives every fuzz target of the process one scratch folder and writes input bytes into files
 * beneath it.
 */
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace drav::fuzz {

const QString& scratchFolder()
{
    // Function-local statics: the folder and the settings redirect are made once, on the first
    // call, and the folder is removed at exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/drav-fuzz-XXXXXX"));
    static const QString path = [] {
        const QString p = dir.path();
        QDir().mkpath(p + QStringLiteral("/config"));
        qputenv("DRAVENLE_CONFIG_DIR", QFile::encodeName(p + QStringLiteral("/config")));
        return p;
    }();
    return path;
}

QString writeScratchFile(const QString& relativePath, const std::uint8_t* data, std::size_t size)
{
    const QString path = scratchFolder() + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // If the file cannot be opened nothing is written, yet the path is still returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace drav::fuzz
