/*
 * Checks how documents move between head office and branch: a submitted T.R.A. goes through the
 * head office export and the branch import, then becomes a D.R. with its lines. It also checks
 * that a D.R. typed by hand with the import mark is refused, and that saving an imported document
 * that is not in the import database writes no D.R. Last, copying a D.R.'s lines into a T.R.A. is
 * only allowed once the D.R. is submitted. Each test runs its steps in a fixed order: export,
 * import, list the imported documents, build the entry, then save it.
 */
#include "exchange/ImportedDr.h"

#include "BranchFixture.h"
#include "ExchangeFiles.h"
#include "documents/DocumentHeaders.h"
#include "exchange/DocumentExchange.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "records/DocumentStore.h"
#include "records/ItemLine.h"
#include "records/TraStore.h"

#include <QFileInfo>

using namespace drav;
using namespace drav::exchange;
using schema::DbKind;

namespace {

// Prefix the tests expect on an imported D.R.'s S.I. No. In the third test, a D.R. whose recDesc
// ends with it counts as submitted, while one without it is reported as not yet submitted.
const QString Mark = QStringLiteral("\u00BA");

class ImportedDrTest : public test::BranchFixture
{
protected:
    // Builds a new DocumentHeaders from the fixture's session, settings, clock, prompter and
    // alerts each time it is called.
    DocumentHeaders headers() { return DocumentHeaders(session, settings, clock, prompter, alerts); }

    // The head office's transaction database with one submitted T.R.A. for the branch "MAIN" (named in the
    // member's address) and its user database listing that outlet.
    void makeHeadOffice()
    {
        test::makeFile(hoKorb, static_cast<int>(DbKind::Transaction));
        test::makeFile(hoUsers, static_cast<int>(DbKind::Users));
        // The export names its output after this description, as the MAIN-imp.exe path in the
        // first test shows.
        test::runOn(hoUsers,
            QStringLiteral(
                "INSERT INTO outlets (codes, descriptions, branchadd) VALUES ('900001', 'MAIN', '')"));
        Database db(hoKorb);
        DocumentHeader h;
        h.kind = RecordKind::Tra;
        h.number = QStringLiteral("000200");
        h.date = QDate(2026, 3, 8);
        h.outletCode = QStringLiteral("130001");
        h.outletName = QStringLiteral("QUEZON CITY");
        h.partyCode = QStringLiteral("000777");
        h.partyName = QStringLiteral("SANTOS, MARIA");
        h.address = QStringLiteral("Warehouse for Main branch");
        // The trailing mark is what makes this T.R.A. count as submitted for the export.
        h.recDesc = QStringLiteral("HO") + Mark;
        h.traType = QStringLiteral("IOU");
        TraStore(db).insert(h);
        DocumentStore lines(db, RecordKind::Tra);
        // One posted line and one unposted line, so the first test can check that the flag
        // survives the trip. For example, 6 × 185.5 gives gross and net amounts of 1113.0, and 2 ×
        // 185.5 gives 371.0.
        for (const auto& [item, qty, posted] :
            { std::tuple { "10000011", 6.0, true }, { "10000028", 2.0, false } }) {
            ItemLine l;
            l.itemCode = QString::fromLatin1(item);
            l.itemDesc = QStringLiteral("ITEM");
            l.priceCode = QStringLiteral("001");
            l.price = Money::fromDouble(185.5);
            l.qty = qty;
            l.grossAmount = Money::fromDouble(qty * 185.5);
            l.netAmount = Money::fromDouble(qty * 185.5);
            l.posted = posted;
            lines.insertReceivedLine(h.number, l);
        }
    }

    QString hoKorb = env.path(QStringLiteral("ho/KORB.mdb"));
    QString hoUsers = env.path(QStringLiteral("ho/holvard.mdb"));
    // The branch's import database, which importDocuments fills and saveImportedDr reads.
    QString strport = env.path(QStringLiteral("Systems/dummy/strport.mdb"));
};

} // namespace

TEST_F(ImportedDrTest, ATraExportedByTheHeadOfficeBecomesADrAtTheBranch)
{
    makeHeadOffice();
    const QString out = env.path(QStringLiteral("ho/STRPort"));
    ASSERT_TRUE(exportDocuments(hoKorb, hoUsers, out).done);
    // The import reads the file that the export wrote under the outlet description.
    ASSERT_TRUE(importDocuments(out + QStringLiteral("/MAIN-imp.exe"), strport).done);

    const QList<ImportedDocument> list = importedDocuments(strport, RecordKind::Tra);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].number, QStringLiteral("000200"));
    EXPECT_EQ(list[0].date, QDate(2026, 3, 8));
    // The listed name is the party name followed by the T.R.A. type in parentheses.
    EXPECT_EQ(list[0].name, QStringLiteral("SANTOS, MARIA (IOU)"));
    // The area code is the T.R.A.'s outlet code, not the branch's own code.
    EXPECT_EQ(list[0].areaCode, QStringLiteral("130001"));
    EXPECT_TRUE(importedDocuments(strport, RecordKind::Str).isEmpty());
    EXPECT_EQ(noImportedDocumentsMessage(RecordKind::Str),
        QStringLiteral("There's no record from Imported STR File."));

    // The entry carries the marked S.I. No., and its party is set to the T.R.A.'s outlet 130001.
    const DocumentEntry entry = importedDrEntry(RecordKind::Tra, list[0], session.areaCode);
    EXPECT_EQ(entry.sino, Mark + QStringLiteral("000200"));
    EXPECT_EQ(entry.remarks, QStringLiteral("Imported TRA No. 000200 from PURCHASING DEPARTMENT..."));
    EXPECT_EQ(entry.partyCode, QStringLiteral("130001"));

    DocumentHeaders h = headers();
    // Saving copies the imported lines from strport into the branch's transaction database under a
    // newly assigned D.R. number.
    const DocumentOutcome outcome = saveImportedDr(
        h, RecordKind::Tra, QStringLiteral("000200"), entry, strport, session.paths.transactionDatabase);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    // The message quotes the number that the save assigned, so the test reads it from the outcome.
    EXPECT_EQ(outcome.message,
        QStringLiteral("TRA No. 000200 successfully Imported as D.R. No. ") + outcome.number
            + QStringLiteral("."));
    const std::optional<DocumentHeader> dr = h.load(RecordKind::Dr, outcome.number);
    ASSERT_TRUE(dr);
    EXPECT_EQ(dr->sino, Mark + QStringLiteral("000200"));
    EXPECT_EQ(dr->partyCode, QStringLiteral("130001"));
    EXPECT_TRUE(dr->importedDr());
    Database korb(session.paths.transactionDatabase, Database::Mode::ReadOnly);
    const QList<ItemLine> lines = DocumentStore(korb, RecordKind::Dr).lines(outcome.number);
    // Both lines arrive in their original order, and each keeps its own posted flag.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].itemCode, QStringLiteral("10000011"));
    EXPECT_DOUBLE_EQ(lines[0].qty, 6);
    EXPECT_TRUE(lines[0].posted);
    EXPECT_FALSE(lines[1].posted);
}

TEST_F(ImportedDrTest, ATypedMarkIsStillRefusedAndAVanishedDocumentSavesNothing)
{
    DocumentEntry typed;
    typed.kind = RecordKind::Dr;
    typed.outletCode = QStringLiteral("900001");
    typed.partyCode = QStringLiteral("130001");
    typed.sino = Mark + QStringLiteral("000200");
    // SubmitDR refuses the mark on a D.R. that does not come through the import path.
    const DocumentOutcome refused = headers().SubmitDR(typed);
    EXPECT_FALSE(refused.done());
    EXPECT_EQ(refused.message,
        QStringLiteral("Only imported D.R.s carry an S.I. No. beginning with \u00BA. Re-check entries."));

    DocumentHeaders h = headers();
    // No document with number 000999 has been imported.
    const ImportedDocument gone { QStringLiteral("000999"), QDate(2026, 3, 1), QStringLiteral("X"),
        QStringLiteral("130001") };
    const DocumentOutcome outcome = saveImportedDr(h, RecordKind::Tra, gone.number,
        importedDrEntry(RecordKind::Tra, gone, session.areaCode), strport, session.paths.transactionDatabase);
    EXPECT_FALSE(outcome.done());
    EXPECT_EQ(outcome.message, QStringLiteral("There's no record from Imported TRA File."));
    // A failed save leaves the DR table empty.
    EXPECT_EQ(korbCount("SELECT count(*) FROM DR"), 0);
}

TEST_F(ImportedDrTest, PurchasingCopiesOnlyASubmittedDrsLinesIntoATra)
{
    // Only 000045 has the trailing mark, so it is the only submitted D.R.
    addStockDocument("DR", "drno", QStringLiteral("000045"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA") + Mark);
    addLine("DRDetails", "drno", QStringLiteral("000045"), QStringLiteral("10000011"), 4);
    addLine("DRDetails", "drno", QStringLiteral("000045"), QStringLiteral("10000028"), 1);
    addStockDocument("DR", "drno", QStringLiteral("000046"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA"));
    addTra(QStringLiteral("000300"), QStringLiteral("000001"), QStringLiteral("IOU"), QStringLiteral("ANNA"));
    const QString korb = session.paths.transactionDatabase;

    // The number is trimmed and zero-padded to six digits, so " 99 " becomes 000099 and "46"
    // becomes 000046.
    EXPECT_EQ(copyDrLinesIntoTra(korb, QStringLiteral("000300"), QStringLiteral(" 99 ")).message,
        QStringLiteral("Sorry, D.R. No. 000099 not found in D.R. database."));
    EXPECT_EQ(copyDrLinesIntoTra(korb, QStringLiteral("000300"), QStringLiteral("46")).message,
        QStringLiteral("Sorry, D.R. No. 000046 is not yet SUBMITTED to Server."));
    // Neither refused copy writes any lines.
    EXPECT_EQ(korbCount("SELECT count(*) FROM TRADetails"), 0);
    EXPECT_TRUE(copyDrLinesIntoTra(korb, QStringLiteral("000300"), QStringLiteral("45")).done());
    // Lines are copied in their stored order, with each quantity kept as a real number.
    EXPECT_EQ(korbText("SELECT group_concat(itemcode || ':' || qty) FROM TRADetails WHERE trano = '000300'"),
        QStringLiteral("10000011:4.0,10000028:1.0"));
}
