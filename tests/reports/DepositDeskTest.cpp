/*
 * Drives the deposit entry rules straight through DepositDesk, with no screen, and checks what
 * each call returns and what it writes. The tests call save, mayAdd and remove on a desk that
 * desk() builds anew for each call from the fixture's session, settings, clock and prompter. They
 * read DEPOSITS back with stored() and the listed rows through PutDepTemp. Each refusal is checked
 * twice: in the returned Outcome (done, message, the field to focus, the replacement day and
 * amount texts) and in the prompts the prompter recorded. The outlet rule is checked on a bare
 * Session through the static outletRefusal.
 */
#include "reports/DepositDesk.h"

#include "BranchFixture.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "records/DepositStore.h"
#include "reports/DepositList.h"

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// Second line appended to every "Action Failed" lock refusal below.
const QString RequestLine = u"Please make a request to System Admins for any adjustment needed."_s;

// The entry rules on the fixture's branch: year 2026, today 03/10/2026, nothing locked, level 5.
class DepositDeskTest : public test::BranchFixture
{
protected:
    DepositDeskTest()
    {
        reportDatabase = env.path(u"work/dumrep.mdb"_s);
        schema::createDatabaseFile(reportDatabase, schema::DbKind::Report);
    }

    // Built anew for each call, so whatever the desk takes from session and settings reflects
    // changes made earlier in the test.
    DepositDesk desk() { return DepositDesk(session, settings, clock, prompter); }

    // "yyyy-mm-dd bank am pm" of every row of DEPOSITS.
    QStringList stored()
    {
        Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        // Ordering by rowid keeps equal entries in insertion order; the unused batch column is
        // NULL and prints as "-".
        Query q(db, "SELECT dates, bank, amamount, pmamount FROM DEPOSITS ORDER BY dates, bank, rowid");
        QStringList rows;
        while (q.next())
            rows << q.text(0) + u' ' + q.text(1) + u' ' + (q.isNull(2) ? u"-"_s : q.text(2)) + u' '
                    + (q.isNull(3) ? u"-"_s : q.text(3));
        return rows;
    }

    QString reportDatabase;
};

} // namespace

TEST_F(DepositDeskTest, ASavedEntryIsCleanedAndListed)
{
    // The bank is trimmed, its inner runs of spaces collapsed and its apostrophe turned into a
    // backtick. "(1,250.50)" is read as -1250.5 and goes to pmamount, leaving amamount NULL.
    const DepositDesk::Outcome o
        = desk().save(3, u"3"_s, u"  metro   bank o'neil "_s, u"(1,250.50)"_s, DepositBatch::Pm);
    ASSERT_TRUE(o.done) << o.message.toStdString();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(stored(), QStringList { u"2026-03-03 metro bank o`neil - -1250.5"_s });
    const QList<DepositListRow> rows
        = PutDepTemp(session.paths.transactionDatabase, reportDatabase, 2026, 3, DepositBatch::Pm);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].day, 3);
    EXPECT_EQ(rows[0].bank, u"metro bank o`neil"_s);
    EXPECT_DOUBLE_EQ(rows[0].amount, -1250.5);
    // The other batch lists nothing, and the list is rebuilt each time.
    EXPECT_TRUE(
        PutDepTemp(session.paths.transactionDatabase, reportDatabase, 2026, 3, DepositBatch::Am).isEmpty());
    // After the AM call the report database holds no rows, so the PM rows of the previous call did
    // not survive it.
    EXPECT_TRUE(readDepTemp(reportDatabase).isEmpty());
}

// Each typed entry that is refused: the message, the field that gets the cursor and what the fields become.
TEST_F(DepositDeskTest, ATypedEntryIsCheckedFieldByField)
{
    // Cases in order: a blank bank goes to Bank. Day 31 in April, 29 in February 2026, "3.5" and
    // an empty day go to Day with the day reset to today's "10"; the empty day leaves two spaces
    // in the message. A zero amount and 0.001, which rounds to 0.00, get the not-zero message;
    // "12-5" and an empty amount get the numeric one. All four amount cases reset the amount to
    // "0.00", and nullopt means the field is left as typed.
    const struct
    {
        int month;
        QString day;
        QString bank;
        QString amount;
        QString message;
        DepositDesk::Field field;
        std::optional<QString> dayText;
        std::optional<QString> amountText;
    } cases[] = {
        { 3, u"3"_s, u"   "_s, u"100"_s, u"Bank field should not be empty. Please check entry."_s,
            DepositDesk::Field::Bank, std::nullopt, std::nullopt },
        { 4, u"31"_s, u"BDO"_s, u"100"_s, u"Day 31 value for APRIL is invalid. Please check entry."_s,
            DepositDesk::Field::Day, u"10"_s, std::nullopt },
        { 2, u"29"_s, u"BDO"_s, u"100"_s, u"Day 29 value for FEBRUARY is invalid. Please check entry."_s,
            DepositDesk::Field::Day, u"10"_s, std::nullopt },
        { 3, u"3.5"_s, u"BDO"_s, u"100"_s, u"Day 3.5 value for MARCH is invalid. Please check entry."_s,
            DepositDesk::Field::Day, u"10"_s, std::nullopt },
        { 3, u""_s, u"BDO"_s, u"100"_s, u"Day  value for MARCH is invalid. Please check entry."_s,
            DepositDesk::Field::Day, u"10"_s, std::nullopt },
        { 3, u"3"_s, u"BDO"_s, u"0.00"_s,
            u"Only numeric values not equal to zero\nare allowed here. Please check entry."_s,
            DepositDesk::Field::Amount, std::nullopt, u"0.00"_s },
        { 3, u"3"_s, u"BDO"_s, u"0.001"_s,
            u"Only numeric values not equal to zero\nare allowed here. Please check entry."_s,
            DepositDesk::Field::Amount, std::nullopt, u"0.00"_s },
        { 3, u"3"_s, u"BDO"_s, u"12-5"_s, u"Only numeric values are allowed here. Please check entry."_s,
            DepositDesk::Field::Amount, std::nullopt, u"0.00"_s },
        { 3, u"3"_s, u"BDO"_s, u""_s, u"Only numeric values are allowed here. Please check entry."_s,
            DepositDesk::Field::Amount, std::nullopt, u"0.00"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompter.shown.clear();
        const DepositDesk::Outcome o = desk().save(c.month, c.day, c.bank, c.amount, DepositBatch::Am);
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(prompter.shown, QStringList { c.message });
        EXPECT_EQ(o.field, c.field);
        EXPECT_EQ(o.dayText, c.dayText);
        EXPECT_EQ(o.amountText, c.amountText);
    }
    // No case wrote anything.
    EXPECT_TRUE(stored().isEmpty());
}

// Lock date January 31: on it refused, February open, March refused while the strict option is on.
TEST_F(DepositDeskTest, TheLockDateAndItsMonth)
{
    // Cases saved: February 1 and 28 with the strict option, and March 1 without it, which makes
    // the three stored rows checked at the end. The lock day itself and any earlier day are
    // refused either way.
    lockUntil(QDate(2026, 1, 31));
    const QString locked = u"Action Failed!!!\n\nDates on or before January 31, 2026 are already locked by "
                           "SUPERVISOR.\n"_s
        + RequestLine;
    const QString month
        = u"Action Failed!!!\n\nAllowable Dates should only fall under the month of February 2026.\n"_s
        + RequestLine;
    const struct
    {
        bool strict;
        int month;
        QString day;
        QString refusal; // empty: saved
    } cases[] = {
        { true, 1, u"31"_s, locked },
        { true, 1, u"5"_s, locked },
        { true, 2, u"1"_s, {} },
        { true, 2, u"28"_s, {} },
        { true, 3, u"1"_s, month },
        { false, 3, u"1"_s, {} },
        { false, 1, u"31"_s, locked },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.month).toStdString() + "/" + c.day.toStdString());
        // System Option 17 is set per case, so each case sees only its own strictness.
        settings.setSysOption(17, c.strict);
        prompter.shown.clear();
        const DepositDesk::Outcome o = desk().save(c.month, c.day, u"BDO"_s, u"10"_s, DepositBatch::Am);
        EXPECT_EQ(o.done, c.refusal.isEmpty());
        EXPECT_EQ(o.message, c.refusal);
        if (!c.refusal.isEmpty()) {
            // Every refusal here puts the cursor on the day and resets it to today's 10.
            EXPECT_EQ(o.field, DepositDesk::Field::Day);
            EXPECT_EQ(o.dayText, u"10"_s);
        }
    }
    EXPECT_EQ(stored().size(), 3);
}

// ADD and DELETE: read-only online, level 3 and above, level 4 and above with System Option 11.
TEST_F(DepositDeskTest, WhoMayAddAndDelete)
{
    const QString addRefusal
        = u"Only users with level access of 4 and above\ncan Add/Edit Expenses and Cash Deposit Entries."_s;
    const QString deleteRefusal
        = u"Only users with level access of 4 and above\ncan Delete Expenses and Cash Deposit Entries."_s;
    const QString online = u"Online users have READ-ONLY access only."_s;
    // Cases: level 3 without the option may add and delete, and level 2 may not. Level 3 with
    // Option 11 is refused, while level 4 with it is allowed. Online is refused with the read-only
    // message even at level 5.
    const struct
    {
        bool online;
        int level;
        bool levelFour;
        QString addMessage;
        QString deleteMessage;
    } cases[] = {
        { false, 3, false, {}, {} },
        { false, 2, false, addRefusal, deleteRefusal },
        { false, 3, true, addRefusal, deleteRefusal },
        { false, 4, true, {}, {} },
        { true, 5, false, online, online },
    };
    const DepositEntry entry { QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, Money::fromDouble(10) };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.online ? " online" : "") + (c.levelFour ? " option" : ""));
        session.online = c.online;
        session.level = c.level;
        settings.setSysOption(11, c.levelFour);
        prompter.shown.clear();
        prompter.boxAnswers = { false }; // the question of a delete allowed: No
        EXPECT_EQ(desk().mayAdd(3, std::nullopt), c.addMessage.isEmpty());
        const DepositDesk::Outcome saved = desk().save(3, u"3"_s, u"BDO"_s, u"10"_s, DepositBatch::Am);
        EXPECT_EQ(saved.done, c.addMessage.isEmpty());
        const DepositDesk::Outcome removed = desk().remove(entry);
        EXPECT_FALSE(removed.done);
        // When allowed, mayAdd and save say nothing and remove only asks the question, which gets
        // No. When refused, mayAdd and save each show the add refusal and remove shows the delete
        // refusal without asking.
        QStringList expected;
        if (c.addMessage.isEmpty())
            expected << u"Do you really want to delete selected record?"_s;
        else
            expected << c.addMessage << c.addMessage << c.deleteMessage;
        EXPECT_EQ(prompter.shown, expected);
        prompter.boxAnswers.clear();
    }
}

TEST_F(DepositDeskTest, ADeleteTakesEveryEqualEntryOnceConfirmed)
{
    // Two equal AM entries and one PM entry with the same date, bank and amount.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(desk().save(3, u"3"_s, u"BDO"_s, u"100"_s, DepositBatch::Am).done);
    ASSERT_TRUE(desk().save(3, u"3"_s, u"BDO"_s, u"100"_s, DepositBatch::Pm).done);
    const DepositEntry entry { QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, Money::fromDouble(100) };

    prompter.boxAnswers = { false };
    EXPECT_FALSE(desk().remove(entry).done);
    EXPECT_EQ(stored().size(), 3);

    prompter.shown.clear();
    // The queued No is used up; the test expects this call to be confirmed and to remove both AM
    // copies (removed is 2) while the PM entry stays.
    const DepositDesk::Outcome o = desk().remove(entry);
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.removed, 2);
    EXPECT_EQ(prompter.shown, QStringList { u"Do you really want to delete selected record?"_s });
    EXPECT_EQ(stored(), QStringList { u"2026-03-03 BDO - 100"_s });

    prompter.shown.clear();
    // With no entry selected the desk refuses without asking.
    EXPECT_FALSE(desk().remove(std::nullopt).done);
    EXPECT_EQ(prompter.shown, QStringList { u"There's no Record to DELETE at this very moment."_s });
}

TEST_F(DepositDeskTest, ADeleteOfALockedDayIsRefusedBeforeTheQuestion)
{
    ASSERT_TRUE(desk().save(3, u"3"_s, u"BDO"_s, u"100"_s, DepositBatch::Am).done);
    lockUntil(QDate(2026, 3, 3));
    EXPECT_FALSE(
        desk()
            .remove(DepositEntry { QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, Money::fromDouble(100) })
            .done);
    // Only the lock message is shown, so the delete question is never asked and the row stays.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].startsWith(u"Action Failed!!!\n\nDates on or before March 3, 2026"_s));
    EXPECT_EQ(stored().size(), 1);
}

// ADD checks the date of the selected row's day, or today's day; a day the month lacks stands for its last.
TEST_F(DepositDeskTest, AddChecksTheDayOfTheListOrToday)
{
    lockUntil(QDate(2026, 3, 5));
    settings.setSysOption(17, false);
    // Non-strict, with the lock on March 5: with no day given, today's 10th is checked and
    // allowed, day 4 is refused and day 6 allowed.
    EXPECT_TRUE(desk().mayAdd(3, std::nullopt)); // today, the 10th
    EXPECT_FALSE(desk().mayAdd(3, 4));
    EXPECT_TRUE(desk().mayAdd(3, 6));

    lockUntil(QDate(2026, 3, 31));
    settings.setSysOption(17, true);
    clock.set(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    prompter.shown.clear();
    // Strict, with the lock on March 31 and today March 31: April has no day 31, so it stands for
    // April 30, which falls in the month after the lock and passes without a prompt.
    EXPECT_TRUE(desk().mayAdd(4, std::nullopt));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST(DepositOutlet, TheCashiersEntryKeepsOtherOutletsOutBelowLevelFour)
{
    const struct
    {
        int level;
        QString outlet;
        bool refused;
    } cases[] = {
        { 3, u"MAIN"_s, false },
        { 3, u"main"_s, false },
        { 3, u"NORTH"_s, true },
        { 4, u"NORTH"_s, false },
        { 1, u"NORTH"_s, true },
    };
    // Below level 4, an outlet other than the active branch is refused, with "main" matching
    // "MAIN" regardless of case. Level 4 passes with any outlet, and the message names the outlet
    // as given.
    for (const auto& c : cases) {
        Session s;
        s.level = c.level;
        s.userOutlet = c.outlet;
        s.activeBranch = u"MAIN"_s;
        const std::optional<QString> refusal = DepositDesk::outletRefusal(s);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.level << ' ' << c.outlet.toStdString();
        if (refusal) {
            EXPECT_EQ(
                *refusal, u"Your outlet is "_s + c.outlet + u". You are not allowed to Use this Option."_s);
        }
    }
}
