/*
 * Qt Test cases for the shared UI widgets, one private slot per behaviour, with data functions
 * where a case is run over several rows. init() builds a fresh TestEnvironment and Settings before
 * each test and resets the static WindowConventions: no animation, no user name, no side roller.
 * cleanup() tears them down in reverse order. Modal windows are driven by queuing an action with
 * whenModal before the blocking call, so the action runs inside that call's event loop. Assertions
 * inside such actions fail only the lambda, so results are collected into locals and checked after
 * the call returns.
 */
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/ui/Appearance.h"
#include "foundation/ui/ClickableLabel.h"
#include "foundation/ui/ColorSquare.h"
#include "foundation/ui/FittingLabel.h"
#include "foundation/ui/FlowLayout.h"
#include "foundation/ui/FocusHighlight.h"
#include "foundation/ui/FontCustomizer.h"
#include "foundation/ui/FormWindow.h"
#include "foundation/ui/MessageWindow.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/ScreenScrollArea.h"
#include "foundation/ui/WindowConventions.h"
#include "foundation/ui/WindowHelpers.h"
#include "support/ChoosingPrompter.h"
#include "support/ModalDriver.h"
#include "support/TestEnvironment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace drav;
using namespace drav::ui;

class FoundationWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    // The WindowConventions settings are static and one test turns animation on and sets a roller.
    // Resetting them here keeps each test independent of the order the tests run in.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_settings = std::make_unique<Settings>();
        WindowConventions::setAnimate(false);
        WindowConventions::setAnimateSpeed(1500);
        WindowConventions::setUserName(QString());
        WindowConventions::setSideRoller({});
    }
    void cleanup()
    {
        // Settings is destroyed first, while the environment still redirects the config folder;
        // the environment's destructor then restores the variable.
        m_settings.reset();
        m_env.reset();
    }

    void messageWindowKeys_data();
    void messageWindowKeys();
    void messageWindowShowsTheHeadingsAndFocusesTheNamedButton();
    void messageWindowKeepsTheLastResult();
    void aClosedScreenClosesAtOnceWithoutAnimation();
    void aScreenSlidesInIgnoringKeysAndSlidesOut();
    void theColourSquareRepaintsAndStoresTheColour();
    void aClickableLabelClicksOnAReleaseInsideIt_data();
    void aClickableLabelClicksOnAReleaseInsideIt();
    void theFocusHighlightCleansTextBoxesButNotPasswords();
    void ctrlRightClickStoresAFontPerUser();
    void progressBarWidthFollowsThePercentage();
    void windowHelpersFindCloseAndRefuseToRun();
    void aFittingLabelNeverWidensItsRow_data();
    void aFittingLabelNeverWidensItsRow();
    void aRowOfButtonsFlowsIntoFurtherRows();
    void aScreenLargerThanTheDisplayKeepsToItAndScrolls();
    void aNarrowScreenIsTallEnoughForItsWrappedText();

private:
    // The action must be queued before ShowMessage, because ShowMessage blocks in the modal loop
    // that will run the queued timer.
    int runMessage(const Prompter::Message& message, std::function<void(MessageWindow*)> action)
    {
        test::whenModal<MessageWindow>(std::move(action));
        return ShowMessage(message, *m_settings, m_prompter);
    }

    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<Settings> m_settings;
    test::ChoosingPrompter m_prompter;
};

void FoundationWidgetsTest::messageWindowKeys_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("focusedButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    const QStringList yesNoCancel { QStringLiteral("&YES"), QStringLiteral("&NO"),
        QStringLiteral("&CANCEL") };
    QTest::newRow("Y presses &YES") << 3 << yesNoCancel << 2 << int(Qt::Key_Y) << 1;
    QTest::newRow("N presses &NO") << 3 << yesNoCancel << 1 << int(Qt::Key_N) << 2;
    QTest::newRow("C presses &CANCEL") << 3 << yesNoCancel << 1 << int(Qt::Key_C) << 3;
    // With only two buttons, Escape still gives 3, the cancel result, although no third button
    // exists.
    QTest::newRow("Escape gives 3") << 2 << yesNoCancel.mid(0, 2) << 1 << int(Qt::Key_Escape) << 3;
    QTest::newRow("Enter presses the focused button") << 3 << yesNoCancel << 2 << int(Qt::Key_Return) << 2;
    // One button with an empty caption is expected to answer the O key with result 0, not a
    // 1-based index.
    QTest::newRow("O presses the single &OK") << 1 << QStringList { QString() } << 1 << int(Qt::Key_O) << 0;
    QTest::newRow("Escape on one button gives 3")
        << 1 << QStringList { QStringLiteral("Okay, I will try again.") } << 1 << int(Qt::Key_Escape) << 3;
}

void FoundationWidgetsTest::messageWindowKeys()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QFETCH(int, focusedButton);
    QFETCH(int, key);
    QFETCH(int, expected);

    Prompter::Message message;
    message.text = QStringLiteral("Do you want to Update Area List?");
    message.buttons = buttons;
    message.focused = focusedButton;
    message.caption1 = captions.value(0);
    message.caption2 = captions.value(1);
    message.caption3 = captions.value(2);
    // The key goes to whatever has the focus once the window is active. So Enter tests the focused
    // button, and the letters test the button mnemonics.
    const int result = runMessage(message, [key](MessageWindow* window) {
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    QCOMPARE(result, expected);
}

void FoundationWidgetsTest::messageWindowShowsTheHeadingsAndFocusesTheNamedButton()
{
    Prompter::Message message;
    message.buttons = 3;
    message.stack = true;
    // The width is in twips; each button is later compared with twipsToPixels(5100).
    message.width = 5100;
    message.focused = 2;
    message.caption1 = QStringLiteral("I want to Quit this program.");
    message.caption2 = QStringLiteral("I want to Switch User.");
    message.caption3 = QStringLiteral("ESC = Cancel");
    QStringList labels;
    QString focusedCaption;
    QList<int> tops;
    const int result = runMessage(message, [&](MessageWindow* window) {
        for (QLabel* label : window->findChildren<QLabel*>())
            labels << label->text();
        if (QTest::qWaitForWindowActive(window))
            focusedCaption = qobject_cast<QPushButton*>(QApplication::focusWidget())->text();
        for (QPushButton* button : window->buttons()) {
            tops << button->y();
            QCOMPARE(button->width(), twipsToPixels(5100));
        }
        // Clicking the third button ends the modal loop. Results are 1-based here, so the call
        // returns 3.
        window->buttons().at(2)->click();
    });
    QCOMPARE(result, 3);
    QVERIFY(labels.contains(QStringLiteral("Message Box ")));
    QVERIFY(labels.contains(QStringLiteral("Please read the message carefully. ")));
    QVERIFY(labels.contains(QStringLiteral("...and click the correct button of your choice.")));
    QVERIFY(std::any_of(labels.begin(), labels.end(),
        [](const QString& text) { return text.startsWith(QStringLiteral("Build Version: ")); }));
    QCOMPARE(focusedCaption, QStringLiteral("I want to Switch User."));
    QCOMPARE(tops.size(), 3);
    QVERIFY(tops[0] < tops[1] && tops[1] < tops[2]); // stacked
}

void FoundationWidgetsTest::messageWindowKeepsTheLastResult()
{
    Prompter::Message message;
    message.buttons = 2;
    message.caption1 = QStringLiteral("&YES");
    message.caption2 = QStringLiteral("&NO");
    // The first run ends with the second button, so lastResult becomes 2. The second run reads it
    // while the next window is open, showing that the value changes only when a window closes.
    runMessage(message, [](MessageWindow* window) { window->buttons().at(1)->click(); });
    QCOMPARE(MessageWindow::lastResult(), 2);
    int seenWhileOpen = -1;
    runMessage(message, [&](MessageWindow* window) {
        seenWhileOpen = MessageWindow::lastResult();
        window->buttons().at(0)->click();
    });
    QCOMPARE(seenWhileOpen, 2);
    QCOMPARE(MessageWindow::lastResult(), 1);
}

void FoundationWidgetsTest::aClosedScreenClosesAtOnceWithoutAnimation()
{
    FormWindow window(QStringLiteral("AddForm"), *m_settings, m_prompter);
    window.setTitle(QStringLiteral("Members"));
    window.resize(300, 200);
    window.show();
    // With animation off, show() places the window at once, centred horizontally in the screen's
    // available area.
    QVERIFY(window.hasArrived());
    QVERIFY(!window.isSliding());
    const QRect area = window.screen()->availableGeometry();
    QCOMPARE(window.x(), area.x() + (area.width() - window.width()) / 2);
    // reject() hides the window immediately and sets the Rejected result, with no slide.
    window.reject();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
}

void FoundationWidgetsTest::aScreenSlidesInIgnoringKeysAndSlidesOut()
{
    WindowConventions::setAnimate(true);
    WindowConventions::setAnimateSpeed(3000); // 200 pixels per step keeps the test short
    WindowConventions::setSideRoller([] { return 80; }); // from the left
    FormWindow window(QStringLiteral("AddForm"), *m_settings, m_prompter);
    window.resize(300, 200);
    int escapesSeen = 0;
    connect(&window, &QDialog::rejected, this, [&] { ++escapesSeen; });
    window.show();
    QVERIFY(window.isSliding());
    // The window starts left of the screen edge because the side roller returned 80.
    QVERIFY(window.x() < 0);
    QTest::keyClick(&window, Qt::Key_Escape); // ignored while sliding
    QCOMPARE(escapesSeen, 0);
    QVERIFY(window.isVisible());
    QTRY_VERIFY(window.hasArrived());
    const QRect area = window.screen()->availableGeometry();
    QCOMPARE(window.x(), area.x() + (area.width() - window.width()) / 2);

    // Escape after arrival starts the slide out; rejected is emitted only once the window has
    // left.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible()); // first it slides on
    QVERIFY(window.isSliding());
    QTRY_VERIFY(!window.isVisible());
    // The exit ends beyond the right edge of the available area, continuing in the direction of
    // the entry.
    QVERIFY(window.x() > area.right());
    QCOMPARE(escapesSeen, 1);
}

void FoundationWidgetsTest::theColourSquareRepaintsAndStoresTheColour()
{
    FormWindow window(QStringLiteral("InterBranch"), *m_settings, m_prompter);
    QCOMPARE(window.screenColour(), 0x008000); // the key's own default
    auto* label = new QLabel(QStringLiteral("Database Year:"), &window);
    // followColour makes the label's text colour track the screen colour: white on the default
    // colour, black once the screen is 0xFFFFFF.
    window.followColour(label);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));

    // Two queued answers: the first click picks 0xFFFFFF, and the second gets nullopt, which
    // stands for a cancelled chooser. colourStarts records the colour each chooser opened with.
    m_prompter.colourAnswers = { 0xFFFFFF, std::nullopt };
    QTest::mouseClick(window.colorSquare(), Qt::LeftButton);
    QCOMPARE(m_prompter.colourStarts.first(), 0x008000);
    QCOMPARE(window.screenColour(), 0xFFFFFF);
    QCOMPARE(m_settings->color(QStringLiteral("InterBranch")), 0xFFFFFF);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black)); // black on white

    QTest::mouseClick(window.colorSquare(), Qt::LeftButton); // cancelled: nothing changes
    QCOMPARE(m_settings->color(QStringLiteral("InterBranch")), 0xFFFFFF);

    // A second window with the same key reads the stored colour in its constructor.
    FormWindow again(QStringLiteral("InterBranch"), *m_settings, m_prompter);
    QCOMPARE(again.screenColour(), 0xFFFFFF); // applied on load
}

void FoundationWidgetsTest::aClickableLabelClicksOnAReleaseInsideIt_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("clicks");
    // The label is 60 x 20.
    QTest::newRow("left inside") << Qt::LeftButton << QPoint(30, 10) << 1;
    QTest::newRow("left at the corner") << Qt::LeftButton << QPoint(0, 0) << 1;
    // x 60 is one past the label's last column, 59, so the release counts as outside.
    QTest::newRow("left dragged off to the right") << Qt::LeftButton << QPoint(60, 10) << 0;
    // y -1 is one row above the label's top edge.
    QTest::newRow("left dragged off above") << Qt::LeftButton << QPoint(30, -1) << 0;
    QTest::newRow("right inside") << Qt::RightButton << QPoint(30, 10) << 0;
}

void FoundationWidgetsTest::aClickableLabelClicksOnAReleaseInsideIt()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, release);
    QFETCH(int, clicks);
    QWidget window;
    auto* label
        = new ClickableLabel(QStringLiteral("X"), QStringLiteral("quit"), QStringLiteral("Quit"), &window);
    label->setFixedSize(60, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(label->objectName(), QStringLiteral("quit"));
    QCOMPARE(label->toolTip(), QStringLiteral("Quit"));
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);

    QSignalSpy spy(label, &ClickableLabel::clicked);
    QTest::mousePress(label, button, {}, QPoint(30, 10));
    QCOMPARE(spy.count(), 0); // a press alone is no click
    QTest::mouseRelease(label, button, {}, release);
    QCOMPARE(spy.count(), clicks);
}

void FoundationWidgetsTest::theFocusHighlightCleansTextBoxesButNotPasswords()
{
    // install() is process-wide. Only line edits inside a widget passed to markScreen are
    // highlighted and cleaned.
    FocusHighlight::install();
    QWidget screen;
    FocusHighlight::markScreen(&screen);
    auto* layout = new QVBoxLayout(&screen);
    auto* name = new QLineEdit(&screen);
    auto* password = new QLineEdit(&screen);
    password->setEchoMode(QLineEdit::Password);
    auto* other = new QLineEdit(&screen);
    layout->addWidget(name);
    layout->addWidget(password);
    layout->addWidget(other);
    const QColor normalBase = name->palette().color(QPalette::Base);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));

    name->setFocus();
    QCOMPARE(name->palette().color(QPalette::Base), fromBgr(0x80C0FF));
    QCOMPARE(name->palette().color(QPalette::Text), fromBgr(0x800000));
    name->setText(QStringLiteral("  dela cruz's |  shop  "));
    other->setFocus();
    // Leaving the box trims both ends, collapses inner runs of blanks, drops the bar and turns the
    // apostrophe into a backquote. So "  dela cruz's |  shop  " becomes "dela cruz`s shop".
    QCOMPARE(name->text(), QStringLiteral("dela cruz`s shop"));
    QCOMPARE(name->palette().color(QPalette::Base), normalBase);

    password->setFocus();
    password->setText(QStringLiteral(" it's|mine "));
    other->setFocus();
    // A password box keeps its text exactly as typed, leading blank, apostrophe and bar included.
    QCOMPARE(password->text(), QStringLiteral(" it's|mine "));

    // Outside the program's screens nothing is touched.
    QWidget dialog;
    auto* plain = new QLineEdit(&dialog);
    auto* second = new QLineEdit(&dialog);
    // A layout built with a parent installs itself on that parent, so dialog.layout() returns it.
    new QVBoxLayout(&dialog);
    dialog.layout()->addWidget(plain);
    dialog.layout()->addWidget(second);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    plain->setFocus();
    plain->setText(QStringLiteral("it's.txt"));
    second->setFocus();
    QCOMPARE(plain->text(), QStringLiteral("it's.txt"));
}

void FoundationWidgetsTest::ctrlRightClickStoresAFontPerUser()
{
    QWidget screen;
    auto* label = new QLabel(QStringLiteral("Mission"), &screen);
    label->setObjectName(QStringLiteral("missionLabel"));
    auto* button = new QPushButton(QStringLiteral("Okay"), &screen);
    button->setObjectName(QStringLiteral("messageButton"));
    // Index 2 becomes the "2" part of the key the button's font is stored under, as read back
    // below.
    FontCustomizer::setIndex(button, 2);
    FontCustomizer fonts(*m_settings, m_prompter, QStringLiteral("MainForm"), &screen);
    const QFont design = label->font();
    // The user name is set after the customizer is built; the name current at the time of the
    // Ctrl+right click decides whose font is stored.
    WindowConventions::setUserName(QStringLiteral("ANNA"));

    m_prompter.fontAnswers = { FontSetting { design.family(), 40, true, true } };
    QTest::mouseClick(label, Qt::RightButton); // without Ctrl nothing happens
    QVERIFY(m_prompter.fontStarts.isEmpty());
    QTest::mouseClick(label, Qt::RightButton, Qt::ControlModifier);
    QCOMPARE(m_prompter.fontStarts.size(), 1);
    // The answer asked for 40 points. Both the label and the stored setting get 28.
    QCOMPARE(label->font().pointSize(), 28); // sizes run from 8 to 28
    QVERIFY(label->font().bold());
    const FontSetting stored = m_settings->font(QStringLiteral("ANNA"), QStringLiteral("MainForm"),
        QStringLiteral("missionLabel"), QString(), FontSetting {});
    QCOMPARE(stored.size, 28);
    QVERIFY(stored.italic);

    m_prompter.fontAnswers = { FontSetting { design.family(), 12, false, false } };
    // The button's font is stored under its object name together with the index "2" set above.
    QTest::mouseClick(button, Qt::RightButton, Qt::ControlModifier);
    QCOMPARE(m_settings
                 ->font(QStringLiteral("ANNA"), QStringLiteral("MainForm"), QStringLiteral("messageButton"),
                     QStringLiteral("2"), FontSetting {})
                 .size,
        12);

    fonts.applyStoredFonts(QStringLiteral("BEN")); // another user sees the design fonts
    QCOMPARE(label->font().pointSize(), design.pointSize());
    QVERIFY(!label->font().bold());
    fonts.applyStoredFonts(QStringLiteral("ANNA"));
    QCOMPARE(label->font().pointSize(), 28);
}

void FoundationWidgetsTest::progressBarWidthFollowsThePercentage()
{
    QWidget window;
    window.resize(400, 100);
    auto* bar = new ProgressBar(&window);
    // The bar is 400 by 6 pixels, so row 3 of the grabbed image lies inside the fill.
    bar->setGeometry(0, 94, 400, 6);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bar->ShowProgress(50);
    QImage image = bar->grab().toImage();
    // At 50% the fill covers x 0 to 199: x 100 has the fill colour and x 300 does not.
    QCOMPARE(image.pixelColor(100, 3), fromBgr(0x00B000));
    QVERIFY(image.pixelColor(300, 3) != fromBgr(0x00B000));
    bar->ShowProgress(80);
    image = bar->grab().toImage();
    // At 80% the fill reaches x 320, so x 310 is filled, in a colour different from the one at
    // 50%.
    QCOMPARE(image.pixelColor(310, 3), fromBgr(0x0080FF));
    bar->ShowProgress(100);
    image = bar->grab().toImage();
    // At 100% even the last column, 399, is filled.
    QCOMPARE(image.pixelColor(399, 3), fromBgr(0x00FFFF));
}

void FoundationWidgetsTest::windowHelpersFindCloseAndRefuseToRun()
{
    QWidget help;
    help.setWindowTitle(QStringLiteral("Morvane Help"));
    help.show();
    QCOMPARE(findWindowByTitle(QStringLiteral("Morvane Help")), &help);
    // closeWindowsByTitle returns how many windows it closed, here the single help window.
    QCOMPARE(closeWindowsByTitle(QStringLiteral("Morvane Help")), 1);
    QVERIFY(!help.isVisible());
    QCOMPARE(findWindowByTitle(QStringLiteral("Morvane Help")), nullptr);

    const QString script = m_env->path(QStringLiteral("run.sh"));
    test::writeFile(script, "#!/bin/sh\ntouch ran\n");
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Each call is expected to return false: an owner-executable script, a missing file, and the
    // Print verb on the script.
    QVERIFY(!OpenWithShell(QStringLiteral("Open"), script));
    QVERIFY(!OpenWithShell(QStringLiteral("Open"), m_env->path(QStringLiteral("missing.html"))));
    QVERIFY(!OpenWithShell(QStringLiteral("Print"), script));

    QLineEdit box;
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.setFocus();
    box.setText(QStringLiteral("abc"));
    box.setCursorPosition(3);
    // QTRY_COMPARE retries because the key may reach the box only through the event loop.
    SendKey(Qt::Key_Home);
    QTRY_COMPARE(box.cursorPosition(), 0);
}

void FoundationWidgetsTest::aFittingLabelNeverWidensItsRow_data()
{
    QTest::addColumn<int>("fit");
    QTest::addColumn<QString>("text");

    const QString address
        = QStringLiteral("BLOCK 12 LOT 34 PHASE 2 SAMPAGUITA STREET CORNER ILANG-ILANG ROAD, "
                         "BARANGAY SAN ISIDRO LABRADOR, MUNICIPALITY OF SANTA MARIA, PROVINCE "
                         "OF BULACAN, CENTRAL LUZON REGION, PHILIPPINES 3022 NEAR THE CHAPEL");
    // 120 X's followed by the address form a single word with no blank to break at.
    const QString unbroken = QString(120, QLatin1Char('X')) + QStringLiteral("@EXAMPLE.COM");
    QTest::newRow("a long address wraps between words") << int(FittingLabel::Fit::Wrap) << address;
    QTest::newRow("a text without blanks wraps inside it") << int(FittingLabel::Fit::Wrap) << unbroken;
    QTest::newRow("a long status line ends in an ellipsis") << int(FittingLabel::Fit::Elide) << address;
    QTest::newRow("two lines end in an ellipsis each")
        << int(FittingLabel::Fit::Elide) << address + QLatin1Char('\n') + unbroken;
}

void FoundationWidgetsTest::aFittingLabelNeverWidensItsRow()
{
    QFETCH(int, fit);
    QFETCH(QString, text);
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* caption = new QLabel(QStringLiteral("1stAddress:"));
    auto* label = new FittingLabel(text, FittingLabel::Fit(fit));
    layout->addWidget(caption);
    layout->addWidget(label, 1);
    row.resize(320, 200);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));

    // The row can stay as narrow as it was: the label asks only for a few characters.
    QVERIFY2(row.minimumSizeHint().width() < 200, qPrintable(QString::number(row.minimumSizeHint().width())));
    QCOMPARE(row.width(), 320);
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->shownLines();
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(line));
    QCOMPARE(label->text(), text);
    if (FittingLabel::Fit(fit) == FittingLabel::Fit::Wrap) {
        // Nothing is lost: the lines hold the whole text, and the label is as tall as they are.
        QVERIFY(lines.size() > 1);
        // Blanks are removed before comparing, since a blank at a line break may be dropped from
        // the shown lines.
        QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
        // The height is the number of lines times the line spacing; 4 lines at 17 pixels each give
        // 68.
        QCOMPARE(label->heightForWidth(label->width()), int(lines.size()) * metrics.lineSpacing());
        QVERIFY(!label->isElided());
    } else {
        // Each source line gives one shown line, so the two-line text is expected to show 2 elided
        // lines.
        QCOMPARE(lines.size(), text.split(QLatin1Char('\n')).size());
        for (const QString& line : lines)
            QVERIFY2(line.endsWith(QChar(0x2026)), qPrintable(line));
        QVERIFY(label->isElided());
        // Given the room, the whole text shows.
        label->setMinimumWidth(label->sizeHint().width());
        QTRY_VERIFY(!label->isElided());
    }
}

void FoundationWidgetsTest::aRowOfButtonsFlowsIntoFurtherRows()
{
    QWidget area;
    auto* flow = new FlowLayout(&area, 4);
    QList<QToolButton*> buttons;
    for (const char* caption : { "Edit Selected Member", "Delete Member", "Close", "Add New", "Cashier" }) {
        auto* button = new QToolButton;
        button->setText(QString::fromLatin1(caption));
        flow->addWidget(button);
        buttons << button;
    }
    // The size hint width lays all five buttons out in one row, and heightForWidth at that width
    // gives that row's height.
    const int oneRow = flow->sizeHint().width();
    area.resize(oneRow, flow->heightForWidth(oneRow));
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // QTRY waits for the layout pass that follows show() to place the buttons.
    QTRY_COMPARE(buttons.first()->y(), buttons.last()->y());
    const int rowHeight = flow->heightForWidth(oneRow);

    // Narrower than the row: the buttons move into further rows, none beyond the right edge, none cut.
    const int narrow = oneRow / 2;
    QVERIFY(flow->minimumSize().width() <= narrow);
    QVERIFY(flow->heightForWidth(narrow) > rowHeight);
    area.resize(narrow, flow->heightForWidth(narrow));
    QTRY_VERIFY(buttons.last()->y() > buttons.first()->y());
    for (QToolButton* button : buttons) {
        QVERIFY(area.rect().contains(button->geometry()));
        // The buttons keep their hint width: the layout moves them into further rows rather than
        // shrinking them.
        QCOMPARE(button->width(), button->sizeHint().width());
    }
    // A hidden button leaves no gap.
    buttons.at(1)->hide();
    // A hidden button no longer counts, so the one-row hint becomes narrower than before.
    QVERIFY(flow->sizeHint().width() < oneRow);
}

void FoundationWidgetsTest::aScreenLargerThanTheDisplayKeepsToItAndScrolls()
{
    const QRect display = QGuiApplication::primaryScreen()->availableGeometry();
    FormWindow screen(QStringLiteral("BigForm"), *m_settings, m_prompter);
    auto* top = new QLineEdit;
    auto* bottom = new QLineEdit;
    auto* tall = new QWidget;
    // The widget is 300 pixels wider and 400 pixels taller than the display, so both scroll bars
    // must appear.
    tall->setMinimumSize(display.width() + 300, display.height() + 400);
    screen.contentLayout()->addWidget(top);
    screen.contentLayout()->addWidget(tall);
    screen.contentLayout()->addWidget(bottom);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // frameGeometry includes the window frame, so the whole window, border and all, has to stay on
    // the display.
    QVERIFY2(display.contains(screen.frameGeometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(screen.x())
                       .arg(screen.y())
                       .arg(screen.width())
                       .arg(screen.height())));
    ScreenScrollArea* scroll = screen.scrollArea();
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    QVERIFY(scroll->horizontalScrollBar()->isVisible());

    // The control that takes the focus is brought into sight.
    top->setFocus();
    QTRY_VERIFY(top->hasFocus());
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    bottom->setFocus();
    QTRY_VERIFY(scroll->verticalScrollBar()->value() > 0);
    const QRect seen = scroll->viewport()->rect();
    // Only a one-pixel-wide strip at the box's left edge has to be visible, because the box may
    // reach past the viewport horizontally.
    QVERIFY(
        seen.contains(QRect(bottom->mapTo(scroll->viewport(), QPoint(0, 0)), QSize(1, bottom->height()))));
    // Keys stay with the screen's controls: Page Down does not scroll.
    const int before = scroll->verticalScrollBar()->value();
    QTest::keyClick(bottom, Qt::Key_PageDown);
    QCOMPARE(scroll->verticalScrollBar()->value(), before);
    screen.reject();
}

void FoundationWidgetsTest::aNarrowScreenIsTallEnoughForItsWrappedText()
{
    // A screen of fixed width with a text that wraps (the supervisor check, a message window): its height
    // is that of the wrapped lines at its width, so nothing scrolls.
    FormWindow screen(QStringLiteral("NarrowForm"), *m_settings, m_prompter);
    screen.setFixedWidth(420);
    auto* intro = new QLabel(
        QStringLiteral("Hello SUPERVISOR.\n\nYou clicked the Supervisor Menu: Printer Setup (Print "
                       "Properties). Enter the right User and Password for this. ")
            .repeated(3));
    intro->setWordWrap(true);
    screen.contentLayout()->addWidget(intro);
    screen.contentLayout()->addWidget(new QLineEdit);
    screen.adjustSize();
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Pending layout requests are handled before the scroll bars and the label height are checked.
    QApplication::processEvents();
    QVERIFY(!screen.scrollArea()->verticalScrollBar()->isVisible());
    QVERIFY(!screen.scrollArea()->horizontalScrollBar()->isVisible());
    // The label is at least as tall as its wrapped text needs at its actual width.
    QVERIFY(intro->height() >= intro->heightForWidth(intro->width()));
    screen.reject();
}

// QTEST_MAIN creates a QApplication and runs every private slot. The .moc include is needed
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(FoundationWidgetsTest)
#include "FoundationWidgetsTest.moc"
