/*
 * Colours the focused text box or combo box through an application-wide event filter, and puts its
 * colours back when the focus leaves. State lives in dynamic properties on the widgets themselves:
 * a window's mark, a box's exemption from cleaning and its saved palette. FocusIn calls
 * highlight(); FocusOut calls release(), which restores the palette and passes a plain text box's
 * text through CleanText().
 */
#include "foundation/ui/FocusHighlight.h"

#include "foundation/Text.h"
#include "foundation/ui/Appearance.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace drav::ui {

namespace {

const char ScreenProperty[] = "dravScreen";
const char KeepTextProperty[] = "dravKeepText";
const char SavedPaletteProperty[] = "dravSavedPalette";

// The box the highlight belongs to: an editable combo box's own line edit counts as the combo box.
QWidget* highlightTarget(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return nullptr;
    // A combo box's line edit stands for the combo box even when read-only; any other read-only
    // line edit gets no highlight.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget()))
            return combo;
        return edit->isReadOnly() ? nullptr : edit;
    }
    if (qobject_cast<QComboBox*>(widget))
        return widget;
    return nullptr;
}

bool onMarkedScreen(QWidget* widget)
{
    // Walks the parent chain, so one mark on a window covers every box inside it.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(ScreenProperty).toBool())
            return true;
    }
    return false;
}

void highlight(QWidget* box)
{
    // Saved only once, so a second FocusIn without a release in between does not store the
    // highlighted palette as the original.
    if (!box->property(SavedPaletteProperty).isValid())
        box->setProperty(SavedPaletteProperty, QVariant::fromValue(box->palette()));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, focusAccent());
    palette.setColor(QPalette::Button, focusAccent());
    palette.setColor(QPalette::Text, fromBgr(0x800000));
    palette.setColor(QPalette::ButtonText, fromBgr(0x800000));
    box->setPalette(palette);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        // A click that gave the focus would place the cursor after this; select once the click is done.
        QPointer<QLineEdit> guard(edit);
        // Deferred to the event loop; the guard skips it if the edit is gone or has already lost
        // the focus.
        QTimer::singleShot(0, edit, [guard] {
            if (guard && guard->hasFocus())
                guard->selectAll();
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) {
        combo->lineEdit()->selectAll();
    }
}

void release(QWidget* box)
{
    const QVariant saved = box->property(SavedPaletteProperty);
    if (saved.isValid()) {
        box->setPalette(saved.value<QPalette>());
        // Cleared so the next highlight saves the palette afresh.
        box->setProperty(SavedPaletteProperty, QVariant());
    }
    auto* edit = qobject_cast<QLineEdit*>(box);
    // Only a line edit with normal echo mode is cleaned; combo boxes, other echo modes and kept
    // boxes are left as typed.
    if (!edit || edit->echoMode() != QLineEdit::Normal || edit->property(KeepTextProperty).toBool())
        return;
    const QString cleaned = CleanText(edit->text());
    if (cleaned != edit->text())
        edit->setText(cleaned);
}

} // namespace

FocusHighlight::FocusHighlight(QObject* parent)
    : QObject(parent)
{ }

void FocusHighlight::install()
{
    static QPointer<FocusHighlight> installed;
    // The QPointer turns null once the highlighter is destroyed with the application, so a later
    // install() adds a new one.
    if (installed || !qApp)
        return;
    installed = new FocusHighlight(qApp);
    qApp->installEventFilter(installed);
}

void FocusHighlight::markScreen(QWidget* window)
{
    if (window)
        window->setProperty(ScreenProperty, true);
}

void FocusHighlight::keepText(QWidget* box)
{
    if (box)
        box->setProperty(KeepTextProperty, true);
}

bool FocusHighlight::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        QWidget* box = highlightTarget(watched);
        if (box && onMarkedScreen(box)) {
            // A FocusOut is ignored while a popup takes the focus, such as a combo box's list, or
            // while the box or one of its children, such as a combo box's line edit, still holds
            // it.
            if (event->type() == QEvent::FocusIn)
                highlight(box);
            else if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !box->hasFocus()
                && !box->isAncestorOf(QApplication::focusWidget()))
                release(box);
        }
    }
    // Never consumes the event, so the widget still gets its focus change.
    return QObject::eventFilter(watched, event);
}

} // namespace drav::ui
