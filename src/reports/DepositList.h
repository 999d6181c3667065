#pragma once

#include "records/DepositStore.h"

#include <QList>
#include <QString>

namespace drav {

// One line of the expenses and deposits screen's list (the work table deptemp).
struct DepositListRow
{
    int day = 0;
    QString bank;
    double amount = 0;
};

// PutDepTemp: rebuilds deptemp of the report database with the entries of one batch in one month of the
// year (those with an amount other than 0) and returns its rows as the screen lists them, by day, bank and
// amount. The transaction database is only read. Throws DbError.
QList<DepositListRow> PutDepTemp(const QString& transactionDatabase, const QString& reportDatabase, int year,
    int month, DepositBatch batch);

// The rows of deptemp by day, bank and amount.
QList<DepositListRow> readDepTemp(const QString& reportDatabase);

} // namespace drav
