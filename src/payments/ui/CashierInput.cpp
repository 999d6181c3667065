#include "payments/ui/CashierInput.h"

#include <QKeyEvent>

namespace drav::ui {

bool amountKeyAccepted(const QKeyEvent* key)
{
    const QString text = key->text();
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || !text.at(0).isPrint())
        return true;
    for (const QChar c : text)
        if (!c.isDigit() && c != u',' && c != u'.')
            return false;
    return true;
}

} // namespace drav::ui
