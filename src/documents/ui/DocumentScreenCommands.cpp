// The document screen's seven commands and Add New, each forwarded to the documents core.
#include "documents/DocumentHeaders.h"
#include "documents/DocumentNumbering.h"
#include "documents/DocumentRules.h"
#include "documents/DocumentSubmission.h"
#include "documents/ItemLines.h"
#include "documents/ui/ChoiceForm.h"
#include "documents/ui/DocumentScreen.h"
#include "documents/ui/DocumentScreenParts.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "members/MemberCodes.h"
#include "records/DocumentMarks.h"
#include "session/Session.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace drav::ui {

using namespace docscreen;

// ---- Commands -------------------------------------------------------------------------------------------

void DocumentScreen::press(Button button)
{
    // A press on a disabled button does nothing, so the enabled state that setMode gives each
    // button decides which commands can run in the current mode.
    if (!m_buttons[button]->isEnabled())
        return;
    // A database error from any of the seven commands is shown as one warning box and the screen
    // stays as it is. Exceptions of other types are not caught here.
    try {
        switch (button) {
        case SaveButton:
            editOrSave();
            break;
        case DeleteButton:
            deleteDocument();
            break;
        case SubmitButton:
            submit();
            break;
        case CancelButton:
            cancel();
            break;
        case AddItemButton:
            addItem();
            break;
        case RemoveItemButton:
            removeItem();
            break;
        case RemoveAllButton:
            removeAll();
            break;
        }
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
}

// Asks DocumentRules whether the login may work on documents of the current m_kind. A refusal is
// shown as a warning and false is returned. Because only m_kind is read, a caller that checks
// another kind must set m_kind first, as addNew does.
bool DocumentScreen::rightsAllow()
{
    const DocumentRules rules(m_context.session, m_context.settings);
    if (auto refusal = rules.rightRefusal(m_kind)) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return false;
    }
    return true;
}

void DocumentScreen::addNew(RecordKind kind)
{
    // A record kind that is not a document kind is ignored, and the screen is left untouched.
    if (!isDocumentKind(kind))
        return;
    // m_kind is switched before the rights check because rightsAllow reads it. On a refusal the
    // previous kind is restored, so the screen keeps matching the document it shows.
    const RecordKind before = m_kind;
    m_kind = kind;
    if (!rightsAllow()) {
        m_kind = before;
        return;
    }
    // The add goes ahead only if the user agrees to drop the items being entered. Answering no
    // returns before any field is cleared.
    if (itemEditorOpen()) {
        if (!m_context.prompter.messageBox(
                Prompter::Icon::Question, QStringLiteral("Do you want to Cancel Adding of Items?"), true))
            return;
        setEditorShown(false);
    }
    // Cancel returns to the shown document only when a loaded document is of the same kind. For
    // example, adding a D.R. while D.R. "000123" is shown remembers "000123". Adding a T.R.A. from
    // that screen remembers nothing, so Cancel closes the screen instead.
    m_beforeAdding = before == kind && m_header ? m_number : QString();
    applyKind();
    // The header, number and import source are dropped before clearFields, which fills in the
    // defaults for the new kind and the last codes remembered by save.
    m_header.reset();
    m_number.clear();
    m_importedFrom.reset();
    clearFields();
    m_fieldNumber->setText(QStringLiteral("NEW"));
    QString proposed;
    // The proposed number is only shown in the caption, and the save takes its own number. A read
    // failure leaves the caption with no number.
    try {
        Database db(m_context.session.paths.transactionDatabase, Database::Mode::ReadOnly);
        proposed = NextDocumentNumber(db, kind);
    } catch (const DbError&) {
        // The save takes its own number and says what is wrong.
    }
    const QString label = documentTables(kind).labelText();
    m_cover->setText(QStringLiteral("Add New ") + label + QStringLiteral(" No. ") + proposed
        + QStringLiteral("\n(") + label + QStringLiteral(" Adding Screen)"));
    m_buttons[SubmitButton]->setText(QStringLiteral("SUBMIT / PREVIEW = F8"));
    setMode(Mode::Adding);
    show();
    // A member card may be scanned at once.
    QLineEdit* first = kind == RecordKind::Tra || kind == RecordKind::Rep ? m_fieldParty : m_fieldDate;
    first->setFocus();
    first->selectAll();
}

void DocumentScreen::editOrSave()
{
    // In Adding or Editing the Save button saves. Otherwise it switches the loaded document into
    // editing.
    if (m_mode == Mode::Adding || m_mode == Mode::Editing) {
        save();
        return;
    }
    // Editing needs a loaded header and rights for the kind. Then come the reserved-header check
    // and the date-lock check, in that order. Each refusal is shown and stops the command with the
    // mode unchanged.
    if (!m_header || !rightsAllow())
        return;
    const DocumentRules rules(m_context.session, m_context.settings);
    if (auto refusal = rules.reservedRefusal(*m_header)) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return;
    }
    if (auto refusal = rules.lockRefusal(m_header->date)) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return;
    }
    const QString label = documentTables(m_kind).labelText();
    m_cover->setText(QStringLiteral("Edit ") + label + QStringLiteral(" No. ") + m_number
        + QStringLiteral("\n(") + label + QStringLiteral(" Editing Screen)"));
    const Session& session = m_context.session;
    // From here the encoder line shows the current login, not the encoder stored with the document
    // that loadHeader showed.
    m_encoder->setText(session.nameCode + QStringLiteral("   ") + session.encoderName);
    setMode(Mode::Editing);
    m_fieldDate->setFocus();
    m_fieldDate->selectAll();
}

void DocumentScreen::save()
{
    // The field being left is checked as leaving it would.
    leaveDate();
    // The outlet and party codes are padded and looked up here, so the entry carries the same
    // normalized text the fields now show. The discount is normalized for every kind except T.R.A.
    lookUpOutlet();
    lookUpParty();
    if (m_kind != RecordKind::Tra)
        leaveDiscount();
    DocumentEntry entry;
    entry.kind = m_kind;
    // The dereference relies on leaveDate having just rewritten the field as a long-format date,
    // using today when the typed text did not parse.
    entry.date = toStorageDate(*parseUserDate(m_fieldDate->text()));
    entry.outletCode = m_fieldOutlet->text();
    entry.partyCode = m_fieldParty->text();
    entry.sino = m_fieldSino->text();
    entry.remarks = m_fieldRemarks->text();
    entry.discount = m_fieldDiscount->text();
    // When editing, the current number is sent. When adding, an empty number is sent and the core
    // gives the new document its number.
    const QString number = m_mode == Mode::Editing ? m_number : QString();
    const bool adding = m_mode == Mode::Adding;
    // Only a row chosen from the import lists makes an imported D.R.: an S.I. No. typed with the mark is
    // refused by the core like any other.
    const bool importing = adding && m_kind == RecordKind::Dr && m_importedFrom
        && entry.sino == submittedMark() + m_importedFrom->second;
    entry.imported = importing;
    DocumentHeaders headers(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts);

    // A T.R.A.'s posting type, upline and time come from the selector, asked once the header passed its
    // checks.
    const auto choose
        = [this](DocumentEntry& chosen, const QString& memberName, const QList<UplineRow>& uplines) {
              // The selector starts from the document's T.R.A. type, upline and time. If m_time
              // does not parse, the clock's current time is used.
              ChoiceForm selector(m_context.prompter, memberName, uplines, m_traType, m_uplineCode,
                  parseUserTime(m_time).value_or(m_context.clock.now().time()), this);
              const bool accepted = selector.exec() == QDialog::Accepted;
              // The screen's window takes the keys again, wherever the selector left them.
              window()->activateWindow();
              // Returning false tells the core that the user backed out of the selector.
              if (!accepted)
                  return false;
              chosen.traType = selector.choice().traType;
              chosen.uplineCode = selector.choice().uplineCode;
              chosen.time = selector.choice().time;
              return true;
          };
    // An imported D.R. goes through exchange::saveImportedDr with the import source and the
    // imported-documents file. Every other save goes through DocumentHeaders::save, with the
    // selector lambda.
    const DocumentOutcome outcome = importing
        ? exchange::saveImportedDr(headers, m_importedFrom->first, m_importedFrom->second, entry,
            m_context.importedDocuments, m_context.session.paths.transactionDatabase)
        : headers.save(entry, number, choose);
    // report shows the outcome first. Nothing below runs unless the save was done.
    report(outcome);
    if (!outcome.done())
        return;
    // The saved code is remembered per kind, and clearFields puts it back for the next new
    // document of that kind. The default case covers REP. and any other kind.
    switch (m_kind) {
    case RecordKind::Tra:
        m_lastTraMember = entry.partyCode;
        break;
    case RecordKind::Dr:
        m_lastDrSource = entry.partyCode;
        break;
    case RecordKind::Str:
        m_lastStrOutlet = entry.outletCode;
        break;
    default:
        m_lastRepMember = entry.partyCode;
        break;
    }
    // Without a detected outlet, the first one saved stands for the branch's from now on.
    if (autoOutlet().isEmpty()) {
        // For an S.T.R., clearFields puts the branch's outlet in the party field, so the party
        // code is the one adopted. m_adoptedFor ties the adoption to the current login key.
        m_adoptedOutlet = padMemberCode(m_kind == RecordKind::Str ? entry.partyCode : entry.outletCode);
        m_adoptedFor = loginKey();
    }
    // The screen reloads under the number the core returned. A newly added, non-imported document
    // then opens the item editor straight away.
    showDocument(m_kind, outcome.number);
    if (adding && !entry.imported)
        openItemEditor();
}

void DocumentScreen::cancel()
{
    // When editing, reloading the stored document throws away the unsaved edits. In the other
    // modes, apart from Adding, Cancel does nothing.
    if (m_mode == Mode::Editing) {
        showDocument(m_kind, m_number);
        return;
    }
    if (m_mode == Mode::Adding) {
        if (!m_beforeAdding.isEmpty()) {
            showDocument(m_kind, m_beforeAdding);
            return;
        }
        // With no document to return to, the screen empties itself, hides the cover and asks its
        // owner to close it.
        setMode(Mode::Empty);
        m_cover->hide();
        emit closeRequested();
    }
}

void DocumentScreen::deleteDocument()
{
    if (!m_header || !rightsAllow())
        return;
    // A Cancelled outcome returns quietly, without report's focus move. A done delete leaves the
    // screen empty, with no number.
    const DocumentOutcome outcome = DocumentHeaders(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                                        .deleteDocument(m_kind, m_number);
    if (outcome.status == DocumentOutcome::Status::Cancelled)
        return;
    report(outcome);
    if (!outcome.done())
        return;
    m_header.reset();
    m_number.clear();
    clearFields();
    m_fieldNumber->clear();
    setMode(Mode::Empty);
}

void DocumentScreen::submit()
{
    if (!m_header)
        return;
    // The number is copied before the call, and the document is reloaded under it whatever the
    // submission's outcome.
    const QString number = m_number;
    // When the accounts hook is not set, a null computation is passed.
    const SubmissionOutcome result = DocumentSubmission(m_context.session, m_context.settings,
        m_context.prompter, m_context.printer, m_context.accounts ? m_context.accounts() : nullptr)
                                         .submit(m_kind, number);
    // Only a refusal's message is shown here; the messages of other outcomes are not. Every
    // warning is shown, and the cash monitor is refreshed only for T.R.A.s.
    if (result.outcome.status == DocumentOutcome::Status::Refused && !result.outcome.message.isEmpty())
        m_context.prompter.messageBox(Prompter::Icon::Warning, result.outcome.message);
    for (const QString& w : result.outcome.warnings)
        m_context.prompter.messageBox(Prompter::Icon::Warning, w);
    if (m_context.refreshCashMonitor && m_kind == RecordKind::Tra)
        m_context.refreshCashMonitor();
    showDocument(m_kind, number);
}

void DocumentScreen::addItem()
{
    if (!m_header || !rightsAllow())
        return;
    ItemLines items(m_context.session, m_context.settings, m_context.prompter);
    // A failed start is reported and stops the command. On success, a non-empty message only
    // triggers a cash monitor refresh; the message itself is not shown.
    const DocumentOutcome began = items.beginAdding(m_kind, m_number);
    if (!began.done()) {
        report(began);
        return;
    }
    if (!began.message.isEmpty() && m_context.refreshCashMonitor)
        m_context.refreshCashMonitor();
    showDocument(m_kind, m_number);
    openItemEditor();
}

void DocumentScreen::removeItem()
{
    if (!m_header || !rightsAllow())
        return;
    const int row = m_grid->currentRow();
    if (row < 0 || !m_grid->item(row, 0))
        return;
    // The line's row id is the one loadLines stored on column 0 under Qt::UserRole.
    const qint64 rowId = m_grid->item(row, 0)->data(Qt::UserRole).toLongLong();
    ItemLines items(m_context.session, m_context.settings, m_context.prompter);
    const LineRemoval removal = items.removeLine(m_kind, m_number, rowId);
    if (removal.outcome.status == DocumentOutcome::Status::Cancelled)
        return;
    if (!removal.outcome.done()) {
        report(removal.outcome);
        return;
    }
    if (m_context.refreshCashMonitor)
        m_context.refreshCashMonitor();
    showDocument(m_kind, m_number);
    // When the core asks for it, the item editor reopens on the code of the removed line.
    if (removal.reopenEditor) {
        openItemEditor(removal.removed.itemCode);
    }
}

void DocumentScreen::removeAll()
{
    if (!m_header || !rightsAllow())
        return;
    ItemLines items(m_context.session, m_context.settings, m_context.prompter);
    const DocumentOutcome outcome = items.removeAllLines(m_kind, m_number);
    if (outcome.status == DocumentOutcome::Status::Cancelled)
        return;
    // The grid reloads even when removal fails, so it shows whatever the core left.
    report(outcome);
    if (outcome.done() && m_context.refreshCashMonitor)
        m_context.refreshCashMonitor();
    showDocument(m_kind, m_number);
}

// A Cancelled outcome only moves focus to the named field. Otherwise the message is shown as
// Information when done and as Warning when not, then each warning is shown. Focus moves to the
// named field only on failure.
void DocumentScreen::report(const DocumentOutcome& outcome)
{
    if (outcome.status == DocumentOutcome::Status::Cancelled) {
        focusField(outcome.field);
        return;
    }
    if (!outcome.message.isEmpty())
        m_context.prompter.messageBox(
            outcome.done() ? Prompter::Icon::Information : Prompter::Icon::Warning, outcome.message);
    for (const QString& w : outcome.warnings)
        m_context.prompter.messageBox(Prompter::Icon::Warning, w);
    if (!outcome.done())
        focusField(outcome.field);
}

void DocumentScreen::focusField(std::optional<DocumentField> field)
{
    if (!field)
        return;
    QLineEdit* target = nullptr;
    switch (*field) {
    case DocumentField::Date:
        target = m_fieldDate;
        break;
    case DocumentField::Outlet:
        target = m_fieldOutlet;
        break;
    case DocumentField::Party:
    // The upline and the posting type are chosen in the selector, which opens from the party step,
    // so errors about them send focus back to the party field.
    case DocumentField::Upline:
    case DocumentField::Type:
        target = m_fieldParty;
        break;
    case DocumentField::ItemCode:
        target = m_itemCode;
        break;
    case DocumentField::PriceCode:
        target = m_priceCode;
        break;
    case DocumentField::Price:
        target = m_unitPrice;
        break;
    case DocumentField::Quantity:
        target = m_quantity;
        break;
    case DocumentField::Discount:
        target = m_lineDiscount;
        break;
    default:
        break;
    }
    // A field that is hidden or disabled in the current mode is not focused, and neither are
    // fields with no box here.
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus();
}

} // namespace drav::ui
