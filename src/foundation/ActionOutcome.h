#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace drav {

// What became of one user action (a save, a deletion, a submission): done, refused with the system's message
// and the field the cursor goes to, or cancelled at a question. Warnings list what went wrong after the change
// was stored (a log line, an alert). Derived names the concrete outcome, which adds what a success carries
// (the new number or code).
template<class Derived, class Field> struct ActionOutcome
{
    enum class Status { Done, Refused, Cancelled };
    Status status = Status::Refused;
    QString message;
    std::optional<Field> field;
    QStringList warnings;

    bool done() const { return status == Status::Done; }

    static Derived refused(const QString& message, std::optional<Field> field = std::nullopt)
    {
        Derived o;
        o.message = message;
        o.field = field;
        return o;
    }
    static Derived cancelled(std::optional<Field> field = std::nullopt)
    {
        Derived o;
        o.status = Status::Cancelled;
        o.field = field;
        return o;
    }
};

} // namespace drav
