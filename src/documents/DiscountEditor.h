#pragma once

#include <QString>
#include <optional>

namespace drav {

class Prompter;

// The figures of the discount editor for an O.T.C. gross total G and the two-step rebate p1 %, then p2 % of
// the rest divided by d. Amounts are kept unrounded; the texts are what the editor shows.
struct DiscountFigures
{
    double gross = 0;
    double first = 0; // G x p1 / 100
    double rest = 0; // G - first
    double second = 0; // rest / d x p2 / 100
    double net = 0; // rest - second
    QString firstFormula; // "1,000.00 x 10.00% = 100.00"
    QString secondFormula; // "900.00 / 1.12 x 5.00% = 40.18"

    // The amount of the discount line: first + second, to the centavo.
    double result() const;
};

DiscountFigures computeDiscount(double gross, double p1, double divisor, double p2);

// The discount editor (DiscForm) without the window: the three fields as typed, checked when a field is
// left, and the figures of the last check. While a field is being changed the results read 0.00 and ACCEPT is
// disabled.
class DiscountEditor
{
public:
    enum Field { FirstPercent = 0, Divisor = 1, SecondPercent = 2, FieldCount };

    explicit DiscountEditor(double gross);

    double gross() const { return m_gross; }
    QString text(Field field) const { return m_text[field]; }
    // Typing in a field: the results are cleared and ACCEPT is disabled until the field is left.
    void edit(Field field, const QString& text);
    // Leaving a field: an out-of-range value is refused with the system's message (through the prompter)
    // and reset to the field's default; a non-number is reformatted to its default. Then recomputes.
    void leave(Field field, Prompter& prompter);

    bool acceptEnabled() const { return m_accept; }
    // The figures shown; all zero (except G) while a field is being changed.
    DiscountFigures figures() const;
    // ACCEPT: the discount amount, or nothing while ACCEPT is disabled.
    std::optional<double> accept() const;

    // The message a refused value of the field gets; empty for a value the field takes.
    static QString refusal(Field field, double value);
    static QString defaultText(Field field);

private:
    double value(Field field) const;

    double m_gross;
    QString m_text[FieldCount];
    bool m_accept = true;
};

} // namespace drav
