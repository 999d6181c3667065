/*
 * Defines ReportRunner's virtual destructor out of line; subclasses implement run().
 */
#include "foundation/report/ReportRunner.h"

namespace drav::report {

ReportRunner::~ReportRunner() = default;

} // namespace drav::report
