#pragma once

#include "documents/DiscountEditor.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace drav {
class Prompter;
}

namespace drav::ui {

// The discount editor ("Discount Editor") of a T.R.A.'s discount line: the gross total handed in, a first
// percent, a divisor and a second percent; ACCEPT hands back first + second, Esc nothing.
class DiscForm : public QDialog
{
    Q_OBJECT
public:
    DiscForm(Prompter& prompter, double grossTotal, QWidget* parent = nullptr);

    // The amount after exec() returned Accepted.
    std::optional<double> result() const { return m_result; }

    QLineEdit* field(int index) const { return m_fields[index]; }
    QPushButton* acceptButton() const { return m_accept; }
    // 0 gross, 1 first, 2 rest, 3 second, 4 net.
    QLabel* figure(int index) const { return m_figures[index]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void editing();
    void leave(int index);
    void recompute();
    void moveFrom(int index, int step);

    Prompter& m_prompter;
    DiscountEditor m_editor;
    QLineEdit* m_fields[3] = {};
    QLabel* m_figures[5] = {};
    QLabel* m_firstText = nullptr;
    QLabel* m_secondText = nullptr;
    QPushButton* m_accept = nullptr;
    std::optional<double> m_result;
};

} // namespace drav::ui
