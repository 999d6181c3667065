/*
 * Runs one job in a fixed order: parse the template, let the caller's two formulas replace the
 * template's own values, run the queries, then lay out the pages. The first stage that fails ends
 * the run with its error text and no document. A DbError or standard exception from any stage
 * drops the document and gives its message prefixed with the template's file name.
 */
#include "foundation/report/ReportEngine.h"

#include "foundation/DbError.h"
#include "foundation/report/ReportData.h"
#include "foundation/report/ReportFormulas.h"
#include "foundation/report/ReportLayout.h"
#include "foundation/report/TemplateParser.h"

#include <QFileInfo>
#include <exception>

namespace drav::report {

using namespace Qt::StringLiterals;

ReportEngine::Result ReportEngine::build(const ReportJob& job, const TextMeasurer& measurer)
{
    Result result;
    if (job.templatePath.isEmpty()) {
        result.error = u"No report template was chosen."_s;
        return result;
    }
    const QString prefix = u"Report template "_s + QFileInfo(job.templatePath).fileName() + u": "_s;
    try {
        ReportTemplate tmpl;
        // Parser and data errors are used as they come, while formula errors get the prefix here.
        if (const auto error = TemplateParser::load(job.templatePath, tmpl)) {
            result.error = *error;
            return result;
        }
        ReportFormulas formulas(tmpl.formulas);
        for (int i = 0; i < 2; ++i) {
            if (const auto error = formulas.apply(job.formulas.at(i), i)) {
                result.error = prefix + *error;
                return result;
            }
        }
        ReportData data;
        ReportData::Sources sources { job.dataFiles,
            job.headerFolder.isEmpty() ? tmpl.folder : job.headerFolder };
        if (const auto error = data.load(tmpl, sources, formulas)) {
            result.error = *error;
            return result;
        }
        ReportLayout layout(tmpl, data, formulas, measurer);
        result.document = layout.run();
        // A template without a title takes the file name without its last suffix, so Invoice.rpt
        // gives Invoice.
        if (result.document->title.isEmpty())
            result.document->title = QFileInfo(job.templatePath).completeBaseName();
    } catch (const DbError& e) {
        result.document.reset();
        result.error = prefix + e.message();
    } catch (const std::exception& e) {
        result.document.reset();
        result.error = prefix + QString::fromUtf8(e.what());
    }
    return result;
}

} // namespace drav::report
