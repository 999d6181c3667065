#pragma once

#include "session/BranchChooser.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace drav {
class Clock;
class Prompter;
class Settings;
} // namespace drav

namespace drav::ui {

// The login's way to the branch-and-year screen: shows BranchYearForm modally over the main window.
class BranchScreenChooser : public BranchChooser
{
public:
    BranchScreenChooser(Settings& settings, Prompter& prompter, const Clock& clock,
        std::function<QString()> dataPath, QWidget* parent);

    std::optional<BranchSelection> chooseBranchAndYear(
        const QString& userOutlet, const QString& activeYear) override;

private:
    Settings& m_settings;
    Prompter& m_prompter;
    const Clock& m_clock;
    std::function<QString()> m_dataPath;
    QPointer<QWidget> m_parent;
};

} // namespace drav::ui
