/*
 * Keeps the run's formula values keyed by lower-case name, so every lookup ignores case; a
 * caller's text may only replace a value the template defines, never add one.
 */
#include "foundation/report/ReportFormulas.h"

#include <QRegularExpression>

namespace drav::report {

using namespace Qt::StringLiterals;

ReportFormulas::ReportFormulas(QMap<QString, QString> templateValues)
{
    for (auto it = templateValues.cbegin(); it != templateValues.cend(); ++it)
        m_values.insert(it.key().toLower(), it.value());
}

std::optional<ReportFormulas::Assignment> ReportFormulas::parse(const QString& formulaText)
{
    // The name starts with a letter or underscore; the lazy value capture and the trailing \s*
    // drop surrounding spaces, and a value may span lines.
    static const QRegularExpression form(u"^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(.*?)\\s*$"_s,
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(formulaText);
    if (!match.hasMatch())
        return std::nullopt;
    QString value = match.captured(2);
    // Only a value that opens with a quote must close with the same one, which is then stripped:
    // 'abc' gives abc, while 'abc or a lone ' fails.
    for (const QChar quote : { u'\'', u'"' }) {
        if (value.startsWith(quote)) {
            if (value.size() < 2 || !value.endsWith(quote))
                return std::nullopt;
            value = value.mid(1, value.size() - 2);
            break;
        }
    }
    return Assignment { match.captured(1), value };
}

std::optional<QString> ReportFormulas::apply(const QString& formulaText, int index)
{
    // A blank text keeps the template's value and is no error.
    if (formulaText.trimmed().isEmpty())
        return std::nullopt;
    const auto assignment = parse(formulaText);
    const QString which = u"Formula "_s + QString::number(index);
    if (!assignment)
        return which + u" is not of the form name='value': "_s + formulaText;
    const QString key = assignment->name.toLower();
    if (!m_values.contains(key))
        return which + u" names "_s + assignment->name + u", which the template does not define."_s;
    m_values.insert(key, assignment->value);
    return std::nullopt;
}

bool ReportFormulas::has(const QString& name) const
{
    return m_values.contains(name.toLower());
}

QString ReportFormulas::value(const QString& name) const
{
    return m_values.value(name.toLower());
}

} // namespace drav::report
