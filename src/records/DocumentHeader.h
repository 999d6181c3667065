#pragma once

#include "foundation/Formats.h"
#include "records/RecordKind.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace drav {

// One stored document header of any kind. The outlet is the T.R.A.'s OutCode/outdesc or the others'
// tocode/todesc; the party is the T.R.A.'s member (NameCode/namedesc), the D.R.'s source, the S.T.R.'s
// sending outlet or the REP.'s member (fromcode/fromdesc).
struct DocumentHeader
{
    RecordKind kind = RecordKind::Tra;
    QString number;
    QDate date;
    QString outletCode;
    QString outletName;
    QString partyCode;
    QString partyName;
    QString recCode;
    QString recDesc; // the encoder's name, followed by the submitted (and held) mark
    double discount = 0; // percent
    bool posted = false; // the first item line arrived posted from outside

    // T.R.A. only.
    QTime time;
    QString address; // nameadd; a cash T.R.A.'s ends with " - " and its cash number
    QString statCode;
    QString traType;
    QString upCode;
    QString upDesc;
    double discount2 = 0; // percent
    double discount3 = 0; // percent
    QDate dueDate;
    Money nets; // net invoice amount
    Money prompt; // prompt-payment discount

    // D.R., S.T.R., REP. only.
    QString sino;
    QString remarks;

    bool submitted() const;
    bool held() const;
    // A number beginning with "º": an inventory-override document that only the company may change.
    bool reservedNumber() const;
    // A D.R. made from a T.R.A. or S.T.R. of the purchasing department or another branch.
    bool importedDr() const;
};

} // namespace drav
