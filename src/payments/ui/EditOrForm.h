#pragma once

#include "foundation/ui/FormWindow.h"
#include "payments/ReceiptEditor.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace drav::ui {

struct CashierScreenContext;

// The P.R. editor: corrects or deletes one provisional receipt. Every check and the writing are
// ReceiptEditor's; the window shows its fields and buttons, checks a box when the cursor leaves it and
// forwards F2 (update), F4 (delete) and Escape. Closes with Accepted when the P.R. was updated or deleted.
class EditOrForm : public FormWindow
{
    Q_OBJECT
public:
    EditOrForm(const CashierScreenContext& context, const QString& receiptNumber, QWidget* parent = nullptr);
    ~EditOrForm() override;

    const ReceiptEditor& editor() const { return m_editor; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void writeFields();
    void readFields();
    void update();
    void remove();
    void leaveAmount(QLineEdit* box);
    void leaveDate(QLineEdit* box);
    QLineEdit* fieldBox(ReceiptEditor::Field field) const;
    void showEditForm(QLineEdit* box);
    void focusField(ReceiptEditor::Field field);
    void moveField(QObject* from, int step);

    const CashierScreenContext& m_context;
    ReceiptEditor m_editor;
    // Set while a refusal is shown or the window closes: leaving a box then checks nothing.
    bool m_quiet = false;

    QLineEdit* m_amount = nullptr;
    QLineEdit* m_surcharge = nullptr;
    QLineEdit* m_prDate = nullptr;
    QLineEdit* m_dueDate = nullptr;
    QLineEdit* m_type = nullptr;
    QLineEdit* m_remarks = nullptr;
    QLabel* m_dueDateCaption = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace drav::ui
