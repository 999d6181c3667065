/*
 * Paints the default pictures of the member screens: a grey head-and-shoulders figure of
 * PictureSize, with long hair when female, a white signature box of SignatureSize with a dashed
 * line, and a small padlock. Each call paints a new image and returns it.
 */
#include "members/ui/MemberImages.h"

#include <QPainter>
#include <QPainterPath>

namespace drav::ui::memberimages {

QImage silhouette(bool female)
{
    QImage image(PictureSize, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xEC, 0xF0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A, 0x94, 0xA0));
    const qreal w = PictureSize.width();
    const qreal h = PictureSize.height();
    // Shoulders and body.
    QPainterPath body;
    // The body runs from 12% to 88% of the width at the bottom, rising to a neck point at 60%
    // height; in a 100x120 picture that point is (50, 72).
    body.moveTo(w * 0.12, h);
    body.cubicTo(w * 0.12, h * 0.70, w * 0.30, h * 0.60, w * 0.5, h * 0.60);
    body.cubicTo(w * 0.70, h * 0.60, w * 0.88, h * 0.70, w * 0.88, h);
    body.closeSubpath();
    p.drawPath(body);
    if (female) {
        // Long hair behind the head.
        QPainterPath hair;
        // Hair is painted before the head so the head covers its front; the body colour is
        // restored for the head.
        hair.addRoundedRect(QRectF(w * 0.29, h * 0.16, w * 0.42, h * 0.46), w * 0.2, w * 0.2);
        p.setBrush(QColor(0x6A, 0x72, 0x7E));
        p.drawPath(hair);
        p.setBrush(QColor(0x8A, 0x94, 0xA0));
    }
    // The head spans 34% to 66% of the width and 18% to 54% of the height, overlapping the body's
    // neck.
    p.drawEllipse(QRectF(w * 0.34, h * 0.18, w * 0.32, h * 0.36));
    return image;
}

QImage blankSignature()
{
    QImage image(SignatureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DashLine));
    p.drawLine(10, SignatureSize.height() - 15, SignatureSize.width() - 10, SignatureSize.height() - 15);
    return image;
}

QImage lockPicture()
{
    QImage image(QSize(28, 32), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x50, 0x10), 3));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half: the shackle, with
    // legs at x 7 and 21.
    p.drawArc(QRectF(7, 2, 14, 18), 0, 180 * 16);
    p.drawLine(QPointF(7, 11), QPointF(7, 15));
    p.drawLine(QPointF(21, 11), QPointF(21, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD4, 0xA0, 0x17));
    // The body, from y 14 to 31, is painted after the shackle and covers the legs' lower ends.
    p.drawRoundedRect(QRectF(3, 14, 22, 17), 3, 3);
    p.setBrush(QColor(0x60, 0x50, 0x10));
    p.drawEllipse(QRectF(11.5, 19, 5, 5));
    return image;
}

QImage silhouetteFor(const QString& sex)
{
    // Only the exact text "FEMALE" gives the long-haired figure; "female" or an empty string gives
    // the other.
    return silhouette(sex == QLatin1String("FEMALE"));
}

} // namespace drav::ui::memberimages
