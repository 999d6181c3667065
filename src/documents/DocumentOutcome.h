#pragma once

#include <QString>
#include <QStringList>
#include <optional>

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
// success carries the system's confirmation; questions on the way go through the prompter.
struct DocumentOutcome
{
    enum class Status { Done, Refused, Cancelled };
    Status status = Status::Refused;
    QString number;
    QString message;
    std::optional<DocumentField> field;
    // What went wrong after the change was stored (the deletion log, an alert).
    QStringList warnings;

    bool done() const { return status == Status::Done; }

    static DocumentOutcome refused(const QString& message, std::optional<DocumentField> field = std::nullopt)
    {
        DocumentOutcome o;
        o.message = message;
        o.field = field;
        return o;
    }
    static DocumentOutcome cancelled(std::optional<DocumentField> field = std::nullopt)
    {
        DocumentOutcome o;
        o.status = Status::Cancelled;
        o.field = field;
        return o;
    }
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
