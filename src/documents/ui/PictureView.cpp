/*
 * Shows a picture enlarged in a modal dialog without a frame, with close and print buttons
 * overlaid at its top right corner. viewSize picks the dialog size, the constructor scales the
 * pixmap to match, and resizeEvent lays the picture and buttons out again on every resize.
 * Printing goes through the printer dialog into printImage, which draws the original image the
 * dialog was given, not the scaled pixmap.
 */
#include "documents/ui/PictureView.h"

#include "foundation/ui/WindowDrag.h"

#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QToolButton>

namespace drav::ui {

namespace {

// A twip is a twentieth of a printer's point: 1440 to the inch.
int twips(int value, int dpi)
{
    // Integer division truncates: 2000 twips at 96 dpi gives 192000 / 1440 = 133 pixels.
    return value * dpi / 1440;
}

} // namespace

PictureView::PictureView(const QImage& image, const QSize& innerArea, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_image(image)
{
    setObjectName(QStringLiteral("PictureView"));
    setModal(true);
    setStyleSheet(QStringLiteral("#PictureView { border: 2px solid #404040; background: white; }"));
    const QSize size = viewSize(image.size(), innerArea, logicalDpiX());
    resize(size);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("EnlargedPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    // The picture is scaled only when viewSize scaled it down; this keeps it within the view size
    // while holding its aspect ratio.
    const QSize shown = image.width() > innerArea.width() && innerArea.width() > 0
        ? image.size().scaled(size, Qt::KeepAspectRatio)
        : image.size();
    m_picture->setPixmap(QPixmap::fromImage(
        shown == image.size() ? image : image.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("ClosePicture"));
    m_close->setText(QStringLiteral("X"));
    m_close->setToolTip(QStringLiteral(" Click to close window... "));
    m_print = new QToolButton(this);
    m_print->setObjectName(QStringLiteral("PrintPicture"));
    m_print->setText(QStringLiteral("Print"));
    m_print->setToolTip(QStringLiteral(" Click to print image... "));
    // reject closes the dialog the same way Escape does.
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_print, &QToolButton::clicked, this, &PictureView::print);
    // The view has no title bar: it is dragged by the picture.
    auto* drag = new WindowDrag(this);
    drag->addHandle(m_picture);
    if (parent) {
        // The view is centred over the top-level window, not over the parent widget itself.
        const QPoint centre = parent->window()->geometry().center();
        move(centre - QPoint(width() / 2, height() / 2));
    }
}

QSize PictureView::viewSize(const QSize& picture, const QSize& innerArea, int dpi)
{
    // An empty picture gets a blank 2000-twip square, which is 133 by 133 pixels at 96 dpi.
    if (picture.isEmpty())
        return { twips(2000, dpi), twips(2000, dpi) };
    if (innerArea.width() > 0 && picture.width() > innerArea.width())
        return picture.scaled(innerArea, Qt::KeepAspectRatio);
    if (picture.width() > twips(2500, dpi))
        return picture;
    // At 96 dpi, 2500 twips is 166 pixels, so a 100x80 picture gets a 233x213 view, while a
    // 300x200 one keeps 300x200.
    return picture + QSize(twips(2000, dpi), twips(2000, dpi));
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The label fills the whole dialog and centres the pixmap, so the margin around a small
    // picture is spread evenly.
    m_picture->setGeometry(rect());
    // The buttons sit at the top right corner, 60 twips from the edges.
    const int margin = twips(60, logicalDpiX());
    m_close->adjustSize();
    m_print->adjustSize();
    m_close->move(width() - margin - m_close->width(), margin);
    m_print->move(m_close->x() - 2 - m_print->width(), margin);
    // Raising the buttons keeps them above the label, which covers the whole dialog.
    m_close->raise();
    m_print->raise();
}

void PictureView::printImage(QPaintDevice& page, const QImage& image)
{
    QPainter painter;
    if (!painter.begin(&page))
        return;
    // At its own size: the picture's pixels taken at the screen's resolution.
    const double scale = double(page.logicalDpiX()) / 96.0;
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(image.size()) * scale), image);
    painter.end();
}

void PictureView::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printImage(printer, m_image);
}

} // namespace drav::ui
