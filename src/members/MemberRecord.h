#pragma once

#include <QDate>
#include <QString>
#include <array>

namespace drav {

// One member as stored: the MEMBERS row, its MEMBERSExt row and its upline link.
struct MemberRecord
{
    QString idNo;
    QString lastName;
    QString firstName;
    QString middleName;
    QString sex;
    QString statCode;
    QString statDesc;
    QString address;
    QString address2;
    QString outlet;
    QString telno;
    QDate dateRegistered;
    QDate dateCI;
    double creditMax = 0;
    double creditMin = 0;
    double percentDown = 0;
    QString remarks;
    QString active;

    bool hasExtension = false; // a MEMBERSExt row exists
    QDate birthDate;
    QString contact;
    QString email;
    std::array<QString, 5> reserved; // "Other Information 1" to "4", then the group report name

    // The upline row; all empty when the member has none.
    QString uplineCode;
    QString uplineLastName;
    QString uplineFirstName;
    QString uplineMiddleName;

    bool isActive() const;
    bool isCancelled() const;
};

} // namespace drav
