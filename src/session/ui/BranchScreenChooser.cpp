/*
 * Each branch-and-year request builds a BranchYearForm over the parent window, runs it modally and
 * returns whatever selection the form holds once it closes.
 */
#include "session/ui/BranchScreenChooser.h"

#include "foundation/DatabasePaths.h"
#include "library/ui/BranchYearForm.h"

namespace drav::ui {

BranchScreenChooser::BranchScreenChooser(Settings& settings, Prompter& prompter, const Clock& clock,
    std::function<QString()> dataPath, QWidget* parent)
    : m_settings(settings)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_dataPath(std::move(dataPath))
    , m_parent(parent)
{ }

std::optional<BranchSelection> BranchScreenChooser::chooseBranchAndYear(
    const QString& userOutlet, const QString& activeYear)
{
    // The data path function is called on every request, so a path that changed after construction
    // is the one the form gets.
    BranchYearForm form(m_dataPath(), userOutlet, activeYear, programVersionText(), m_settings, m_prompter,
        m_clock, m_parent);
    form.exec();
    return form.selection();
}

} // namespace drav::ui
