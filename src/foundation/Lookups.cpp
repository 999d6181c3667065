/*
 * Builds the library-missing message and copies a company header into the headers table of both
 * header databases found in a dummy folder.
 */
#include "foundation/Lookups.h"

#include "foundation/Database.h"
#include "foundation/Paths.h"

namespace drav {

QString libraryNotFoundMessage(const QString& webAddress)
{
    return QStringLiteral("Library file not found. Please download\nthis file from ") + webAddress;
}

void PutMyHeaders(const QString& dummyFolder, const CompanyHeader& header)
{
    for (const char16_t* file : { paths::name::Headers1Database, paths::name::Headers2Database }) {
        Database db(paths::findEntry(dummyFolder, QString::fromUtf16(file)));
        // No WHERE clause, so every row of headers gets the same header.
        db.exec("UPDATE headers SET company = ?, address = ?, telnos = ?, tinno = ?", header.name,
            header.address, header.telephone, header.tin);
    }
}

} // namespace drav
