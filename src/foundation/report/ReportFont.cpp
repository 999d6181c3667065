#include "foundation/report/ReportFont.h"

#include <QStringList>

namespace drav::report {

QFont ReportFont::toQFont() const
{
    QStringList families;
    for (const QString& name : family.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            families << trimmed;
    }
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSizeF(size > 0 ? size : 9.0);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Layout and painting must agree on every width, whatever the device: no hinting, no kerning tweaks
    // that depend on the resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QString ReportFont::key() const
{
    return family + QLatin1Char('|') + QString::number(size) + QLatin1Char('|')
        + QLatin1Char(bold ? 'b' : '-') + QLatin1Char(italic ? 'i' : '-')
        + QLatin1Char(underline ? 'u' : '-');
}

} // namespace drav::report
