#pragma once

#include "library/BranchSelection.h"
#include "library/CreateNewDatabaseYear.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace drav {

class Clock;
class Settings;

// What the branch-and-year screen shows and does, without the screen: the branch list of the data path,
// the year list of the selected branch (years whose KORB.mdb the engine cannot open end with "*"), the
// connect caption, the create-year button, connecting and creating the current year.
class BranchYearChoice
{
public:
    BranchYearChoice(const QString& dataPath, const Clock& clock);

    // Fills the lists: the branches of the data path (none when it is empty), the first selected, then the
    // user's outlet when it is listed; the years of the selected branch, with the active year selected
    // when it is listed.
    void load(const QString& userOutlet, const QString& activeYear);

    const QStringList& branches() const { return m_branches; }
    int branchIndex() const { return m_branchIndex; }
    QString selectedBranch() const;
    void selectBranch(int index);

    const QStringList& years() const { return m_years; }
    int yearIndex() const { return m_yearIndex; }
    QString selectedYearEntry() const;
    void selectYear(int index);

    // "Selected Branch (UNFINISHED) = F2" for a year marked "*", "Connect to Selected Branch = F2" otherwise.
    QString connectCaption() const;
    bool canConnect() const;
    // The create button shows while the selected branch has no KORB.mdb for the current calendar year.
    bool createVisible() const;
    QString createCaption() const; // "Create Year " and the current year
    int currentYear() const;

    // Connects to the selected branch and year: stores Options/UseYear and Options/UseOutlet and returns
    // them; nullopt (and nothing stored) when nothing is selected.
    std::optional<BranchSelection> connect(Settings& settings) const;

    // Creates the current year of the selected branch from the year before, then refills the year list.
    NewYearResult createCurrentYear(
        const QString& versionText, const std::function<void(int)>& progress = {});

    QString branchFolder(const QString& branch) const;
    // The year of an entry: its first four characters as four digits ("2026*" gives "2026").
    static QString yearOfEntry(const QString& entry);

private:
    void fillYears();

    QString m_dataPath;
    const Clock& m_clock;
    QString m_activeYear;
    QStringList m_branches;
    int m_branchIndex = -1;
    QStringList m_years;
    int m_yearIndex = -1;
};

} // namespace drav
