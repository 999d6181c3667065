// The document screen's imports: the outlet the login detected or adopted, the lists of the documents the
// purchasing department sent (a new D.R. filled from one of them), and the purchasing department's copy of a
// submitted D.R.'s lines into a T.R.A.
#include "documents/ItemLines.h"
#include "documents/ui/DocumentScreen.h"
#include "documents/ui/DocumentScreenParts.h"
#include "documents/ui/ImportedDrPane.h"
#include "exchange/ExchangeMenu.h"
#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Prompter.h"
#include "session/Session.h"

#include <QLineEdit>
#include <QPushButton>

namespace drav::ui {

using namespace docscreen;

namespace {

exchange::ExchangeContext exchangeContext(const Session& session, const Clock& clock)
{
    return { session.level, session.online, session.activeBranch, session.activeYear, clock.today().year(),
        session.areaCode };
}

} // namespace

QString DocumentScreen::loginKey() const
{
    return m_context.session.activeBranch + QLatin1Char('/') + m_context.session.activeYear;
}

QString DocumentScreen::autoOutlet() const
{
    // The session is read at every action: the screen is made before anyone logs in, and a new login (another
    // branch) brings its own outlet.
    if (!m_context.session.areaCode.isEmpty())
        return m_context.session.areaCode;
    return m_adoptedFor == loginKey() ? m_adoptedOutlet : QString();
}

void DocumentScreen::updateImportPane()
{
    const exchange::ExchangeContext context = exchangeContext(m_context.session, m_context.clock);
    if (m_mode == Mode::Adding && m_kind == RecordKind::Dr && !m_context.importedDocuments.isEmpty()
        && exchange::importListsOffered(context)) {
        // Offered once per new D.R.: a list already open stays open.
        if (m_importPane->isHidden() || m_importPane->traListButton()->isHidden())
            m_importPane->offerLists();
        return;
    }
    if (m_mode == Mode::Viewing && m_kind == RecordKind::Tra && m_header && !m_header->posted
        && !itemEditorOpen() && exchange::drCopyOffered(context)) {
        m_importPane->offerDrCopy();
        return;
    }
    m_importPane->withdraw();
}

void DocumentScreen::showImportedList(RecordKind kind)
{
    if (m_mode != Mode::Adding || m_kind != RecordKind::Dr)
        return;
    QList<exchange::ImportedDocument> documents;
    try {
        documents = exchange::importedDocuments(m_context.importedDocuments, kind);
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
        return;
    }
    if (documents.isEmpty()) {
        m_importPane->closeList();
        m_context.prompter.messageBox(Prompter::Icon::Warning, exchange::noImportedDocumentsMessage(kind));
        return;
    }
    m_importPane->showList(kind, documents);
}

void DocumentScreen::chooseImported(RecordKind kind, const exchange::ImportedDocument& document)
{
    if (m_mode != Mode::Adding || m_kind != RecordKind::Dr)
        return;
    const DocumentEntry entry = exchange::importedDrEntry(kind, document, m_fieldOutlet->text());
    m_importedFrom = std::make_pair(kind, document.number);
    m_fieldSino->setText(entry.sino);
    m_fieldSino->setReadOnly(true);
    m_fieldParty->setText(entry.partyCode);
    lookUpParty();
    m_fieldRemarks->setText(entry.remarks);
    m_fieldDate->setFocus();
    m_fieldDate->selectAll();
}

void DocumentScreen::copyDrLines()
{
    if (!m_header || m_kind != RecordKind::Tra || !rightsAllow())
        return;
    const std::optional<QString> typed = m_context.prompter.inputBox(
        QStringLiteral("Please Enter D.R. Number to Import:"), documentTables(m_kind).labelText(), QString());
    if (!typed || typed->trimmed().isEmpty())
        return;
    // The T.R.A. takes lines as Add Item would: its rules first, and a submission is withdrawn.
    ItemLines items(m_context.session, m_context.settings, m_context.prompter);
    const DocumentOutcome began = items.beginAdding(m_kind, m_number);
    if (!began.done()) {
        report(began);
        return;
    }
    const DocumentOutcome copied
        = exchange::copyDrLinesIntoTra(m_context.session.paths.transactionDatabase, m_number, *typed);
    if (!copied.done())
        report(copied);
    if (!began.message.isEmpty() && m_context.refreshCashMonitor)
        m_context.refreshCashMonitor();
    showDocument(m_kind, m_number);
}

} // namespace drav::ui
