#pragma once

#include <QFrame>
#include <QList>

class QGridLayout;
class QToolButton;

namespace drav::ui {

// The list of entry icons down the left of the main window, with their captions; it flows into further
// columns when the window is not tall enough for one.
class IconList : public QFrame
{
    Q_OBJECT
public:
    explicit IconList(QWidget* parent = nullptr);

    // Gives a button (a child of the list) the list's look: the icon with the caption beside it.
    static void shapeButton(QToolButton* button);
    // The icons, in order. Deleting a button takes it out; the list is then handed its new list.
    void setButtons(const QList<QToolButton*>& buttons);
    // Lays the icons out into as many columns as a height of room pixels needs.
    void flow(int room);
    // The number of columns the list flows into now.
    int columns() const { return m_columns; }

private:
    QGridLayout* m_grid = nullptr;
    QList<QToolButton*> m_buttons;
    int m_columns = 1;
};

} // namespace drav::ui
