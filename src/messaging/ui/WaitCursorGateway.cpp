/*
 * Wraps another gateway, showing the wait cursor for the length of each send and passing the call
 * and its answer through.
 */
#include "messaging/ui/WaitCursorGateway.h"

#include <QCursor>
#include <QGuiApplication>

namespace drav::ui {

QString WaitCursorGateway::SendSMSMessage(
    const QString& number, const QString& message, const QString& accountCode)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The destructor restores the cursor even when the inner send throws.
    struct Restore
    {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    return m_gateway.SendSMSMessage(number, message, accountCode);
}

} // namespace drav::ui
