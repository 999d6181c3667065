#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace drav::report {

// The formulas of one run: the template's own values, replaced by the callers' formulas 0 and 1.
// A caller's formula is a text of the form name='value' (for example "Aanax='2'"); names compare without
// regard to case, as the report control of the original system did.
class ReportFormulas
{
public:
    explicit ReportFormulas(QMap<QString, QString> templateValues = {});

    // Applies a caller's formula. An empty text leaves the template's own value. Returns the error text
    // for a text that is not name='value' or names a formula the template does not define.
    std::optional<QString> apply(const QString& formulaText, int index);

    bool has(const QString& name) const;
    // The value of a formula, empty when unknown.
    QString value(const QString& name) const;

    struct Assignment
    {
        QString name;
        QString value;
    };
    // Reads name='value'; a value may also be written in double quotes or bare (Aanax=2). Nothing when the
    // text is not of that form.
    static std::optional<Assignment> parse(const QString& formulaText);

private:
    QMap<QString, QString> m_values; // keyed by the lower-case name
};

} // namespace drav::report
