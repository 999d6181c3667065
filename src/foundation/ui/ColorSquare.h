#pragma once

#include <QWidget>

namespace drav {
class Prompter;
}

namespace drav::ui {

// The small square in a screen's corner: a click opens the colour chooser with the screen's colour, and a
// new colour is reported with colourChosen(). The screen repaints and stores it.
class ColorSquare : public QWidget
{
    Q_OBJECT
public:
    ColorSquare(Prompter& prompter, int bgr, QWidget* parent = nullptr);

    int colour() const { return m_bgr; }
    void setColour(int bgr);

signals:
    void colourChosen(int bgr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose();

    Prompter& m_prompter;
    int m_bgr;
};

} // namespace drav::ui
