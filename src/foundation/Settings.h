#pragma once

#include <QDate>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <array>
#include <memory>

class QSettings;

namespace drav {

// How a value of the store is read and written. Every value is text underneath; the type tells the
// readers how to convert it and `dravctl settings` how to show it.
enum class SettingType {
    Text,
    Number, // decimal text
    YesNo, // "True"/"False"; "1", "0" and "-1" are read too
    Date, // "mm/dd/yyyy"
    Color, // decimal text of a 0x00BBGGRR number
};

// One key the programs know, for `dravctl settings` and the README.
struct SettingKey
{
    QString section;
    QString key;
    SettingType type;
    QString defaultValue; // as the text the readers fall back to; empty when the default is empty or "today"
    bool secret; // never printed or logged
    QString meaning;
};

// The eighteen System Options of `Options`/`SysOption<n>`, by their numbers on the System Options screen.
enum class SystemOption {
    FullPageTra = 0,
    PrePrintedTra = 1,
    SeparateReceiptPaper = 2,
    EncoderNameOnTra = 3,
    DuesCheckOnCash = 4,
    RestrictReceiptDate = 5,
    LevelFourMembers = 6, // "Only Level 4 and above can ..." options, 6 to 12
    LevelFourDr = 7,
    LevelFourStr = 8,
    LevelFourRep = 9,
    LevelFourApproval = 10,
    LevelFourExpenses = 11,
    LevelFourReports = 12,
    CashSalesMonitor = 13,
    AnimateWindows = 14,
    AudioAssistant = 15,
    NegativeStock = 16,
    StrictLockDate = 17,
};

// How a System Option is read. The two forms differ for a missing value and for values other than 0 and 1.
enum class OptionRead {
    // On only when the stored value is exactly 1; a missing value takes the option's default of the table.
    ExactlyOne,
    // On for any non-zero whole number; a missing value is off. The start-up reads of the dues check on cash
    // purchases and of the audio assistant use it.
    AnyNonZero,
};

// One row of the System Options table.
struct SystemOptionEntry
{
    int number;
    QLatin1StringView caption;
    int defaultValue; // 0 or 1
    int editableFromLevel; // 0 = any level
};

// A per-user font of one control, stored as four plain values.
struct FontSetting
{
    QString name;
    int size = 0;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontSetting&, const FontSetting&) = default;
};

// One of the company's two FTP accounts (sections `FTPServer1` and `FTPServer2`).
struct FtpAccount
{
    QString host;
    int port = 21;
    QString user;
    QString password;
};

// The per-user settings store of application `MORDRAVEN`, shared by every program of the suite.
//
// Location: with DRAVENLE_CONFIG_DIR set, the INI file <DRAVENLE_CONFIG_DIR>/MORDRAVEN/MORDRAVEN.conf (tests
// and scripts use this); otherwise the platform's per-user store for organisation and application
// "MORDRAVEN". The file holds secrets (FTP passwords, the SMS account code, the master password hash), so
// it is created readable by its owner only and kept so after every write.
//
// Reading never creates a key or the file. Every read looks at the file again, so a value written by
// another program of the same user (the launcher, dravctl) is seen without restarting.
class Settings
{
public:
    static constexpr int SystemOptionCount = 18;

    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The file (or, on Windows without DRAVENLE_CONFIG_DIR, the registry path) the store lives in.
    QString fileName() const;

    // ---- Generic access. Section and key names hold no "/" or "\": such a name reads the default and
    // is never written. Writers return false when the value could not be stored.

    QString readText(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool writeText(const QString& section, const QString& key, const QString& value);
    // Decimal text; empty or not a whole number gives the default.
    int readNumber(const QString& section, const QString& key, int defaultValue) const;
    bool writeNumber(const QString& section, const QString& key, int value);
    // "True"/"False" in any case, or a whole number (non-zero = yes); anything else gives the default.
    bool readYesNo(const QString& section, const QString& key, bool defaultValue) const;
    bool writeYesNo(const QString& section, const QString& key, bool value);
    // "mm/dd/yyyy" (also "m/d/yyyy" and the "mmmm d, yyyy" of the report screens); otherwise the default.
    QDate readDate(const QString& section, const QString& key, const QDate& defaultValue) const;
    bool writeDate(const QString& section, const QString& key, const QDate& value);
    // Decimal text of a 0x00BBGGRR colour.
    int readColor(const QString& section, const QString& key, int defaultValue) const;
    bool writeColor(const QString& section, const QString& key, int value);
    bool contains(const QString& section, const QString& key) const;
    bool remove(const QString& section, const QString& key);

    // ---- System Options.

    static const std::array<SystemOptionEntry, SystemOptionCount>& systemOptions();
    // Whether an option is on, read in the given form. An option number outside 0..17 is off.
    bool option(SystemOption which, OptionRead mode) const;
    void setSysOption(int n, bool on);
    // Whether a user of this level may change option n on the System Options screen.
    static bool canEditOption(int n, int level);
    // The rule of the "Only Level 4 and above can" options: allowed when (the option is off or the level
    // is 4 or more) and the level is at least 3.
    static bool levelRuleAllows(bool optionOn, int level);

    // ---- Server folder.

    // The default server folder of the platform, ending with a separator.
    static QString defaultServerFolder(bool online);
    QString serverPath() const; // as stored, empty when never set
    void setServerPath(const QString& folder);
    // Start-up resolution: an empty value is first stored as the offline default (whatever the mode), then
    // read again with the default of the mode. The result always ends with a separator.
    QString resolveServerPath(bool online);

    // ---- Main program keys (section / key in the comments; defaults as returned when missing).

    int animateSpeed() const; // Options/AnimateSpeed, 1500
    int cashVaultValueDisp() const; // Options/CashVaultValueDisp, 1
    bool xCashHideRate() const; // Options/xCashHideRate, no
    void setXCashHideRate(bool yes);
    QString useYear() const; // Options/UseYear, empty
    void setUseYear(const QString& year);
    QString useOutlet() const; // Options/UseOutlet, empty
    void setUseOutlet(const QString& branch);
    bool rangeDate() const; // Options/RangeDate, yes
    void setRangeDate(bool range);
    // Options/RangeDef1..RangeDef3, default today; n outside 1..3 gives today and writes nothing.
    QDate rangeDef(int n, const QDate& today) const;
    void setRangeDef(int n, const QDate& date);
    int useGroupCheck() const; // Options/UseGroupCheck, 0
    void setUseGroupCheck(int value);
    int decimalSet() const; // Options/DecimalSet, 1; outside 0..3 reads as 1
    void setDecimalSet(int decimals);
    int sortingSet() const; // Options/SortingSet, 0; outside 0..1 reads as 0
    void setSortingSet(int direction);
    bool matrixPicVisible() const; // DataPath/MatrixPicVisible, yes
    void setMatrixPicVisible(bool visible);
    QString matrixPicPath() const; // DataPath/MatrixPicPath, empty
    int numOfItems() const; // NumOfItems/Value, 21; outside 1..21 reads as 21
    void setNumOfItems(int lines);
    bool showCash() const; // ShowCash/Value, yes
    void setShowCash(bool cash);

    // Schedule generator settings (<section>/Value): a missing or unreadable value is stored with its
    // default before it is returned, so the store always shows what the last generation used.
    int storedInterval(const QString& section, int defaultValue);
    int weekInterval(); // WeekInterval, 0
    int monthInterval(int table); // MonthInterval (table 1) .. MonthInterval5: 37, 45, 60, 90, 180
    int repetition(); // Repetition, 2000

    QString fleaTickDateSMS() const; // FleaTick/DateSMS, "mm/dd/yyyy" text, empty
    void setFleaTickDateSMS(const QDate& day);

    // Quillfen/PrintSetting: "1" or "2"; anything else reads as "1".
    QString printSetting() const;
    // The login's repair: anything but "1" or "2" (a missing value too) is stored as "1". Returns the value.
    QString normalizePrintSetting();
    // The report engine's destination: "1" -> 0 (preview), "2" -> 1 (printer).
    int printDestination() const;
    void setPrintDestination(int destination);

    // Colors/<key>: the default of the key (the main program's table), 0xFF8080 for a key not listed.
    static int defaultColor(const QString& key);
    int color(const QString& key) const;
    void setColor(const QString& key, int color);

    // Per-user fonts: sections <user>FontName, <user>FontSize, <user>FontBold, <user>FontItalic, key
    // <screen><control><index> (index empty for a single control). Each missing part takes the control's
    // design font.
    FontSetting font(const QString& user, const QString& screen, const QString& control, const QString& index,
        const FontSetting& designFont) const;
    void setFont(const QString& user, const QString& screen, const QString& control, const QString& index,
        const FontSetting& font);

    // ---- Launcher keys.

    QString serverName() const; // ServerName/Value, empty
    void setServerName(const QString& name);
    QString serverBranch() const; // ServerBranch/Value, empty
    void setServerBranch(const QString& branch);
    int menuBackColor() const; // MenuBackColor/Value, 1010219 (0x0F6A2B)
    void setMenuBackColor(int color);
    int serviceIntervalPosition() const; // MorvaneServ/TimeInterval, 1 (5 minutes)
    void setServiceIntervalPosition(int position);
    int serverSetupColor() const; // Colors/MyUserForm as the launcher reads it, 32768 (0x008000)
    void setServerSetupColor(int color);

    // ---- Deployment values: what one company's installation fills in (see knownSettings()).

    QString companyName() const; // Company/Name
    QString companyAddress() const; // Company/Address
    QString companyTelephone() const; // Company/Telephone
    QString companyTin() const; // Company/TIN
    QString companyWebAddress() const; // Company/WebAddress
    QString branchFileAddress() const; // Company/BranchFileURL
    // "2" selects server 2; anything else (an empty or missing number, "0", "3") server 1.
    static int ftpServerIndex(const QString& serverNumber);
    FtpAccount ftpAccount(const QString& serverNumber) const;
    void setFtpAccount(int server, const FtpAccount& account);
    QString smsGatewayUrl() const; // SMSGateway/URL
    QString smsAccountCode() const; // SMSGateway/AccountCode
    int smsTimeoutSeconds() const; // SMSGateway/TimeoutSeconds, 30; zero or less reads as 30
    QString smsCaFile() const; // SMSGateway/CAFile, empty: a CA file trusted besides the system's
    QString masterPasswordHash() const; // Security/MasterPasswordHash
    void setMasterPasswordHash(const QString& hash);
    QString alertNumber() const; // Alerts/Number: the delivery alert number used when the library has none
    // Security/DefaultPassphrase, "tivrelon": the password of a new account and of a reset one. Shown to the
    // administrator who resets a password, so that it can be passed on: not a secret.
    QString defaultUserPassword() const;

    // ---- Catalogue.

    // True for passwords, account codes and hashes: values never printed, logged or shown.
    static bool isSecretKey(const QString& section, const QString& key);
    // Every fixed key of the suite (per-user font keys are not listed: their names depend on the user).
    static const QList<SettingKey>& knownSettings();

private:
    void refresh() const;
    bool commit();
    void prepareFile();

    std::unique_ptr<QSettings> m_store;
    bool m_fileStore = true;
};

} // namespace drav
