#pragma once

#include "foundation/ActionOutcome.h"

#include <QString>

namespace drav {

// The header field the cursor goes to after a refused save.
enum class DocumentField {
    Number,
    Date,
    Outlet,
    Party,
    Encoder,
    Upline,
    Type,
    Time,
    ItemCode,
    PriceCode,
    Price,
    Quantity,
    Discount
};

// What became of a document action. A refusal carries the system's message for the caller to show; a
// success carries the document's number and the system's confirmation; questions on the way go through the
// prompter.
struct DocumentOutcome : ActionOutcome<DocumentOutcome, DocumentField>
{
    QString number;

    static DocumentOutcome success(const QString& number, const QString& message = {})
    {
        DocumentOutcome o;
        o.status = Status::Done;
        o.number = number;
        o.message = message;
        return o;
    }
};

} // namespace drav
