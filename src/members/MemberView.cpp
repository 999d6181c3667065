/*
 * Turns one member record into the captioned lines of the main screen's member view, and finds the
 * member's picture and signature files. memberView fills the lines in a fixed order and adds an
 * "Other Info: " line only when a reserved field holds text. MemberView::value reads a line back
 * by its caption.
 */
#include "members/MemberView.h"

#include "foundation/Formats.h"
#include "members/MemberAge.h"
#include "members/MemberNames.h"
#include "members/MemberPictures.h"
#include "members/MemberRecord.h"

#include <QStringList>

namespace drav {

QString MemberView::value(const QString& caption) const
{
    // The caption must match character for character, so the extra line is found only as "Other
    // Info: ", with its trailing space.
    for (const auto& line : lines)
        if (line.first == caption)
            return line.second;
    return QString();
}

MemberView memberView(const MemberRecord& m, const QString& picturesFolder, const QDate& today)
{
    MemberView view;
    // A record whose first and middle names are "." is a company or group account: it has no person's data.
    const bool noPerson
        = m.firstName.trimmed() == QLatin1String(".") && m.middleName.trimmed() == QLatin1String(".");
    QString birth;
    QString age;
    QString gender;
    if (noPerson) {
        birth = age = gender = QStringLiteral("N/A");
    } else {
        // Without the extension record the birth date is unknown: the line reads "<Not Encoded>"
        // and the age is left empty.
        birth
            = m.hasExtension ? formatDate(m.birthDate, patterns::longDate) : QStringLiteral("<Not Encoded>");
        age = m.hasExtension ? ageInWords(GetAge(m.birthDate, today)) : QString();
        gender = m.sex;
    }
    // With no upline code the line stays empty; otherwise it reads the upline's list name, " - "
    // and the code.
    QString upline;
    if (!m.uplineCode.isEmpty())
        upline = memberListName(m.uplineLastName, m.uplineFirstName, m.uplineMiddleName)
            + QStringLiteral(" - ") + m.uplineCode;

    view.lines = {
        { QStringLiteral("I.D. No.:"), m.code },
        { QStringLiteral("Status:"), m.statDesc },
        { QStringLiteral("Registered On:"), formatDate(m.dateRegistered, patterns::longDate) },
        { QStringLiteral("Outlet:"), m.outlet },
        { QStringLiteral("Active:"), m.active },
        { QStringLiteral("Member Name:"), memberViewName(m.lastName, m.firstName, m.middleName) },
        { QStringLiteral("Birthdate:"), birth },
        { QStringLiteral("Age:"), age },
        { QStringLiteral("Gender:"), gender },
        { QStringLiteral("1stAddress:"), m.address },
        { QStringLiteral("2nd Address"), m.address2 },
        { QStringLiteral("SMS No.:"), m.telno },
        { QStringLiteral("Contact Nos.:"), m.contact },
        { QStringLiteral("Email:"), m.email },
        { QStringLiteral("Date C.I.:"), formatDate(m.dateCI, patterns::longDate) },
        { QStringLiteral("Credit Max:"), formatAmount(m.creditMax) },
        { QStringLiteral("Credit MIn:"), formatAmount(m.creditMin) },
        { QStringLiteral("% To Downline:"), formatAmount(m.percentDown) },
        { QStringLiteral("Upline:"), upline },
        { QStringLiteral("Remarks:"), m.remarks },
    };
    // Reserved values are trimmed and blank ones dropped, so "A ", "" and " B" give "A, B". When
    // none are left, the line is not added.
    QStringList other;
    for (const QString& r : m.reserved)
        if (!r.trimmed().isEmpty())
            other << r.trimmed();
    if (!other.isEmpty())
        view.lines.append({ QStringLiteral("Other Info: "), other.join(QStringLiteral(", ")) });

    // A path is set only when the file for the member's code exists, so an empty path means the
    // default image.
    const MemberPictures pictures(picturesFolder);
    if (pictures.hasPicture(m.code))
        view.picturePath = pictures.picturePath(m.code);
    if (pictures.hasSignature(m.code))
        view.signaturePath = pictures.signaturePath(m.code);
    return view;
}

} // namespace drav
