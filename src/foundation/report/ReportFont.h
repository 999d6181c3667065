#pragma once

#include <QFont>
#include <QString>

namespace drav::report {

// A font as a template names it: one or more family names separated by "," (the first one installed wins,
// so a template can name a Windows font and its Linux stand-in), a size in points and the styles.
struct ReportFont
{
    QString family = QStringLiteral("DejaVu Sans, Arial, Helvetica");
    double size = 9.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    QFont toQFont() const;
    // A text that is equal for equal fonts, for caches and the document's font table.
    QString key() const;

    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

} // namespace drav::report
