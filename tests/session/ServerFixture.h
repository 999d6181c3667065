#pragma once

#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "session/BranchChooser.h"
#include "session/Speaker.h"
#include "session/StartupSequence.h"
#include "support/TestEnvironment.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

namespace drav::test {

// A branch server folder for login tests, in the test's own folder: the user database with accounts of
// every level, the library with the delivery alert numbers, and DataServ/MAIN/2026 with its three
// databases (the clock's year). The settings point at it.
//
// Accounts (password "Pa55word" unless noted): ANNA level 3 (outlet MAIN, encoder 000012), VIEWER level 1,
// BOSS level 4, DEV level 5, NOBRANCH level 3 without an outlet, FARAWAY level 3 at NORTH (a branch
// folder without any year).
class ServerFixture
{
public:
    ServerFixture();

    QString serverFolder() const { return m_server; }
    QString userDatabase() const;
    QString libraryDatabase() const;
    QString dataPath() const;
    QString yearFolder(const QString& branch, const QString& year) const;
    QString transactionDatabase(const QString& branch, const QString& year) const;
    // Adds a year with its three databases; the transaction database holds the version given (none when
    // empty).
    void addYear(const QString& branch, const QString& year, const QString& version);
    // Replaces a year's transaction database with a file the engine does not recognise.
    void breakYear(const QString& branch, const QString& year);
    void setVersion(const QString& branch, const QString& year, const QString& version);

    // The start-up state of a program folder in the test folder, for a command line.
    StartupState startup(const QString& commandLine = QString(), int pictureRoll = 30);

    TestEnvironment env;
    std::unique_ptr<Settings> settings;
    FixedClock clock { QDateTime(QDate(2026, 3, 9), QTime(10, 15, 30)) };

    static constexpr char Password[] = "Pa55word";

private:
    QString m_server;
};

// Records what the voice would say.
class RecordingSpeaker : public Speaker
{
public:
    void speak(const QString& sentence) override { spoken << sentence; }
    QStringList spoken;
};

// The branch-and-year screen in a test: each call takes the next queued answer (nothing queued: closed).
class ScriptedChooser : public BranchChooser
{
public:
    std::optional<BranchSelection> chooseBranchAndYear(
        const QString& userOutlet, const QString& activeYear) override
    {
        asked << userOutlet + QLatin1Char('|') + activeYear;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
    QList<std::optional<BranchSelection>> answers;
    QStringList asked;
};

// Records the programs started.
struct StartedPrograms
{
    QStringList programs;
    auto starter()
    {
        return [this](const QString& program, const QString&) {
            programs << program;
            return true;
        };
    }
};

} // namespace drav::test
