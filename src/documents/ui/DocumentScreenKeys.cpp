// The document screen's keys: the field filters and moves, and the key table's keys of the screen.
#include "documents/DocumentHeaders.h"
#include "documents/ItemLines.h"
#include "documents/ui/DocumentScreen.h"
#include "documents/ui/DocumentScreenParts.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "members/ui/HeaderLookupPane.h"
#include "members/ui/LookupGrid.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>

namespace drav::ui {

using namespace docscreen;

// Each watched widget gets its own branch, checked in order: the item list, price list, calendar,
// count total, totals strip, grid viewport, picture and party name, and last any line edit.
// Returning true swallows the event; every other path ends in QFrame::eventFilter.
bool DocumentScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The item list's events are never swallowed here; they only trigger side effects before
    // reaching the base filter.
    if (watched == m_items) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F3 || key == Qt::Key_F4)
                m_itemFilter.clear(); // the look-up grid sorts next, through the sorter, over every item
        } else if (event->type() == QEvent::FocusOut) {
            // Only a focus loss caused by a question box or another window keeps the look-up open;
            // any other reason queues the check below.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A question or another window over the screen leaves the list where it is.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, m_itemLookup, [this] {
                    // This runs after the event loop has moved focus, so focus that went into the
                    // look-up pane itself (its grid or fields) keeps it open.
                    QWidget* focused = QApplication::focusWidget();
                    if (!focused || !m_itemLookup->isAncestorOf(focused))
                        m_itemLookup->hide();
                });
        }
        return QFrame::eventFilter(watched, event);
    }
    if (watched == m_prices && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter takes the highlighted row and is swallowed, so the list never acts on it itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choosePrice(m_prices->currentRow());
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Focus goes back to the price code before the list hides, so the cursor never lands
            // outside the editor.
            m_priceCode->setFocus();
            m_prices->hide();
            return true;
        }
    }
    if (watched == m_calendar && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeCalendar();
        return true;
    }
    if (watched == m_totalLabels[CountTotal] && event->type() == QEvent::MouseButtonPress) {
        // Left click adds one height step and right click removes one (steps 2 become 3 or 1). Any
        // other button is swallowed without effect.
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton)
            setRowHeightSteps(m_rowSteps + 1);
        else if (button == Qt::RightButton)
            setRowHeightSteps(m_rowSteps - 1);
        return true;
    }
    // Resizes are only observed and then passed on; the totals are laid out again to fit the new
    // width.
    if (watched == m_totalsStrip && event->type() == QEvent::Resize)
        placeTotals();
    // m_grid is tested first so a missing grid is never dereferenced.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize) {
        placeTraceButton();
        placeTotals();
    }
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        // A right click swaps between the picture and the signature for the same code.
        if (button == Qt::RightButton)
            showPicture(m_pictureCode, !m_showingSignature);
        else if (button == Qt::LeftButton)
            enlargePicture();
        return true;
    }
    if (watched == m_partyName && event->type() == QEvent::MouseButtonPress) {
        showIouBreakdown();
        return true;
    }
    // Past this point only line edits are handled; anything else goes to the base filter.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && m_editor->isAncestorOf(edit))
        m_editorArea->ensureWidgetVisible(edit); // where the editor scrolls, the cursor stays in sight
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An empty AllowedProperty means no limit. Otherwise each printable character typed must
        // appear in it, so with "0123456789." a typed "a" is swallowed. Ctrl combinations skip the
        // check.
        const QString allowed = edit->property(AllowedProperty).toString();
        const QString text = key->text();
        if (!allowed.isEmpty() && !text.isEmpty() && text.at(0).isPrint()
            && !(key->modifiers() & Qt::ControlModifier)) {
            for (const QChar c : text)
                if (!allowed.contains(c))
                    return true; // refused
        }
        const bool inEditor = m_editor->isAncestorOf(edit);
        if (key->key() == Qt::Key_Insert && (edit == m_fieldOutlet || edit == m_fieldParty)) {
            openLookUp(edit);
            return true;
        }
        if (key->key() == Qt::Key_Insert && edit == m_fieldDate) {
            openCalendar();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter and Down step forward (+1) and Up steps back (-1), both in the item editor and in
        // the header.
        if (enter || key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            const int step = key->key() == Qt::Key_Up ? -1 : 1;
            // The field is checked before the next one is chosen: what it holds decides which are open.
            leaveField(edit);
            // In scanning mode, Enter on the item code saves the line with the scan quantity
            // instead of moving to the next field.
            if (inEditor && enter && edit == m_itemCode && m_scanQuantity > 0) {
                saveScanned();
                return true;
            }
            if (inEditor) {
                moveInEditor(edit, step);
                return true;
            }
            // A read-only header field lets the key pass on unhandled.
            if (edit->isReadOnly())
                return false;
            if (enter && edit == m_fieldParty && (m_kind == RecordKind::Tra || m_kind == RecordKind::Rep)) {
                // Enter on the member (a scanned card) saves at once; a REP. only for a member it may take.
                if (m_kind == RecordKind::Tra || !m_partyName->text().isEmpty())
                    press(SaveButton);
                // The key is swallowed even when nothing is saved, so the cursor stays on the
                // member field.
                return true;
            }
            moveInHeader(edit, step);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving by mouse or Tab runs the same field check that Enter, Up and Down run.
        leaveField(edit);
    } else if (event->type() == QEvent::FocusIn && edit == m_quantity) {
        showStock();
    } else if (event->type() == QEvent::FocusIn && edit == m_priceCode && m_scanQuantity == 0) {
        // While scanning (quantity above 0), the price list stays shut so scans are not
        // interrupted.
        showPriceList();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (edit == m_itemCode) {
            showItemList(QString());
            return true;
        }
        if (edit == m_unitPrice) {
            openDiscountEditor();
            return true;
        }
        // Tracing needs both a known item and a traceItem callback; otherwise the double click
        // goes on to the base filter.
        if (edit == m_quantity && m_itemKnown && m_context.traceItem) {
            m_context.traceItem(m_itemCode->text());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Each field has its own check. Read-only fields are skipped, so a value fixed by an import is not
// looked up again.
void DocumentScreen::leaveField(QLineEdit* edit)
{
    if (edit->isReadOnly())
        return;
    if (edit == m_fieldDate)
        leaveDate();
    else if (edit == m_fieldOutlet)
        lookUpOutlet();
    else if (edit == m_fieldParty)
        lookUpParty();
    else if (edit == m_fieldDiscount)
        leaveDiscount();
    else if (edit == m_itemCode)
        leaveItemCode();
    else if (edit == m_priceCode) {
        // The list stays while the cursor goes into it.
        QTimer::singleShot(0, m_prices, [this] {
            // Deferred until focus has settled: moving from the code into the list keeps it shown.
            if (!m_prices->hasFocus() && !m_priceCode->hasFocus())
                m_prices->hide();
        });
        leavePriceCode();
    } else if (edit == m_unitPrice)
        leaveLineNumber(edit, DocumentField::Price);
    else if (edit == m_quantity)
        leaveLineNumber(edit, DocumentField::Quantity);
    else if (edit == m_lineDiscount)
        leaveLineNumber(edit, DocumentField::Discount);
}

// Keys carrying Ctrl, Alt or Shift are never handled. With the item editor open, its own key table
// takes priority and unlisted keys return false. Otherwise Escape first closes the calendar or
// look-up pane, then falls to the main key table.
bool DocumentScreen::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    if (itemEditorOpen()) {
        switch (key) {
        // Clearing focus sends FocusOut, so leaveField checks the field being typed in before the
        // line is saved.
        case Qt::Key_F2:
            // The field being left is checked first.
            if (QWidget* focused = focusWidget())
                focused->clearFocus();
            saveLine();
            return true;
        case Qt::Key_Escape:
            closeItemEditor();
            return true;
        case Qt::Key_F4:
        case Qt::Key_F5:
        case Qt::Key_F6:
        case Qt::Key_F7:
            // The barcode keys: look-up, scanning with 1, one more (up to 999), one less (down to 1).
            if (key == Qt::Key_F4)
                m_scanQuantity = 0;
            else if (key == Qt::Key_F5)
                m_scanQuantity = 1;
            else if (m_scanQuantity > 0)
                m_scanQuantity = qBound(1, m_scanQuantity + (key == Qt::Key_F6 ? 1 : -1), 999);
            // The label shows the current scan count, or "Look-Up" when the quantity is 0.
            m_lookUpLabel->setText(
                m_scanQuantity > 0 ? QString::number(m_scanQuantity) : QStringLiteral("Look-Up"));
            m_itemCode->setFocus();
            return true;
        case Qt::Key_F9:
            m_context.prompter.messageBox(Prompter::Icon::Information,
                QStringLiteral(
                    "Available Barcode Function Key Options:\n   F4 = Look-Up\n   F5 = 1 Qty Auto Entry\n"
                    "   F6 = Plus 1 Qty\n   F7 = Minus 1 Qty\n   F8 = Discount\n   F9 = Barcode Options "
                    "Pop-up"));
            return true;
        case Qt::Key_F8:
            // A cancelled discount prompt returns nothing, which leaves the line unchanged;
            // otherwise the line total is recomputed with the new discount.
            if (const std::optional<double> discount
                = ItemLines(m_context.session, m_context.settings, m_context.prompter).askAutoDiscount()) {
                m_lineDiscount->setText(amount(*discount));
                recomputeLine();
            }
            return true;
        default:
            return false;
        }
    }
    if (key == Qt::Key_Escape && calendarOpen()) {
        closeCalendar();
        return true;
    }
    if (key == Qt::Key_Escape && m_lookUp->isVisible()) {
        m_lookUp->closePane();
        return true;
    }
    switch (key) {
    case Qt::Key_F2:
        // As in the editor, clearing focus first makes the current field's check run before
        // saving.
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        press(SaveButton);
        return true;
    case Qt::Key_F4:
        press(DeleteButton);
        return true;
    case Qt::Key_F5:
        press(AddItemButton);
        return true;
    case Qt::Key_F6:
        press(RemoveItemButton);
        return true;
    case Qt::Key_F7:
        press(RemoveAllButton);
        return true;
    case Qt::Key_F8:
        press(SubmitButton);
        return true;
    // Insert is reported unhandled so it goes on as an ordinary key press.
    case Qt::Key_Insert:
        return false;
    case Qt::Key_Escape:
        // Escape abandons an add or edit in progress; from viewing it asks for the screen to
        // close.
        if (m_mode == Mode::Adding || m_mode == Mode::Editing)
            press(CancelButton);
        else
            emit closeRequested();
        return true;
    default:
        return false;
    }
}

void DocumentScreen::keyPressEvent(QKeyEvent* event)
{
    // Keys handleKey turns down go on to QFrame's default handling.
    if (handleKey(event->key(), event->modifiers()))
        return;
    QFrame::keyPressEvent(event);
}

} // namespace drav::ui
