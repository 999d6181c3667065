#include "foundation/Lookups.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Text.h"

#include <QFile>
#include <QFileInfo>

namespace drav {

QString libraryNotFoundMessage(const QString& webAddress)
{
    return QStringLiteral("Library file not found. Please download\nthis file from ") + webAddress;
}

namespace {

// The first column of the first row a query on one value finds; nothing when the file is missing or no row
// matches.
std::optional<QString> firstText(const QString& path, std::string_view sql, const QString& value)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    Database db(path, Database::Mode::ReadOnly);
    Query q(db, sql, value);
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

} // namespace

std::optional<QString> memberStatCode(const QString& transactionDatabase, const QString& idNo)
{
    return firstText(transactionDatabase, "SELECT statcode FROM MEMBERS WHERE IDNo = ?", idNo);
}

std::optional<QString> itemType(const QString& libraryDatabase, const QString& itemCode)
{
    return firstText(libraryDatabase, "SELECT itemtype FROM ITEMS WHERE itemcode = ?", itemCode);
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

bool memberInUse(const QString& transactionDatabase, const QString& idNo)
{
    Database db(transactionDatabase, Database::Mode::ReadOnly);
    // In this order, stopping at the first hit.
    static const char* const checks[] = {
        "SELECT 1 FROM TRA WHERE NameCode = ? LIMIT 1",
        "SELECT 1 FROM OFR WHERE paycode = ? LIMIT 1",
        "SELECT 1 FROM REP WHERE fromcode = ? LIMIT 1",
        "SELECT 1 FROM Rebates WHERE fdcode = ? LIMIT 1",
    };
    for (const char* sql : checks) {
        Query q(db, sql, idNo);
        if (q.next())
            return true;
    }
    return false;
}

std::optional<QString> branchAreaCode(const QString& userDatabase, const QString& branchName)
{
    if (!QFileInfo(userDatabase).isFile())
        return std::nullopt;
    Database db(userDatabase, Database::Mode::ReadOnly);
    const QString key = branchName.toUpper();
    for (const char* sql : { "SELECT Codes FROM outlets WHERE ucase(branchadd) = ? ORDER BY rowid LIMIT 1",
             "SELECT Codes FROM outlets WHERE ucase(descriptions) = ? ORDER BY rowid LIMIT 1" }) {
        Query q(db, sql, key);
        if (q.next())
            return q.text(0);
    }
    return std::nullopt;
}

bool refreshOutletList(const QString& userDatabase, const QString& libraryDatabase)
{
    if (!QFileInfo(libraryDatabase).isFile())
        return false;
    Database db(userDatabase);
    db.attach(libraryDatabase, QStringLiteral("lib"));
    Transaction tx(db);
    db.exec("DELETE FROM outlets");
    db.exec("INSERT INTO outlets (codes, descriptions, branchname, branchadd, branchtel, branchtinno) "
            "SELECT Codes, Description, description2, Description, '', '' FROM lib.AREA ORDER BY rowid");
    tx.commit();
    return true;
}

QString deletionLogLine(const QString& branch, const QString& year, DeletedRecord kind, const QString& number,
    const QString& userName, const QDateTime& when)
{
    QString tag;
    switch (kind) {
    case DeletedRecord::Tra:
        tag = QStringLiteral(" TRA# ");
        break;
    case DeletedRecord::Dr:
        tag = QStringLiteral(" DR# ");
        break;
    case DeletedRecord::Str:
        tag = QStringLiteral(" STR# ");
        break;
    case DeletedRecord::Rep:
        tag = QStringLiteral(" REP# ");
        break;
    case DeletedRecord::Member:
        tag = QStringLiteral(" ID# ");
        break;
    }
    return branch + QLatin1Char(' ') + year + tag + number + QStringLiteral(" DELETED by ") + userName
        + QStringLiteral(" on ") + formatDate(when.date(), patterns::shortDate) + QLatin1Char(' ')
        + formatTime(when.time(), patterns::logTime) + QLatin1Char('.');
}

bool ReadWriteSpy(const QString& deletionLog, const QString& branch, const QString& year, DeletedRecord kind,
    const QString& number, const QString& userName, const QDateTime& when)
{
    QFile file(deletionLog);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    // One write per line, so lines of two PCs appending at once never interleave.
    const QByteArray line
        = (deletionLogLine(branch, year, kind, number, userName, when) + QLatin1Char('\n')).toUtf8();
    return file.write(line) == line.size();
}

void PutMyHeaders(const QString& dummyFolder, const CompanyHeader& header)
{
    for (const char16_t* file : { paths::name::Headers1Database, paths::name::Headers2Database }) {
        Database db(paths::findEntry(dummyFolder, QString::fromUtf16(file)));
        db.exec("UPDATE headers SET company = ?, address = ?, telnos = ?, tinno = ?", header.name,
            header.address, header.telephone, header.tin);
    }
}

SmsAddressee MemberSmsAddressee(const QString& transactionDatabase, const QString& idNo)
{
    if (!QFileInfo(transactionDatabase).isFile())
        return {};
    Database db(transactionDatabase, Database::Mode::ReadOnly);
    Query q(db, "SELECT * FROM MEMBERS WHERE IDNo = ? ORDER BY rowid LIMIT 1", idNo);
    if (!q.next())
        return {};
    SmsAddressee who;
    who.number = smsAddresseeNumber(q.text("telno"), q.text("streetno"));
    who.name = smsAddresseeName(q.text("sex"), q.text("lastname"), q.text("firstname"), q.text("middlename"));
    return who;
}

} // namespace drav
