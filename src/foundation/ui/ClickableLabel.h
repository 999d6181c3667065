#pragma once

#include <QLabel>

namespace drav::ui {

// A label that acts like a flat button: a left-button release inside it emits clicked(). The screens'
// header and status bar letters ("X", "_", "M", "F1 = Help" ...) are labels of this kind, with the pointing
// hand as their cursor.
class ClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    ClickableLabel(const QString& text, QWidget* parent = nullptr);
    // The usual way the screens make one: its text, object name and tooltip.
    ClickableLabel(const QString& text, const QString& name, const QString& tip, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace drav::ui
