/*
 * Status tests on a header, all by the submitted or held mark: at the end of recDesc, or at the
 * start of number or a D.R.'s sino.
 */
#include "records/DocumentHeader.h"

#include "records/DocumentMarks.h"

namespace drav {

bool DocumentHeader::submitted() const
{
    return IsSubmitted(recDesc);
}

bool DocumentHeader::held() const
{
    return IsHeld(recDesc);
}

bool DocumentHeader::reservedNumber() const
{
    return number.startsWith(submittedMark());
}

bool DocumentHeader::importedDr() const
{
    return kind == RecordKind::Dr && sino.startsWith(submittedMark());
}

} // namespace drav
