#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPaintDevice;
class QToolButton;

namespace drav::ui {

// The enlarged view of a member's picture or signature: the picture at its own size on a view centred over
// the window, with a close and a print button at its top right corner. A picture wider than the window's
// inner area is scaled down to fit it.
class PictureView : public QDialog
{
    Q_OBJECT
public:
    PictureView(const QImage& image, const QSize& innerArea, QWidget* parent = nullptr);

    // The size of the view for a picture and the window's inner area: a picture wider than the area is
    // scaled down to fit it and the view takes that size; a smaller one keeps its size, on a view of its own
    // size when it is wider than 2500 twips, otherwise on a view 2000 twips wider and higher. dpi turns
    // twips into pixels.
    static QSize viewSize(const QSize& picture, const QSize& innerArea, int dpi);
    // Prints the picture at its own size at the page's top left corner, as one page (a printer, or any
    // paint device, whose resolution decides how many dots a screen pixel takes).
    static void printImage(QPaintDevice& page, const QImage& image);

    QLabel* pictureLabel() const { return m_picture; }
    QToolButton* closeButton() const { return m_close; }
    QToolButton* printButton() const { return m_print; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The printer dialog (no selection, page numbers or printing to a file); cancelling prints nothing.
    void print();

    QImage m_image;
    QLabel* m_picture = nullptr;
    QToolButton* m_close = nullptr;
    QToolButton* m_print = nullptr;
};

} // namespace drav::ui
