#pragma once

#include "records/MemberStore.h"

#include <QDate>
#include <QString>
#include <array>

namespace drav {

// One member as stored: the MEMBERS row (its code in `code`), its MEMBERSExt row and its upline link.
struct MemberRecord : MemberRow
{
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
