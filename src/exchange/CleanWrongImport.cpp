/*
 * Undoes item lines that an imported file wrongly added to T.R.A.s. The file is checked as a
 * documents file, or failing that as an override file, and attached under the schema name wrong.
 * For each T.R.A. that has lines in the file and exists in the branch, the branch lines that also
 * appear in the file are set aside and the rest are summed. When that sum differs from the saved
 * net amount, the person chooses whether to delete the set-aside lines and restore the sum as the
 * net amount.
 */
#include "exchange/CleanWrongImport.h"

#include "exchange/IncomingFile.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "records/DocumentStore.h"
#include "records/ItemLine.h"
#include "records/RecordKind.h"
#include "records/TraStore.h"

#include <QFileInfo>
#include <algorithm>

namespace drav::exchange {

using namespace Qt::StringLiterals;

namespace {

const QString Wrong = u"wrong"_s;

bool sameLine(const ItemLine& a, const ItemLine& b)
{
    // Row ids are not compared, since the same line has different row ids in the two databases.
    return a.itemCode == b.itemCode && a.itemDesc == b.itemDesc && a.priceCode == b.priceCode
        && a.price == b.price && a.priceDesc == b.priceDesc && a.qty == b.qty
        && a.grossAmount == b.grossAmount && a.discount == b.discount && a.netAmount == b.netAmount;
}

QStringList traNumbersOfLines(Database& db)
{
    QStringList numbers;
    Query query(db, "SELECT DISTINCT trano FROM wrong.TRADetails ORDER BY trano");
    while (query.next())
        numbers << query.text(0);
    return numbers;
}

QString question(const QString& number, double oldNet, double nets)
{
    return u"TRA No.: "_s + number + u" needs confirmation.\n\n    Detected Old Net Amount = P"_s
        + formatNumber(oldNet, patterns::amount) + u"\n    Current Net Amount = P"_s
        + formatNumber(nets, patterns::amount) + u"\n\nDo you want to USE the Old Net Amount?"_s;
}

} // namespace

ExchangeOutcome cleanWrongImport(
    const QString& wrongFile, const QString& transactionDatabase, Prompter& prompter)
{
    // The database must already exist; it is not created here.
    if (!QFileInfo::exists(transactionDatabase))
        return { false, u"Sorry, KORB.MDB file not found"_s };
    IncomingFile file = IncomingFile::check(wrongFile, IncomingKind::Documents);
    if (!file.valid()) {
        IncomingFile asOverride = IncomingFile::check(wrongFile, IncomingKind::Override);
        // When both checks fail, the documents-file problem is the one reported.
        if (!asOverride.valid())
            return { false, file.problem() };
        file = asOverride;
    }

    Database db(transactionDatabase);
    db.attach(file.checkedCopy(), Wrong);
    TraStore tras(db);
    DocumentStore branchLines(db, RecordKind::Tra);
    DocumentStore wrongLines(db, RecordKind::Tra, Wrong);
    for (const QString& number : traNumbersOfLines(db)) {
        const std::optional<DocumentHeader> header = tras.find(number);
        // A T.R.A. in the file that the branch does not hold is skipped.
        if (!header)
            continue;
        const QList<ItemLine> fromFile = wrongLines.lines(number);
        QList<ItemLine> lines = branchLines.lines(number);
        // Sorting by item code fixes the order in which the remaining nets are added up.
        std::stable_sort(lines.begin(), lines.end(),
            [](const ItemLine& a, const ItemLine& b) { return a.itemCode < b.itemCode; });
        QList<qint64> cameFromFile;
        double oldNet = 0;
        for (const ItemLine& line : lines) {
            // Every branch line equal to some line in the file is set aside, so two identical
            // branch lines both go even if the file holds that line once.
            const bool wrong = std::any_of(fromFile.cbegin(), fromFile.cend(),
                [&](const ItemLine& other) { return sameLine(line, other); });
            if (wrong)
                cameFromFile << line.rowId;
            else
                oldNet += line.netAmount.toDouble();
        }
        // Compared to five decimals, below which sums of lines differ by noise alone.
        if (roundHalfAway(header->nets.toDouble(), 5) == roundHalfAway(oldNet, 5))
            continue;
        Prompter::Message message;
        message.text = question(number, oldNet, header->nets.toDouble());
        message.buttons = 3;
        message.focused = 1;
        message.caption1 = u"&Yes"_s;
        message.caption2 = u"&No"_s;
        message.caption3 = u"&Cancel"_s;
        const int answer = prompter.showMessage(message);
        // Cancel stops the whole run; T.R.A.s already confirmed stay changed, because each one
        // commits on its own.
        if (answer == 3)
            break;
        // No, or any answer other than Yes, leaves this T.R.A. unchanged and moves on to the next.
        if (answer != 1)
            continue;
        // The line deletions and the new net amount commit together, or not at all.
        Transaction transaction(db);
        for (const qint64 rowId : cameFromFile)
            branchLines.removeLine(number, rowId);
        tras.setNets(number, Money::fromDouble(oldNet));
        transaction.commit();
    }
    // Detaching releases the attached file; the run still reports success even if every T.R.A. was
    // skipped.
    db.detach(Wrong);
    return { true, u"Finished Cleaning the TRA Table."_s };
}

} // namespace drav::exchange
