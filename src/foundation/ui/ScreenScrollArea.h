#pragma once

#include <QScrollArea>

namespace drav::ui {

// The scroll area of a screen that may be taller or wider than the display: it asks for the whole size of
// what it holds (a plain QScrollArea caps its wish at a few dozen lines), lets the screen's colours show
// through, scrolls only when the screen does not fit, and keeps the control with the keyboard focus in
// sight. Keys are left to the screen: arrows and page keys keep the meaning the screen gives them.
class ScreenScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScreenScrollArea(QWidget* parent = nullptr);
    ~ScreenScrollArea() override;

    // Puts the screen's controls in; their background stays the screen's (QScrollArea would paint it).
    void setContents(QWidget* contents);
    // Contents that can be as narrow as their own minimum (wrapping texts) scroll up and down only; the area
    // is then never narrower than they are.
    void setVerticalOnly(bool verticalOnly);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusMoved(QWidget* now);

    bool m_verticalOnly = false;
};

} // namespace drav::ui
