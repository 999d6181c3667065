#pragma once

#include <QString>

namespace drav {

class Prompter;

// Small look-ups and writes that many screens share. Each opens its file, does its work and closes it.
// A look-up whose file is missing returns its empty value (nothing, for the optional ones), as the screens
// expect. A file that is there but cannot be read (in use, damaged) throws DbError: a fault of the file is
// never reported as a record not found.

// "Library file not found. Please download" / "this file from" and the company's web address.
QString libraryNotFoundMessage(const QString& webAddress);

// The surcharge fraction for an amount due: surpercent of the first bracket holding the amount (to the
// centavo), 0 when none does. When the library is missing, the prompter (if any) warns and 0 is returned.
double surchargePercent(
    const QString& libraryDatabase, double amount, Prompter* prompter, const QString& webAddress);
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
