#pragma once

#include "foundation/ActionOutcome.h"
#include "foundation/LockDate.h"

#include <QDate>
#include <QString>

namespace drav {

class Clock;
class Prompter;
class Settings;
struct Session;

// The P.R. editor (EditOrForm) without the window: one provisional receipt loaded by number, its six
// fields as typed, and the update and delete with every check. Notices go through the prompter.
class ReceiptEditor
{
public:
    enum class Field { Amount, Surcharge, PrDate, DueDate, Type, Remarks };

    // The fields as the editor shows and takes them: amounts "#,###,##0.00", dates "mmmm d, yyyy".
    struct Fields
    {
        QString amount;
        QString surcharge;
        QString prDate;
        QString dueDate;
        QString type;
        QString remarks;
    };

    // Done, refused with the message shown and the field the cursor goes to, or cancelled at the question.
    struct Outcome : ActionOutcome<Outcome, Field>
    {
        static Outcome success()
        {
            Outcome o;
            o.status = Status::Done;
            return o;
        }
    };

    ReceiptEditor(const Session& session, const Settings& settings, const Clock& clock, Prompter& prompter);

    // Loads the P.R. When the number is not found the fields show 0.00, 0.00, today, today, "CASH" and
    // nothing. Returns whether it was found.
    bool load(const QString& number);

    bool found() const { return m_found; }
    const QString& number() const { return m_number; }
    const QString& memberCode() const { return m_memberCode; }
    const QString& kind() const { return m_kind; } // tradesc: "BAL" for a payment without T.R.A. record
    QDate loadedDate() const { return m_loadedDate; }
    Fields& fields() { return m_fields; }
    const Fields& fields() const { return m_fields; }

    // A P.R. dated on or before the lock date can be neither updated nor deleted.
    bool locked() const;
    const LockDate& lockDate() const { return m_lock; }
    QString updateCaption() const; // "Update = F2" or "Update Locked (mm/dd/yyyy)"
    QString deleteCaption() const; // "Delete = F4" or "Delete Locked (mm/dd/yyyy)"
    QString dueDateCaption() const; // "&Due Date (Linked to T.R.A.)", or "&Due Date" for a "BAL" P.R.
    // Dates can be edited unless "Restrict Date Editing of Provisional Receipts" (System Option 5) is on.
    bool datesEditable() const;

    // Update (F2): the checks in order, then the six columns written in one transaction.
    Outcome update();
    // Delete (F4): the lock checks, then the question; Yes deletes the P.R.
    Outcome remove();

private:
    Outcome refuse(Field field, const QString& message);
    std::optional<QString> strictMonthRefusal(const QDate& date) const;
    QString lockedMonthMessage() const;

    const Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    Prompter& m_prompter;

    bool m_found = false;
    QString m_number;
    QString m_memberCode;
    QString m_kind;
    QDate m_loadedDate;
    QDate m_loadedDueDate;
    Fields m_fields;
    LockDate m_lock;
};

} // namespace drav
