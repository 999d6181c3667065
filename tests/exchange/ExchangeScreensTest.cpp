// The exchange entries of the cashier's Utilities menu driven offscreen: which entries a login sees, the file
// each asks for, the outcome shown as the core gives it, refused files leaving every byte as it was, and the
// head office's document export with its progress window and its stop.
#include "exchange/ui/ExchangeScreens.h"

#include "ExchangeFiles.h"
#include "exchange/IncomingFile.h"
#include "exchange/ui/ExchangeProgress.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "session/Session.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace drav;
using namespace drav::ui;
using namespace Qt::StringLiterals;
using exchange::ExchangeEntry;
using exchange::IncomingKind;
using schema::DbKind;

namespace {

// Answers the file dialogs from a queue and keeps what was asked.
class ScriptedChooser : public ExchangeFileChooser
{
public:
    // Records every request, then returns the next queued path. An empty queue returns an empty
    // string, which the screens treat as a cancelled dialog.
    QString choose(const Request& request) override
    {
        asked << request;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QList<Request> asked;
    QStringList answers;
};

// Appended to recdesc in fillHeadOffice to mark a T.R.A. as submitted, so the document export
// sends it.
const QString Mark = u"\u00BA"_s;

} // namespace

// QtTest runs each private slot as a test, calling init before it and cleanup after it, so every
// test starts from new files and a new menu.
class ExchangeScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entriesFollowTheLogin_data();
    void entriesFollowTheLogin();
    void eachEntryAsksForItsFile_data();
    void eachEntryAsksForItsFile();
    void theLibraryImportInstallsTheChosenFile();
    void nothingChosenChangesNothing();
    void refusedFilesAreShownAsTheCheckFoundThem_data();
    void refusedFilesAreShownAsTheCheckFoundThem();
    void headOfficeImportsNeedLevelFive();
    void theLibraryExportOffersABackupCopy_data();
    void theLibraryExportOffersABackupCopy();
    void theDocumentExportShowsItsProgress();
    void escapeStopsTheDocumentExportBetweenOutlets();
    void theRepairAsksThroughThePrompter();

private:
    void atBranch(int level);
    void atHeadOffice(int level);
    QAction* entry(const char* name);
    QString serverFolder() const { return m_env->path(u"server"_s) + u"/"_s; }

    // Held through pointers so init can rebuild them and cleanup can destroy them in a chosen
    // order.
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<FixedClock> m_clock;
    Session m_session;
    test::ScriptedPrompter m_prompter;
    ScriptedChooser m_chooser;
    // Owns the menu bar and, through it, the Utilities menu that m_utilities points into.
    std::unique_ptr<QWidget> m_owner;
    QMenu* m_utilities = nullptr;
};

// Resetting the prompter, chooser and session keeps one test's queued answers and recorded
// requests from reaching the next. The session's paths point into the environment, and the
// library, transaction and user files exist before any entry runs.
void ExchangeScreensTest::init()
{
    m_env = std::make_unique<test::TestEnvironment>();
    m_settings = std::make_unique<Settings>();
    m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(10, 15)));
    m_prompter = {};
    m_chooser = {};
    m_session = {};
    m_session.loggedIn = true;
    m_session.userName = u"ANNA"_s;
    m_session.activeYear = u"2026"_s;
    m_session.paths.serverFolder = serverFolder();
    m_session.paths.userDatabase = m_env->path(u"server/Holvard/holvard.mdb"_s);
    m_session.paths.libraryDatabase = m_env->path(u"server/Holvard/KORBLIB.mdb"_s);
    m_session.paths.transactionDatabase = m_env->path(u"server/DataServ/MAIN/2026/KORB.mdb"_s);
    test::makeLibrary(m_session.paths.libraryDatabase);
    test::makeFile(m_session.paths.transactionDatabase, static_cast<int>(DbKind::Transaction));
    test::makeFile(m_session.paths.userDatabase, static_cast<int>(DbKind::Users));
    // The library export writes into Systems/dummy, and the chooser's answers point into
    // downloads, so both folders must exist.
    QDir().mkpath(m_env->path(u"Systems/dummy"_s));
    QDir().mkpath(m_env->path(u"downloads"_s));
}

void ExchangeScreensTest::cleanup()
{
    m_owner.reset();
    m_utilities = nullptr;
    m_settings.reset();
    m_env.reset();
}

// Offline branch with a two-word name, so file patterns and names with a space get tested. The
// entries are chosen when the menu is built, so the session has to be complete before
// addExchangeEntries is called.
void ExchangeScreensTest::atBranch(int level)
{
    m_session.online = false;
    m_session.level = level;
    m_session.activeBranch = u"BACOLOD CITY"_s;
    m_session.areaCode = u"000012"_s;
    m_owner = std::make_unique<QWidget>();
    auto* bar = new QMenuBar(m_owner.get());
    m_utilities = bar->addMenu(u"&Utilities"_s);
    const ExchangeScreenContext context { m_session, *m_settings, *m_clock, m_prompter, m_chooser,
        m_env->path(u"Systems"_s) + u"/"_s };
    addExchangeEntries(*m_utilities, context);
}

void ExchangeScreensTest::atHeadOffice(int level)
{
    // atBranch builds a branch menu first. The session then switches to online PURCHASING, and a
    // new owner replaces the old one, so the menu is rebuilt for the head office and the branch
    // menu is destroyed.
    atBranch(level);
    m_session.online = true;
    m_session.activeBranch = u"PURCHASING"_s;
    m_session.areaCode = u"000001"_s;
    m_owner = std::make_unique<QWidget>();
    auto* bar = new QMenuBar(m_owner.get());
    m_utilities = bar->addMenu(u"&Utilities"_s);
    const ExchangeScreenContext context { m_session, *m_settings, *m_clock, m_prompter, m_chooser,
        m_env->path(u"Systems"_s) + u"/"_s };
    addExchangeEntries(*m_utilities, context);
}

// Finds the action by its object name, or returns null if this login's menu lacks it.
QAction* ExchangeScreensTest::entry(const char* name)
{
    return m_utilities->findChild<QAction*>(QString::fromLatin1(name));
}

// The expected names are in menu order. Level 2 gets nothing, level 4 adds the library export, and
// the head office has no repair entry.
void ExchangeScreensTest::entriesFollowTheLogin_data()
{
    QTest::addColumn<bool>("headOffice");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("documentsCaption");
    const QString import = u"Import TRA/STR File from PURCHASING (Copy Data to this Branch)"_s;
    const QString exportCaption = u"Export TRA/STR File to Morvane Website (Copy Data from this Branch)"_s;
    QTest::newRow("branch, level 2") << false << 2 << QStringList {} << QString();
    QTest::newRow("branch, level 3") << false << 3
                                     << QStringList { u"libraryImportEntry"_s, u"documentsEntry"_s,
                                            u"overrideEntry"_s, u"usersEntry"_s, u"cleanWrongEntry"_s }
                                     << import;
    QTest::newRow("branch, level 4") << false << 4
                                     << QStringList { u"libraryImportEntry"_s, u"libraryExportEntry"_s,
                                            u"documentsEntry"_s, u"overrideEntry"_s, u"usersEntry"_s,
                                            u"cleanWrongEntry"_s }
                                     << import;
    QTest::newRow("head office, level 5") << true << 5
                                          << QStringList { u"libraryImportEntry"_s, u"libraryExportEntry"_s,
                                                 u"documentsEntry"_s, u"overrideEntry"_s, u"usersEntry"_s }
                                          << exportCaption;
}

void ExchangeScreensTest::entriesFollowTheLogin()
{
    QFETCH(bool, headOffice);
    QFETCH(int, level);
    QFETCH(QStringList, entries);
    QFETCH(QString, documentsCaption);
    headOffice ? atHeadOffice(level) : atBranch(level);
    QStringList names;
    // Separators carry no object name and are left out of the comparison.
    for (QAction* action : m_utilities->actions())
        if (!action->isSeparator())
            names << action->objectName();
    QCOMPARE(names, entries);
    if (!documentsCaption.isEmpty())
        QCOMPARE(entry("documentsEntry")->text(), documentsCaption);
}

// A space in the branch name becomes "?" in the filter pattern, so "BACOLOD CITY" stays one
// pattern. The override file uses the branch name in lower case, and the repair suggests no file
// name.
void ExchangeScreensTest::eachEntryAsksForItsFile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("library import") << u"libraryImportEntry"_s << u"Open Library Import Database"_s
                                    << u"Lib Import Files (morvlib.exe) (morvlib*.exe)"_s << u"morvlib.exe"_s;
    // A branch name of two words stays one pattern.
    QTest::newRow("document import") << u"documentsEntry"_s << u"Open TRA/STR Import File"_s
                                     << u"TRA/STR Import File (BACOLOD CITY-imp.exe) (BACOLOD?CITY-imp.exe)"_s
                                     << u"BACOLOD CITY-imp.exe"_s;
    QTest::newRow("inventory override")
        << u"overrideEntry"_s << u"Open Inventory Override Database"_s
        << u"Override Files (bacolod city-inv.exe) (bacolod?city-inv.exe)"_s << u"bacolod city-inv.exe"_s;
    QTest::newRow("user database") << u"usersEntry"_s << u"Open Offline Users Database"_s
                                   << u"Offline User Files (holvard.exe) (holvard*.exe)"_s
                                   << u"holvard.exe"_s;
    QTest::newRow("repair") << u"cleanWrongEntry"_s << u"Open the STR/TRA Import Database (The Wrong One)"_s
                            << u"Override Files (bacolod city*.exe) (bacolod?city*.exe)"_s << QString();
}

void ExchangeScreensTest::eachEntryAsksForItsFile()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, fileName);
    atBranch(5);
    // A folder used before is where the next dialog opens.
    m_settings->writeText(u"Exchange"_s, u"Folder"_s, m_env->path(u"downloads"_s));
    const auto checksumsBefore = test::checksums(serverFolder());
    // The chooser has no answer queued, so the dialog counts as cancelled: no message, and the
    // server files stay byte for byte as they were.
    entry(action.toLatin1().constData())->trigger();
    QCOMPARE(m_chooser.asked.size(), 1);
    const ExchangeFileChooser::Request& request = m_chooser.asked.first();
    QCOMPARE(request.title, title);
    QCOMPARE(DialogFileChooser::filterLine(request), filter);
    QCOMPARE(request.fileName, fileName);
    QCOMPARE(request.folder, m_env->path(u"downloads"_s));
    QVERIFY(!request.save);
    // Cancelled: not a word, not a byte.
    QVERIFY(m_prompter.shown.isEmpty());
    QCOMPARE(test::checksums(serverFolder()), checksumsBefore);
}

void ExchangeScreensTest::theLibraryImportInstallsTheChosenFile()
{
    atBranch(3);
    const QString chosen = m_env->path(u"downloads/morvlib.exe"_s);
    test::makeLibrary(chosen, u"00000009"_s, u"SHAMPOO 200ML"_s);
    m_chooser.answers = { chosen };
    entry("libraryImportEntry")->trigger();

    // Exactly one message: the success text followed by the path of the kept copy.
    QCOMPARE(m_prompter.shown.size(), 1);
    const QString shown = m_prompter.shown.first();
    QVERIFY2(
        shown.startsWith(u"Importing of Library Database successful.\n\nThe previous library is kept as "_s),
        qPrintable(shown));
    QCOMPARE(test::textIn(m_session.paths.libraryDatabase, u"SELECT group_concat(itemname) FROM ITEMS"_s),
        u"SHAMPOO 200ML"_s);
    // The copy named in the message holds the library as it was.
    const QString kept = shown.section(u" is kept as "_s, 1).chopped(1);
    QVERIFY(kept.contains(u"KORBLIB.mdb.before-import-20261213-101500"_s));
    QCOMPARE(test::textIn(kept, u"SELECT group_concat(itemname) FROM ITEMS"_s), u"LOTION 100ML"_s);
    // The next dialog opens where this file came from.
    QCOMPARE(m_settings->readText(u"Exchange"_s, u"Folder"_s), QFileInfo(chosen).absolutePath());
}

// Every entry but the library export opens a file dialog first. With nothing chosen, five requests
// are recorded, nothing is shown and nothing changes.
void ExchangeScreensTest::nothingChosenChangesNothing()
{
    atBranch(5);
    const auto before = test::checksums(serverFolder());
    for (QAction* action : m_utilities->actions()) {
        if (action->isSeparator() || action->objectName() == u"libraryExportEntry"_s)
            continue;
        action->trigger();
    }
    QCOMPARE(m_chooser.asked.size(), 5);
    QVERIFY2(m_prompter.shown.isEmpty(), qPrintable(m_prompter.shown.join(u" | "_s)));
    QCOMPARE(test::checksums(serverFolder()), before);
}

// The kind is stored as an int so QTest can carry it. An empty sql column means the chosen file is
// plain text, not a database.
void ExchangeScreensTest::refusedFilesAreShownAsTheCheckFoundThem_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sql"); // applied to a sound file of the kind; empty: a text file
    QTest::addColumn<QString>("prefix"); // what the entry says before the check's finding
    QTest::newRow("a text file as the library")
        << u"libraryImportEntry"_s << int(IncomingKind::Library) << QString() << QString();
    QTest::newRow("a library missing a column") << u"libraryImportEntry"_s << int(IncomingKind::Library)
                                                << u"ALTER TABLE ITEMS DROP COLUMN itemtype"_s << QString();
    QTest::newRow("an import file with a fifth table")
        << u"documentsEntry"_s << int(IncomingKind::Documents) << u"CREATE TABLE EXTRAS (x TEXT)"_s
        << u"Warning!!!\n\nTRA/STR File is not a valid Import File.\n"_s;
    QTest::newRow("a user database with a trigger")
        << u"usersEntry"_s << int(IncomingKind::Users)
        << u"CREATE TRIGGER wipe AFTER INSERT ON outlets BEGIN DELETE FROM logger; END"_s << QString();
}

void ExchangeScreensTest::refusedFilesAreShownAsTheCheckFoundThem()
{
    QFETCH(QString, action);
    QFETCH(int, kind);
    QFETCH(QString, sql);
    QFETCH(QString, prefix);
    atBranch(5);
    // The working file of the document import exists before the baseline, so a refused import must
    // leave it untouched as well.
    test::makeFile(m_env->path(u"Systems/dummy/strport.mdb"_s), static_cast<int>(DbKind::StrPort));
    const QString chosen = m_env->path(u"downloads/incoming.exe"_s);
    if (sql.isEmpty()) {
        test::writeFile(chosen, "Not a database at all.\n");
    } else {
        const auto incoming = static_cast<IncomingKind>(kind);
        if (incoming == IncomingKind::Library)
            test::makeLibrary(chosen);
        else
            test::makeFile(chosen,
                static_cast<int>(incoming == IncomingKind::Documents ? DbKind::StrPort : DbKind::Users));
        test::runOn(chosen, sql);
    }
    // Every database and the chosen file (the settings keep the folder used, nothing else).
    const auto files = [this] {
        QMap<QString, QByteArray> all;
        for (const QString& folder :
            { serverFolder(), m_env->path(u"Systems"_s), m_env->path(u"downloads"_s) })
            all.insert(test::checksums(folder));
        return all;
    };
    const auto before = files();
    // The expected wording comes from the same check that the entry runs, so the screen must show
    // the check's finding unchanged. Only the document entry puts its own warning in front of it.
    const exchange::IncomingFile check
        = exchange::IncomingFile::check(chosen, static_cast<IncomingKind>(kind));
    QVERIFY(!check.valid());
    m_chooser.answers = { chosen };
    entry(action.toLatin1().constData())->trigger();
    QCOMPARE(m_prompter.shown, QStringList { prefix + check.problem() });
    QCOMPARE(files(), before);
}

// Online at level 4, each of the three imports refuses before any dialog opens: the chooser is
// never asked and no file changes.
void ExchangeScreensTest::headOfficeImportsNeedLevelFive()
{
    atHeadOffice(4);
    const auto before = test::checksums(serverFolder());
    for (const char* name : { "libraryImportEntry", "overrideEntry", "usersEntry" }) {
        m_prompter.shown.clear();
        entry(name)->trigger();
        QCOMPARE(m_prompter.shown,
            QStringList { u"Sorry, Only users with Level Access of 5 can use this option Online."_s });
    }
    QVERIFY(m_chooser.asked.isEmpty());
    QCOMPARE(test::checksums(serverFolder()), before);
}

void ExchangeScreensTest::theLibraryExportOffersABackupCopy_data()
{
    QTest::addColumn<bool>("backup");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// The success message asks about a backup copy, answered from boxAnswers. Yes opens a save dialog
// and writes a byte-identical copy of the export, and No asks for nothing and writes no copy.
void ExchangeScreensTest::theLibraryExportOffersABackupCopy()
{
    QFETCH(bool, backup);
    atBranch(4);
    const QString copy = m_env->path(u"downloads/library backup.mdb"_s);
    m_prompter.boxAnswers = { backup };
    m_chooser.answers = { copy };
    entry("libraryExportEntry")->trigger();

    QCOMPARE(m_prompter.shown,
        QStringList { u"Exporting of Library Database successful.\n\nDo you want to Save a Backup Copy?"_s });
    const QString exported = m_env->path(u"Systems/dummy/export.mdb"_s);
    QCOMPARE(test::textIn(exported, u"SELECT itemname FROM ITEMS"_s), u"LOTION 100ML"_s);
    QCOMPARE(m_chooser.asked.size(), backup ? 1 : 0);
    QCOMPARE(QFileInfo::exists(copy), backup);
    if (backup) {
        QCOMPARE(m_chooser.asked.first().title, u"Export Database Backup"_s);
        QVERIFY(m_chooser.asked.first().save);
        QCOMPARE(test::checksums(m_env->path(u"downloads"_s)).value(u"library backup.mdb"_s),
            test::checksums(m_env->path(u"Systems/dummy"_s)).value(u"export.mdb"_s));
    }
}

namespace {

// Three outlets; the first has a submitted T.R.A. and an unsubmitted one.
void fillHeadOffice(const Session& session)
{
    // No outlet has a branch address, so every file is named after its description in capitals.
    test::runOn(session.paths.userDatabase,
        u"INSERT INTO outlets (codes, descriptions, branchadd) VALUES ('000012', 'Bacolod', ''), "
        "('000013', 'Iloilo', ''), ('000014', 'Cebu', '')"_s);
    Database db(session.paths.transactionDatabase);
    // Only 000200 ends its recdesc with the mark. 000201 is left unsubmitted and must not be
    // exported.
    db.exec("INSERT INTO TRA (TRANo, nameadd, recdesc, tratype) VALUES ('000200', 'Lacson St., Bacolod', ?, "
            "'IOU'), ('000201', 'Bacolod', 'ANNA', 'IOU')",
        u"ANNA"_s + Mark);
}

// Watches the progress window at each turn of the event loop; acts once on the first step that holds text.
class ProgressWatch : public QObject
{
public:
    // The zero-interval timer fires at each turn of the event loop while the export runs its
    // progress window. It records a step text only when it differs from the last one recorded, and
    // presses Escape once, on the first text containing the awaited string.
    ProgressWatch(QString holding, bool pressEscape)
        : m_holding(std::move(holding))
        , m_escape(pressEscape)
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<ExchangeProgress*>(w);
                if (!progress || !progress->isVisible())
                    continue;
                const QString text = progress->stepText();
                if (steps.isEmpty() || steps.last() != text)
                    steps << text;
                if (m_escape && !m_pressed && text.contains(m_holding)) {
                    m_pressed = true;
                    QTest::keyClick(progress, Qt::Key_Escape);
                }
            }
        });
        m_timer.start();
    }
    QStringList steps;

private:
    QTimer m_timer;
    QString m_holding;
    bool m_escape;
    bool m_pressed = false;
};

} // namespace

// Every outlet gets a file, including the two with no submitted document. The export opens no file
// dialog.
void ExchangeScreensTest::theDocumentExportShowsItsProgress()
{
    atHeadOffice(5);
    fillHeadOffice(m_session);
    ProgressWatch watch(QString(), false);
    entry("documentsEntry")->trigger();

    QCOMPARE(m_prompter.shown, QStringList { u"Finished Exporting TRA/STR Database to Morvane Website."_s });
    const QString folder = serverFolder() + u"Holvard/STRPort"_s;
    QCOMPARE(QDir(folder).entryList(QDir::Files),
        (QStringList { u"BACOLOD-imp.exe"_s, u"CEBU-imp.exe"_s, u"ILOILO-imp.exe"_s }));
    QCOMPARE(
        test::textIn(folder + u"/BACOLOD-imp.exe"_s, u"SELECT group_concat(TRANo) FROM TRA"_s), u"000200"_s);
    // Each outlet and each document went by in the window, then the end.
    QVERIFY2(watch.steps.contains(u"BACOLOD - 000200"_s), qPrintable(watch.steps.join(u" | "_s)));
    QVERIFY(watch.steps.contains(u"ILOILO"_s));
    QCOMPARE(watch.steps.last(), u"FINISHED"_s);
    QVERIFY(m_chooser.asked.isEmpty());
}

void ExchangeScreensTest::escapeStopsTheDocumentExportBetweenOutlets()
{
    atHeadOffice(5);
    fillHeadOffice(m_session);
    // Escape is pressed while Bacolod's document is shown. The stop is honoured between outlets,
    // so Bacolod's file is finished and the Iloilo step never appears.
    ProgressWatch watch(u"BACOLOD - 000200"_s, true);
    entry("documentsEntry")->trigger();

    QCOMPARE(m_prompter.shown,
        QStringList { u"The export was stopped.\nFiles written before the stop: BACOLOD-imp.exe"_s });
    QCOMPARE(QDir(serverFolder() + u"Holvard/STRPort"_s).entryList(QDir::Files),
        QStringList { u"BACOLOD-imp.exe"_s });
    QVERIFY(!watch.steps.contains(u"ILOILO"_s));
    QVERIFY(!watch.steps.contains(u"FINISHED"_s));
}

// The T.R.A.'s nets of 150 count both lines. The wrong file holds the soap line, so the old net
// offered is 100. Answering Yes leaves the lotion line alone with nets of 100.
void ExchangeScreensTest::theRepairAsksThroughThePrompter()
{
    atBranch(3);
    // The branch's T.R.A. took a line from the wrong file: its net amount counts that line.
    {
        Database db(m_session.paths.transactionDatabase);
        db.exec("INSERT INTO TRA (TRANo, nets, recdesc, tratype) VALUES ('000300', 150, 'ANNA', 'OTC')");
        db.exec(
            "INSERT INTO TRADetails (TRANo, itemcode, itemdesc, pricecode, price, pricedesc, qty, "
            "grossamount, discount, netamount) VALUES ('000300', '00000001', 'LOTION', '001', 100, "
            "'RETAIL', 1, 100, 0, 100), ('000300', '00000002', 'SOAP', '001', 50, 'RETAIL', 1, 50, 0, 50)");
    }
    const QString wrong = m_env->path(u"downloads/bacolod city-imp.exe"_s);
    test::makeFile(wrong, static_cast<int>(DbKind::StrPort));
    test::runOn(wrong,
        u"INSERT INTO TRADetails (TRANo, itemcode, itemdesc, pricecode, price, pricedesc, qty, grossamount, "
        "discount, netamount) VALUES ('000300', '00000002', 'SOAP', '001', 50, 'RETAIL', 1, 50, 0, 50)"_s);
    m_chooser.answers = { wrong };
    m_prompter.messageAnswers = { 1 }; // Yes: use the old net amount
    m_prompter.boxAnswers = { true };
    entry("cleanWrongEntry")->trigger();

    // Two messages: the question about 000300 and the closing notice.
    QCOMPARE(m_prompter.shown.size(), 2);
    QVERIFY2(m_prompter.shown.first().startsWith(u"TRA No.: 000300 needs confirmation."_s),
        qPrintable(m_prompter.shown.first()));
    QCOMPARE(m_prompter.shown.last(), u"Finished Cleaning the TRA Table."_s);
    QCOMPARE(test::textIn(m_session.paths.transactionDatabase, u"SELECT nets FROM TRA"_s).toDouble(), 100.0);
    QCOMPARE(test::countIn(m_session.paths.transactionDatabase, u"SELECT count(*) FROM TRADetails"_s), 1);
}

// Creates the application object that the widgets need and runs the slots above as one test
// program.
QTEST_MAIN(ExchangeScreensTest)
#include "ExchangeScreensTest.moc"
