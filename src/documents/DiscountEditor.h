#pragma once

#include <QString>
#include <optional>

namespace drav {

// The discount editor's two-step rebate on a T.R.A.'s gross total: first = gross x p1 %, rest = gross -
// first, second = rest / divisor x p2 %, net = rest - second. The discount line receives first + second.
struct DiscountFormula
{
    double gross = 0;
    double firstPercent = 0; // 0 to 100
    double divisor = 1; // 0.01 to 100
    double secondPercent = 0; // 0 to 100

    double first() const;
    double rest() const;
    double second() const;
    double net() const;
    // What goes back to the discount line as its unit price.
    double result() const { return first() + second(); }

    // "1,000.00 x 10.00% = 100.00" and "900.00 / 1.12 x 5.00% = 40.18", as the editor shows the steps.
    QString firstText() const;
    QString secondText() const;
};

// A field of the discount editor checked on leaving it: the value, the text to show and the warning of a
// value out of range (which resets it to its default). A text that is not a number becomes the default.
struct DiscountFieldCheck
{
    double value = 0;
    QString shown;
    std::optional<QString> warning;
};

DiscountFieldCheck checkDiscountPercent(const QString& typed);
DiscountFieldCheck checkDiscountDivisor(const QString& typed);

} // namespace drav
