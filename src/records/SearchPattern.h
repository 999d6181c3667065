#pragma once

#include <QString>
#include <string>

namespace drav {

// LIKE patterns take the typed text literally: its own % and _ match only themselves (escaped with "\").
QString escapeLike(const QString& text);

// The LIKE patterns of a typed search text.
struct SearchPattern
{
    QString prefix; // "TEXT%"
    QString anywhere; // "%TEXT%"
    // The engine's LIKE folds the case of ASCII letters only; a text with letters such as "ñ" compares the
    // upper-cased column instead, which costs a function call per row.
    bool unicode = false;

    // The column as the LIKE of this text compares it.
    std::string fold(const std::string& column) const { return unicode ? "ucase(" + column + ")" : column; }
};

SearchPattern searchPatternFor(const QString& text);

} // namespace drav
