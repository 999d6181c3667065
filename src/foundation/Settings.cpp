/*
 * Keeps the suite's per-user settings in one QSettings store and turns its text values into
 * numbers, yes/no values, dates and colours with fall-back defaults. Every read re-syncs the store
 * first, so values written by another program are seen at once. Every write goes through
 * prepareFile, setValue and commit in that order, which keeps a file store readable by its owner
 * only. Typed accessors wrap the generic readers with fixed section and key names, and some of
 * them clamp out-of-range values. buildKnownSettings lists the same keys, defaults and secret
 * flags as a catalogue, which isSecretKey also consults.
 */
#include "foundation/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace drav {

namespace {

using namespace Qt::StringLiterals;

// Applied to the settings file after each write. The folder gets the same rights plus ExeOwner so
// that it can still be entered.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Section and key names shared by many keys below. They are kept as constants so the accessors and
// the catalogue spell them the same way.
const QString Options = u"Options"_s;
const QString Colors = u"Colors"_s;
const QString ValueKey = u"Value"_s;

// QSettings reads "/" and "\" as group separators: a name holding one would land in another section.
bool validName(const QString& name)
{
    // An empty name is refused too, so a key such as "Options/" or "/Value" is never built.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}

// Joins a section and a key into a QSettings path, for example "Options" and "AnimateSpeed" become
// "Options/AnimateSpeed". An empty result marks a refused name, and every caller checks for it
// before touching the store.
QString storeKey(const QString& section, const QString& key)
{
    if (!validName(section) || !validName(key))
        return {};
    return section + u'/' + key;
}

// Parts of the per-user font names come from user, screen and control names; keep them one level deep.
QString flatName(QString name)
{
    // Unlike storeKey, this replaces bad characters instead of refusing them, so "a/b" becomes
    // "a_b" and a user or control name still gets a font entry.
    return name.replace(u'/', u'_').replace(u'\\', u'_');
}

// Leaves value untouched on failure, and readNumber relies on that to keep its default.
// Surrounding spaces are ignored: " 12 " gives 12, while "1.5", "0x10" and "" fail.
bool parseWholeNumber(const QString& text, int& value)
{
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = parsed;
    return ok;
}

QString yesNoText(bool value)
{
    // These are the two words readYesNo matches first, in any case.
    return value ? u"True"_s : u"False"_s;
}

QString dateText(const QDate& date)
{
    // The first format readDate tries, so a date written here always reads back exactly; 22
    // September 2001 is stored as "09/22/2001".
    return date.toString(u"MM/dd/yyyy"_s);
}

QString sysOptionKey(int n)
{
    // For example, 4 gives "SysOption4". The catalogue and option() both build the key this way.
    return u"SysOption"_s + QString::number(n);
}

QString ftpSection(int server)
{
    // Any number other than 2, including 0 or 3, maps to the first server's section.
    return server == 2 ? u"FTPServer2"_s : u"FTPServer1"_s;
}

// Server 2's account word is the same everywhere; server 1's user name carries the hosting service's host
// name, which belongs to the deployment.
QString defaultFtpUser(int server)
{
    // Server 1 has no built-in user name, so it reads as empty until the deployment stores one.
    return server == 2 ? u"morvaneftp"_s : QString();
}

// Indexed by table - 1 for tables 1 to 5. monthInterval's clamp and the catalogue loop both depend
// on it having five entries.
constexpr int MonthIntervalDefaults[] = { 37, 45, 60, 90, 180 };

QString monthIntervalSection(int table)
{
    // Table 1 has no suffix: 1 gives "MonthInterval" and 3 gives "MonthInterval3".
    return table == 1 ? u"MonthInterval"_s : u"MonthInterval"_s + QString::number(table);
}

// One row of the Colors section: the key name and its default as a 0x00BBGGRR integer.
struct ColorDefault
{
    QLatin1StringView key;
    int color;
};

// Also the fall-back colour that defaultColor returns for a key missing from the table.
constexpr int LightBlue = 0xFF8080;

// Read by defaultColor, which takes the first matching key, and by the catalogue, so both show the
// same defaults.
constexpr ColorDefault ColorDefaults[] = {
    { "MainForm"_L1, LightBlue },
    { "AddForm"_L1, LightBlue },
    { "DuesForm"_L1, LightBlue },
    { "MsgBoxForm"_L1, LightBlue },
    { "Reports"_L1, LightBlue },
    { "SuperForm"_L1, LightBlue },
    { "SupervisorForm"_L1, LightBlue },
    { "MyUserForm"_L1, LightBlue },
    { "aMenu"_L1, 0x008000 },
    { "InterBranch"_L1, 0x008000 },
    { "OptionMenu"_L1, 0x800000 },
    { "ApproveMenu"_L1, 0x800000 },
    { "ChoiceMenu"_L1, 0x800000 },
    { "DepoMenu"_L1, 0x800000 },
    { "OREditorMenu"_L1, 0x800000 },
    { "SetupForm"_L1, 0x800000 },
    { "InventForm"_L1, 0x800000 },
    { "OtherSalesMenu"_L1, 0x800000 },
    { "SMSForm"_L1, 0x400000 },
};

// The row position must equal each row's number, because option() and canEditOption index by n
// while the catalogue builds keys from the number field. The fields are the number, caption,
// default (0 or 1) and the lowest level that may edit the option.
constexpr std::array<SystemOptionEntry, Settings::SystemOptionCount> SystemOptionTable = { {
    { 0, "Use Full Page T.R.A Format"_L1, 1, 3 },
    { 1, "Use Pre-Printed T.R.A. Paper"_L1, 0, 3 },
    { 2, "Use Separate Provisional Receipt Paper"_L1, 1, 3 },
    { 3, "Show Encoder's Name at the T.R.A. Cashier Field"_L1, 0, 3 },
    { 4, "Apply Dues Checking even on Cash Purchases"_L1, 0, 4 },
    { 5, "Restrict Date Editing of Provisional Receipts"_L1, 1, 4 },
    { 6, "Only Level 4 and above can Add/Edit Members"_L1, 0, 4 },
    { 7, "Only Level 4 and above can Add/Edit D.R."_L1, 0, 4 },
    { 8, "Only Level 4 and above can Add/Edit S.T.R."_L1, 0, 4 },
    { 9, "Only Level 4 and above can Add/Edit Replacements"_L1, 0, 4 },
    { 10, "Only Level 4 and above can Use Approval Printing"_L1, 0, 4 },
    { 11, "Only Level 4 and above can Use Expenses and Cash Deposits"_L1, 0, 4 },
    { 12, "Only Level 4 and above can Access All System Reports"_L1, 1, 4 },
    { 13, "Display Actual Cash Sales Monitor at the Status Panel"_L1, 0, 0 },
    { 14, "Animate Opening of Forms/Screens/Windows"_L1, 1, 0 },
    { 15, "Enable Morvane Robot Audio Assistant"_L1, 0, 0 },
    { 16, "Allow Releasing of Items at Negative/Zero Stock"_L1, 0, 4 },
    { 17, "Strict Implementation of Lock Date (Lower and Upper)"_L1, 1, 5 },
} };

bool validOption(int n)
{
    // Guards every index into SystemOptionTable.
    return n >= 0 && n < Settings::SystemOptionCount;
}

bool endsWithSeparator(const QString& folder)
{
#ifdef Q_OS_WIN
    // On Windows either separator counts, so "D:\\X/" is not given a second one.
    return folder.endsWith(u'\\') || folder.endsWith(u'/');
#else
    return folder.endsWith(u'/');
#endif
}

// Builds the catalogue in the order keys are added. Defaults are the text the readers fall back
// to, and an empty default stands for empty or "today". The lambda marks a key as non-secret
// unless it is told otherwise.
QList<SettingKey> buildKnownSettings()
{
    using T = SettingType;
    QList<SettingKey> keys;
    auto add = [&keys](const QString& section, const QString& key, T type, const QString& def,
                   const QString& meaning, bool secret = false) {
        keys.append({ section, key, type, def, secret, meaning });
    };

    add(u"ServerPath"_s, ValueKey, T::Text, {},
        u"server folder, ending with a separator; an empty value is stored as the default at start-up"_s);
    // Produces one row per option, SysOption0 to SysOption17, with a default of "0" or "1" taken
    // from the table.
    for (const SystemOptionEntry& option : SystemOptionTable)
        add(Options, sysOptionKey(option.number), T::Number, QString::number(option.defaultValue),
            u"System Option: "_s + option.caption);
    add(Options, u"AnimateSpeed"_s, T::Number, u"1500"_s, u"twips per 10 ms step of the window slide"_s);
    add(Options, u"CashVaultValueDisp"_s, T::Number, u"1"_s, u"1 shows the cash sales monitor labels"_s);
    add(Options, u"xCashHideRate"_s, T::YesNo, u"False"_s, u"rate marker: yes shows \"$\", no \"7\""_s);
    add(Options, u"UseYear"_s, T::Text, {}, u"year chosen on the branch-and-year screen"_s);
    add(Options, u"UseOutlet"_s, T::Text, {}, u"branch chosen on the branch-and-year screen"_s);
    add(Options, u"RangeDate"_s, T::YesNo, u"True"_s,
        u"report screens: yes = range of two dates; sales ranking: yes = per product"_s);
    add(Options, u"RangeDef1"_s, T::Date, {}, u"last start date of the report screens (default today)"_s);
    add(Options, u"RangeDef2"_s, T::Date, {}, u"last end date of the report screens (default today)"_s);
    add(Options, u"RangeDef3"_s, T::Date, {}, u"last single date of the report screens (default today)"_s);
    add(Options, u"UseGroupCheck"_s, T::Number, u"0"_s, u"\"Use Group Checking\" of the sales ranking"_s);
    add(Options, u"DecimalSet"_s, T::Number, u"1"_s, u"decimals shown by the inventory screen (0 to 3)"_s);
    add(Options, u"SortingSet"_s, T::Number, u"0"_s, u"inventory sort: 0 ascending, 1 descending"_s);
    add(u"DataPath"_s, u"MatrixPicVisible"_s, T::YesNo, u"True"_s, u"information area shown"_s);
    add(u"DataPath"_s, u"MatrixPicPath"_s, T::Text, {}, u"picture shown in the information area"_s);
    add(u"NumOfItems"_s, ValueKey, T::Number, u"21"_s, u"item lines per printed page (1 to 21)"_s);
    add(u"ShowCash"_s, ValueKey, T::YesNo, u"True"_s,
        u"cashier lists cash receipt numbers (yes) or trust receipt numbers (no)"_s);
    add(u"WeekInterval"_s, ValueKey, T::Number, u"0"_s, u"due-date schedule window width in days"_s);
    // Uses the same section names and defaults as monthInterval, so the catalogue cannot drift
    // from what the generator stores.
    for (int table = 1; table <= 5; ++table)
        add(monthIntervalSection(table), ValueKey, T::Number,
            QString::number(MonthIntervalDefaults[table - 1]),
            u"days from a schedule window to its due date, schedule "_s + QString::number(table));
    add(u"Repetition"_s, ValueKey, T::Number, u"2000"_s, u"schedule windows generated per table"_s);
    add(u"FleaTick"_s, u"DateSMS"_s, T::Date, {}, u"day of the daily SMS counter"_s);
    add(u"Quillfen"_s, u"PrintSetting"_s, T::Text, u"1"_s,
        u"print destination: \"1\" preview, \"2\" printer"_s);
    // One catalogue row per ColorDefaults entry, with the colour written as decimal text.
    for (const ColorDefault& entry : ColorDefaults)
        add(Colors, entry.key, T::Color, QString::number(entry.color), u"screen background colour"_s);

    // The launcher's keys.
    add(u"ServerName"_s, ValueKey, T::Text, {}, u"the data server's computer name"_s);
    add(u"ServerBranch"_s, ValueKey, T::Text, {}, u"branch name as last confirmed by the launcher"_s);
    add(u"MenuBackColor"_s, ValueKey, T::Color, u"1010219"_s, u"launcher window colour"_s);
    add(u"MorvaneServ"_s, u"TimeInterval"_s, T::Number, u"1"_s, u"list position of the service interval"_s);

    // Deployment values: one company's installation fills these in.
    add(u"Company"_s, u"Name"_s, T::Text, u"MORVANE CORPORATION"_s, u"company name on titles and forms"_s);
    add(u"Company"_s, u"Address"_s, T::Text, {}, u"company address printed on forms"_s);
    add(u"Company"_s, u"Telephone"_s, T::Text, {}, u"company telephone numbers printed on forms"_s);
    add(u"Company"_s, u"TIN"_s, T::Text, {}, u"company tax identification number printed on forms"_s);
    add(u"Company"_s, u"WebAddress"_s, T::Text, {}, u"company web address shown in the library warning"_s);
    add(u"Company"_s, u"BranchFileURL"_s, T::Text, {}, u"download page of the latest branch file"_s);
    // Both FTP sections get the same four keys, and only Password is flagged secret.
    for (int server = 1; server <= 2; ++server) {
        const QString section = ftpSection(server);
        const QString which = u"FTP server "_s + QString::number(server);
        add(section, u"Host"_s, T::Text, {}, which + u" host name"_s);
        add(section, u"Port"_s, T::Number, u"21"_s, which + u" port"_s);
        add(section, u"User"_s, T::Text, defaultFtpUser(server), which + u" user name"_s);
        add(section, u"Password"_s, T::Text, {}, which + u" password"_s, true);
    }
    add(u"FTPTransfer"_s, u"ConnectTimeoutSeconds"_s, T::Number, u"20"_s,
        u"seconds the transfer agents wait to reach an FTP server"_s);
    add(u"FTPTransfer"_s, u"StallTimeoutSeconds"_s, T::Number, u"60"_s,
        u"seconds an FTP reply or transfer may stall before the agents give up"_s);
    add(u"SMSGateway"_s, u"URL"_s, T::Text, {}, u"full endpoint of the SMS gateway"_s);
    add(u"SMSGateway"_s, u"AccountCode"_s, T::Text, {}, u"the company's SMS gateway account code"_s, true);
    add(u"SMSGateway"_s, u"TimeoutSeconds"_s, T::Number, u"30"_s, u"time-out of one gateway request"_s);
    add(u"SMSGateway"_s, u"CAFile"_s, T::Text, {},
        u"extra CA certificate file trusted for the SMS gateway (besides the system's)"_s);
    add(u"Security"_s, u"MasterPasswordHash"_s, T::Text, {}, u"hash of the master account's password"_s,
        true);
    add(u"Alerts"_s, u"Number"_s, T::Text, {}, u"delivery alert number used when the library names none"_s);
    // Not a secret: the user administration shows it to the administrator who resets a password.
    add(u"Security"_s, u"DefaultPassphrase"_s, T::Text, u"tivrelon"_s,
        u"password of a new account and of a reset one"_s);
    add(u"Payroll"_s, u"Program"_s, T::Text, {},
        u"the payroll program the chat's /PAYROLL starts (a name in the program folder or a full path)"_s);
    add(u"Payroll"_s, u"Passphrase"_s, T::Text, {}, u"the pass phrase handed to the payroll program"_s, true);

    // The data server's daily backup and the diagnostic log.
    add(u"Backup"_s, u"Folder"_s, T::Text, {},
        u"folder the data server's service backs the server folder up into daily; empty: no daily backup"_s);
    add(u"Backup"_s, u"Time"_s, T::Text, u"18:00"_s, u"time of day of the daily backup, HH:MM"_s);
    add(u"Backup"_s, u"Keep"_s, T::Number, u"14"_s, u"backups of the branch kept in the backup folder"_s);
    add(u"Diagnostics"_s, u"Enabled"_s, T::YesNo, u"False"_s,
        u"each program writes the diagnostic log Temp/diagnostics.log of the installation root"_s);
    add(u"Diagnostics"_s, u"SlowMs"_s, T::Number, u"500"_s,
        u"operations slower than this many milliseconds are noted in the diagnostic log"_s);
    return keys;
}

} // namespace

// Chooses the store once. A non-empty DRAVENLE_CONFIG_DIR selects an INI file under that folder;
// otherwise the platform's native per-user store is used.
Settings::Settings()
{
    // An empty variable counts as unset.
    const QString dir = qEnvironmentVariable("DRAVENLE_CONFIG_DIR");
    if (!dir.isEmpty()) {
        m_store = std::make_unique<QSettings>(dir + u"/MORDRAVEN/MORDRAVEN.conf"_s, QSettings::IniFormat);
    } else {
        m_store = std::make_unique<QSettings>(
            QSettings::NativeFormat, QSettings::UserScope, u"MORDRAVEN"_s, u"MORDRAVEN"_s);
#ifdef Q_OS_WIN
        // On Windows the native store is the registry, so prepareFile and commit skip their file
        // permission steps. On other platforms the native store is a file and m_fileStore stays
        // true.
        m_fileStore = false; // the registry keeps its own access rights
#endif
    }
}

Settings::~Settings() = default;

QString Settings::fileName() const
{
    // The path QSettings reports for the chosen store. No file is created for it.
    return m_store->fileName();
}

void Settings::refresh() const
{
    // Without pending changes this only re-reads the file when another program changed it; it never
    // creates anything.
    m_store->sync();
}

// Called before each setValue. An existing file only has its permissions tightened again.
// Otherwise the folder is created if it is missing, then an empty file is created with owner-only
// rights.
void Settings::prepareFile()
{
    if (!m_fileStore)
        return;
    const QString path = m_store->fileName();
    if (QFileInfo::exists(path)) {
        QFile::setPermissions(path, OwnerOnly);
        return;
    }
    // QSettings rewrites the file through a save file that keeps the permissions of the file it replaces,
    // but gives a new file the usual world-readable ones: create it private before anything is written.
    const QString folder = QFileInfo(path).absolutePath();
    // Permissions are set only on a folder this call created; an existing folder keeps its own
    // rights.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, OwnerOnly | QFileDevice::ExeOwner);
    QFile file(path);
    // NewOnly fails if the file already exists, so a file that appeared in the meantime is left as
    // it is.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly))
        file.close();
}

// Writes pending changes, restores owner-only rights on a file store, and reports failure through
// the sync status (an access or format error gives false).
bool Settings::commit()
{
    m_store->sync();
    if (m_fileStore)
        QFile::setPermissions(m_store->fileName(), OwnerOnly);
    return m_store->status() == QSettings::NoError;
}

// A refused name returns the default without touching the store. A valid name re-syncs first, so a
// value another program wrote is seen.
QString Settings::readText(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString name = storeKey(section, key);
    if (name.isEmpty())
        return defaultValue;
    refresh();
    const QVariant value = m_store->value(name);
    // Only a missing key takes the default. A key that is present but empty returns "", which the
    // typed readers then treat as unreadable.
    if (!value.isValid())
        return defaultValue;
    // A hand-edited INI line with an unquoted comma (an address, a list of telephone numbers) comes back
    // as a list; the user meant one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u", "_s);
    return value.toString();
}

// prepareFile runs before setValue so that a new file already exists with private rights when
// QSettings saves over it. The result is commit's status, or false for a refused name.
bool Settings::writeText(const QString& section, const QString& key, const QString& value)
{
    const QString name = storeKey(section, key);
    if (name.isEmpty())
        return false;
    prepareFile();
    m_store->setValue(name, value);
    return commit();
}

// A missing key reads as "", which does not parse, so the default stays: "abc" gives the default
// and " 42" gives 42.
int Settings::readNumber(const QString& section, const QString& key, int defaultValue) const
{
    int value = defaultValue;
    parseWholeNumber(readText(section, key), value);
    return value;
}

bool Settings::writeNumber(const QString& section, const QString& key, int value)
{
    return writeText(section, key, QString::number(value));
}

bool Settings::readYesNo(const QString& section, const QString& key, bool defaultValue) const
{
    // Words are checked before numbers: "TRUE" gives true, "-1" and "5" give true, "0" gives
    // false, and "yes" or an empty value gives the default.
    const QString text = readText(section, key).trimmed();
    if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    int number = 0;
    if (parseWholeNumber(text, number))
        return number != 0;
    return defaultValue;
}

bool Settings::writeYesNo(const QString& section, const QString& key, bool value)
{
    return writeText(section, key, yesNoText(value));
}

// Formats are tried in order and the first valid date wins. An empty value skips parsing and
// returns the default.
QDate Settings::readDate(const QString& section, const QString& key, const QDate& defaultValue) const
{
    const QString text = readText(section, key).trimmed();
    if (text.isEmpty())
        return defaultValue;
    // The report screens have stored the date as shown ("September 22, 2001") in earlier versions.
    for (const QString& format : { u"MM/dd/yyyy"_s, u"M/d/yyyy"_s, u"MMMM d, yyyy"_s }) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return defaultValue;
}

bool Settings::writeDate(const QString& section, const QString& key, const QDate& value)
{
    // An invalid date is refused with false, and nothing is stored.
    if (!value.isValid())
        return false;
    return writeText(section, key, dateText(value));
}

int Settings::readColor(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
    // Accepts only 0 to 0xFFFFFF (16777215). "16777216", "-1" or an unreadable value gives the
    // default.
    if (!parseWholeNumber(readText(section, key), value) || value < 0 || value > 0xFFFFFF)
        return defaultValue;
    return value;
}

bool Settings::writeColor(const QString& section, const QString& key, int value)
{
    // No range check on writing: an out-of-range colour is stored, and readColor later returns the
    // default for it.
    return writeNumber(section, key, value);
}

// Re-syncs first so a key another program added or removed counts.
bool Settings::contains(const QString& section, const QString& key) const
{
    const QString name = storeKey(section, key);
    if (name.isEmpty())
        return false;
    refresh();
    return m_store->contains(name);
}

// Removing a missing key succeeds without creating the file. Only a present key goes through
// prepareFile and commit.
bool Settings::remove(const QString& section, const QString& key)
{
    const QString name = storeKey(section, key);
    if (name.isEmpty())
        return false;
    refresh();
    if (!m_store->contains(name))
        return true;
    prepareFile();
    m_store->remove(name);
    return commit();
}

// ---- System Options

const std::array<SystemOptionEntry, Settings::SystemOptionCount>& Settings::systemOptions()
{
    // The same table the catalogue and option() use, in option-number order.
    return SystemOptionTable;
}

// ExactlyOne example: a missing key uses the table default, so option 2 reads as on; a stored "2"
// or "abc" is off. AnyNonZero example: a missing key is off, "2" or "-1" is on, and "abc" is off.
bool Settings::option(SystemOption which, OptionRead mode) const
{
    const int n = static_cast<int>(which);
    if (!validOption(n))
        return false;
    if (mode == OptionRead::AnyNonZero)
        return readNumber(Options, sysOptionKey(n), 0) != 0;
    // A value that is present but not a number is off, as any value other than 1 is.
    const QString text
        = readText(Options, sysOptionKey(n), QString::number(SystemOptionTable[n].defaultValue));
    int value = 0;
    return parseWholeNumber(text, value) && value == 1;
}

void Settings::setSysOption(int n, bool on)
{
    // An invalid number is ignored, and the write's result is not reported.
    if (validOption(n))
        writeNumber(Options, sysOptionKey(n), on ? 1 : 0);
}

bool Settings::canEditOption(int n, int level)
{
    // Option 17 needs level 5, so level 4 gets false. Options with level 0 are editable at any
    // level, and an invalid n is never editable.
    return validOption(n) && level >= SystemOptionTable[n].editableFromLevel;
}

bool Settings::levelRuleAllows(bool optionOn, int level)
{
    // Worked cases: option on at level 3 gives false and at level 4 gives true; option off at
    // level 3 gives true; level 2 is refused either way.
    return (!optionOn || level >= 4) && level >= 3;
}

// ---- Server folder

QString Settings::defaultServerFolder(bool online)
{
#ifdef Q_OS_WIN
    return online ? u"\\\\SERVER\\MORDRAVEN$\\"_s : u"D:\\MORDRAVEN\\"_s;
#else
    return online ? u"/mnt/SERVER/MORDRAVEN$/"_s : QDir::homePath() + u"/MORDRAVEN/"_s;
#endif
}

QString Settings::serverPath() const
{
    // Returns the stored text as is, with no separator added and no default.
    return readText(u"ServerPath"_s, ValueKey);
}

void Settings::setServerPath(const QString& folder)
{
    writeText(u"ServerPath"_s, ValueKey, folder);
}

// Worked case with nothing stored and online true: the offline default is written, then read back,
// so the offline folder wins. Only if that write failed does the online default come back as the
// read's default.
QString Settings::resolveServerPath(bool online)
{
    if (serverPath().isEmpty())
        setServerPath(defaultServerFolder(false));
    QString folder = readText(u"ServerPath"_s, ValueKey, defaultServerFolder(online));
    // Catches a value that is still empty after the write, for example one stored empty when the
    // write failed.
    if (folder.isEmpty())
        folder = defaultServerFolder(online);
    // Every caller appends file names straight to the folder.
    if (!endsWithSeparator(folder))
        folder += QDir::separator();
    return folder;
}

// ---- Main program keys

int Settings::animateSpeed() const
{
    return readNumber(Options, u"AnimateSpeed"_s, 1500);
}

int Settings::cashVaultValueDisp() const
{
    return readNumber(Options, u"CashVaultValueDisp"_s, 1);
}

bool Settings::xCashHideRate() const
{
    return readYesNo(Options, u"xCashHideRate"_s, false);
}

void Settings::setXCashHideRate(bool yes)
{
    writeYesNo(Options, u"xCashHideRate"_s, yes);
}

QString Settings::useYear() const
{
    return readText(Options, u"UseYear"_s);
}

void Settings::setUseYear(const QString& year)
{
    writeText(Options, u"UseYear"_s, year);
}

QString Settings::useOutlet() const
{
    return readText(Options, u"UseOutlet"_s);
}

void Settings::setUseOutlet(const QString& branch)
{
    writeText(Options, u"UseOutlet"_s, branch);
}

bool Settings::rangeDate() const
{
    return readYesNo(Options, u"RangeDate"_s, true);
}

void Settings::setRangeDate(bool range)
{
    writeYesNo(Options, u"RangeDate"_s, range);
}

QDate Settings::rangeDef(int n, const QDate& today) const
{
    // The bounds check comes before building the key, so only RangeDef1 to RangeDef3 are ever
    // read.
    if (n < 1 || n > 3)
        return today;
    return readDate(Options, u"RangeDef"_s + QString::number(n), today);
}

void Settings::setRangeDef(int n, const QDate& date)
{
    // Out-of-range n and invalid dates are both dropped without a write.
    if (n >= 1 && n <= 3)
        writeDate(Options, u"RangeDef"_s + QString::number(n), date);
}

int Settings::useGroupCheck() const
{
    return readNumber(Options, u"UseGroupCheck"_s, 0);
}

void Settings::setUseGroupCheck(int value)
{
    writeNumber(Options, u"UseGroupCheck"_s, value);
}

int Settings::decimalSet() const
{
    const int decimals = readNumber(Options, u"DecimalSet"_s, 1);
    // Clamped on reading only: a stored "7" reads as 1 but stays 7 in the store.
    return decimals >= 0 && decimals <= 3 ? decimals : 1;
}

void Settings::setDecimalSet(int decimals)
{
    writeNumber(Options, u"DecimalSet"_s, decimals);
}

int Settings::sortingSet() const
{
    const int direction = readNumber(Options, u"SortingSet"_s, 0);
    // Any value other than 1, including 2 or -1, reads as ascending.
    return direction == 1 ? 1 : 0;
}

void Settings::setSortingSet(int direction)
{
    writeNumber(Options, u"SortingSet"_s, direction);
}

bool Settings::matrixPicVisible() const
{
    return readYesNo(u"DataPath"_s, u"MatrixPicVisible"_s, true);
}

void Settings::setMatrixPicVisible(bool visible)
{
    writeYesNo(u"DataPath"_s, u"MatrixPicVisible"_s, visible);
}

QString Settings::matrixPicPath() const
{
    return readText(u"DataPath"_s, u"MatrixPicPath"_s);
}

int Settings::numOfItems() const
{
    const int lines = readNumber(u"NumOfItems"_s, ValueKey, 21);
    // A stored "0" or "30" reads as 21 and is not rewritten.
    return lines >= 1 && lines <= 21 ? lines : 21;
}

void Settings::setNumOfItems(int lines)
{
    writeNumber(u"NumOfItems"_s, ValueKey, lines);
}

bool Settings::showCash() const
{
    return readYesNo(u"ShowCash"_s, ValueKey, true);
}

void Settings::setShowCash(bool cash)
{
    writeYesNo(u"ShowCash"_s, ValueKey, cash);
}

// -1 marks "missing or unreadable", so a stored "-1" is also replaced by the default. For example,
// "abc" reads as -1, the default is written, and the default is returned.
int Settings::storedInterval(const QString& section, int defaultValue)
{
    const int value = readNumber(section, ValueKey, -1);
    if (value != -1)
        return value;
    writeNumber(section, ValueKey, defaultValue);
    return defaultValue;
}

int Settings::weekInterval()
{
    return storedInterval(u"WeekInterval"_s, 0);
}

int Settings::monthInterval(int table)
{
    // An unknown table falls back to the first schedule, as an unknown member status does.
    if (table < 1 || table > 5)
        table = 1;
    // Table 3, for example, reads MonthInterval3 and stores 60 when it is missing.
    return storedInterval(monthIntervalSection(table), MonthIntervalDefaults[table - 1]);
}

int Settings::repetition()
{
    return storedInterval(u"Repetition"_s, 2000);
}

QString Settings::fleaTickDateSMS() const
{
    // Returns the raw stored text. setFleaTickDateSMS writes it as "MM/dd/yyyy".
    return readText(u"FleaTick"_s, u"DateSMS"_s);
}

void Settings::setFleaTickDateSMS(const QDate& day)
{
    writeDate(u"FleaTick"_s, u"DateSMS"_s, day);
}

// Never writes: "", "3" and "1" all return "1", and only "2" is returned as stored.
QString Settings::printSetting() const
{
    const QString value = readText(u"Quillfen"_s, u"PrintSetting"_s);
    return value == u"2"_s ? value : u"1"_s;
}

// Unlike printSetting, this rewrites any other value as "1", so a missing key is created.
QString Settings::normalizePrintSetting()
{
    const QString value = readText(u"Quillfen"_s, u"PrintSetting"_s);
    if (value == u"1"_s || value == u"2"_s)
        return value;
    writeText(u"Quillfen"_s, u"PrintSetting"_s, u"1"_s);
    return u"1"_s;
}

int Settings::printDestination() const
{
    // Built on printSetting, so any unknown value means preview (0).
    return printSetting() == u"2"_s ? 1 : 0;
}

void Settings::setPrintDestination(int destination)
{
    // Any destination other than 1 is stored as "1".
    writeText(u"Quillfen"_s, u"PrintSetting"_s, destination == 1 ? u"2"_s : u"1"_s);
}

// Key matching is case-sensitive, so "mainform" falls through to the LightBlue fall-back.
int Settings::defaultColor(const QString& key)
{
    for (const ColorDefault& entry : ColorDefaults) {
        if (entry.key == key)
            return entry.color;
    }
    return LightBlue;
}

int Settings::color(const QString& key) const
{
    // The default depends on the key, so an unlisted key still reads with the fall-back colour.
    return readColor(Colors, key, defaultColor(key));
}

void Settings::setColor(const QString& key, int color)
{
    writeColor(Colors, key, color);
}

// Each of the four parts falls back on its own. For user "u1", screen "Main", control "Grid" and
// index "2", the sections are "u1FontName" and so on, with key "MainGrid2".
FontSetting Settings::font(const QString& user, const QString& screen, const QString& control,
    const QString& index, const FontSetting& designFont) const
{
    const QString prefix = flatName(user);
    const QString key = flatName(screen + control + index);
    FontSetting font;
    font.name = readText(prefix + u"FontName"_s, key, designFont.name);
    font.size = readNumber(prefix + u"FontSize"_s, key, designFont.size);
    font.bold = readYesNo(prefix + u"FontBold"_s, key, designFont.bold);
    font.italic = readYesNo(prefix + u"FontItalic"_s, key, designFont.italic);
    return font;
}

// Four separate writes, each committed on its own. If a later one fails, the earlier parts stay
// stored.
void Settings::setFont(const QString& user, const QString& screen, const QString& control,
    const QString& index, const FontSetting& font)
{
    const QString prefix = flatName(user);
    const QString key = flatName(screen + control + index);
    writeText(prefix + u"FontName"_s, key, font.name);
    writeNumber(prefix + u"FontSize"_s, key, font.size);
    writeYesNo(prefix + u"FontBold"_s, key, font.bold);
    writeYesNo(prefix + u"FontItalic"_s, key, font.italic);
}

// ---- Launcher keys

QString Settings::serverName() const
{
    return readText(u"ServerName"_s, ValueKey);
}

void Settings::setServerName(const QString& name)
{
    writeText(u"ServerName"_s, ValueKey, name);
}

QString Settings::serverBranch() const
{
    return readText(u"ServerBranch"_s, ValueKey);
}

void Settings::setServerBranch(const QString& branch)
{
    writeText(u"ServerBranch"_s, ValueKey, branch);
}

int Settings::menuBackColor() const
{
    // The default here is the same value as the catalogue's "1010219", written in hex.
    return readColor(u"MenuBackColor"_s, ValueKey, 0x0F6A2B);
}

void Settings::setMenuBackColor(int color)
{
    writeColor(u"MenuBackColor"_s, ValueKey, color);
}

int Settings::serviceIntervalPosition() const
{
    // Positions of the launcher's sixteen interval entries (3 to 60 minutes).
    const int position = readNumber(u"MorvaneServ"_s, u"TimeInterval"_s, 1);
    // Clamped to the sixteen positions 0 to 15; anything else reads as position 1.
    return position >= 0 && position <= 15 ? position : 1;
}

void Settings::setServiceIntervalPosition(int position)
{
    writeNumber(u"MorvaneServ"_s, u"TimeInterval"_s, position);
}

int Settings::serverSetupColor() const
{
    // Reads the same Colors/MyUserForm key as color("MyUserForm"), but with its own fall-back
    // value instead of the ColorDefaults entry.
    return readColor(Colors, u"MyUserForm"_s, 0x008000);
}

void Settings::setServerSetupColor(int color)
{
    writeColor(Colors, u"MyUserForm"_s, color);
}

// ---- Deployment values

QString Settings::companyName() const
{
    // Only a missing key gives the built-in name; a stored empty value reads as empty.
    return readText(u"Company"_s, u"Name"_s, u"MORVANE CORPORATION"_s);
}

QString Settings::companyAddress() const
{
    return readText(u"Company"_s, u"Address"_s);
}

QString Settings::companyTelephone() const
{
    return readText(u"Company"_s, u"Telephone"_s);
}

QString Settings::companyTin() const
{
    return readText(u"Company"_s, u"TIN"_s);
}

QString Settings::companyWebAddress() const
{
    return readText(u"Company"_s, u"WebAddress"_s);
}

QString Settings::branchFileAddress() const
{
    return readText(u"Company"_s, u"BranchFileURL"_s);
}

int Settings::ftpServerIndex(const QString& serverNumber)
{
    // The number arrives from a command line or a one-line hand-over file; a stray line end must not
    // silently switch servers.
    return serverNumber.trimmed() == u"2"_s ? 2 : 1;
}

// The port is clamped to 1 to 65535, with 21 outside that range. The user falls back to the
// server's default, and the host and password read as stored.
FtpAccount Settings::ftpAccount(const QString& serverNumber) const
{
    const int server = ftpServerIndex(serverNumber);
    const QString section = ftpSection(server);
    FtpAccount account;
    account.host = readText(section, u"Host"_s);
    account.port = readNumber(section, u"Port"_s, 21);
    if (account.port < 1 || account.port > 65535)
        account.port = 21;
    account.user = readText(section, u"User"_s, defaultFtpUser(server));
    account.password = readText(section, u"Password"_s);
    return account;
}

// Takes the server as a number, and ftpSection sends anything but 2 to FTPServer1. Each field is a
// separate committed write.
void Settings::setFtpAccount(int server, const FtpAccount& account)
{
    const QString section = ftpSection(server);
    writeText(section, u"Host"_s, account.host);
    writeNumber(section, u"Port"_s, account.port);
    writeText(section, u"User"_s, account.user);
    writeText(section, u"Password"_s, account.password);
}

QString Settings::smsGatewayUrl() const
{
    return readText(u"SMSGateway"_s, u"URL"_s);
}

QString Settings::smsAccountCode() const
{
    return readText(u"SMSGateway"_s, u"AccountCode"_s);
}

int Settings::smsTimeoutSeconds() const
{
    const int seconds = readNumber(u"SMSGateway"_s, u"TimeoutSeconds"_s, 30);
    // A zero, negative or unreadable value reads as 30.
    return seconds > 0 ? seconds : 30;
}

QString Settings::smsCaFile() const
{
    return readText(u"SMSGateway"_s, u"CAFile"_s);
}

QString Settings::masterPasswordHash() const
{
    return readText(u"Security"_s, u"MasterPasswordHash"_s);
}

void Settings::setMasterPasswordHash(const QString& hash)
{
    writeText(u"Security"_s, u"MasterPasswordHash"_s, hash);
}

QString Settings::defaultUserPassword() const
{
    const QString value = readText(u"Security"_s, u"DefaultPassphrase"_s);
    // Unlike readText's default, this also replaces a stored empty value with the built-in pass
    // phrase.
    return value.isEmpty() ? u"tivrelon"_s : value;
}

QString Settings::alertNumber() const
{
    return readText(u"Alerts"_s, u"Number"_s);
}

// ---- Catalogue

bool Settings::isSecretKey(const QString& section, const QString& key)
{
    for (const SettingKey& known : knownSettings()) {
        if (known.secret && known.section.compare(section, Qt::CaseInsensitive) == 0
            && known.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    // Keys added by hand or by a later version: judge by the name, erring on the side of hiding.
    for (const QLatin1StringView word : { "password"_L1, "accountcode"_L1, "hash"_L1, "secret"_L1 }) {
        if (key.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

const QList<SettingKey>& Settings::knownSettings()
{
    // Built on first use; initialising a function-local static is thread-safe in C++11, and later
    // calls return the same list.
    static const QList<SettingKey> keys = buildKnownSettings();
    return keys;
}

} // namespace drav
