#pragma once

#include <QString>

// The ways a member's name is written besides the display name of the login (session/MemberDisplayName.h).
// Stored names are capitals; a middle name of "." stands for none.
namespace drav {

// The display name of documents and look-ups ("LAST, FIRST M." and " (IN-ACTIVE)" for an in-active member),
// with the middle name "." the member screen stores for none printed without an initial.
QString memberDocumentName(
    const QString& lastName, const QString& firstName, const QString& middleName, const QString& actives);

// The name of the member view: the last name alone when first and middle names are both ".", "LAST, FIRST"
// when only the middle name is ".", otherwise "LAST, FIRST (MIDDLE)".
QString memberViewName(const QString& lastName, const QString& firstName, const QString& middleName);

// "LAST, FIRST (MIDDLE)": the form of the look-up lists and of the duplicate-name messages.
QString memberListName(const QString& lastName, const QString& firstName, const QString& middleName);

// An upline as a T.R.A. stores it ("LAST, FIRST M.", or "LAST, FIRST" without a middle name or with "."),
// without the characters / $ ( * = \ | : that would break the printed forms.
QString uplineDisplayName(const QString& lastName, const QString& firstName, const QString& middleName);

// The text " (IN-ACTIVE)" that ends an in-active member's display name.
QString inactiveSuffix();

} // namespace drav
