/*
 * Answers text-size questions in millimetres by measuring with cached Qt font metrics on a 1x1
 * image set to the reference resolution.
 */
#include "foundation/report/QtTextMeasurer.h"

namespace drav::report {

namespace {

constexpr double MillimetresPerInch = 25.4;

} // namespace

QtTextMeasurer::QtTextMeasurer()
    : m_device(1, 1, QImage::Format_ARGB32)
{
    // 1200 / 25.4 * 1000 is about 47244.09, which rounds to 47244 dots per metre.
    const int dotsPerMetre = qRound(ReferenceDpi / MillimetresPerInch * 1000.0);
    m_device.setDotsPerMeterX(dotsPerMetre);
    m_device.setDotsPerMeterY(dotsPerMetre);
}

QtTextMeasurer::~QtTextMeasurer() = default;

const QFontMetricsF& QtTextMeasurer::metrics(const ReportFont& font) const
{
    const QString key = font.key();
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, std::make_shared<QFontMetricsF>(font.toQFont(), &m_device));
    return **it;
}

double QtTextMeasurer::lineHeight(const ReportFont& font) const
{
    return metrics(font).lineSpacing() * MillimetresPerInch / ReferenceDpi;
}

double QtTextMeasurer::textWidth(const QString& text, const ReportFont& font) const
{
    return metrics(font).horizontalAdvance(text) * MillimetresPerInch / ReferenceDpi;
}

} // namespace drav::report
