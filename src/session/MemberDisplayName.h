#pragma once

#include <QString>

namespace drav {

// A member as lists and documents name it: "lastname, firstname M." and " (IN-ACTIVE)" when the member
// is not active ("actives" other than "YES" in any case).
QString memberDisplayName(
    const QString& lastName, const QString& firstName, const QString& middleName, const QString& actives);

// A display name cut for a one-line field: the part before the first comma and the part from it on are each
// cut before the first of / $ ( * = \ | : (so " (IN-ACTIVE)" goes), trimmed and joined again.
QString cutDisplayName(const QString& displayName);

struct EncoderInfo
{
    QString name; // the cut display name
    QString status; // statdesc of the member
};

// The member that stands for the user as encoder; both texts empty when the member or the file is missing.
EncoderInfo readEncoder(const QString& transactionDatabase, const QString& nameCode);

} // namespace drav
