/*
 * Turns a picture file, or an image already in memory, into a JPEG file. The file path decodes
 * first and then uses the same writer. The writer flattens any transparency and writes through a
 * save file, which replaces the destination only when it is committed.
 */
#include "members/ConvertToJpeg.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace drav {

namespace {
constexpr int JpegQuality = 80;
}

bool ConvertToJpeg(const QString& source, const QString& destination)
{
    QImageReader reader(source);
    // Applies the file's own orientation, so the picture is stored the way it is shown.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    return writeJpeg(image, destination);
}

bool writeJpeg(const QImage& image, const QString& destination)
{
    if (image.isNull())
        return false;
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(JpegQuality);
    // JPEG has no alpha channel: flatten transparent pictures onto white rather than black.
    QImage flat = image;
    if (image.hasAlphaChannel()) {
        flat = QImage(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    if (!writer.write(flat)) {
        // A failed write throws away the temporary file and leaves any existing destination
        // untouched.
        file.cancelWriting();
        return false;
    }
    // The rename onto the destination happens here; a failed rename returns false.
    return file.commit();
}

} // namespace drav
