#include "foundation/Lookups.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"

#include <QFileInfo>

namespace drav {

QString libraryNotFoundMessage(const QString& webAddress)
{
    return QStringLiteral("Library file not found. Please download\nthis file from ") + webAddress;
}

double surchargePercent(
    const QString& libraryDatabase, double amount, Prompter* prompter, const QString& webAddress)
{
    if (!QFileInfo(libraryDatabase).isFile()) {
        if (prompter)
            prompter->messageBox(Prompter::Icon::Warning, libraryNotFoundMessage(webAddress));
        return 0.0;
    }
    Database db(libraryDatabase, Database::Mode::ReadOnly);
    Query q(db, "SELECT surpercent FROM SURCHARGE WHERE minn <= ?1 AND maxx >= ?1 ORDER BY rowid LIMIT 1",
        roundToCents(amount));
    return q.next() ? q.number(0) : 0.0;
}

void PutMyHeaders(const QString& dummyFolder, const CompanyHeader& header)
{
    for (const char16_t* file : { paths::name::Headers1Database, paths::name::Headers2Database }) {
        Database db(paths::findEntry(dummyFolder, QString::fromUtf16(file)));
        db.exec("UPDATE headers SET company = ?, address = ?, telnos = ?, tinno = ?", header.name,
            header.address, header.telephone, header.tin);
    }
}

} // namespace drav
