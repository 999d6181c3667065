/*
 * Tests Settings, a per-user key/value store whose file lives under the test environment's config
 * folder. The tests show that each Settings object rereads the file, so values written by another
 * object or by hand are seen. Most readers never create keys or the file. Interval and server-path
 * readers, and normalizePrintSetting, do write their defaults back. The tests also cover typed
 * readers that fall back to defaults on bad or out-of-range text, system option rules, colours,
 * fonts, FTP accounts, owner-only file permissions and the secret-key catalogue. Each test builds
 * its TestEnvironment before any Settings object so the store resolves inside it.
 */
#include "foundation/Settings.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace drav {
namespace {

// Builds the expected path independently of Settings, so the tests check the file Settings really
// uses rather than whatever fileName() reports.
QString storeFile(const test::TestEnvironment& env)
{
    return env.configDir() + u"/MORDRAVEN/MORDRAVEN.conf"_s;
}

TEST(SettingsStore, LivesInTheConfiguredFolder)
{
    test::TestEnvironment env;
    Settings settings;
    EXPECT_EQ(
        QFileInfo(settings.fileName()).absoluteFilePath(), QFileInfo(storeFile(env)).absoluteFilePath());
    // writeText returns false when it refuses a name (see NamesWithSeparatorsAreRefused), so true
    // here means the value was stored and the file now exists.
    ASSERT_TRUE(settings.writeText(u"ServerName"_s, u"Value"_s, u"CASHIERPC"_s));
    EXPECT_TRUE(QFileInfo::exists(storeFile(env)));
    // A second store object (another program of the same user) sees the value.
    EXPECT_EQ(Settings().serverName(), u"CASHIERPC"_s);
}

TEST(SettingsStore, ValueChangedByAnotherProgramIsSeen)
{
    test::TestEnvironment env;
    const Settings settings;
    // The file is replaced directly, bypassing Settings. The object built before the change must
    // still see each new value, so it does not cache the file's contents.
    test::writeFile(storeFile(env), "[ServerBranch]\nValue=NORTH\n");
    EXPECT_EQ(settings.serverBranch(), u"NORTH"_s);
    // The launcher confirms another branch while this program keeps running.
    test::writeFile(storeFile(env), "[ServerBranch]\nValue=SOUTH CENTRAL\n");
    EXPECT_EQ(settings.serverBranch(), u"SOUTH CENTRAL"_s);
}

TEST(SettingsStore, ReadingNeverCreatesAKeyOrTheFile)
{
    test::TestEnvironment env;
    {
        const Settings settings;
        // Every option is read in both modes, together with one call to each kind of plain reader.
        // None of them may create the file. Readers that store their default, such as
        // weekInterval, are left out on purpose.
        for (int n = 0; n < Settings::SystemOptionCount; ++n) {
            settings.option(static_cast<SystemOption>(n), OptionRead::ExactlyOne);
            settings.option(static_cast<SystemOption>(n), OptionRead::AnyNonZero);
        }
        settings.readText(u"Options"_s, u"Missing"_s, u"x"_s);
        settings.readNumber(u"NumOfItems"_s, u"Value"_s, 21);
        settings.readYesNo(u"ShowCash"_s, u"Value"_s, true);
        settings.readDate(u"FleaTick"_s, u"DateSMS"_s, QDate(2020, 1, 1));
        settings.color(u"MainForm"_s);
        settings.printSetting();
        settings.ftpAccount(u"2"_s);
        settings.font(u"ANNA"_s, u"MainForm"_s, u"Label"_s, u"1"_s, { u"Arial"_s, 10, false, false });
        settings.contains(u"Options"_s, u"SysOption0"_s);
    }
    EXPECT_FALSE(QFileInfo::exists(storeFile(env)));

    Settings settings;
    ASSERT_TRUE(settings.writeText(u"Options"_s, u"UseYear"_s, u"2024"_s));
    // Once the file exists, reading a missing key still returns the fallback without adding that
    // key.
    EXPECT_EQ(settings.readText(u"Options"_s, u"UseOutlet"_s, u"fallback"_s), u"fallback"_s);
    EXPECT_FALSE(settings.option(SystemOption::LevelFourDr, OptionRead::ExactlyOne));
    EXPECT_FALSE(settings.contains(u"Options"_s, u"UseOutlet"_s));
    EXPECT_FALSE(settings.contains(u"Options"_s, u"SysOption7"_s));
    const QByteArray text = test::readFile(storeFile(env));
    EXPECT_TRUE(text.contains("UseYear"));
    EXPECT_FALSE(text.contains("UseOutlet"));
    // The raw file text proves that only the key written explicitly was saved.
    EXPECT_FALSE(text.contains("SysOption"));
}

TEST(SettingsStore, NamesWithSeparatorsAreRefused)
{
    test::TestEnvironment env;
    Settings settings;
    // A section containing '/', a key containing '\\' and an empty section are all refused. Reads
    // with such names return the default, and the file is never created.
    EXPECT_FALSE(settings.writeText(u"Options/Sub"_s, u"Key"_s, u"x"_s));
    EXPECT_FALSE(settings.writeText(u"Options"_s, u"a\\b"_s, u"x"_s));
    EXPECT_FALSE(settings.writeText(QString(), u"Key"_s, u"x"_s));
    EXPECT_EQ(settings.readText(u"Options/Sub"_s, u"Key"_s, u"d"_s), u"d"_s);
    EXPECT_FALSE(QFileInfo::exists(storeFile(env)));
}

#ifndef Q_OS_WIN
// Sets the process umask on construction and restores the previous mask, which ::umask returns, on
// destruction, so later tests run with the original mask.
class UmaskGuard
{
public:
    explicit UmaskGuard(mode_t mask)
        : m_old(::umask(mask))
    { }
    ~UmaskGuard() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Every group and other permission bit. The store file must carry none of them.
constexpr QFileDevice::Permissions GroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

TEST(SettingsStore, FileIsReadableByItsOwnerOnly)
{
    test::TestEnvironment env;
    // A permissive mask: the store must not rely on the user's own to keep secrets private.
    UmaskGuard mask(022);
    Settings settings;
    const QString file = storeFile(env);

    FtpAccount account { u"ftp.example.test"_s, 2121, u"branch"_s, u"not-a-real-password"_s };
    // Writing a secret is what first creates the file here.
    settings.setFtpAccount(1, account);
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::ReadOwner);
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);
    EXPECT_FALSE(QFile::permissions(file) & GroupOrOther);

    // Someone loosened the file by hand: the next write closes it again.
    QFile::setPermissions(file,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    settings.setMasterPasswordHash(u"$argon2id$v=19$placeholder"_s);
    EXPECT_FALSE(QFile::permissions(file) & GroupOrOther);
    EXPECT_EQ(settings.ftpAccount(u"1"_s).password, account.password);
}
#endif

// ---- System Options

TEST(SystemOptions, FreshPcShowsTheDefaultOptionsOn)
{
    test::TestEnvironment env;
    const Settings settings;
    // Options 0, 2, 5, 12, 14 and 17 default to on. systemOptions() is indexed by option number,
    // and a defaultValue of 1 means on.
    const QSet<int> onByDefault { 0, 2, 5, 12, 14, 17 };
    for (int n = 0; n < Settings::SystemOptionCount; ++n) {
        EXPECT_EQ(
            settings.option(static_cast<SystemOption>(n), OptionRead::ExactlyOne), onByDefault.contains(n))
            << "option " << n;
        EXPECT_EQ(Settings::systemOptions()[n].number, n);
        EXPECT_EQ(Settings::systemOptions()[n].defaultValue == 1, onByDefault.contains(n)) << "option " << n;
        // The start-up reader has its own default: off.
        EXPECT_FALSE(settings.option(static_cast<SystemOption>(n), OptionRead::AnyNonZero)) << "option " << n;
    }
}

TEST(SystemOptions, SetAndClearRoundTrip)
{
    test::TestEnvironment env;
    Settings settings;
    // setSysOption stores the text "0" or "1". Numbers outside 0..17, such as 18 and -1, read as
    // off rather than failing.
    settings.setSysOption(0, false);
    settings.setSysOption(6, true);
    EXPECT_FALSE(settings.option(SystemOption::FullPageTra, OptionRead::ExactlyOne));
    EXPECT_TRUE(settings.option(SystemOption::LevelFourMembers, OptionRead::ExactlyOne));
    EXPECT_EQ(settings.readText(u"Options"_s, u"SysOption0"_s), u"0"_s);
    EXPECT_EQ(settings.readText(u"Options"_s, u"SysOption6"_s), u"1"_s);
    EXPECT_FALSE(settings.option(static_cast<SystemOption>(18), OptionRead::ExactlyOne));
    EXPECT_FALSE(settings.option(static_cast<SystemOption>(-1), OptionRead::ExactlyOne));
}

// One raw stored text for an option, with the result each read mode must give for it.
struct StoredOptionCase
{
    int option;
    const char* stored;
    bool sysOption; // "on means exactly 1"
    bool optionIsOn; // "on means non-zero"
};

class StoredOptionTest : public ::testing::TestWithParam<StoredOptionCase>
{
};

TEST_P(StoredOptionTest, ReadersDisagreeOnlyWhereTheyShould)
{
    const StoredOptionCase& c = GetParam();
    test::TestEnvironment env;
    Settings settings;
    // The key is "SysOption" followed by the number, for example "SysOption13" for option 13.
    ASSERT_TRUE(settings.writeText(
        u"Options"_s, u"SysOption"_s + QString::number(c.option), QString::fromLatin1(c.stored)));
    EXPECT_EQ(settings.option(static_cast<SystemOption>(c.option), OptionRead::ExactlyOne), c.sysOption);
    EXPECT_EQ(settings.option(static_cast<SystemOption>(c.option), OptionRead::AnyNonZero), c.optionIsOn);
}

// ExactlyOne is true only for "1". AnyNonZero is also true for "2" and "-1". "0", "junk" and an
// empty value are off in both modes, even for options 0 and 17 whose defaults are on, because a
// present value overrides the default.
INSTANTIATE_TEST_SUITE_P(Values, StoredOptionTest,
    ::testing::Values(StoredOptionCase { 13, "2", false, true }, StoredOptionCase { 4, "2", false, true },
        StoredOptionCase { 15, "2", false, true }, StoredOptionCase { 15, "-1", false, true },
        StoredOptionCase { 13, "1", true, true }, StoredOptionCase { 0, "0", false, false },
        // Present but not a number: off, even for an option whose default is on.
        StoredOptionCase { 0, "junk", false, false }, StoredOptionCase { 17, "", false, false }));

TEST(SystemOptions, EditableOptionsPerLevel)
{
    // Level 1 may edit only options 13 to 15. Level 3 adds 0 to 3, level 4 may edit all but 17,
    // and level 5 may edit all of them. Option 18 is never editable at any level.
    const QSet<int> all { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 };
    const struct
    {
        int level;
        QSet<int> editable;
    } rows[] = {
        { 1, { 13, 14, 15 } },
        { 3, { 0, 1, 2, 3, 13, 14, 15 } },
        { 4, all - QSet<int> { 17 } },
        { 5, all },
    };
    for (const auto& row : rows) {
        for (int n = 0; n < Settings::SystemOptionCount; ++n)
            EXPECT_EQ(Settings::canEditOption(n, row.level), row.editable.contains(n))
                << "level " << row.level << " option " << n;
        EXPECT_FALSE(Settings::canEditOption(18, row.level));
    }
}

TEST(SystemOptions, LevelRule)
{
    const struct
    {
        bool optionOn;
        int level;
        bool allowed;
    } rows[] = {
        { false, 2, false },
        { false, 3, true },
        { true, 3, false },
        { true, 4, true },
        { true, 5, true },
        { false, 5, true },
    };
    // Per the rows: level 5 is allowed either way, level 4 is allowed with the option on, and
    // level 3 is allowed only while it is off.
    for (const auto& row : rows)
        EXPECT_EQ(Settings::levelRuleAllows(row.optionOn, row.level), row.allowed)
            << "on " << row.optionOn << " level " << row.level;
}

TEST(SystemOptions, CaptionsOfTheOptionsScreen)
{
    const auto& options = Settings::systemOptions();
    EXPECT_EQ(options[3].caption, "Show Encoder's Name at the T.R.A. Cashier Field"_L1);
    EXPECT_EQ(options[14].caption, "Animate Opening of Forms/Screens/Windows"_L1);
    EXPECT_EQ(options[17].caption, "Strict Implementation of Lock Date (Lower and Upper)"_L1);
    // Options 6 to 12 all share the level-4 caption prefix.
    for (int n = 6; n <= 12; ++n)
        EXPECT_TRUE(QString(options[n].caption).startsWith(u"Only Level 4 and above can"_s)) << n;
}

TEST(SystemOptions, NamesPointAtTheirOptions)
{
    // Each name reads the option whose caption says what the name does.
    const struct
    {
        SystemOption option;
        const char* captionPart;
    } rows[] = {
        { SystemOption::FullPageTra, "Full Page T.R.A" },
        { SystemOption::PrePrintedTra, "Pre-Printed T.R.A." },
        { SystemOption::SeparateReceiptPaper, "Separate Provisional Receipt Paper" },
        { SystemOption::EncoderNameOnTra, "Encoder's Name" },
        { SystemOption::DuesCheckOnCash, "Dues Checking even on Cash" },
        { SystemOption::RestrictReceiptDate, "Restrict Date Editing" },
        { SystemOption::LevelFourMembers, "Add/Edit Members" },
        { SystemOption::LevelFourDr, "Add/Edit D.R." },
        { SystemOption::LevelFourStr, "Add/Edit S.T.R." },
        { SystemOption::LevelFourRep, "Add/Edit Replacements" },
        { SystemOption::LevelFourApproval, "Approval Printing" },
        { SystemOption::LevelFourExpenses, "Expenses and Cash Deposits" },
        { SystemOption::LevelFourReports, "All System Reports" },
        { SystemOption::CashSalesMonitor, "Cash Sales Monitor" },
        { SystemOption::AnimateWindows, "Animate Opening" },
        { SystemOption::AudioAssistant, "Audio Assistant" },
        { SystemOption::NegativeStock, "Negative/Zero Stock" },
        { SystemOption::StrictLockDate, "Lock Date" },
    };
    // The table must have one row per system option, so adding an option without a matching enum
    // row fails here.
    ASSERT_EQ(std::size(rows), std::size(Settings::systemOptions()));
    test::TestEnvironment env;
    Settings settings;
    for (const auto& row : rows) {
        const int n = static_cast<int>(row.option);
        ASSERT_TRUE(n >= 0 && n < Settings::SystemOptionCount) << row.captionPart;
        EXPECT_TRUE(
            QString(Settings::systemOptions()[n].caption).contains(QString::fromLatin1(row.captionPart)))
            << row.captionPart;
        // The name reads what the number stores, in both forms.
        settings.writeText(u"Options"_s, u"SysOption"_s + QString::number(n), u"2"_s);
        EXPECT_FALSE(settings.option(row.option, OptionRead::ExactlyOne)) << row.captionPart;
        EXPECT_TRUE(settings.option(row.option, OptionRead::AnyNonZero)) << row.captionPart;
        settings.setSysOption(n, true);
        EXPECT_TRUE(settings.option(row.option, OptionRead::ExactlyOne)) << row.captionPart;
    }
}

// ---- Typed readers

struct YesNoCase
{
    const char* stored;
    std::optional<bool> value; // empty: the caller's default
};

class YesNoTest : public ::testing::TestWithParam<YesNoCase>
{
};

TEST_P(YesNoTest, Reading)
{
    const YesNoCase& c = GetParam();
    test::TestEnvironment env;
    Settings settings;
    ASSERT_TRUE(settings.writeText(u"ShowCash"_s, u"Value"_s, QString::fromLatin1(c.stored)));
    // Each text is read with both fallbacks. Recognised text ignores the fallback, while "junk"
    // and the empty string return it.
    for (const bool fallback : { false, true })
        EXPECT_EQ(settings.readYesNo(u"ShowCash"_s, u"Value"_s, fallback), c.value.value_or(fallback))
            << "default " << fallback;
}

INSTANTIATE_TEST_SUITE_P(Texts, YesNoTest,
    ::testing::Values(YesNoCase { "True", true }, YesNoCase { "False", false }, YesNoCase { "true", true },
        YesNoCase { "1", true }, YesNoCase { "0", false }, YesNoCase { "-1", true },
        YesNoCase { "junk", std::nullopt }, YesNoCase { "", std::nullopt }));

TEST(TypedValues, YesNoIsWrittenAsTrueOrFalse)
{
    test::TestEnvironment env;
    Settings settings;
    // Setters write the words "True" and "False", not digits, although the reader also accepts
    // numbers.
    settings.setShowCash(false);
    settings.setXCashHideRate(true);
    EXPECT_EQ(settings.readText(u"ShowCash"_s, u"Value"_s), u"False"_s);
    EXPECT_EQ(settings.readText(u"Options"_s, u"xCashHideRate"_s), u"True"_s);
    EXPECT_FALSE(settings.showCash());
    EXPECT_TRUE(settings.xCashHideRate());
}

TEST(TypedValues, Dates)
{
    test::TestEnvironment env;
    Settings settings;
    // A fixed "today" is passed in, so the fallback date is deterministic.
    const QDate today(2024, 7, 15);
    const struct
    {
        const char* stored;
        QDate expected;
    } rows[] = {
        { "03/01/2016", QDate(2016, 3, 1) },
        { "3/1/2016", QDate(2016, 3, 1) },
        { "September 22, 2001", QDate(2001, 9, 22) },
        { "2016-03-01", today },
        { "13/01/2016", today },
        { "junk", today },
    };
    // Month-first text with or without leading zeros, and the long month-name form, both parse.
    // ISO order, a month of 13 and junk text fall back to today. All rows reuse the same RangeDef1
    // key.
    for (const auto& row : rows) {
        ASSERT_TRUE(settings.writeText(u"Options"_s, u"RangeDef1"_s, QString::fromLatin1(row.stored)));
        EXPECT_EQ(settings.rangeDef(1, today), row.expected) << row.stored;
    }
    EXPECT_EQ(settings.rangeDef(2, today), today);

    // Dates are written zero-padded as month/day/year. fleaTickDateSMS returns that text rather
    // than a QDate.
    settings.setRangeDef(3, QDate(2016, 3, 1));
    EXPECT_EQ(settings.readText(u"Options"_s, u"RangeDef3"_s), u"03/01/2016"_s);
    settings.setFleaTickDateSMS(QDate(2019, 12, 5));
    EXPECT_EQ(settings.fleaTickDateSMS(), u"12/05/2019"_s);
}

TEST(TypedValues, DefaultsOfAnUntouchedStore)
{
    test::TestEnvironment env;
    // The values each reader returns when the store has never been written.
    const Settings settings;
    const QDate today(2024, 7, 15);
    EXPECT_EQ(settings.animateSpeed(), 1500);
    EXPECT_EQ(settings.cashVaultValueDisp(), 1);
    EXPECT_FALSE(settings.xCashHideRate());
    EXPECT_TRUE(settings.useYear().isEmpty());
    EXPECT_TRUE(settings.useOutlet().isEmpty());
    EXPECT_TRUE(settings.rangeDate());
    EXPECT_EQ(settings.rangeDef(1, today), today);
    EXPECT_EQ(settings.useGroupCheck(), 0);
    EXPECT_EQ(settings.decimalSet(), 1);
    EXPECT_EQ(settings.sortingSet(), 0);
    EXPECT_TRUE(settings.matrixPicVisible());
    EXPECT_TRUE(settings.matrixPicPath().isEmpty());
    EXPECT_EQ(settings.numOfItems(), 21);
    EXPECT_TRUE(settings.showCash());
    EXPECT_TRUE(settings.fleaTickDateSMS().isEmpty());
    EXPECT_EQ(settings.printSetting(), u"1"_s);
    EXPECT_EQ(settings.menuBackColor(), 1010219);
    EXPECT_EQ(settings.serviceIntervalPosition(), 1);
    EXPECT_EQ(settings.serverSetupColor(), 32768);
    EXPECT_EQ(settings.companyName(), u"MORVANE CORPORATION"_s);
    EXPECT_EQ(settings.smsTimeoutSeconds(), 30);
    EXPECT_TRUE(settings.smsAccountCode().isEmpty());
    EXPECT_TRUE(settings.masterPasswordHash().isEmpty());
}

TEST(TypedValues, OutOfRangeNumbersReadAsTheirDefault)
{
    test::TestEnvironment env;
    Settings settings;
    const struct
    {
        const char* section;
        const char* key;
        const char* stored;
        // A captureless lambda converts to this plain function pointer.
        int (*read)(const Settings&);
        int expected;
    } rows[] = {
        { "NumOfItems", "Value", "5", [](const Settings& s) { return s.numOfItems(); }, 5 },
        { "NumOfItems", "Value", "0", [](const Settings& s) { return s.numOfItems(); }, 21 },
        { "NumOfItems", "Value", "22", [](const Settings& s) { return s.numOfItems(); }, 21 },
        { "NumOfItems", "Value", "junk", [](const Settings& s) { return s.numOfItems(); }, 21 },
        { "Options", "DecimalSet", "3", [](const Settings& s) { return s.decimalSet(); }, 3 },
        { "Options", "DecimalSet", "4", [](const Settings& s) { return s.decimalSet(); }, 1 },
        { "Options", "SortingSet", "1", [](const Settings& s) { return s.sortingSet(); }, 1 },
        { "Options", "SortingSet", "2", [](const Settings& s) { return s.sortingSet(); }, 0 },
        { "Options", "AnimateSpeed", " 300 ", [](const Settings& s) { return s.animateSpeed(); }, 300 },
        { "Options", "AnimateSpeed", "3x", [](const Settings& s) { return s.animateSpeed(); }, 1500 },
        { "SMSGateway", "TimeoutSeconds", "0", [](const Settings& s) { return s.smsTimeoutSeconds(); }, 30 },
        { "SMSGateway", "TimeoutSeconds", "12", [](const Settings& s) { return s.smsTimeoutSeconds(); }, 12 },
    };
    // All rows share one Settings object and overwrite the same key in turn. NumOfItems accepts 5
    // but not 0 or 22. DecimalSet accepts 3 but not 4, and SortingSet accepts 1 but not 2.
    // AnimateSpeed trims spaces but rejects "3x". A timeout of 0 falls back to 30.
    for (const auto& row : rows) {
        ASSERT_TRUE(settings.writeText(
            QString::fromLatin1(row.section), QString::fromLatin1(row.key), QString::fromLatin1(row.stored)));
        EXPECT_EQ(row.read(settings), row.expected) << row.section << "/" << row.key << " = " << row.stored;
    }
}

// ---- Stored defaults

struct IntervalCase
{
    const char* section;
    int defaultValue;
    // Takes a non-const Settings because these readers write the default back.
    int (*read)(Settings&);
};

class IntervalTest : public ::testing::TestWithParam<IntervalCase>
{
};

TEST_P(IntervalTest, MissingValueIsStoredWithItsDefault)
{
    const IntervalCase& c = GetParam();
    const QString section = QString::fromLatin1(c.section);
    test::TestEnvironment env;
    Settings settings;
    ASSERT_FALSE(settings.contains(section, u"Value"_s));
    // Reading a missing interval stores its default. A second Settings object reading the raw text
    // proves it reached the file.
    EXPECT_EQ(c.read(settings), c.defaultValue);
    EXPECT_EQ(Settings().readText(section, u"Value"_s), QString::number(c.defaultValue));

    // A value the administrator set stays as it is.
    ASSERT_TRUE(settings.writeNumber(section, u"Value"_s, 6));
    EXPECT_EQ(c.read(settings), 6);
    EXPECT_EQ(settings.readNumber(section, u"Value"_s, -1), 6);

    // -1 means "not set", so it is replaced as a missing value is.
    ASSERT_TRUE(settings.writeNumber(section, u"Value"_s, -1));
    EXPECT_EQ(c.read(settings), c.defaultValue);
    EXPECT_EQ(settings.readNumber(section, u"Value"_s, -1), c.defaultValue);
}

INSTANTIATE_TEST_SUITE_P(Sections, IntervalTest,
    ::testing::Values(IntervalCase { "WeekInterval", 0, [](Settings& s) { return s.weekInterval(); } },
        IntervalCase { "MonthInterval", 37, [](Settings& s) { return s.monthInterval(1); } },
        IntervalCase { "MonthInterval2", 45, [](Settings& s) { return s.monthInterval(2); } },
        IntervalCase { "MonthInterval3", 60, [](Settings& s) { return s.monthInterval(3); } },
        IntervalCase { "MonthInterval4", 90, [](Settings& s) { return s.monthInterval(4); } },
        IntervalCase { "MonthInterval5", 180, [](Settings& s) { return s.monthInterval(5); } },
        IntervalCase { "Repetition", 2000, [](Settings& s) { return s.repetition(); } },
        IntervalCase { "Custom", 12, [](Settings& s) { return s.storedInterval(u"Custom"_s, 12); } }));

TEST(ServerPath, EmptyValueIsStoredAsTheOfflineDefault)
{
    // The offline default folder is non-empty, ends with a separator and differs from the online
    // default.
    const QString offline = Settings::defaultServerFolder(false);
    ASSERT_FALSE(offline.isEmpty());
    EXPECT_TRUE(offline.endsWith(u'/') || offline.endsWith(u'\\'));
    EXPECT_NE(offline, Settings::defaultServerFolder(true));

    // Whether the mode is online or offline, and whether the value was stored empty or never
    // written, resolveServerPath returns the offline default and stores it, as a second object
    // then reads.
    for (const bool online : { false, true }) {
        for (const bool storedEmpty : { false, true }) {
            test::TestEnvironment env;
            Settings settings;
            if (storedEmpty)
                settings.setServerPath(QString());
            EXPECT_EQ(settings.resolveServerPath(online), offline) << "online " << online;
            EXPECT_EQ(Settings().serverPath(), offline) << "online " << online;
        }
    }
}

TEST(ServerPath, StoredFolderIsKeptAndEndsWithASeparator)
{
    test::TestEnvironment env;
    Settings settings;
    const QString folder = env.root() + u"/server"_s;
    // A folder that already ends with '/' is kept as is. Without a separator, resolveServerPath
    // adds exactly one character, but leaves the stored text as it was.
    settings.setServerPath(folder + u'/');
    EXPECT_EQ(settings.resolveServerPath(true), folder + u'/');

    settings.setServerPath(folder);
    const QString resolved = settings.resolveServerPath(false);
    EXPECT_TRUE(resolved.startsWith(folder));
    EXPECT_EQ(resolved.size(), folder.size() + 1);
    EXPECT_EQ(settings.serverPath(), folder); // the stored value is not rewritten
}

struct PrintSettingCase
{
    // An empty optional means the key is never written, unlike an empty string.
    std::optional<const char*> stored; // empty: never written
    const char* value;
    int destination;
};

class PrintSettingTest : public ::testing::TestWithParam<PrintSettingCase>
{
};

TEST_P(PrintSettingTest, LoginRepairsTheValue)
{
    const PrintSettingCase& c = GetParam();
    test::TestEnvironment env;
    Settings settings;
    // Only exactly "1" or "2" is kept. "7", an empty value, " 2" with a leading space and a
    // missing key all become "1". printSetting reports the repaired value without storing it.
    // normalizePrintSetting writes it, and the destination is the value minus one.
    if (c.stored) {
        ASSERT_TRUE(settings.writeText(u"Quillfen"_s, u"PrintSetting"_s, QString::fromLatin1(*c.stored)));
    }
    EXPECT_EQ(settings.printSetting(), QString::fromLatin1(c.value));
    EXPECT_EQ(settings.normalizePrintSetting(), QString::fromLatin1(c.value));
    EXPECT_EQ(settings.readText(u"Quillfen"_s, u"PrintSetting"_s), QString::fromLatin1(c.value));
    EXPECT_EQ(settings.printDestination(), c.destination);
}

INSTANTIATE_TEST_SUITE_P(Values, PrintSettingTest,
    ::testing::Values(PrintSettingCase { "1", "1", 0 }, PrintSettingCase { "2", "2", 1 },
        PrintSettingCase { "7", "1", 0 }, PrintSettingCase { "", "1", 0 }, PrintSettingCase { " 2", "1", 0 },
        PrintSettingCase { std::nullopt, "1", 0 }));

TEST(PrintSetting, DestinationWriter)
{
    test::TestEnvironment env;
    Settings settings;
    // The destination is stored as its value plus one: destination 1 writes "2", and 0 writes "1".
    settings.setPrintDestination(1);
    EXPECT_EQ(settings.readText(u"Quillfen"_s, u"PrintSetting"_s), u"2"_s);
    settings.setPrintDestination(0);
    EXPECT_EQ(settings.readText(u"Quillfen"_s, u"PrintSetting"_s), u"1"_s);
}

// ---- Colours and fonts

TEST(Colors, DefaultsPerScreenAndStoredValues)
{
    test::TestEnvironment env;
    Settings settings;
    const struct
    {
        const char* key;
        int expected;
    } defaults[] = {
        { "MainForm", 0xFF8080 },
        { "MyUserForm", 0xFF8080 },
        { "aMenu", 0x008000 },
        { "InterBranch", 0x008000 },
        { "OptionMenu", 0x800000 },
        { "InventForm", 0x800000 },
        { "SMSForm", 0x400000 },
        { "SomeNewForm", 0xFF8080 },
    };
    // Each form key has its own default. An unknown form gets the same default as MainForm.
    for (const auto& row : defaults)
        EXPECT_EQ(settings.color(QString::fromLatin1(row.key)), row.expected) << row.key;

    // Colours are stored as decimal text: 0x0080FF is 128*256 + 255 = 33023. Text that is not a
    // number falls back to the form's default.
    settings.setColor(u"SMSForm"_s, 0x0080FF);
    EXPECT_EQ(settings.readText(u"Colors"_s, u"SMSForm"_s), u"33023"_s);
    EXPECT_EQ(settings.color(u"SMSForm"_s), 0x0080FF);
    ASSERT_TRUE(settings.writeText(u"Colors"_s, u"AddForm"_s, u"blue"_s));
    EXPECT_EQ(settings.color(u"AddForm"_s), 0xFF8080);
}

TEST(Fonts, MissingPartsTakeTheDesignFont)
{
    test::TestEnvironment env;
    Settings settings;
    const FontSetting design { u"Tahoma"_s, 8, false, false };
    // With nothing stored, the design font comes back whole.
    EXPECT_EQ(settings.font(u"ANNA"_s, u"MainForm"_s, u"Label1"_s, u"3"_s, design), design);

    // The section is the user prefix plus "FontSize", and the key is form + control + index:
    // "MainForm" + "Label1" + "3" gives "MainFormLabel13". Only the size is stored, so the name
    // and style still come from the design font.
    ASSERT_TRUE(settings.writeNumber(u"ANNAFontSize"_s, u"MainFormLabel13"_s, 14));
    EXPECT_EQ(settings.font(u"ANNA"_s, u"MainForm"_s, u"Label1"_s, u"3"_s, design),
        (FontSetting { u"Tahoma"_s, 14, false, false }));

    const FontSetting chosen { u"Courier New"_s, 12, true, true };
    // An empty index leaves the key as form + control. Bold is written as "True" under the user
    // prefix plus "FontBold".
    settings.setFont(u"BEN"_s, u"MsgBoxForm"_s, u"Command1"_s, QString(), chosen);
    EXPECT_EQ(settings.font(u"BEN"_s, u"MsgBoxForm"_s, u"Command1"_s, QString(), design), chosen);
    EXPECT_EQ(settings.readText(u"BENFontBold"_s, u"MsgBoxFormCommand1"_s), u"True"_s);
    // Fonts are per user.
    EXPECT_EQ(settings.font(u"ANNA"_s, u"MsgBoxForm"_s, u"Command1"_s, QString(), design), design);
}

// ---- Deployment values

TEST(Deployment, FtpAccountIsChosenByServerNumber)
{
    test::TestEnvironment env;
    Settings settings;
    settings.setFtpAccount(1, { u"one.example.test"_s, 21, u"user1"_s, u"pw-one"_s });
    settings.setFtpAccount(2, { u"two.example.test"_s, 2121, u"user2"_s, u"pw-two"_s });
    // Only "2", with trailing whitespace such as a newline ignored, selects server 2. Every other
    // text, including "22", an empty string and a null string, selects server 1.
    const struct
    {
        QString number;
        int server;
    } rows[] = {
        { u"0"_s, 1 },
        { u"3"_s, 1 },
        { u""_s, 1 },
        { QString(), 1 },
        { u"1"_s, 1 },
        { u"22"_s, 1 },
        { u"2"_s, 2 },
        { u"2\n"_s, 2 },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Settings::ftpServerIndex(row.number), row.server) << row.number.toStdString();
        const FtpAccount account = settings.ftpAccount(row.number);
        EXPECT_EQ(account.host, row.server == 2 ? u"two.example.test"_s : u"one.example.test"_s);
        EXPECT_EQ(account.port, row.server == 2 ? 2121 : 21);
        EXPECT_EQ(account.password, row.server == 2 ? u"pw-two"_s : u"pw-one"_s);
    }
}

TEST(Deployment, UnsetFtpAccountsCarryNoSecret)
{
    test::TestEnvironment env;
    // Unset accounts read port 21 with empty host and password. Only server 2 has a default user
    // name.
    const Settings settings;
    const FtpAccount one = settings.ftpAccount(u"1"_s);
    const FtpAccount two = settings.ftpAccount(u"2"_s);
    EXPECT_EQ(one.port, 21);
    EXPECT_EQ(two.port, 21);
    EXPECT_TRUE(one.password.isEmpty());
    EXPECT_TRUE(two.password.isEmpty());
    EXPECT_TRUE(one.host.isEmpty());
    EXPECT_EQ(two.user, u"morvaneftp"_s);
}

TEST(Deployment, HandEditedValuesWithCommasStayWhole)
{
    test::TestEnvironment env;
    // The file is written by hand with commas inside values. Each value must come back as the
    // whole line, not split at a comma.
    test::writeFile(storeFile(env),
        "[Company]\nName=MORVANE CORPORATION\nAddress=12 Rizal St., Makati City\n"
        "Telephone=(02) 555-0100, 555-0101\nTIN=123-456-789-000\n");
    const Settings settings;
    EXPECT_EQ(settings.companyAddress(), u"12 Rizal St., Makati City"_s);
    EXPECT_EQ(settings.companyTelephone(), u"(02) 555-0100, 555-0101"_s);
    EXPECT_EQ(settings.companyTin(), u"123-456-789-000"_s);
}

TEST(Catalogue, SecretsAreRecognised)
{
    const struct
    {
        const char* section;
        const char* key;
        bool secret;
    } rows[] = {
        { "FTPServer1", "Password", true },
        { "FTPServer2", "Password", true },
        { "SMSGateway", "AccountCode", true },
        { "Security", "MasterPasswordHash", true },
        { "FTPServer3", "Password", true },
        { "FTPServer1", "User", false },
        { "FTPServer1", "Host", false },
        { "SMSGateway", "URL", false },
        { "Company", "Name", false },
        { "ServerPath", "Value", false },
    };
    // Passwords count as secret even for an FTP section numbered beyond the two accounts, as do
    // the SMS account code and the master hash. Hosts, users, URLs and plain values do not.
    for (const auto& row : rows)
        EXPECT_EQ(
            Settings::isSecretKey(QString::fromLatin1(row.section), QString::fromLatin1(row.key)), row.secret)
            << row.section << "/" << row.key;
}

TEST(Catalogue, EveryKeyIsListedOnceAndSecretsHaveNoDefault)
{
    QSet<QString> seen;
    int secrets = 0;
    // Each section/key pair must appear once, its secret flag must agree with isSecretKey, and
    // secrets must have an empty default.
    for (const SettingKey& key : Settings::knownSettings()) {
        const QString name = key.section + u'/' + key.key;
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
        EXPECT_EQ(key.secret, Settings::isSecretKey(key.section, key.key)) << name.toStdString();
        if (key.secret) {
            ++secrets;
            EXPECT_TRUE(key.defaultValue.isEmpty()) << name.toStdString();
        }
    }
    EXPECT_EQ(
        secrets, 5); // two FTP passwords, the SMS account code, the master hash, the payroll pass phrase
    // Spot-checks that keys from several areas of the program appear in the catalogue.
    for (const char* name : { "Options/SysOption17", "Quillfen/PrintSetting", "FleaTick/DateSMS",
             "MonthInterval5/Value", "MorvaneServ/TimeInterval", "Alerts/Number", "Colors/SMSForm",
             "Payroll/Program", "Payroll/Passphrase" })
        EXPECT_TRUE(seen.contains(QString::fromLatin1(name))) << name;
}

} // namespace
} // namespace drav
