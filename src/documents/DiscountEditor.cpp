#include "documents/DiscountEditor.h"

#include "foundation/Formats.h"

namespace drav {

namespace {

QString shown(double value)
{
    return formatAmount(value);
}

DiscountFieldCheck check(
    const QString& typed, double low, double high, double fallback, const QString& warning)
{
    DiscountFieldCheck out;
    const std::optional<double> value = parseAmount(typed);
    if (!value) {
        out.value = fallback;
    } else if (*value < low || *value > high) {
        out.value = fallback;
        out.warning = warning;
    } else {
        out.value = *value;
    }
    out.shown = shown(out.value);
    return out;
}

} // namespace

double DiscountFormula::first() const
{
    return roundToCents(gross * firstPercent / 100.0);
}

double DiscountFormula::rest() const
{
    return roundToCents(gross - first());
}

double DiscountFormula::second() const
{
    if (divisor <= 0)
        return 0;
    return roundToCents(rest() / divisor * secondPercent / 100.0);
}

double DiscountFormula::net() const
{
    return roundToCents(rest() - second());
}

QString DiscountFormula::firstText() const
{
    return shown(gross) + QStringLiteral(" x ") + shown(firstPercent) + QStringLiteral("% = ")
        + shown(first());
}

QString DiscountFormula::secondText() const
{
    return shown(rest()) + QStringLiteral(" / ") + shown(divisor) + QStringLiteral(" x ")
        + shown(secondPercent) + QStringLiteral("% = ") + shown(second());
}

DiscountFieldCheck checkDiscountPercent(const QString& typed)
{
    return check(typed, 0, 100, 0, QStringLiteral("Only numeric values from 0 to 100 are allowed here."));
}

DiscountFieldCheck checkDiscountDivisor(const QString& typed)
{
    return check(
        typed, 0.01, 100, 1, QStringLiteral("Only numeric values from 0.01 to 100 are allowed here."));
}

} // namespace drav
