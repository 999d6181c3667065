#pragma once

#include "foundation/report/ReportFont.h"

#include <QString>

namespace drav::report {

// What the layout needs to know about text, in millimetres. The painter draws exactly the lines the layout
// broke, so page breaks never depend on the device. Tests give the layout a measurer with fixed sizes.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    // The distance from one line's top to the next line's top.
    virtual double lineHeight(const ReportFont& font) const = 0;
    virtual double textWidth(const QString& text, const ReportFont& font) const = 0;
};

} // namespace drav::report
