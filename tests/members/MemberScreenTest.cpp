/*
 * Checks the memberscreen free functions with fixed inputs and no widgets. The tests cover tab
 * order with wrap-around, labels and widths, which keys open a look-up and which fields are
 * locked, the letters and toggles of locked fields, the characters each field accepts, date
 * reformatting, the title and cancel texts, and the cashier refusals.
 */
#include "members/MemberScreen.h"

#include "session/Session.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace drav;
namespace ms = drav::memberscreen;

// Upline is the last field in tab order, so both directions wrap: next of Upline is LastName and
// previous of LastName is Upline.
TEST(MemberScreen, FieldsFollowTheirTabOrderAndWrap)
{
    EXPECT_EQ(ms::nextField(MemberField::LastName), MemberField::FirstName);
    EXPECT_EQ(ms::nextField(MemberField::Upline), MemberField::LastName);
    EXPECT_EQ(ms::previousField(MemberField::LastName), MemberField::Upline);
    EXPECT_EQ(ms::previousField(MemberField::Sex), MemberField::BirthDate);
    EXPECT_EQ(ms::fieldLabel(MemberField::Upline), QStringLiteral("Member Up&line:"));
    EXPECT_EQ(ms::fieldWidth(MemberField::PercentDown), 10);
    EXPECT_EQ(ms::fieldWidth(MemberField::Address1), 255);
    EXPECT_EQ(ms::fieldWidth(MemberField::OtherInformation), 100);
}

// One table row: the field, then the expected answers of insertOpensLookup, spaceOpensLookup and
// isLocked.
struct LookupCase
{
    MemberField field;
    bool insert;
    bool space;
    bool locked;
};

class FieldLookups : public ::testing::TestWithParam<LookupCase>
{
};

// All three predicates are checked together for each row. In this table, Space opens a look-up
// only on locked fields. Insert also opens one on the date fields.
TEST_P(FieldLookups, OpenWithInsertOrSpace)
{
    const LookupCase c = GetParam();
    EXPECT_EQ(ms::insertOpensLookup(c.field), c.insert);
    EXPECT_EQ(ms::spaceOpensLookup(c.field), c.space);
    EXPECT_EQ(ms::isLocked(c.field), c.locked);
}

INSTANTIATE_TEST_SUITE_P(MemberScreen, FieldLookups,
    ::testing::Values(LookupCase { MemberField::LastName, false, false, false },
        LookupCase { MemberField::BirthDate, true, false, false },
        LookupCase { MemberField::Sex, true, true, true },
        LookupCase { MemberField::Status, true, true, true },
        LookupCase { MemberField::Address1, false, false, false },
        LookupCase { MemberField::Outlet, true, true, true },
        LookupCase { MemberField::DateRegistered, true, false, false },
        LookupCase { MemberField::DateCI, true, false, false },
        LookupCase { MemberField::CreditMax, false, false, false },
        LookupCase { MemberField::Active, true, true, true },
        LookupCase { MemberField::Upline, true, true, true }));

// Per these cases, toggledSex turns anything but MALE into MALE, as "X" shows. lockedFieldLetter
// ignores case. It gives a result that tests false for a letter the field does not take, and for
// Status, which takes no letters.
TEST(MemberScreen, LockedFieldsToggleAndTakeTheirLetters)
{
    EXPECT_EQ(ms::toggledSex(QStringLiteral("MALE")), QStringLiteral("FEMALE"));
    EXPECT_EQ(ms::toggledSex(QStringLiteral("FEMALE")), QStringLiteral("MALE"));
    EXPECT_EQ(ms::toggledSex(QStringLiteral("X")), QStringLiteral("MALE"));
    EXPECT_EQ(ms::toggledActive(QStringLiteral("YES")), QStringLiteral("NO"));
    EXPECT_EQ(ms::toggledActive(QStringLiteral("NO")), QStringLiteral("YES"));
    EXPECT_EQ(ms::lockedFieldLetter(MemberField::Sex, QStringLiteral("f")), QStringLiteral("FEMALE"));
    EXPECT_EQ(ms::lockedFieldLetter(MemberField::Sex, QStringLiteral("M")), QStringLiteral("MALE"));
    EXPECT_EQ(ms::lockedFieldLetter(MemberField::Active, QStringLiteral("n")), QStringLiteral("NO"));
    EXPECT_EQ(ms::lockedFieldLetter(MemberField::Active, QStringLiteral("Y")), QStringLiteral("YES"));
    EXPECT_FALSE(ms::lockedFieldLetter(MemberField::Sex, QStringLiteral("Y")));
    EXPECT_FALSE(ms::lockedFieldLetter(MemberField::Status, QStringLiteral("M")));
}

// Each row gives a field, a typed character and whether acceptsCharacter lets it in. SmsNumber and
// Contact take digits and ( ) , - . only. CreditMax takes a comma, but CreditMin refuses a minus
// and a blank. Remarks takes both.
TEST(MemberScreen, PhoneAndAmountFieldsKeepTheirCharacters)
{
    const struct
    {
        MemberField field;
        char c;
        bool accepted;
    } cases[] = {
        { MemberField::SmsNumber, '(', true },
        { MemberField::SmsNumber, ')', true },
        { MemberField::SmsNumber, '7', true },
        { MemberField::Contact, '-', true },
        { MemberField::Contact, ',', true },
        { MemberField::Contact, '.', true },
        { MemberField::SmsNumber, 'a', false },
        { MemberField::SmsNumber, '+', false },
        // Only digits and ( ) , - . make a phone number: a blank is not one of them.
        { MemberField::SmsNumber, ' ', false },
        { MemberField::Contact, ' ', false },
        { MemberField::CreditMax, ',', true },
        { MemberField::CreditMin, '-', false },
        { MemberField::CreditMin, ' ', false },
        { MemberField::Remarks, '-', true },
        { MemberField::Remarks, ' ', true },
    };
    for (const auto& c : cases) {
        // The character and the field's number go into any failure message, so a failing row can
        // be told apart inside the loop.
        SCOPED_TRACE(std::string(1, c.c) + " in field " + std::to_string(int(c.field)));
        EXPECT_EQ(ms::acceptsCharacter(c.field, QLatin1Char(c.c)), c.accepted);
    }
}

// shownDate reads the dotted, slashed and abbreviated-month forms and writes the month out in
// full. An empty text falls back to the given day, and so does an impossible date such as 02/30.
// editedDate turns the long form back into MM/dd/yyyy and returns text it cannot read unchanged.
TEST(MemberScreen, DatesAreNormalisedOnLeavingTheField)
{
    // A fixed day keeps the fallback results the same on every run.
    const QDate today(2026, 3, 10);
    EXPECT_EQ(ms::shownDate(QStringLiteral("05.20.1990"), today), QStringLiteral("May 20, 1990"));
    EXPECT_EQ(ms::shownDate(QStringLiteral("05/20/1990"), today), QStringLiteral("May 20, 1990"));
    EXPECT_EQ(ms::shownDate(QStringLiteral("Sep. 22, 2001"), today), QStringLiteral("September 22, 2001"));
    EXPECT_EQ(ms::shownDate(QString(), today), QStringLiteral("March 10, 2026"));
    EXPECT_EQ(ms::shownDate(QStringLiteral("02/30/2015"), today), QStringLiteral("March 10, 2026"));
    EXPECT_EQ(ms::editedDate(QStringLiteral("May 20, 1990")), QStringLiteral("05/20/1990"));
    EXPECT_EQ(ms::editedDate(QStringLiteral("soon")), QStringLiteral("soon"));
}

// The existing-record title adds the middle name's first letter and a point, so CRUZ gives "C.". A
// middle name of "." adds nothing.
TEST(MemberScreen, TitleCancelQuestionAndCashierRight)
{
    EXPECT_EQ(ms::title(true, {}, {}, {}), QStringLiteral("Add New Member Record"));
    EXPECT_EQ(ms::title(false, QStringLiteral("SANTOS"), QStringLiteral("MARIA"), QStringLiteral("CRUZ")),
        QStringLiteral("Record of: SANTOS, MARIA C."));
    EXPECT_EQ(ms::title(false, QStringLiteral("SANTOS"), QStringLiteral("MARIA"), QStringLiteral(".")),
        QStringLiteral("Record of: SANTOS, MARIA"));

    MemberEntry entry = MemberEntry::forNewMember(QDate(2026, 3, 10));
    EXPECT_FALSE(ms::cancelNeedsQuestion(entry));
    // Blanks around the letter still count as something encoded, so the cancel question becomes
    // needed.
    entry.middleName = QStringLiteral(" x ");
    EXPECT_TRUE(ms::cancelNeedsQuestion(entry));
    EXPECT_EQ(ms::cancelQuestion(),
        QStringLiteral("Some fields has been encoded already.\nDo you really want to Cancel encoding?"));

    Session session;
    // Level 3 passes and level 2 gets the level-3 refusal. At level 5, online gets its own
    // read-only text, so being online is refused even at a high level.
    session.level = 3;
    EXPECT_FALSE(ms::cashierRefusal(session));
    session.level = 2;
    EXPECT_EQ(ms::cashierRefusal(session),
        QStringLiteral("Only users with level access of 3 and\nabove can Add/Edit Member Entries."));
    session.level = 5;
    session.online = true;
    EXPECT_EQ(ms::cashierRefusal(session), QStringLiteral("Online users have READ-ONLY access only."));
}
