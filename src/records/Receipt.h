#pragma once

#include "foundation/Formats.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace drav {

// One provisional receipt row (OFR), as the cashier writes a payment.
struct Receipt
{
    QString orno;
    QDate dates;
    QString tracode;
    QString tradesc;
    QString paycode;
    QString paydesc;
    Money amount;
    Money surcharge;
    QString reccode;
    QString recdesc;
    QString remarks;
    QString areacode;
    QString areadesc;
    QString charpay;
    QDate duedate;
    QTime times;
    Money promptz;
    QDate dateposted;
};

// What the receipt editor may change on a stored P.R.
struct ReceiptEdit
{
    Money amount;
    Money surcharge;
    QDate dates;
    QDate duedate;
    QString charpay;
    QString remarks;
};

} // namespace drav
