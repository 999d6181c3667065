#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace drav {
class Prompter;
class Settings;
} // namespace drav

namespace drav::ui {

class ColorSquare;
class ScreenScrollArea;
class SlideAnimation;
class WindowDrag;

// The frame every modal screen of the main program shares: no system frame (a title label to drag by and a
// close label "X"), a background painted as a gradient of the screen's own colour with the colour square
// to change it (stored under Colors/<colour key>), and the slide animation in and out (System Option 14;
// with it off the screen appears at its place and closes at once). Keys are ignored while it slides.
//
// Subclasses put their controls into contentLayout() and close with accept(), reject() or done().
class FormWindow : public QDialog
{
    Q_OBJECT
public:
    FormWindow(const QString& colourKey, Settings& settings, Prompter& prompter, QWidget* parent = nullptr);
    ~FormWindow() override;

    const QString& colourKey() const { return m_colourKey; }
    int screenColour() const { return m_colour; }
    // Repaints the screen in a colour (texts on coloured panels turn black on white, white otherwise).
    void setScreenColour(int bgr);
    ColorSquare* colorSquare() const { return m_colorSquare; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* closeLabel() const { return m_close; }
    void setTitle(const QString& title);

    // True while the screen slides in or out.
    bool isSliding() const;
    // True once the screen has arrived at its place.
    bool hasArrived() const { return m_arrived; }

    // Where the controls of the screen go, below the title line. They scroll there when the screen does not
    // fit the display's available area, which the screen never exceeds.
    QVBoxLayout* contentLayout() const { return m_content; }
    ScreenScrollArea* scrollArea() const { return m_scroll; }
    // A label or panel whose text colour follows the screen colour.
    void followColour(QWidget* widget);

    void done(int result) override;

signals:
    void screenColourChanged(int bgr);
    // The screen has arrived at its place (at once when it does not slide).
    void arrived();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Settings& settings() const { return m_settings; }
    Prompter& prompter() const { return m_prompter; }

private:
    // The part of the display windows may take (without panels and docks).
    QRect availableArea() const;
    // Sizes the screen for its controls within the display's area.
    void fitToArea(const QRect& area);
    void tick();
    void startSliding();
    void stopSliding();
    void finish(int result);

    QString m_colourKey;
    Settings& m_settings;
    Prompter& m_prompter;
    int m_colour;
    QLabel* m_title = nullptr;
    QLabel* m_close = nullptr;
    ColorSquare* m_colorSquare = nullptr;
    ScreenScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_content = nullptr;
    QList<QPointer<QWidget>> m_followers;
    WindowDrag* m_drag = nullptr;
    QTimer* m_timer = nullptr;
    std::unique_ptr<SlideAnimation> m_slide;
    bool m_arrived = false;
    bool m_closing = false;
    int m_pendingResult = 0;
    bool m_swallowingKeys = false;
};

} // namespace drav::ui
