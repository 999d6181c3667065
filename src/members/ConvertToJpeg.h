#pragma once

#include <QImage>
#include <QString>

namespace drav {

// Reads any picture file the imaging library understands and writes it as JPEG with quality 80. The
// destination is replaced whole (written beside it, then renamed), so a reader never sees half a picture.
// False when the source cannot be read or the destination cannot be written.
bool ConvertToJpeg(const QString& source, const QString& destination);

// The same for a picture already in memory (a pasted clipboard picture).
bool writeJpeg(const QImage& image, const QString& destination);

} // namespace drav
