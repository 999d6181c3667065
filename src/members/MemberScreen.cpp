/*
 * Holds the member screen's rules as free functions with no state. They cover field labels and
 * widths, which fields are locked and which open a lookup, and which characters a box accepts.
 * They also cover tab order, the sex and active toggles, how dates are shown and edited, and the
 * texts of captions and questions. Most functions switch on MemberField; fieldLabel and fieldWidth
 * both read one table indexed by the field's number.
 */
#include "members/MemberScreen.h"

#include "foundation/Formats.h"
#include "members/MemberNames.h"
#include "session/Session.h"

namespace drav::memberscreen {

namespace {

struct FieldInfo
{
    const char* label;
    int width;
};

const FieldInfo& info(MemberField field)
{
    // Rows follow the numeric order of MemberField from 0 to FieldCount-1; a reordered enum would
    // give fields the wrong labels and widths.
    static const FieldInfo fields[FieldCount] = {
        { "&Last Name:", 50 },
        { "&First Name:", 50 },
        { "&Middle Name:", 50 },
        { "&Birthdate:", 20 },
        { "Se&x:", 6 },
        { "&Status:", 50 },
        { "Address &1:", 255 },
        { "Address &2:", 255 },
        { "Assigned &Outlet:", 255 },
        { "A&uto SMS No.:", 50 },
        { "&Contact Nos.:", 50 },
        { "&E-mail Address:", 50 },
        { "Date Re&gistered:", 20 },
        { "Date C.&I.:", 20 },
        { "Credi&t (Max):", 15 },
        { "Credit (Mi&n):", 15 },
        { "% to &Downline:", 10 },
        { "&Remarks:", 255 },
        { "&Active:", 20 },
        { "Member Up&line:", 255 },
    };
    // Any field number outside the table, such as the second-page information fields, shares this
    // single entry.
    static const FieldInfo second { "Other Information", SecondPageWidth };
    const int i = int(field);
    return i >= 0 && i < FieldCount ? fields[i] : second;
}

} // namespace

QString fieldLabel(MemberField field)
{
    return QString::fromLatin1(info(field).label);
}

int fieldWidth(MemberField field)
{
    return info(field).width;
}

// These five fields are also the ones where the space key opens a lookup, through
// spaceOpensLookup.
bool isLocked(MemberField field)
{
    switch (field) {
    case MemberField::Sex:
    case MemberField::Status:
    case MemberField::Outlet:
    case MemberField::Active:
    case MemberField::Upline:
        return true;
    default:
        return false;
    }
}

bool isDateField(MemberField field)
{
    return field == MemberField::BirthDate || field == MemberField::DateRegistered
        || field == MemberField::DateCI;
}

bool acceptsCharacter(MemberField field, QChar c)
{
    switch (field) {
    case MemberField::SmsNumber:
    case MemberField::Contact:
        // A phone box takes digits and only the five characters ( ) , - . — MemberRecords applies
        // the same rule to text that did not come through the box.
        return c.isDigit() || QStringLiteral("(),-.").contains(c);
    case MemberField::CreditMax:
    case MemberField::CreditMin:
    case MemberField::PercentDown:
        // Amount boxes take digits, commas and the decimal point; with no minus sign accepted, a
        // negative amount cannot be typed.
        return c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.');
    default:
        return true;
    }
}

Lookup lookupOf(MemberField field)
{
    switch (field) {
    case MemberField::BirthDate:
    case MemberField::DateRegistered:
    case MemberField::DateCI:
        return Lookup::Calendar;
    case MemberField::Sex:
        return Lookup::SexToggle;
    case MemberField::Active:
        return Lookup::ActiveToggle;
    case MemberField::Status:
        return Lookup::StatusList;
    case MemberField::Outlet:
        return Lookup::OutletList;
    case MemberField::Upline:
        return Lookup::UplineList;
    default:
        return Lookup::None;
    }
}

// The lookups cover the five locked fields plus the three date fields, so Insert opens a lookup on
// eight fields.
bool insertOpensLookup(MemberField field)
{
    return lookupOf(field) != Lookup::None;
}

bool spaceOpensLookup(MemberField field)
{
    return isLocked(field);
}

MemberField nextField(MemberField field)
{
    // Tab order wraps: after the last table field comes the first. previousField adds FieldCount
    // before subtracting, so field 0 goes to FieldCount-1 rather than -1.
    return MemberField((int(field) + 1) % FieldCount);
}

MemberField previousField(MemberField field)
{
    return MemberField((int(field) + FieldCount - 1) % FieldCount);
}

QString toggledSex(const QString& sex)
{
    // Anything other than exactly "MALE", empty included, toggles to "MALE".
    return sex == QLatin1String("MALE") ? QStringLiteral("FEMALE") : QStringLiteral("MALE");
}

QString toggledActive(const QString& active)
{
    // In the same way, any value other than exactly "YES" toggles to "YES".
    return active == QLatin1String("YES") ? QStringLiteral("NO") : QStringLiteral("YES");
}

std::optional<QString> lockedFieldLetter(MemberField field, const QString& keyText)
{
    // Letters are compared without regard to case. Any other key, or any other field, yields
    // nothing, so the caller can ignore the keystroke.
    const QString letter = keyText.toUpper();
    if (field == MemberField::Sex) {
        if (letter == QLatin1String("F"))
            return QStringLiteral("FEMALE");
        if (letter == QLatin1String("M"))
            return QStringLiteral("MALE");
    } else if (field == MemberField::Active) {
        if (letter == QLatin1String("Y"))
            return QStringLiteral("YES");
        if (letter == QLatin1String("N"))
            return QStringLiteral("NO");
    }
    return std::nullopt;
}

QDate normalisedDate(const QString& typed, const QDate& today)
{
    QString text = typed.trimmed();
    // Points are read as slashes first, so a date typed with points as separators is tried in
    // slash form.
    text.replace(QLatin1Char('.'), QLatin1Char('/'));
    if (const auto date = parseUserDate(text))
        return *date;
    // "Sep. 22, 2001" reads with its point.
    if (const auto date = parseUserDate(typed.trimmed()))
        return *date;
    // An empty or unreadable entry becomes today rather than an empty date.
    return today;
}

QString shownDate(const QString& typed, const QDate& today)
{
    // The box shows the long form of the normalised date, so an unreadable entry is displayed as
    // today's date.
    return formatDate(normalisedDate(typed, today), patterns::longDate);
}

QString editedDate(const QString& shown)
{
    // On editing, the long form turns back into the numeric form; text that does not parse stays
    // as it is.
    if (const auto date = parseUserDate(shown.trimmed()))
        return formatDate(*date, patterns::numericDate);
    return shown;
}

QString title(bool adding, const QString& lastName, const QString& firstName, const QString& middleName)
{
    if (adding)
        return QStringLiteral("Add New Member Record");
    // The edit title passes "YES" as active, so no " (IN-ACTIVE)" suffix appears whatever the
    // member's state.
    return QStringLiteral("Record of: ")
        + memberDocumentName(lastName, firstName, middleName, QStringLiteral("YES"));
}

bool cancelNeedsQuestion(const MemberEntry& entry)
{
    // Only the three name boxes decide; other filled boxes let the screen cancel without a
    // question.
    return !entry.lastName.trimmed().isEmpty() || !entry.firstName.trimmed().isEmpty()
        || !entry.middleName.trimmed().isEmpty();
}

QString cancelQuestion()
{
    return QStringLiteral("Some fields has been encoded already.\nDo you really want to Cancel encoding?");
}

std::optional<QString> cashierRefusal(const Session& session)
{
    if (session.online)
        return QStringLiteral("Online users have READ-ONLY access only.");
    // This check is fixed to the Encoder level and reads no system option, unlike
    // MemberRecords::memberRightRefusal.
    if (session.accessLevel().below(AccessLevel::Encoder))
        return QStringLiteral("Only users with level access of 3 and\nabove can Add/Edit Member Entries.");
    return std::nullopt;
}

QString pictureCaption(bool hasPicture)
{
    return hasPicture ? QStringLiteral("Edit Picture = F3") : QStringLiteral("Add Picture = F3");
}

QString signatureCaption(bool hasSignature)
{
    return hasSignature ? QStringLiteral("Edit Signature = F4") : QStringLiteral("Add Signature = F4");
}

QString pictureQuestion(bool signature)
{
    return signature ? QStringLiteral("Click [YES] to Paste Signature.\nClick [NO] to Clear Signature.")
                     : QStringLiteral("Click [YES] to Paste Picture.\nClick [NO] to Clear Picture.");
}

QString noClipboardImageMessage()
{
    return QStringLiteral("There's no detected image coming from the Clipboard.\n"
                          "Try to copy into the Clipboard again your desired picture.");
}

} // namespace drav::memberscreen
