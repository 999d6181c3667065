/*
 * Fills the member screen's fields, either with defaults for a new member or from a stored record.
 * Dates become the long date pattern and amounts become amount text, so both paths give the screen
 * text of the same shape. Fields the new-member path does not set stay empty, among them the
 * names, addresses and upline.
 */
#include "members/MemberEntry.h"

#include "foundation/Formats.h"
#include "members/MemberNames.h"
#include "members/MemberRecord.h"

namespace drav {

MemberEntry MemberEntry::forNewMember(const QDate& today)
{
    MemberEntry entry;
    // One formatted text is reused for the birth, registration and CI dates, so all three show the
    // same day.
    const QString todayText = formatDate(today, patterns::longDate);
    entry.birthDate = todayText;
    entry.dateRegistered = todayText;
    entry.dateCI = todayText;
    entry.sex = QStringLiteral("MALE");
    // The chained assignment gives all three amount fields the same "0.00".
    entry.creditMax = entry.creditMin = entry.percentDown = QStringLiteral("0.00");
    entry.active = QStringLiteral("YES");
    return entry;
}

MemberEntry MemberEntry::fromRecord(const MemberRecord& record)
{
    MemberEntry entry;
    entry.lastName = record.lastName;
    entry.firstName = record.firstName;
    entry.middleName = record.middleName;
    entry.birthDate = formatDate(record.birthDate, patterns::longDate);
    entry.sex = record.sex;
    entry.statCode = record.statCode;
    entry.statDesc = record.statDesc;
    entry.address = record.address;
    entry.address2 = record.address2;
    entry.outlet = record.outlet;
    entry.smsNumber = record.telno;
    entry.contact = record.contact;
    entry.email = record.email;
    entry.dateRegistered = formatDate(record.dateRegistered, patterns::longDate);
    entry.dateCI = formatDate(record.dateCI, patterns::longDate);
    entry.creditMax = formatAmount(record.creditMax);
    entry.creditMin = formatAmount(record.creditMin);
    entry.percentDown = formatAmount(record.percentDown);
    entry.remarks = record.remarks;
    entry.active = record.active;
    // Without an upline code the field stays empty, so no lone " - " is shown.
    if (!record.uplineCode.isEmpty())
        entry.upline
            = uplineDisplayName(record.uplineLastName, record.uplineFirstName, record.uplineMiddleName)
            + QStringLiteral(" - ") + record.uplineCode;
    // The first four reserved slots fill the second page; the fifth slot holds the group name.
    for (int i = 0; i < 4; ++i)
        entry.otherInformation[i] = record.reserved[i];
    entry.groupName = record.reserved[4];
    return entry;
}

} // namespace drav
