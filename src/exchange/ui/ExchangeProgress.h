#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace drav::ui {

// The window an import or export shows while it works: what it is doing and, where the work can stop
// between its steps, a stop button (Escape too). The work runs on the program's thread; each step lets the
// window repaint and take the stop.
class ExchangeProgress : public QDialog
{
    Q_OBJECT
public:
    ExchangeProgress(const QString& title, bool stoppable, QWidget* parent = nullptr);
    ~ExchangeProgress() override;

    // Shows the window over its parent (input elsewhere is held back) with a first text.
    void start(const QString& text);
    // Shows a step and lets the window answer the stop.
    void step(const QString& text);
    bool stopRequested() const { return m_stopped; }
    QString stepText() const;
    QPushButton* stopButton() const { return m_stop; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void requestStop();

    QLabel* m_step;
    QPushButton* m_stop;
    bool m_stoppable;
    bool m_stopped = false;
    bool m_waitCursor = false;
};

} // namespace drav::ui
