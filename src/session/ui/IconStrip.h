#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace drav::ui {

class ClickableLabel;

// The top strip of the main window's header: the icons of the entries every logged-in user sees, side by
// side, between two arrows that scroll it by one icon when the header has no room for all of them.
class IconStrip : public QWidget
{
    Q_OBJECT
public:
    explicit IconStrip(QWidget* parent = nullptr);

    // Gives a button (a child of iconHost()) the strip's look: the icon alone, the icons 855 twips apart;
    // the caption panel names them.
    static void shapeButton(QToolButton* button);

    // The parent of the icons' buttons.
    QWidget* iconHost() const { return m_icons; }
    // The icons (children of iconHost()), in order. Deleting a button takes it out of the row; the strip
    // is then handed its new list (empty while nobody is logged in).
    void setButtons(const QList<QToolButton*>& buttons);
    // Shows the icons that fit into room pixels, with the arrows when not all of them do; the scroll
    // position is kept where it can be.
    void fit(int room);
    void hideArrows();
    // Scrolls by step icons within the room of the last fit().
    void scroll(int step);

private:
    QWidget* m_icons = nullptr;
    QHBoxLayout* m_row = nullptr;
    ClickableLabel* m_left = nullptr;
    ClickableLabel* m_right = nullptr;
    QList<QToolButton*> m_buttons;
    int m_offset = 0;
    int m_room = 0;
};

} // namespace drav::ui
