#pragma once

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
    double amount = 0;
    double surcharge = 0;
    QString reccode;
    QString recdesc;
    QString remarks;
    QString areacode;
    QString areadesc;
    QString charpay;
    QDate duedate;
    QTime times;
    double promptz = 0;
    QDate dateposted;
};

// What the receipt editor may change on a stored P.R.
struct ReceiptEdit
{
    double amount = 0;
    double surcharge = 0;
    QDate dates;
    QDate duedate;
    QString charpay;
    QString remarks;
};

} // namespace drav
