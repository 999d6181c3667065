/*
 * Implements the prompter with Qt's standard dialogs and the program's message window, each shown
 * over the active modal window when there is one, else over the stored parent. Message boxes take
 * their title from the company name in the settings. Choosers convert between the settings' BGR
 * colours and font settings and Qt's types, and return nothing when the user cancels.
 */
#include "foundation/ui/DialogPrompter.h"

#include "foundation/Settings.h"
#include "foundation/ui/Appearance.h"
#include "foundation/ui/MessageWindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace drav::ui {

DialogPrompter::DialogPrompter(Settings& settings, QWidget* parent)
    : m_settings(settings)
    , m_parent(parent)
{ }

// The stored parent is a QPointer, so it reads as null once that window is gone and the dialog
// then has no parent.
QWidget* DialogPrompter::parentWidget() const
{
    // A message asked while a screen is open belongs over that screen.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_parent;
}

QString DialogPrompter::titleLine() const
{
    const QString company = m_settings.companyName().trimmed();
    // A name of only spaces counts as none and gets the built-in system name.
    return company.isEmpty() ? QStringLiteral("Morvane Direct Selling System") : company;
}

int DialogPrompter::showMessage(const Message& message)
{
    return ShowMessage(message, m_settings, *this, parentWidget());
}

bool DialogPrompter::messageBox(Icon icon, const QString& text, bool yesNo, bool defaultNo)
{
    QMessageBox box(parentWidget());
    box.setWindowTitle(titleLine());
    box.setText(text);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
        // Escape answers No even when Yes is the default button.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box.exec();
    // Ok and Yes count as agreement; any other answer returns false.
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

std::optional<QString> DialogPrompter::inputBox(
    const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(
        parentWidget(), title.isEmpty() ? titleLine() : title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

std::optional<int> DialogPrompter::chooseColor(int current)
{
    // The colour dialog returns an invalid colour when cancelled, which becomes no answer.
    const QColor chosen = QColorDialog::getColor(fromBgr(current), parentWidget());
    if (!chosen.isValid())
        return std::nullopt;
    return toBgr(chosen);
}

std::optional<FontSetting> DialogPrompter::chooseFont(const FontSetting& current)
{
    // An empty name or a size of 0 or less keeps the application's default family or size as the
    // dialog's start.
    QFont start;
    if (!current.name.isEmpty())
        start.setFamily(current.name);
    if (current.size > 0)
        start.setPointSize(current.size);
    start.setBold(current.bold);
    start.setItalic(current.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, parentWidget());
    if (!ok)
        return std::nullopt;
    // A font sized in pixels has no point size, so the rounded fractional size is used; a result
    // below 8 becomes 8.
    const int size = chosen.pointSize() > 0 ? chosen.pointSize() : qRound(chosen.pointSizeF());
    // Example: 36 pt is stored as 28 and 6 pt as 8, keeping every chosen size within 8 to 28.
    return FontSetting { chosen.family(), qBound(8, size, 28), chosen.bold(), chosen.italic() };
}

} // namespace drav::ui
