/*
 * Qt Test suite for the branch-and-year picker. Each test builds the form over a DataServ-like
 * folder of branch folders holding year folders. It drives the form with keys and mouse clicks,
 * then checks the chosen selection and what was saved in `Settings`. `init` creates MAIN with one
 * complete year, NORTH with a complete year plus a year folder holding only a KORB.mdb of filler
 * bytes, and a TEMP folder, which the branch list must leave out. The recording prompter shows
 * whether any message was raised, the fixed clock sets the year the create button offers, and
 * animation is turned off.
 */
#include "library/ui/BranchYearForm.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "foundation/ui/WindowConventions.h"
#include "support/ChoosingPrompter.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace drav;
using namespace drav::ui;

class BranchYearFormTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh environment, settings and prompter, so nothing one test saves reaches
    // the next.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_settings = std::make_unique<Settings>();
        m_prompter = test::ChoosingPrompter {};
        WindowConventions::setAnimate(false);
        makeYear(QStringLiteral("MAIN"), QStringLiteral("2025"));
        makeYear(QStringLiteral("NORTH"), QStringLiteral("2026"));
        QDir().mkpath(dataPath() + QStringLiteral("NORTH/2024"));
        test::writeFile(dataPath() + QStringLiteral("NORTH/2024/KORB.mdb"), QByteArray(4096, '\x07'));
        QDir().mkpath(dataPath() + QStringLiteral("TEMP"));
    }
    void cleanup()
    {
        m_settings.reset();
        m_env.reset();
    }

    void showsTheBranchesAndConnectsWithF2();
    void enterAndDoubleClickConnectToo();
    void anUnfinishedYearChangesTheCaption();
    void theCreateButtonStartsTheCurrentYear();
    void closingLeavesEverythingUnchanged();

private:
    // Asks the environment for a dummy child "x" and chops that last character, leaving the
    // DataServ path with its trailing separator, which every caller appends to directly.
    QString dataPath() const { return m_env->path(QStringLiteral("server/DataServ/x")).chopped(1); }
    // Creates the three databases a complete year needs; only the transaction database is stamped
    // with the program version.
    void makeYear(const QString& branch, const QString& year)
    {
        const QString folder = dataPath() + branch + QLatin1Char('/') + year;
        QDir().mkpath(folder);
        schema::createDatabaseFile(
            folder + QStringLiteral("/KORB.mdb"), schema::DbKind::Transaction, programVersionText());
        schema::createDatabaseFile(folder + QStringLiteral("/KORBSMS.mdb"), schema::DbKind::Sms);
        schema::createDatabaseFile(folder + QStringLiteral("/KORBTMP.mdb"), schema::DbKind::Companion);
    }
    // The form reads the data folder, the starting outlet and year and the program version, and
    // writes the chosen outlet and year into `m_settings`.
    std::unique_ptr<BranchYearForm> form(const QString& outlet, const QString& year)
    {
        return std::make_unique<BranchYearForm>(
            dataPath(), outlet, year, programVersionText(), *m_settings, m_prompter, m_clock);
    }
    // Sorted so the comparison doesn't depend on the order the list shows.
    static QStringList items(QListWidget* list)
    {
        QStringList result;
        for (int i = 0; i < list->count(); ++i)
            result << list->item(i)->text();
        result.sort();
        return result;
    }

    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<Settings> m_settings;
    test::ChoosingPrompter m_prompter;
    FixedClock m_clock { QDateTime(QDate(2026, 5, 4), QTime(8, 0)) };
};

void BranchYearFormTest::showsTheBranchesAndConnectsWithF2()
{
    // The outlet is given in lower case, yet the list still selects NORTH.
    auto screen = form(QStringLiteral("north"), QStringLiteral("2026"));
    QCOMPARE(screen->windowTitle(), QStringLiteral("List of Available Branches  "));
    QCOMPARE(items(screen->branchList()), (QStringList { QStringLiteral("MAIN"), QStringLiteral("NORTH") }));
    QCOMPARE(screen->branchList()->currentItem()->text(), QStringLiteral("NORTH"));
    QCOMPARE(screen->yearList()->currentText(), QStringLiteral("2026"));
    // NORTH already has the clock's year, so the create button is hidden.
    QVERIFY(screen->createButton()->isHidden());
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));

    // Choosing another branch refills the years.
    QListWidgetItem* main = screen->branchList()->findItems(QStringLiteral("MAIN"), Qt::MatchExactly).first();
    screen->branchList()->setCurrentItem(main);
    QCOMPARE(screen->yearList()->count(), 1);
    QCOMPARE(screen->yearList()->currentText(), QStringLiteral("2025"));
    QVERIFY(!screen->createButton()->isHidden()); // MAIN has no 2026 yet

    // F2 on the year list connects: the form hides, keeps the selection and saves it as outlet and
    // year in settings.
    QTest::keyClick(screen->yearList(), Qt::Key_F2);
    QVERIFY(!screen->isVisible());
    QVERIFY(screen->selection().has_value());
    QCOMPARE(screen->selection()->branch, QStringLiteral("MAIN"));
    QCOMPARE(screen->selection()->year, QStringLiteral("2025"));
    QCOMPARE(m_settings->useOutlet(), QStringLiteral("MAIN"));
    QCOMPARE(m_settings->useYear(), QStringLiteral("2025"));
}

void BranchYearFormTest::enterAndDoubleClickConnectToo()
{
    {
        auto screen = form(QStringLiteral("MAIN"), QString());
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        // With no starting year given, Return on the branch list still connects to MAIN.
        QTest::keyClick(screen->branchList(), Qt::Key_Return);
        QVERIFY(screen->selection().has_value());
        QCOMPARE(screen->selection()->branch, QStringLiteral("MAIN"));
    }
    {
        auto screen = form(QStringLiteral("NORTH"), QStringLiteral("2026"));
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QListWidgetItem* item = screen->branchList()->currentItem();
        const QRect rect = screen->branchList()->visualItemRect(item);
        // A double-click is a press followed by the double-click itself on the same item.
        QTest::mousePress(screen->branchList()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(screen->branchList()->viewport(), Qt::LeftButton, {}, rect.center());
        QVERIFY(screen->selection().has_value());
        QCOMPARE(screen->selection()->branch, QStringLiteral("NORTH"));
        QCOMPARE(screen->selection()->year, QStringLiteral("2026"));
    }
}

void BranchYearFormTest::anUnfinishedYearChangesTheCaption()
{
    auto screen = form(QStringLiteral("NORTH"), QStringLiteral("2024"));
    // A year folder without the full set of databases is listed with a "*" and turns the connect
    // caption to UNFINISHED; choosing a complete year turns it back.
    QCOMPARE(screen->yearList()->currentText(), QStringLiteral("2024*"));
    QCOMPARE(screen->connectCaption()->text(), QStringLiteral("Selected Branch (UNFINISHED) = F2"));
    screen->yearList()->setCurrentIndex(screen->yearList()->findText(QStringLiteral("2026")));
    QCOMPARE(screen->connectCaption()->text(), QStringLiteral("Connect to Selected Branch = F2"));
    screen->yearList()->setCurrentIndex(screen->yearList()->findText(QStringLiteral("2024*")));
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    // F2 sent to the window itself also connects, and the selection drops the "*".
    QTest::keyClick(screen.get(), Qt::Key_F2);
    QVERIFY(screen->selection().has_value());
    QCOMPARE(screen->selection()->year, QStringLiteral("2024")); // the "*" is dropped
}

void BranchYearFormTest::theCreateButtonStartsTheCurrentYear()
{
    {
        // The block closes this connection before the form reads MAIN's databases.
        Database db(dataPath() + QStringLiteral("MAIN/2025/KORB.mdb"));
        db.exec("INSERT INTO MEMBERS (IDNo, lastname) VALUES ('000101', 'REYES')");
        db.exec("INSERT INTO TRA (TRANo) VALUES ('000001')");
    }
    auto screen = form(QStringLiteral("MAIN"), QStringLiteral("2025"));
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    // MAIN's only year is the one before the clock's, so the button offers the clock's year.
    QCOMPARE(screen->createButton()->text(), QStringLiteral("Create Year 2026"));
    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    QVERIFY(QFileInfo::exists(dataPath() + QStringLiteral("MAIN/2026/KORB.mdb")));
    QVERIFY(screen->createButton()->isHidden());
    QCOMPARE(screen->yearList()->count(), 2);
    QVERIFY(m_prompter.shown.isEmpty()); // success needs no word
    // The new year's database carries over the member but not the transaction, so MEMBERS counts 1
    // and TRA counts 0.
    Database db(dataPath() + QStringLiteral("MAIN/2026/KORB.mdb"), Database::Mode::ReadOnly);
    Query members(db, "SELECT count(*) FROM MEMBERS");
    members.next();
    QCOMPARE(members.integer(0), 1);
    Query documents(db, "SELECT count(*) FROM TRA");
    documents.next();
    QCOMPARE(documents.integer(0), 0);
}

void BranchYearFormTest::closingLeavesEverythingUnchanged()
{
    auto screen = form(QStringLiteral("MAIN"), QStringLiteral("2025"));
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    // Escape closes the form with no selection and without writing either setting; clicking the
    // close label below does the same.
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    QVERIFY(!screen->isVisible());
    QVERIFY(!screen->selection().has_value());
    QVERIFY(m_settings->useOutlet().isEmpty());
    QVERIFY(m_settings->useYear().isEmpty());

    auto again = form(QStringLiteral("MAIN"), QStringLiteral("2025"));
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again.get()));
    QTest::mouseClick(again->closeLabel(), Qt::LeftButton);
    QVERIFY(!again->isVisible());
    QVERIFY(!again->selection().has_value());
}

// Creates the application and runs each private slot as a test, with `init` and `cleanup` around
// each one.
QTEST_MAIN(BranchYearFormTest)
#include "BranchYearFormTest.moc"
