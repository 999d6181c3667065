/*
 * Computes the two-step rebate and keeps the discount editor's three field texts between edits.
 * Typing in a field only stores the text and turns accept off. Leaving a field normalizes its text
 * to two decimals, or resets it to the default, and turns accept back on. figures and accept
 * compute from the stored texts only while accept is on.
 */
#include "documents/DiscountEditor.h"

#include "foundation/Formats.h"
#include "foundation/Prompter.h"

namespace drav {

using namespace Qt::StringLiterals;

double DiscountFigures::result() const
{
    return roundToCents(first + second);
}

DiscountFigures computeDiscount(double gross, double p1, double divisor, double p2)
{
    DiscountFigures f;
    f.gross = gross;
    // For example, gross 1,000, p1 10, d 1.12 and p2 5 give first 100, rest 900, second 900 / 1.12
    // x 5 / 100 = 40.18 and net 859.82, so result is 140.18.
    f.first = gross * p1 / 100.0;
    f.rest = gross - f.first;
    // A zero divisor makes the second step 0 instead of dividing by zero.
    f.second = divisor != 0 ? f.rest / divisor * p2 / 100.0 : 0.0;
    f.net = f.rest - f.second;
    f.firstFormula = formatAmount(gross) + u" x "_s + formatAmount(p1) + u"% = "_s + formatAmount(f.first);
    f.secondFormula = formatAmount(f.rest) + u" / "_s + formatAmount(divisor) + u" x "_s + formatAmount(p2)
        + u"% = "_s + formatAmount(f.second);
    return f;
}

DiscountEditor::DiscountEditor(double gross)
    : m_gross(gross)
{
    for (int i = 0; i < FieldCount; ++i)
        m_text[i] = defaultText(static_cast<Field>(i));
}

QString DiscountEditor::defaultText(Field field)
{
    return field == Divisor ? u"1.00"_s : u"0.00"_s;
}

// The divisor takes 0.01 to 100 and each percent takes 0 to 100, with both bounds inclusive.
QString DiscountEditor::refusal(Field field, double value)
{
    if (field == Divisor) {
        if (value < 0.01 || value > 100)
            return u"Only numeric values from 0.01 to 100 are allowed here."_s;
        return {};
    }
    if (value < 0 || value > 100)
        return u"Only numeric values from 0 to 100 are allowed here."_s;
    return {};
}

void DiscountEditor::edit(Field field, const QString& text)
{
    m_text[field] = text;
    m_accept = false;
}

void DiscountEditor::leave(Field field, Prompter& prompter)
{
    const std::optional<double> typed = parseNumber(m_text[field]);
    // A non-number is reset to the default silently, with no message.
    if (!typed) {
        m_text[field] = defaultText(field);
    } else if (const QString message = refusal(field, *typed); !message.isEmpty()) {
        prompter.messageBox(Prompter::Icon::Warning, message);
        m_text[field] = defaultText(field);
    } else {
        m_text[field] = formatNumber(*typed, u"0.00"_s);
    }
    m_accept = true;
}

double DiscountEditor::value(Field field) const
{
    // If the stored text does not parse, the default text's value is used instead.
    return parseNumber(m_text[field]).value_or(parseNumber(defaultText(field)).value_or(0));
}

DiscountFigures DiscountEditor::figures() const
{
    // While a field is being changed, only gross is set; every other figure and formula stays
    // blank or zero.
    if (!m_accept) {
        DiscountFigures blank;
        blank.gross = m_gross;
        return blank;
    }
    return computeDiscount(m_gross, value(FirstPercent), value(Divisor), value(SecondPercent));
}

std::optional<double> DiscountEditor::accept() const
{
    if (!m_accept)
        return std::nullopt;
    return figures().result();
}

} // namespace drav
