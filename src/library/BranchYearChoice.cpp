/*
 * Keeps the state behind the branch-and-year screen: the branch folders under the data path, the
 * year folders of the selected branch, and an index into each list. load and selectBranch both end
 * in fillYears, which rebuilds the year list and reselects the active year, so the year index
 * always belongs to the branch chosen last. connect stores the selection in the settings.
 * createCurrentYear builds the current calendar year and then lists the years again.
 */
#include "library/BranchYearChoice.h"

#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "library/CheckVerzBranch.h"

#include <QDirIterator>
#include <QFileInfo>

namespace drav {

BranchYearChoice::BranchYearChoice(const QString& dataPath, const Clock& clock)
    : m_dataPath(dataPath)
    , m_clock(clock)
{ }

void BranchYearChoice::load(const QString& userOutlet, const QString& activeYear)
{
    m_activeYear = activeYear;
    // Everything is reset first, so an empty data path or one without branches leaves both lists
    // empty and both indexes at -1.
    m_branches.clear();
    m_branchIndex = -1;
    m_years.clear();
    m_yearIndex = -1;
    if (!m_dataPath.isEmpty())
        m_branches = paths::branchFolders(m_dataPath);
    if (!m_branches.isEmpty()) {
        m_branchIndex = 0;
        for (int i = 0; i < m_branches.size(); ++i) {
            // The outlet match ignores case; without a match the first branch stays selected.
            if (m_branches.at(i).toUpper() == userOutlet.toUpper()) {
                m_branchIndex = i;
                break;
            }
        }
    }
    if (m_years.isEmpty())
        fillYears();
}

QString BranchYearChoice::selectedBranch() const
{
    return m_branchIndex >= 0 && m_branchIndex < m_branches.size() ? m_branches.at(m_branchIndex) : QString();
}

void BranchYearChoice::selectBranch(int index)
{
    // Choosing the branch already selected keeps the chosen year instead of rebuilding the list.
    if (index < 0 || index >= m_branches.size() || index == m_branchIndex)
        return;
    m_branchIndex = index;
    m_years.clear();
    fillYears();
}

QString BranchYearChoice::selectedYearEntry() const
{
    return m_yearIndex >= 0 && m_yearIndex < m_years.size() ? m_years.at(m_yearIndex) : QString();
}

void BranchYearChoice::selectYear(int index)
{
    if (index >= 0 && index < m_years.size())
        m_yearIndex = index;
}

QString BranchYearChoice::branchFolder(const QString& branch) const
{
    return paths::join(m_dataPath, branch);
}

void BranchYearChoice::fillYears()
{
    m_years.clear();
    m_yearIndex = -1;
    if (m_branchIndex < 0)
        return;
    QDirIterator it(branchFolder(selectedBranch()), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString folder = it.fileName();
        // Only folders whose trimmed name passes isNumericText are taken as years; other folders
        // in the branch are skipped.
        if (!isNumericText(folder.trimmed()))
            continue;
        const QString korb = paths::join(it.filePath(), QString::fromUtf16(paths::name::TransactionDatabase));
        // An unfinished transaction database gets a trailing "*", e.g. "2025*".
        const bool unfinished = CheckVerzBranch(korb) == QLatin1String(UnfinishedDatabase);
        m_years << (unfinished ? folder + QLatin1Char('*') : folder);
    }
    // With no year folder, the current calendar year is offered, so a selected branch always lists
    // at least one year.
    if (m_years.isEmpty())
        m_years << QString::number(m_clock.today().year());
    m_yearIndex = 0;
    for (int i = 0; i < m_years.size(); ++i) {
        // Comparing the first four characters lets "2025*" match an active year of "2025"; without
        // a match the first entry stays selected.
        if (m_years.at(i).left(4).toUpper() == m_activeYear.toUpper()) {
            m_yearIndex = i;
            break;
        }
    }
}

QString BranchYearChoice::connectCaption() const
{
    return selectedYearEntry().endsWith(QLatin1Char('*'))
        ? QStringLiteral("Selected Branch (UNFINISHED) = F2")
        : QStringLiteral("Connect to Selected Branch = F2");
}

bool BranchYearChoice::canConnect() const
{
    return !selectedBranch().isEmpty() && !selectedYearEntry().isEmpty();
}

bool BranchYearChoice::createVisible() const
{
    if (selectedBranch().isEmpty())
        return false;
    const QString korb
        = paths::join(paths::join(branchFolder(selectedBranch()), QString::number(m_clock.today().year())),
            QString::fromUtf16(paths::name::TransactionDatabase));
    return !QFileInfo::exists(korb);
}

QString BranchYearChoice::createCaption() const
{
    return QStringLiteral("Create Year ") + QString::number(currentYear());
}

int BranchYearChoice::currentYear() const
{
    return m_clock.today().year();
}

QString BranchYearChoice::yearOfEntry(const QString& entry)
{
    const QString head = entry.left(4);
    bool ok = false;
    const int year = head.trimmed().toInt(&ok);
    // A numeric head is zero-padded, so " 987" gives "0987"; any other head is returned trimmed.
    if (ok && year >= 0)
        return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    return head.trimmed();
}

std::optional<BranchSelection> BranchYearChoice::connect(Settings& settings) const
{
    if (!canConnect())
        return std::nullopt;
    BranchSelection selection { selectedBranch(), yearOfEntry(selectedYearEntry()) };
    settings.setUseYear(selection.year);
    settings.setUseOutlet(selection.branch);
    return selection;
}

NewYearResult BranchYearChoice::createCurrentYear(
    const QString& versionText, const std::function<void(int)>& progress)
{
    if (selectedBranch().isEmpty())
        return { NewYearResult::Status::Failed, QStringLiteral("No branch is selected."), {} };
    const NewYearResult result = CreateNewDatabaseYear(
        branchFolder(selectedBranch()), m_clock.today().year(), versionText, progress);
    fillYears();
    return result;
}

} // namespace drav
