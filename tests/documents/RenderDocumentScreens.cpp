// Renders the document screen to PNG files for the documentation:
//
//   QT_QPA_PLATFORM=offscreen render_document_screens <output folder>
//
// The screens are the real widgets over the test branch (a D.R., an S.T.R., a REP. and a T.R.A. with lines),
// in the search bar's document area of a 1366x768 window: each kind viewed, a D.R. being added, the
// posting-type selector, the item editor with its stock pane and the discount editor.
#include "BranchFixture.h"
#include "documents/DocumentPrinter.h"
#include "documents/ui/ChoiceForm.h"
#include "documents/ui/DiscForm.h"
#include "documents/ui/DocumentScreen.h"
#include "documents/ui/ImportedDrPane.h"
#include "documents/ui/MainFormDocuments.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/ui/WindowConventions.h"
#include "members/ui/DocumentPanel.h"
#include "members/ui/MemberImages.h"
#include "members/ui/SearchBar.h"
#include "records/DocumentStore.h"
#include "records/TraStore.h"
#include "support/ScreenRender.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QVBoxLayout>

using namespace drav;
using namespace drav::ui;

namespace {

// Appended to the encoder name of the D.R. and to the recDesc of each imported T.R.A.
const QString Sub = QStringLiteral("\u00BA");

// This class exposes BranchFixture's protected members so main can build the branch directly.
// TestBody is empty because no gtest test body is ever run.
class Branch : public test::BranchFixture
{
public:
    void TestBody() override { }
    using BranchFixture::addLine;
    using BranchFixture::addMember;
    using BranchFixture::addStockDocument;
    using BranchFixture::addTra;
    using BranchFixture::alerts;
    using BranchFixture::clock;
    using BranchFixture::env;
    using BranchFixture::prompter;
    using BranchFixture::session;
    using BranchFixture::settings;
};

class NoPrinter : public DocumentPrinter
{
public:
    void printDocument(RecordKind, const QString&, bool) override { }
};

} // namespace

int main(int argc, char* argv[])
{
    // This runs before the QApplication is constructed, so the 1366x768 display size applies to
    // every window rendered below.
    test::useOffscreenDisplay(QSize(1366, 768));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc < 2) {
        QTextStream(stderr) << "usage: render_document_screens OUTPUT_FOLDER\n";
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    WindowConventions::setAnimate(false);

    // The encoder's name and status are set on the session before any document screen reads it.
    Branch b;
    b.session.encoderName = QStringLiteral("REYES, ANNA L.");
    b.session.encoderStatus = QStringLiteral("MEMBER");
    // Member 000002 is the party of both the REP. and the T.R.A. below, with 000001 passed as its
    // upline.
    b.addMember(QStringLiteral("000002"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"),
        QStringLiteral("CRUZ"), QStringLiteral("2"), QStringLiteral("YES"), QStringLiteral("000001"));
    // D.R. 000100 gets three lines, one per item code, each of 24 at 185.5.
    b.addStockDocument("DR", "drno", QStringLiteral("000100"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA") + Sub, QDate(2026, 3, 2));
    const char* items[] = { "10000011", "10000028", "10000158" };
    for (const char* item : items)
        b.addLine("DRDetails", "drno", QStringLiteral("000100"), QString::fromLatin1(item), 24, 185.5);
    b.addStockDocument("STR", "strno", QStringLiteral("000007"), QStringLiteral("130002"),
        QStringLiteral("900001"), QStringLiteral("ANNA"), QDate(2026, 3, 6));
    b.addLine("STRDetails", "strno", QStringLiteral("000007"), QStringLiteral("10000011"), 4, 185.5);
    // The REP. table is keyed by the same "drno" column as the D.R.
    b.addStockDocument("REP", "drno", QStringLiteral("000003"), QStringLiteral("900001"),
        QStringLiteral("000002"), QStringLiteral("ANNA"), QDate(2026, 3, 8));
    b.addLine("REPDetails", "drno", QStringLiteral("000003"), QStringLiteral("10000028"), 1, 185.5);
    // T.R.A. 000012 has two lines, of 2 and 1 units.
    b.addTra(QStringLiteral("000012"), QStringLiteral("000002"), QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 3, 9));
    b.addLine("TRADetails", "trano", QStringLiteral("000012"), QStringLiteral("10000011"), 2, 185.5);
    b.addLine("TRADetails", "trano", QStringLiteral("000012"), QStringLiteral("10000158"), 1, 185.5);
    {
        // The fixture writes placeholder names; the rendered documents carry the library's.
        Database db(b.session.paths.transactionDatabase);
        // None of these UPDATEs has a WHERE clause, so each one sets every row of its table.
        db.exec("UPDATE DR SET todesc = 'BRANCH, MAIN', fromdesc = 'METRO MANILA, QUEZON CITY', sino = "
                "'SI-4471'");
        db.exec("UPDATE STR SET todesc = 'MAKATI CITY', fromdesc = 'BRANCH, MAIN', sino = 'ST-0007'");
        db.exec("UPDATE REP SET todesc = 'BRANCH, MAIN', fromdesc = 'SANTOS, MARIA C.'");
        db.exec("UPDATE TRA SET outdesc = 'BRANCH, MAIN', namedesc = 'SANTOS, MARIA C.', nameadd = '12 RIZAL "
                "ST.', "
                "statcode = '2', upcode = '000001', updesc = 'REYES, ANNA L.', times = '09:42:10'");
        // The library is attached as "lib" so each detail line can copy its item name from
        // lib.ITEMS. A line whose item code is missing there gets NULL.
        db.attach(b.session.paths.libraryDatabase, QStringLiteral("lib"));
        for (const char* table : { "DRDetails", "STRDetails", "REPDetails", "TRADetails" })
            db.exec(std::string("UPDATE ") + table
                + " SET itemdesc = (SELECT itemname FROM lib.ITEMS i WHERE " + "i.itemcode = " + table
                + ".itemcode)");
    }

    {
        // The member's picture and signature, as the member screen saves them.
        const QString folder
            = paths::ServerLayout(b.session.paths.serverFolder).picturesFolder(b.session.activeBranch);
        QDir().mkpath(folder);
        memberimages::silhouette(true).save(folder + QStringLiteral("/000002.jpg"));
        memberimages::blankSignature().save(folder + QStringLiteral("/000002x.jpg"));
    }

    // The documents the purchasing department sent: three T.R.A.s for the branch.
    const QString imported = b.env.path(QStringLiteral("Systems/dummy/strport.mdb"));
    QDir().mkpath(QFileInfo(imported).absolutePath());
    schema::createDatabaseFile(imported, schema::DbKind::StrPort);
    {
        Database db(imported);
        const char* members[] = { "SANTOS, MARIA C.", "REYES, ANNA L.", "DELA CRUZ, ROSALIE B." };
        const char* types[] = { "IOU", "OTC", "IOU" };
        // Three T.R.A.s are written, one day apart. The number is padded to six digits, so i = 0
        // gives "000201" and i = 2 gives "000203".
        for (int i = 0; i < 3; ++i) {
            DocumentHeader h;
            h.kind = RecordKind::Tra;
            h.number = QStringLiteral("%1").arg(201 + i, 6, 10, QLatin1Char('0'));
            h.date = QDate(2026, 3, 6 + i);
            h.outletCode = QStringLiteral("130001");
            h.outletName = QStringLiteral("QUEZON CITY");
            h.partyName = QString::fromLatin1(members[i]);
            h.address = QStringLiteral("For the MAIN branch");
            h.recDesc = QStringLiteral("PURCHASING") + Sub;
            h.traType = QString::fromLatin1(types[i]);
            TraStore(db).insert(h);
        }
    }
    NoPrinter printer;
    // The last three members are left empty. importedDocuments then points the screen at the
    // strport file filled above.
    DocumentScreenContext context { b.session, b.settings, b.clock, b.prompter, b.alerts, printer, {}, {},
        {} };
    context.importedDocuments = imported;
    MemberScreenContext members { b.session, b.settings, b.clock, b.prompter, b.alerts };
    // The host widget has the search bar on top and the document panel below it. The panel's
    // stretch of 1 gives it all the height the bar leaves.
    QWidget host;
    host.resize(1366, 768);
    auto* layout = new QVBoxLayout(&host);
    auto* bar = new SearchBar(members);
    auto* panel = new DocumentPanel(b.session.paths);
    layout->addWidget(bar);
    layout->addWidget(panel, 1);
    // The bar is told about the panel before connectDocumentScreen wires the screen to both of
    // them.
    bar->setDocumentPanel(panel);
    auto* screen = new DocumentScreen(context);
    connectDocumentScreen(screen, panel, bar);
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);

    bool ok = true;
    // When over is given, it is a separate window that is composed onto the host in the saved
    // image.
    auto shot = [&](const QString& name, QWidget* over = nullptr) {
        test::settle();
        ok = test::savePng(test::compose(&host, over, true), output, name) && ok;
    };
    // Each entry is a document kind, its number from the branch built above, and the PNG it is
    // saved to.
    const struct
    {
        RecordKind kind;
        const char* number;
        const char* file;
    } shown[] = { { RecordKind::Tra, "000012", "document-tra.png" },
        { RecordKind::Dr, "000100", "document-dr.png" }, { RecordKind::Str, "000007", "document-str.png" },
        { RecordKind::Rep, "000003", "document-rep.png" } };
    for (const auto& s : shown) {
        panel->show();
        screen->showDocument(s.kind, QString::fromLatin1(s.number));
        shot(QString::fromLatin1(s.file));
    }

    // A new D.R. is filled with a party code and remarks before the shot.
    screen->addNew(RecordKind::Dr);
    screen->partyField()->setText(QStringLiteral("130001"));
    screen->remarksField()->setText(QStringLiteral("Monthly replenishment"));
    shot(QStringLiteral("document-dr-adding.png"));
    // Insert is pressed on the date field, and the result is saved as the calendar picture.
    QTest::keyClick(screen->dateField(), Qt::Key_Insert);
    shot(QStringLiteral("document-calendar.png"));
    screen->handleKey(Qt::Key_Escape);
    // The typed values are cleared so they do not appear in the import-list shot.
    screen->partyField()->clear();
    screen->remarksField()->clear();
    screen->importPane()->traListButton()->click();
    shot(QStringLiteral("document-dr-import-list.png"));
    // Escape is pressed twice to back out of both the list and the new D.R. before the T.R.A. is
    // shown.
    screen->handleKey(Qt::Key_Escape);
    screen->handleKey(Qt::Key_Escape);

    panel->show();
    screen->showDocument(RecordKind::Tra, QStringLiteral("000012"));
    {
        // The selector gets the same type, upline code and time that the UPDATE wrote to TRA, so
        // it matches the T.R.A. on screen. Its scope ends right after the shot, which destroys it.
        ChoiceForm selector(b.prompter, QStringLiteral("SANTOS, MARIA C."),
            { UplineRow { QStringLiteral("000001"), QStringLiteral("REYES"), QStringLiteral("ANNA"),
                QStringLiteral("LOPEZ"), QStringLiteral("MEMBER") } },
            QStringLiteral("OTC"), QStringLiteral("000001"), QTime(9, 42, 10));
        selector.show();
        shot(QStringLiteral("posting-type-selector.png"), &selector);
    }

    // F5 is followed by an item code and price code "001", each confirmed with Return, and then a
    // quantity of 3. The shot therefore shows the item editor filled.
    screen->handleKey(Qt::Key_F5);
    screen->itemCodeField()->setText(QStringLiteral("10000028"));
    QTest::keyClick(screen->itemCodeField(), Qt::Key_Return);
    screen->priceCodeField()->setText(QStringLiteral("001"));
    QTest::keyClick(screen->priceCodeField(), Qt::Key_Return);
    screen->quantityField()->setFocus();
    screen->quantityField()->setText(QStringLiteral("3"));
    shot(QStringLiteral("item-editor.png"));

    {
        // The editor is built over an amount of 1000.0. Its three fields are filled in order, each
        // confirmed with Return, and the editor is shown only once all three hold values.
        DiscForm editor(b.prompter, 1000.0);
        editor.field(0)->setText(QStringLiteral("10"));
        QTest::keyClick(editor.field(0), Qt::Key_Return);
        editor.field(1)->setText(QStringLiteral("1.12"));
        QTest::keyClick(editor.field(1), Qt::Key_Return);
        editor.field(2)->setText(QStringLiteral("5"));
        QTest::keyClick(editor.field(2), Qt::Key_Return);
        editor.show();
        shot(QStringLiteral("discount-editor.png"), &editor);
    }
    return ok ? 0 : 1;
}
