#pragma once

#include "foundation/Formats.h"

#include <QString>

namespace drav {

// One item line of a document, as stored in the kind's item table.
struct ItemLine
{
    qint64 rowId = 0; // the engine's row id: item tables have no key of their own
    QString itemCode;
    QString itemDesc;
    QString priceCode;
    Money price;
    QString priceDesc;
    double qty = 0;
    Money grossAmount;
    double discount = 0; // percent
    Money netAmount;
    bool posted = false;
};

} // namespace drav
