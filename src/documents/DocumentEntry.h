#pragma once

#include "records/RecordKind.h"

#include <QString>

namespace drav {

// The header fields of the document screen as typed or chosen. Codes are left-padded to six digits and
// their names looked up when the header is saved; descriptions are never taken from the screen.
struct DocumentEntry
{
    RecordKind kind = RecordKind::Tra;
    QString date; // as typed; empty or unreadable becomes today, as the date box does on leaving
    QString outletCode; // T.R.A. outlet, or the receiving outlet
    QString partyCode; // T.R.A./REP. member, D.R. source, S.T.R. sending outlet

    // D.R., S.T.R., REP.
    QString sino;
    QString remarks;
    QString discount; // a number or above 999 becomes 0
    // Set only by the import of a T.R.A. or S.T.R. received from outside, which makes a new D.R. whose S.I.
    // No. is "º" and that document's number. Typed S.I. numbers never begin with "º".
    bool imported = false;

    // T.R.A.: the choices of the posting-type selector. An empty type means the selector was cancelled.
    QString traType; // "IOU", "OTC" or "CSH"
    QString uplineCode; // the upline row chosen; empty takes the member's first upline
    QString time; // "hh:mm:ss AM/PM"; empty keeps the stored time (now for a new T.R.A.)
};

} // namespace drav
