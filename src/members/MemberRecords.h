#pragma once

#include "foundation/ActionOutcome.h"
#include "members/MemberEntry.h"
#include "members/MemberRecord.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace drav {

class AlertSender;
class Clock;
class Prompter;
class Settings;
struct Session;

// What became of a save or a deletion. A refusal carries the system's message (and, for a save, the field
// the cursor goes to); the caller shows it. Questions on the way are put through the prompter.
struct MemberOutcome : ActionOutcome<MemberOutcome, MemberField>
{
    QString idNo; // the member's code on success
};

// Member records of the active branch and year: adding, changing and deleting members with their details,
// upline link and pictures, under the member right and the rules of the member screen. Each change is one
// transaction; no question is asked while it is open.
class MemberRecords
{
public:
    MemberRecords(const Session& session, const Settings& settings, const Clock& clock, Prompter& prompter,
        AlertSender& alerts);

    // The refusal of the member right (online runs are read-only; System Option 6 keeps adding, changing and
    // deleting members to levels 4 and 5), or nothing when the session may change members.
    std::optional<QString> memberRightRefusal() const;

    // F2 on the adding screen. On success idNo is the new member's code.
    MemberOutcome SaveNewMembers(const MemberEntry& entry);
    // F2 on the editing screen of the member idNo.
    MemberOutcome UpdateOldMembers(const QString& idNo, const MemberEntry& entry);
    // The delete option of the member view: asks for confirmation, refuses members with ledger records,
    // logs the deletion and alerts the delivery numbers.
    MemberOutcome deleteMember(const QString& idNo);

    std::optional<MemberRecord> load(const QString& idNo) const;

private:
    struct Cleaned;
    std::optional<MemberOutcome> prepare(const MemberEntry& entry, bool adding, Cleaned& out) const;
    std::optional<MemberOutcome> checkUpline(const Cleaned& fields, const QString& self, bool required) const;
    void writeDetails(class Database& db, const QString& idNo, const Cleaned& fields, bool adding) const;
    QString picturesFolder() const;
    MemberOutcome finish(const QString& idNo, const MemberEntry& entry) const;

    const Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    Prompter& m_prompter;
    AlertSender& m_alerts;
};

} // namespace drav
