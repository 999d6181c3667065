#pragma once

#include <QLabel>
#include <QStringList>

namespace drav::ui {

// The modal status of the header: its lines run down as far as the room of the header allows and go on in the
// next column, so that the header keeps the height it has with the top strip and the window's content does
// not move while a screen is open. The text is the label's text, one line per line break.
class ModalStatusLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ModalStatusLabel(QWidget* parent = nullptr);

    // How many lines one column holds; the header sets it from its own height.
    void setLinesPerColumn(int lines);
    int linesPerColumn() const { return m_linesPerColumn; }
    // The lines as they stand in the columns, left to right.
    QList<QStringList> columns() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int columnWidth(const QStringList& lines) const;
    int columnGap() const;

    int m_linesPerColumn = 1;
};

} // namespace drav::ui
