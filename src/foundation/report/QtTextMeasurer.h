#pragma once

#include "foundation/report/TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <memory>

namespace drav::report {

// Measures with the fonts the painter draws with, on a reference device of the PDF's resolution.
// Needs a QGuiApplication (the offscreen platform is enough).
class QtTextMeasurer : public TextMeasurer
{
public:
    QtTextMeasurer();
    ~QtTextMeasurer() override;

    double lineHeight(const ReportFont& font) const override;
    double textWidth(const QString& text, const ReportFont& font) const override;

    // The resolution everything is measured at.
    static constexpr int ReferenceDpi = 1200;

private:
    const QFontMetricsF& metrics(const ReportFont& font) const;

    QImage m_device;
    mutable QHash<QString, std::shared_ptr<QFontMetricsF>> m_metrics;
};

} // namespace drav::report
