#pragma once

#include "library/LibrarySetup.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace drav {
class Prompter;
}

namespace drav::ui {

// One field of an add box: its caption, its entry width and whether only a look-up fills it.
struct EditorField
{
    QString caption;
    int maxLength = 50;
    bool readOnly = false;
};

// An add box of the library setup ("AREA CODES EDITOR" and the others): the code field first, the other
// fields below, the code's status ("Existed..." / "Available...") and Save/Cancel. The screen gives the
// look-ups and the save; a refused save shows its warning and keeps the box open.
class CodeEditorBox : public QDialog
{
    Q_OBJECT
public:
    CodeEditorBox(
        const QString& title, const QList<EditorField>& fields, Prompter& prompter, QWidget* parent);

    QLineEdit* field(int index) const { return m_fields.value(index); }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Called when a field loses the focus after a change (the code field pads and looks up).
    std::function<void(CodeEditorBox&, int field)> onFieldLeft;
    // Called on a double-click in a field (the pick lists of the description and type codes).
    std::function<void(CodeEditorBox&, int field)> onFieldDoubleClicked;
    std::function<SetupOutcome(CodeEditorBox&)> onSave;

    void setStatus(const QString& status);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();

    Prompter& m_prompter;
    QList<QLineEdit*> m_fields;
    QLabel* m_status = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace drav::ui
