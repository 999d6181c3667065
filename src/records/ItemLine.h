#pragma once

#include <QString>

namespace drav {

// One item line of a document, as stored in the kind's item table.
struct ItemLine
{
    qint64 rowId = 0; // the engine's row id: item tables have no key of their own
    QString itemCode;
    QString itemDesc;
    QString priceCode;
    double price = 0;
    QString priceDesc;
    double qty = 0;
    double grossAmount = 0;
    double discount = 0;
    double netAmount = 0;
    bool posted = false;
};

} // namespace drav
