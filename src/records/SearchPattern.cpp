/*
 * Builds the prefix and anywhere LIKE patterns from upper-cased typed text with its wildcards
 * escaped, and flags text that needs non-ASCII case folding.
 */
#include "records/SearchPattern.h"

namespace drav {

QString escapeLike(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

SearchPattern searchPatternFor(const QString& text)
{
    const QString e = escapeLike(text.toUpper());
    bool unicode = false;
    // Any character above ASCII sets the flag: "Ñ" sets it, "NINO" does not.
    for (const QChar c : text)
        unicode = unicode || c.unicode() > 0x7F;
    return { e + QLatin1Char('%'), QLatin1Char('%') + e + QLatin1Char('%'), unicode };
}

} // namespace drav
