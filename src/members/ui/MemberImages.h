#pragma once

#include <QImage>
#include <QString>

namespace drav::ui {

// The pictures a member screen shows when the member has none: a male or a female silhouette and a blank
// signature, drawn rather than shipped. They are never saved as a member's files.
namespace memberimages {

inline constexpr QSize PictureSize { 180, 200 };
inline constexpr QSize SignatureSize { 180, 70 };

QImage silhouette(bool female);
QImage blankSignature();
// The small padlock shown on the member screen when the member is named on a T.R.A.
QImage lockPicture();
// The default picture for a sex ("FEMALE" gives the female silhouette, anything else the male one).
QImage silhouetteFor(const QString& sex);

} // namespace memberimages

} // namespace drav::ui
