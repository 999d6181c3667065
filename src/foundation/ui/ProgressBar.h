#pragma once

#include <QWidget>

namespace drav::ui {

// The filled bar across the bottom of a long-running screen (`ShowProgress`). From 1 to 74 % it is green
// and as wide as that share of the window; from 75 to 99 % orange; at 0 % or below and at 100 % or above
// yellow and full width (idle or done).
class ProgressBar : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        int bgr; // 0x00BBGGRR
        double fraction; // of the full width, 0..1
    };
    static Look look(int percent);

    explicit ProgressBar(QWidget* parent = nullptr);

    void ShowProgress(int percent);
    int percent() const { return m_percent; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent = 0;
};

} // namespace drav::ui
