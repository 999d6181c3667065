#pragma once

#include <QLabel>

namespace drav::ui {

// A plain-text label that never asks its window for more width than the window has. A label beside others
// in a row takes the room the layout can give it:
// - Wrap breaks its lines at word boundaries, and inside a word that is longer than a whole line, so a long
//   address or an e-mail without blanks is shown in full, on as many lines as it needs;
// - Elide keeps to its lines and ends each that does not fit with "…"; the whole text is then its tooltip.
// text() stays the whole text in both cases.
class FittingLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Fit { Wrap, Elide };

    explicit FittingLabel(Fit fit, QWidget* parent = nullptr);
    FittingLabel(const QString& text, Fit fit, QWidget* parent = nullptr);

    Fit fit() const { return m_fit; }
    // True when the label shows less than its whole text now (Elide only).
    bool isElided() const;
    // The lines as drawn in the label's present width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The lines of the text laid out in a width (pixels of the text area).
    QStringList linesFor(int width) const;
    int textWidth(int labelWidth) const;
    QSize frameExtra() const;

    Fit m_fit;
};

} // namespace drav::ui
