#pragma once

#include "members/PictureChange.h"

#include <QDate>
#include <QString>
#include <array>

namespace drav {

struct MemberRecord;

// The fields of the member screen in tab order; a refused save names the one the cursor goes to.
enum class MemberField {
    LastName = 0,
    FirstName,
    MiddleName,
    BirthDate,
    Sex,
    Status,
    Address1,
    Address2,
    Outlet,
    SmsNumber,
    Contact,
    Email,
    DateRegistered,
    DateCI,
    CreditMax,
    CreditMin,
    PercentDown,
    Remarks,
    Active,
    Upline,
    OtherInformation, // the second page
};

// The member screen's fields as typed or chosen, before cleaning. Saving cleans and capitalises every text.
struct MemberEntry
{
    QString lastName;
    QString firstName;
    QString middleName;
    QString birthDate; // a date as typed ("mm/dd/yyyy", "mmmm d, yyyy", with points ...)
    QString sex; // "MALE" or "FEMALE"
    QString statCode; // the code of the status chosen from the library list
    // The description chosen with it, saved as it is: the library is not read again, so a status the library
    // has since retired (or a library that is missing) does not stop the save. Empty with a code given
    // (dravctl --status): the description is looked up in the library.
    QString statDesc;
    QString address;
    QString address2;
    QString outlet; // the area's description, as the outlet list writes it
    QString smsNumber;
    QString contact;
    QString email;
    QString dateRegistered;
    QString dateCI;
    QString creditMax;
    QString creditMin;
    QString percentDown;
    QString remarks;
    QString active; // "YES" or "NO"
    QString upline; // "NAME - 000123" as the list writes it, or the code alone: the last six characters count
    std::array<QString, 4> otherInformation;
    QString groupName;

    PictureChange picture;
    PictureChange signature;

    // The screen of a new member: dates today, "MALE", amounts "0.00", "YES", no upline.
    static MemberEntry forNewMember(const QDate& today);
    // The screen of a stored member, showing the upline as "LAST, FIRST M. - 000123".
    static MemberEntry fromRecord(const MemberRecord& record);
};

} // namespace drav
