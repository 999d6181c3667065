#pragma once

#include "foundation/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace drav {
class Settings;
}

namespace drav::ui {

// The Prompter of the programs: the program's own message window, the standard message box with the
// company title line, the standard input box and the colour and font choosers, each modal over the
// window given as parent.
class DialogPrompter : public Prompter
{
public:
    explicit DialogPrompter(Settings& settings, QWidget* parent = nullptr);

    void setParentWidget(QWidget* parent) { m_parent = parent; }

    int showMessage(const Message& message) override;
    bool messageBox(Icon icon, const QString& text, bool yesNo = false, bool defaultNo = false) override;
    std::optional<QString> inputBox(
        const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<int> chooseColor(int current) override;
    std::optional<FontSetting> chooseFont(const FontSetting& current) override;

    // The title of the standard message box: the company name, or the system's name when none is set.
    QString titleLine() const;

private:
    QWidget* parentWidget() const;

    Settings& m_settings;
    QPointer<QWidget> m_parent;
};

} // namespace drav::ui
