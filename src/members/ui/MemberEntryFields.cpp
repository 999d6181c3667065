/*
 * Maps each member field to a pointer to the MemberEntry string member holding its text, so the
 * entry screen reads and writes a box as entry.*entryText(field). OtherInformation has no single
 * member and yields nullptr; those boxes go through secondPageText.
 */
#include "members/ui/MemberEntryFields.h"

namespace drav::ui {

QString MemberEntry::*entryText(MemberField field)
{
    // Without a default, compilers can warn when an enumerator is left out of this switch.
    switch (field) {
    case MemberField::LastName:
        return &MemberEntry::lastName;
    case MemberField::FirstName:
        return &MemberEntry::firstName;
    case MemberField::MiddleName:
        return &MemberEntry::middleName;
    case MemberField::BirthDate:
        return &MemberEntry::birthDate;
    case MemberField::Sex:
        return &MemberEntry::sex;
    case MemberField::Status:
        return &MemberEntry::statDesc;
    case MemberField::Address1:
        return &MemberEntry::address;
    case MemberField::Address2:
        return &MemberEntry::address2;
    case MemberField::Outlet:
        return &MemberEntry::outlet;
    case MemberField::SmsNumber:
        return &MemberEntry::smsNumber;
    case MemberField::Contact:
        return &MemberEntry::contact;
    case MemberField::Email:
        return &MemberEntry::email;
    case MemberField::DateRegistered:
        return &MemberEntry::dateRegistered;
    case MemberField::DateCI:
        return &MemberEntry::dateCI;
    case MemberField::CreditMax:
        return &MemberEntry::creditMax;
    case MemberField::CreditMin:
        return &MemberEntry::creditMin;
    case MemberField::PercentDown:
        return &MemberEntry::percentDown;
    case MemberField::Remarks:
        return &MemberEntry::remarks;
    case MemberField::Active:
        return &MemberEntry::active;
    case MemberField::Upline:
        return &MemberEntry::upline;
    case MemberField::OtherInformation:
        break; // the second page's boxes: secondPageText()
    }
    // Reached for OtherInformation and any value outside the listed enumerators; callers must test
    // for nullptr before using the pointer with .*.
    return nullptr;
}

} // namespace drav::ui
