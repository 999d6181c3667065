// The main window and the member entry screen on a small display: 1366x768 pixels at 150 % scaling, which
// leaves 911x512 logical pixels. The offscreen platform is given that display before the application starts.
#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "foundation/report/ui/ChosenPrinter.h"
#include "foundation/ui/FormWindow.h"
#include "foundation/ui/ScreenScrollArea.h"
#include "foundation/ui/WindowConventions.h"
#include "members/RecordingAlertSender.h"
#include "members/ui/AddForm.h"
#include "members/ui/LookupGrid.h"
#include "members/ui/MainFormMembers.h"
#include "members/ui/MemberViewPanel.h"
#include "members/ui/SearchBar.h"
#include "session/MainShell.h"
#include "session/ServerFixture.h"
#include "session/Voice.h"
#include "session/ui/MainForm.h"
#include "session/ui/SuperForm.h"
#include "support/ModalDriver.h"
#include "support/ScreenRender.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace drav;
using namespace drav::ui;

namespace {

// 1366/1.5 is 910.67, which rounds to 911, and 768/1.5 is 512, the logical size the checks expect.
constexpr QSize LaptopScreen { 1366, 768 };
constexpr double Scaling = 1.5;

// Formats a rectangle as "x,y WxH" for the failure messages below.
QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class SmallScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests: it turns window animation off and reads the logical available
    // area each check measures against.
    void initTestCase()
    {
        WindowConventions::setAnimate(false);
        m_area = QGuiApplication::primaryScreen()->availableGeometry();
        // The platform took the display we gave it.
        QCOMPARE(m_area.width(), qRound(LaptopScreen.width() / Scaling));
        QCOMPARE(m_area.height(), qRound(LaptopScreen.height() / Scaling));
    }
    void init()
    {
        // Each test gets a fresh server fixture, so changed rows and chosen printers cannot leak
        // between tests.
        m_server = std::make_unique<test::ServerFixture>();
        m_server->settings->setSysOption(14, false); // screens appear at once
        {
            Database korb(m_server->transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026")));
            // Member 000012 gets two overlong address lines and remarks, so that its view must
            // wrap and scroll.
            korb.exec("UPDATE MEMBERS SET address = ?, address2 = ?, remarks = ? WHERE IDNo = '000012'",
                QStringLiteral("BLOCK 12 LOT 34 PHASE 2 SAMPAGUITA STREET CORNER ILANG-ILANG ROAD, BARANGAY "
                               "SAN ISIDRO LABRADOR, MUNICIPALITY OF SANTA MARIA, PROVINCE OF BULACAN"),
                QString(200, QLatin1Char('Q')), QStringLiteral("PREFERS DELIVERIES ON SATURDAYS"));
        }
        {
            Database library(m_server->libraryDatabase());
            library.exec(
                "INSERT INTO AREA (codes, description, description2) VALUES ('100201', 'MAIN', 'BRANCH')");
        }
        m_prompter = std::make_unique<test::ScriptedPrompter>();
        m_voice = std::make_unique<Voice>(m_speaker, false);
        m_shell = std::make_unique<MainShell>(
            *m_server->settings, *m_prompter, m_server->clock, *m_voice, m_server->startup(),
            [](int, int) { return 1; }, m_started.starter());
        m_form = std::make_unique<MainForm>(
            *m_shell, *m_server->settings, *m_prompter, m_server->clock, *m_voice);
        m_form->setBranchChooser(&m_chooser);
        m_context = std::make_unique<MemberScreenContext>(MemberScreenContext {
            m_shell->session(), *m_server->settings, m_server->clock, *m_prompter, m_alerts });
        // The returned handles give the tests the search bar and the member view that were
        // attached to the window.
        m_screens = attachMemberScreens(*m_form, *m_context);
        // As the program shows it: over the screen's whole available area.
        m_form->setGeometry(m_area);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    // The form goes first, since it was built over the shell, and the server goes last, since the
    // others use its settings and clock.
    void cleanup()
    {
        m_form.reset();
        m_shell.reset();
        m_context.reset();
        m_server.reset();
    }

    void theMainWindowFitsTheDisplay();
    void theEntryScreenFitsTheDisplayAndScrollsToTheFocus();

private:
    // Return moves on from the user box, and F5 in the password box submits; callers check
    // loggedIn afterwards.
    void logIn(const QString& user)
    {
        QTest::keyClicks(m_form->userNameBox(), user);
        QTest::keyClick(m_form->userNameBox(), Qt::Key_Return);
        QTest::keyClicks(m_form->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
        QTest::keyClick(m_form->passwordBox(), Qt::Key_F5);
    }
    // Maps a widget's top-left into window coordinates, so that its rectangle can be tested
    // against m_form->rect().
    QRect inWindow(const QWidget* widget) const
    {
        return QRect(widget->mapTo(m_form.get(), QPoint(0, 0)), widget->size());
    }
    // Everything the main window shows has room in it: nothing is pushed off an edge or squeezed.
    void checkMainWindowFits(const char* state)
    {
        // Pending events are processed first, so the layout has settled before anything is
        // measured.
        QApplication::processEvents();
        const QString where = QString::fromLatin1(state);
        // The frame, title bar included, must lie in the available area, and the layout's minimum
        // must fit the window. Hidden widgets are skipped. The quit label must keep its full 34x34
        // size.
        QVERIFY2(
            m_area.contains(m_form->frameGeometry()), qPrintable(where + describe(m_form->frameGeometry())));
        const QSize needed = m_form->layout()->minimumSize();
        QVERIFY2(needed.width() <= m_form->width() && needed.height() <= m_form->height(),
            qPrintable(where + QStringLiteral(": needs %1x%2").arg(needed.width()).arg(needed.height())));
        const QRect window = m_form->rect();
        for (const char* name : { "headerBar", "statusBar", "quitLabel", "minimizeLabel", "helpLabel",
                 "changeBranchLabel", "cashValueLabel" }) {
            auto* widget = m_form->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(widget, name);
            if (!widget->isVisible())
                continue;
            QVERIFY2(window.contains(inWindow(widget)),
                qPrintable(where + QLatin1Char(' ') + QLatin1String(name) + QLatin1Char(' ')
                    + describe(inWindow(widget))));
        }
        QCOMPARE(m_form->quitLabel()->size(), QSize(34, 34));
    }

    QRect m_area;
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ScriptedPrompter> m_prompter;
    test::ScriptedChooser m_chooser;
    test::StartedPrograms m_started;
    test::RecordingSpeaker m_speaker;
    RecordingAlertSender m_alerts;
    std::unique_ptr<Voice> m_voice;
    std::unique_ptr<MainShell> m_shell;
    std::unique_ptr<MainForm> m_form;
    std::unique_ptr<MemberScreenContext> m_context;
    MainFormMembers m_screens;
};

void SmallScreenTest::theMainWindowFitsTheDisplay()
{
    checkMainWindowFits("at the login panel");
    // The level with the most entries in the icon list and the top strip.
    logIn(QStringLiteral("Dev"));
    QVERIFY(m_shell->loggedIn());
    checkMainWindowFits("logged in");
    QCOMPARE(m_form->iconColumns(), 1);

    // The modal status makes the header taller while an entry's screen is open; the icon list is back in
    // one column after it.
    m_form->setPrinterChooser([this] {
        const QString file = m_server->env.path(QStringLiteral("prints/all.pdf"));
        return std::optional<PrinterChoice>(PrinterChoice { QStringLiteral("PDF file"), file, file });
    });
    test::whenModal<SuperForm>([](SuperForm* check) {
        QTest::keyClicks(check->userNameBox(), QStringLiteral("dev"));
        QTest::keyClicks(check->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
        QTest::keyClick(check->passwordBox(), Qt::Key_F5);
    });
    m_form->openMenuEntry(11);
    QVERIFY(m_form->quitLabel()->isVisible());
    QTRY_COMPARE(m_form->iconColumns(), 1);
    checkMainWindowFits("after the printer setup");
    // The printer choice is cleared so that it does not carry into the next test.
    report::ChosenPrinter::clear();

    // A member with long addresses: the view wraps them and scrolls, beside the search area.
    SearchBar* bar = m_screens.searchBar;
    bar->ExecSearch(QStringLiteral("000012"));
    MemberViewPanel* view = m_screens.memberView;
    QVERIFY(view->isVisible());
    checkMainWindowFits("with the member view");
    // There is no room for the picture and the signature side by side here.
    QVERIFY(!view->picturesSideBySide());
    auto* scroll = m_form->findChild<ScreenScrollArea*>(QStringLiteral("memberViewScroll"));
    QVERIFY(scroll);
    // A vertical bar and no horizontal one show that the long addresses wrap instead of widening
    // the view.
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    // Every option button of the shown member is there to click, none beyond the window's edge.
    for (int b = SearchBar::EditButton; b <= SearchBar::CashierButton; ++b) {
        QToolButton* button = bar->optionButton(b);
        QVERIFY(button->isVisible());
        QVERIFY2(m_form->rect().contains(inWindow(button)), qPrintable(button->text()));
        QCOMPARE(button->width(), button->sizeHint().width());
    }
}

void SmallScreenTest::theEntryScreenFitsTheDisplayAndScrollsToTheFocus()
{
    logIn(QStringLiteral("Dev"));
    m_screens.searchBar->ExecSearch(QStringLiteral("000012"));
    QRect frame;
    QSize needed;
    bool uplineInSight = false;
    bool lookupInside = false;
    // The handler is registered before the click that opens the entry screen modally. It runs
    // inside that modal loop, so it stores its findings in locals that are checked once the click
    // returns.
    test::whenModal<AddForm>([&](AddForm* form) {
        frame = form->frameGeometry();
        needed = form->layout()->minimumSize();
        // The last field of the first page, and its look-up, can be reached.
        QLineEdit* upline = form->field(MemberField::Upline);
        upline->setFocus();
        QApplication::processEvents();
        const QWidget* viewport = form->scrollArea()->viewport();
        // The upline field lies inside the viewport only if the scroll area followed the focus
        // down to it.
        uplineInSight
            = viewport->rect().contains(QRect(upline->mapTo(viewport, QPoint(0, 0)), upline->size()));
        QTest::mouseClick(form->lookupArrow(MemberField::Outlet), Qt::LeftButton);
        lookupInside
            = form->lookupGrid()->isVisible() && form->rect().contains(form->lookupGrid()->geometry());
        // Rejecting the dialog ends the modal loop, so the mouse click below returns.
        form->done(QDialog::Rejected);
    });
    QTest::mouseClick(m_screens.searchBar->optionButton(SearchBar::EditButton), Qt::LeftButton);
    // A valid frame proves that the handler ran at all.
    QVERIFY(frame.isValid());
    QVERIFY2(m_area.contains(frame), qPrintable(describe(frame)));
    QVERIFY2(needed.width() <= m_area.width() && needed.height() <= m_area.height(),
        qPrintable(QStringLiteral("%1x%2").arg(needed.width()).arg(needed.height())));
    QVERIFY(uplineInSight);
    QVERIFY(lookupInside);
    checkMainWindowFits("after the member screen");
}

int main(int argc, char* argv[])
{
    // The display size and QT_SCALE_FACTOR are set before the QApplication is built, since both
    // take effect when the application starts.
    test::useOffscreenDisplay(LaptopScreen);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Scaling));
    QApplication app(argc, argv);
    SmallScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SmallScreenTest.moc"
