#pragma once

#include "foundation/LockDate.h"
#include "records/RecordKind.h"

#include <QDate>
#include <QString>
#include <optional>

namespace drav {

class Settings;
struct DocumentHeader;
struct Session;

// The guards every change of a document passes: the session's right for the kind, the reserved numbers
// only the company may touch, the posted state and the branch's lock date. Each returns the system's
// message when it refuses.
class DocumentRules
{
public:
    DocumentRules(const Session& session, const Settings& settings);

    // Online runs are read-only; T.R.A.s need level 3; D.R., S.T.R. and REP. need level 3, or 4 when their
    // System Option (7, 8, 9) is on.
    std::optional<QString> rightRefusal(RecordKind kind) const;
    // A T.R.A. or D.R. whose number begins with "º".
    std::optional<QString> reservedRefusal(const DocumentHeader& header) const;
    // A document whose first item line arrived posted.
    std::optional<QString> postedRefusal(const DocumentHeader& header) const;

    // The branch's lock date, read again from the library (SetPosting).
    LockDate SetPosting() const;
    // The lock-date refusal for a document date, reading the lock date now. A missing library refuses with
    // the library warning.
    std::optional<QString> lockRefusal(const QDate& documentDate) const;
    // The same for the cashier's posting, which has no library warning of its own: a missing library reads
    // as the lock of everything up to 01/01/2050 by "SYSTEM".
    std::optional<QString> postingLockRefusal(const QDate& paymentDate) const;
    // The refusal of a change whose document another PC removed or posted since the checks (read again inside
    // the changing transaction).
    static QString changedElsewhere(RecordKind kind, const QString& number);

    // The same check against a known lock date; strictMonth is System Option 17.
    static std::optional<QString> lockRefusal(
        const LockDate& lock, const QDate& documentDate, bool strictMonth);

private:
    const Session& m_session;
    const Settings& m_settings;
};

} // namespace drav
