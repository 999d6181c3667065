#pragma once

#include "members/MemberEntry.h"

#include <QDate>
#include <QString>
#include <optional>

namespace drav {

struct Session;

// The rules of the member entry screen that do not need a window: its fields, their widths and keys, the
// toggles of the locked fields, the dates as they are shown, the title and the cancel question.
namespace memberscreen {

// The twenty fields of the first page, in tab order (MemberField::LastName to MemberField::Upline).
inline constexpr int FieldCount = 20;
// The five fields of the second page ("Other Information 1" to "4", "Group Report Name").
inline constexpr int SecondPageFields = 5;
inline constexpr int SecondPageWidth = 100;

// The label of a field of the first page ("&Last Name:" ...).
QString fieldLabel(MemberField field);
// The most characters a field accepts.
int fieldWidth(MemberField field);
// Sex, status, outlet, active and upline are chosen, never typed.
bool isLocked(MemberField field);
bool isDateField(MemberField field);
// Auto SMS No. and Contact Nos. accept digits and ( ) , - . only; the amounts digits , . only.
bool acceptsCharacter(MemberField field, QChar c);

// What a field offers for a look-up.
enum class Lookup { None, Calendar, SexToggle, ActiveToggle, StatusList, OutletList, UplineList };
Lookup lookupOf(MemberField field);
// Insert opens the look-up of the date fields and the locked fields; Space only that of the locked ones.
bool insertOpensLookup(MemberField field);
bool spaceOpensLookup(MemberField field);

// Down and Enter go to the next field (from the last back to the first), Up to the previous one.
MemberField nextField(MemberField field);
MemberField previousField(MemberField field);

// The sex toggle: "MALE" and "FEMALE" swap, anything else becomes "MALE". The active toggle swaps "YES" and
// "NO".
QString toggledSex(const QString& sex);
QString toggledActive(const QString& active);
// A letter typed on the sex field ("F", "M") or the active field ("Y", "N"): the field's new text, or
// nothing when the key does not set it (the field then selects its whole text).
std::optional<QString> lockedFieldLetter(MemberField field, const QString& keyText);

// A date field on leaving it: an empty or unreadable date becomes today, points read as slashes; the result
// is the date as the field shows it ("mmmm d, yyyy").
QDate normalisedDate(const QString& typed, const QDate& today);
QString shownDate(const QString& typed, const QDate& today);
// The date as the field shows it while it has the focus ("mm/dd/yyyy"); a text that is not a date stays.
QString editedDate(const QString& shown);

// "Add New Member Record", or "Record of: " and the member's name with the middle initial.
QString title(bool adding, const QString& lastName, const QString& firstName, const QString& middleName);

// Closing the adding screen with a name typed and nothing saved asks this first; No keeps the screen open.
bool cancelNeedsQuestion(const MemberEntry& entry);
QString cancelQuestion();

// The refusal of the cashier option of the member view (online runs are read-only; levels 1 and 2 may not),
// or nothing when the cashier may open.
std::optional<QString> cashierRefusal(const Session& session);

// The captions of the picture commands: "Add Picture = F3" or "Edit Picture = F3" ...
QString pictureCaption(bool hasPicture);
QString signatureCaption(bool hasSignature);
// The F3 and F4 questions.
QString pictureQuestion(bool signature);
QString noClipboardImageMessage();

} // namespace memberscreen

} // namespace drav
