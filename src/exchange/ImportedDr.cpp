/*
 * Joins the imported T.R.A./S.T.R. working copy to the D.R. screens. The offer rules decide where
 * the import lists and the D.R. copy appear. importedDocuments fills the lists from the working
 * copy, and importedDrEntry turns a chosen row into a new D.R. header. saveImportedDr saves that
 * header through DocumentHeaders and then gives it the imported lines. copyDrLinesIntoTra goes the
 * other way, copying a submitted D.R.'s lines into a T.R.A. in the transaction database.
 */
#include "exchange/ImportedDr.h"

#include "documents/DocumentHeaders.h"
#include "foundation/Database.h"
#include "records/DocumentMarks.h"
#include "records/DocumentStore.h"
#include "records/ItemLine.h"

#include <QFileInfo>

namespace drav::exchange {

using namespace Qt::StringLiterals;

namespace {

QString kindWord(RecordKind kind)
{
    return kind == RecordKind::Str ? u"STR"_s : u"TRA"_s;
}

bool atPurchasing(const ExchangeContext& context)
{
    // Unlike the menu's check, this one trims the branch name before the case-insensitive
    // comparison.
    return context.activeBranch.trimmed().compare(QString::fromUtf16(PurchasingBranch), Qt::CaseInsensitive)
        == 0;
}

} // namespace

bool importListsOffered(const ExchangeContext& context)
{
    return !context.online && !atPurchasing(context)
        && context.activeYear == QString::number(context.currentYear);
}

bool drCopyOffered(const ExchangeContext& context)
{
    return !context.online && atPurchasing(context);
}

QList<ImportedDocument> importedDocuments(const QString& workingCopy, RecordKind kind)
{
    QList<ImportedDocument> documents;
    // A missing working copy gives an empty list, not an error, so the screen can show its "no
    // record" message.
    if (!QFileInfo(workingCopy).isFile())
        return documents;
    Database db(workingCopy, Database::Mode::ReadOnly);
    DocumentStore store(db, kind);
    for (const DocumentListRow& row : store.list(DocumentListOrder::Default)) {
        const std::optional<DocumentHeader> header = store.header(row.number);
        // A listed number whose header cannot be read is left out of the list.
        if (!header)
            continue;
        // For a T.R.A. the name is "PARTY (TYPE)" and the source is the outlet code; for an S.T.R.
        // it is the party's name and code.
        if (kind == RecordKind::Tra)
            documents.append({ row.number, row.date, header->partyName + u" ("_s + header->traType + u")"_s,
                header->outletCode });
        else
            documents.append({ row.number, row.date, header->partyName, header->partyCode });
    }
    return documents;
}

QString noImportedDocumentsMessage(RecordKind kind)
{
    return u"There's no record from Imported "_s + kindWord(kind) + u" File."_s;
}

DocumentEntry importedDrEntry(RecordKind kind, const ImportedDocument& document, const QString& outletCode)
{
    DocumentEntry entry;
    entry.kind = RecordKind::Dr;
    entry.outletCode = outletCode;
    entry.partyCode = document.areaCode;
    // The S.I. No. is the submitted mark followed by the imported number.
    entry.sino = submittedMark() + document.number;
    entry.remarks = u"Imported "_s + kindWord(kind) + u" No. "_s + document.number
        + u" from PURCHASING DEPARTMENT..."_s;
    entry.imported = true;
    return entry;
}

DocumentOutcome saveImportedDr(DocumentHeaders& headers, RecordKind kind, const QString& importedNumber,
    const DocumentEntry& entry, const QString& workingCopy, const QString& transactionDatabase)
{
    QList<ItemLine> lines;
    {
        if (!QFileInfo(workingCopy).isFile())
            return DocumentOutcome::refused(noImportedDocumentsMessage(kind));
        Database source(workingCopy, Database::Mode::ReadOnly);
        DocumentStore store(source, kind);
        // Checked before SubmitDR, so a document removed from the working copy never produces a
        // D.R. without its lines.
        if (!store.header(importedNumber))
            return DocumentOutcome::refused(noImportedDocumentsMessage(kind));
        lines = store.lines(importedNumber);
    }
    const DocumentOutcome saved = headers.SubmitDR(entry);
    // A refusal by the document rules is returned as it came.
    if (!saved.done())
        return saved;
    {
        Database db(transactionDatabase);
        // The lines are added after the header has been saved, under the number SubmitDR gave, and
        // all commit together.
        Transaction transaction(db);
        DocumentStore drs(db, RecordKind::Dr);
        for (const ItemLine& line : lines)
            drs.insertReceivedLine(saved.number, line);
        transaction.commit();
    }
    return DocumentOutcome::success(saved.number,
        kindWord(kind) + u" No. "_s + importedNumber + u" successfully Imported as D.R. No. "_s + saved.number
            + u"."_s);
}

DocumentOutcome copyDrLinesIntoTra(
    const QString& transactionDatabase, const QString& traNumber, const QString& typedDrNumber)
{
    QString number = typedDrNumber.trimmed();
    // For example, "45" becomes "000045". A number of six or more characters is kept as typed.
    if (number.size() < 6)
        number = QString(6 - number.size(), u'0') + number;
    Database db(transactionDatabase);
    DocumentStore drs(db, RecordKind::Dr);
    const std::optional<DocumentHeader> dr = drs.header(number);
    if (!dr)
        return DocumentOutcome::refused(u"Sorry, D.R. No. "_s + number + u" not found in D.R. database."_s);
    // Only a D.R. whose recDesc ends with the submitted mark may be copied.
    if (!dr->recDesc.endsWith(submittedMark()))
        return DocumentOutcome::refused(
            u"Sorry, D.R. No. "_s + number + u" is not yet SUBMITTED to Server."_s);
    // The lines go into the T.R.A. all together or not at all; the D.R. itself is only read.
    Transaction transaction(db);
    DocumentStore tras(db, RecordKind::Tra);
    for (const ItemLine& line : drs.lines(number))
        tras.insertReceivedLine(traNumber, line);
    transaction.commit();
    return DocumentOutcome::success(number);
}

} // namespace drav::exchange
