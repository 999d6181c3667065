#pragma once

#include <QString>

namespace drav {

// "Library file not found. Please download" / "this file from" and the company's web address.
QString libraryNotFoundMessage(const QString& webAddress);

// The company header printed on forms.
struct CompanyHeader
{
    QString name;
    QString address;
    QString telephone;
    QString tin;
};
// Writes the header into every row of headers in temp1.mdb and temp2.mdb of the dummy folder.
void PutMyHeaders(const QString& dummyFolder, const CompanyHeader& header);

} // namespace drav
