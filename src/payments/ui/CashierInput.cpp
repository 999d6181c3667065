#include "payments/ui/CashierInput.h"

#include <QKeyEvent>

namespace drav::ui {

bool amountKeyAccepted(const QKeyEvent* key)
{
    // Shortcuts (paste among them) are the box's own: what they bring in is checked when it is taken.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    const QString text = key->text();
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || !text.at(0).isPrint())
        return true;
    for (const QChar c : text)
        if (!c.isDigit() && c != u',' && c != u'.')
            return false;
    return true;
}

} // namespace drav::ui
