/*
 * Reads and edits member records held in three tables: the members table, the details table and an
 * upline table. The upline table's name is chosen on each call by uplineTable(), depending on
 * whether the VersionNo table holds a row. Table names are qualified with the schema given at
 * construction. Besides plain lookups and writes, the store builds the display lines for search
 * and picker lists, the lookup lists, the next free six-digit code and a name-clash check. The
 * free functions at the end open a transaction file read-only and return one member's fields.
 */
#include "records/MemberStore.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Text.h"
#include "records/SearchPattern.h"
#include "records/StoreTable.h"
#include "records/TraStore.h"

#include <QFileInfo>

namespace drav {

namespace {

// Reads by column name, so it needs a SELECT * (or every listed column), as find and approvalList
// use.
MemberRow memberOf(const Query& q)
{
    MemberRow r;
    r.code = q.text(members_table::Code);
    r.lastName = q.text(members_table::LastName);
    r.firstName = q.text(members_table::FirstName);
    r.middleName = q.text(members_table::MiddleName);
    r.sex = q.text(members_table::Sex);
    r.statCode = q.text(members_table::StatCode);
    r.statDesc = q.text(members_table::StatDesc);
    r.address = q.text(members_table::Address);
    r.address2 = q.text(members_table::Address2);
    r.outlet = q.text(members_table::Outlet);
    r.telno = q.text(members_table::Telephone);
    r.dateRegistered = q.date(members_table::DateRegistered);
    r.dateCI = q.date(members_table::DateCI);
    r.creditMax = q.money(members_table::CreditMax);
    r.creditMin = q.money(members_table::CreditMin);
    r.percentDown = q.number(members_table::PercentDown);
    r.remarks = q.text(members_table::Remarks);
    r.active = q.text(members_table::Active);
    r.streetNo = q.text(members_table::StreetNo);
    return r;
}

// The partial code index's condition, written word for word so that the engine counts and seeks in it.
constexpr char SixDigits[] = " GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'";

} // namespace

MemberStore::MemberStore(Database& db, QString schema)
    : m_db(db)
    , m_schema(std::move(schema))
{ }

// Every table name used here goes through this, so an attached schema applies to each query.
std::string MemberStore::table(const char* name) const
{
    return qualifiedTable(m_schema, name);
}

std::optional<MemberRow> MemberStore::find(const QString& code) const
{
    // With repeated codes, ORDER BY rowid with LIMIT 1 returns the first stored row.
    Query q(m_db,
        "SELECT * FROM " + table(members_table::Table) + " WHERE " + members_table::Code
            + " = ? ORDER BY rowid LIMIT 1",
        code);
    if (!q.next())
        return std::nullopt;
    return memberOf(q);
}

bool MemberStore::exists(const QString& code) const
{
    Query q(m_db,
        "SELECT 1 FROM " + table(members_table::Table) + " WHERE " + members_table::Code + " = ? LIMIT 1",
        code);
    return q.next();
}

std::optional<MemberDetailsRow> MemberStore::details(const QString& code) const
{
    Query q(m_db,
        "SELECT * FROM " + table(member_details_table::Table) + " WHERE " + member_details_table::Code
            + " = ? ORDER BY rowid LIMIT 1",
        code);
    if (!q.next())
        return std::nullopt;
    MemberDetailsRow r;
    r.birthDate = q.date(member_details_table::BirthDate);
    r.contact = q.text(member_details_table::Contact);
    r.email = q.text(member_details_table::Email);
    // Each reserved slot is read from the column named at the same index of
    // member_details_table::Reserved.
    for (std::size_t i = 0; i < r.reserved.size(); ++i)
        r.reserved[i] = q.text(member_details_table::Reserved[i]);
    return r;
}

std::optional<UplineRow> MemberStore::upline(const QString& code) const
{
    // The first row in uplines' order, by upline last name and then rowid.
    const QList<UplineRow> rows = uplines(code);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<UplineRow> MemberStore::uplines(const QString& code) const
{
    // The upline table's name is resolved per call, so an old or new file is read from the right
    // table.
    Query q(m_db,
        std::string("SELECT ") + uplines_table::UplineCode + ", " + uplines_table::LastName + ", "
            + uplines_table::FirstName + ", " + uplines_table::MiddleName + ", " + uplines_table::StatDesc
            + " FROM " + qualifiedTable(m_schema, uplineTable().toLatin1().constData()) + " WHERE "
            + uplines_table::Code + " = ? ORDER BY " + uplines_table::LastName + ", rowid",
        code);
    QList<UplineRow> rows;
    while (q.next())
        rows.append({ q.text(uplines_table::UplineCode), q.text(uplines_table::LastName),
            q.text(uplines_table::FirstName), q.text(uplines_table::MiddleName),
            q.text(uplines_table::StatDesc) });
    return rows;
}

bool MemberStore::hasLedgerRecords(const QString& code) const
{
    // In this order, stopping at the first hit.
    static const std::pair<const char*, const char*> ledgers[] = {
        { "TRA", "NameCode" },
        { "OFR", "paycode" },
        { "REP", "fromcode" },
        { "Rebates", "fdcode" },
    };
    for (const auto& [ledger, column] : ledgers) {
        // LIMIT 1 keeps each probe to an existence check.
        Query q(m_db, "SELECT 1 FROM " + table(ledger) + " WHERE " + column + " = ? LIMIT 1", code);
        if (q.next())
            return true;
    }
    return false;
}

namespace {

// Fills only the code and the three name fields; every other MemberRow field stays empty.
QList<MemberRow> namesOf(Query& q)
{
    QList<MemberRow> rows;
    while (q.next()) {
        MemberRow r;
        r.code = q.text(members_table::Code);
        r.lastName = q.text(members_table::LastName);
        r.firstName = q.text(members_table::FirstName);
        r.middleName = q.text(members_table::MiddleName);
        rows.append(r);
    }
    return rows;
}

std::string nameColumns()
{
    return std::string(members_table::Code) + ", " + members_table::LastName + ", " + members_table::FirstName
        + ", " + members_table::MiddleName;
}

} // namespace

QList<MemberRow> MemberStore::namesByCode() const
{
    Query q(m_db,
        "SELECT " + nameColumns() + " FROM " + table(members_table::Table) + " ORDER BY "
            + members_table::Code);
    return namesOf(q);
}

QList<MemberRow> MemberStore::namesWithStatus(const QStringList& statCodes) const
{
    // With no codes there is no query, and the result is empty.
    if (statCodes.isEmpty())
        return {};
    // One placeholder per code, e.g. three codes give "?, ?, ?", bound below at positions 1 to 3.
    std::string placeholders = "?";
    for (qsizetype i = 1; i < statCodes.size(); ++i)
        placeholders += ", ?";
    Query q(m_db,
        "SELECT DISTINCT " + nameColumns() + " FROM " + table(members_table::Table) + " WHERE "
            + members_table::StatCode + " IN (" + placeholders + ") ORDER BY " + members_table::LastName
            + ", " + members_table::FirstName + ", " + members_table::MiddleName);
    for (qsizetype i = 0; i < statCodes.size(); ++i)
        q.bind(int(i + 1), statCodes[i]);
    return namesOf(q);
}

QList<std::pair<QString, std::optional<QVariantMap>>> MemberStore::storedRows(const QString& code) const
{
    QList<std::pair<QString, std::optional<QVariantMap>>> rows;
    // The upline table's name, like the other two, becomes the label of its pair in the result.
    for (const QString& name : { QString::fromLatin1(members_table::Table),
             QString::fromLatin1(member_details_table::Table), uplineTable() }) {
        // Every table keys its member by IDNo.
        Query q(m_db,
            "SELECT * FROM " + qualifiedTable(m_schema, name.toLatin1().constData()) + " WHERE "
                + members_table::Code + " = ?",
            code);
        // Only the first matching row is read. A table with no row for the code yields nullopt
        // beside its name, so the result always has three pairs.
        std::optional<QVariantMap> row;
        if (q.next()) {
            row.emplace();
            for (int c = 0; c < q.columnCount(); ++c)
                row->insert(q.columnName(c), q.value(c));
        }
        rows.append({ name, row });
    }
    return rows;
}

namespace {

// The lines a list query gives, leaving out empty values.
QStringList lines(Query& q)
{
    // In SQL, concatenating a NULL gives NULL, so a member whose joined line is NULL gives no
    // line.
    QStringList lines;
    while (q.next())
        if (!q.isNull(0))
            lines << q.text(0);
    return lines;
}

// middlename is wrapped in ifnull, so a missing middle name shows "()" and does not void the line.
const char* const MemberLine
    = "lastname || ', ' || firstname || ' (' || ifnull(middlename, '') || ') - ' || IDNo";

} // namespace

QStringList MemberStore::searchLines(const QString& text) const
{
    const std::string members = table(members_table::Table);
    // The LIMIT caps every search at 500 lines, sorted by name.
    const std::string byName = " ORDER BY lastname, firstname, middlename LIMIT 500";
    if (text.isEmpty()) {
        Query q(m_db, std::string("SELECT ") + MemberLine + " FROM " + members + byName);
        return lines(q);
    }
    // A text that reads as a date lists the members registered that day. ?1 puts the formatted
    // date into each line, and ?2 compares the date value itself.
    if (const auto date = parseUserDate(text)) {
        Query q(m_db,
            "SELECT lastname || ', ' || firstname || ' (' || ifnull(middlename, '') || ') - ' || ?1 || ' - ' "
            "|| IDNo FROM "
                + members + " WHERE datereg = ?2" + byName,
            formatDate(*date, patterns::numericDate), *date);
        return lines(q);
    }
    // In a form the engine can answer from its indexes, with the same result. The two name forms ("LAST,
    // FIRST (MIDDLE)" and "LAST, FIRST MIDDLE") begin with the last name and a comma, so a text without a
    // comma matches them exactly when it matches the last name, and a text with one can only match a member
    // whose last name begins with what comes before the comma. The contain-match on the code walks the code
    // index alone. Texts with non-ASCII letters compare upper-cased columns, which no index holds, but still
    // skip the name forms.
    const SearchPattern p = searchPatternFor(text);
    // The backslash is the escape character, so escaped wildcards in the bound patterns match
    // literally.
    const std::string like = " LIKE :pre ESCAPE '\\'";
    std::string matching = "SELECT rowid FROM " + members + " WHERE " + p.fold("lastname") + like + " OR "
        + p.fold("firstname") + like + " OR " + p.fold("middlename") + like + " OR " + p.fold("statdesc")
        + like + " OR sex = :text UNION SELECT rowid FROM " + members + " WHERE IDNo LIKE :any ESCAPE '\\'";
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Only a text with a comma adds the full-name forms, gated on the last-name prefix bound as
    // :last.
    if (comma >= 0)
        matching += " UNION SELECT rowid FROM " + members + " WHERE " + p.fold("lastname")
            + " LIKE :last ESCAPE '\\' AND ("
            + p.fold("lastname || ', ' || firstname || ' (' || middlename || ')'") + like + " OR "
            + p.fold("lastname || ', ' || firstname || ' ' || middlename") + like + ")";
    // Each subquery returns rowids, and the outer IN selects each member once even when several
    // terms match; sorting and the limit apply after that.
    Query q(m_db,
        std::string("SELECT ") + MemberLine + " FROM " + members + " WHERE rowid IN (" + matching + ")"
            + byName);
    q.bind(":pre", p.prefix).bind(":any", p.anywhere).bind(":text", text);
    if (comma >= 0)
        q.bind(":last", escapeLike(text.left(comma).toUpper()) + QLatin1Char('%'));
    return lines(q);
}

QStringList MemberStore::pickerLines(const QString& text, const std::optional<QString>& submittedMark) const
{
    // Members whose actives is not YES in any case get "(IN-ACTIVE) - " before the code. "WHERE 1"
    // lets each filter below start with AND.
    std::string sql
        = "SELECT lastname || ', ' || firstname || ' (' || ifnull(middlename, '') || ') - ' || CASE WHEN "
          "ucase(actives) = 'YES' THEN '' ELSE '(IN-ACTIVE) - ' END || IDNo FROM "
        + table(members_table::Table) + " WHERE 1";
    const SearchPattern p = searchPatternFor(text);
    // An empty text adds no filter and binds no pattern, so up to 500 members are listed.
    if (!text.isEmpty())
        sql += " AND (" + p.fold("lastname") + " LIKE :pre ESCAPE '\\' OR " + p.fold("firstname")
            + " LIKE :pre ESCAPE '\\' OR " + p.fold("middlename")
            + " LIKE :pre ESCAPE '\\' OR IDNo LIKE :any " + "ESCAPE '\\')";
    if (submittedMark)
        sql += " AND IDNo IN (" + TraStore::iouMembersMarked(table("TRA")) + ")";
    sql += " ORDER BY lastname, firstname, middlename LIMIT 500";
    Query q(m_db, sql);
    if (!text.isEmpty())
        q.bind(":pre", p.prefix).bind(":any", p.anywhere);
    if (submittedMark)
        q.bind(":mark", *submittedMark);
    return lines(q);
}

std::optional<QString> MemberStore::statementName(const QString& code) const
{
    // Gives "LAST, FIRST M.", the middle initial and a period unless middlename is '.'; a NULL
    // middle name also adds nothing, since the comparison is not true.
    Query q(m_db,
        "SELECT lastname || ', ' || firstname || CASE WHEN middlename <> '.' THEN ' ' || substr(middlename, "
        "1, 1) "
        "|| '.' ELSE '' END FROM "
            + table(members_table::Table) + " WHERE IDNo = ?1",
        code);
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

QList<NamedCode> MemberStore::lookupList(LookupListOrder order) const
{
    // The default order and the name-ascending order use the same terms; the code orders sort by
    // IDNo.
    static const LookupListTerms terms { "lastname, firstname, middlename", "lastname, firstname, middlename",
        "lastname DESC, firstname DESC, middlename DESC", "IDNo", "IDNo DESC" };
    Query q(m_db,
        "SELECT lastname || ', ' || firstname || ' (' || ifnull(middlename, '') || ')', IDNo FROM "
            + table(members_table::Table) + terms.orderBy(order));
    return namedCodes(q);
}

QList<NamedCode> MemberStore::cashierList() const
{
    // The same name form as statementName, paired with IDNo and sorted by the full name.
    Query q(m_db,
        "SELECT lastname || ', ' || firstname || CASE WHEN middlename <> '.' THEN ' ' || substr(middlename, "
        "1, 1) || '.' ELSE '' END, IDNo FROM "
            + table(members_table::Table) + " ORDER BY lastname, firstname, middlename");
    return namedCodes(q);
}

QList<MemberRow> MemberStore::approvalList(const std::optional<QString>& code) const
{
    const std::string from = "SELECT * FROM " + table(members_table::Table);
    const std::string order = " ORDER BY lastname, firstname, middlename";
    // With a code, lists only that member's rows; without one, every member. Both are sorted by
    // name.
    Query q = code ? Query(m_db, from + " WHERE " + members_table::Code + " = ?" + order, *code)
                   : Query(m_db, from + order);
    QList<MemberRow> rows;
    while (q.next())
        rows << memberOf(q);
    return rows;
}

QString MemberStore::uplineTable() const
{
    // A row in VersionNo selects the newer upline table; an empty VersionNo selects the old one.
    Query q(m_db, "SELECT 1 FROM " + table("VersionNo") + " LIMIT 1");
    return q.next() ? QString::fromLatin1(uplines_table::Table)
                    : QString::fromLatin1(uplines_table::OldTable);
}

QString MemberStore::lowestFreeCode() const
{
    // Codes are six digits, so their text order is their numeric order.
    const auto code = [](qint64 n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); };
    const std::string members = table(members_table::Table);
    const std::string sixDigitCodes
        = std::string(" FROM ") + members + " WHERE " + members_table::Code + SixDigits;
    qint64 highest = 0;
    {
        // MAX over text codes; the six-digit filter makes its text order match numeric order, and
        // integer(0) takes the number.
        Query q(m_db, std::string("SELECT MAX(") + members_table::Code + ")" + sixDigitCodes);
        if (q.next() && !q.isNull(0))
            highest = q.integer(0);
    }
    // Codes are unique, so when the codes 000001 up to the highest are as many as the highest, there is no
    // gap and the next code follows the highest: one count from the index, the usual case of a branch.
    qint64 counted = 0;
    {
        Query q(m_db, "SELECT COUNT(*)" + sixDigitCodes);
        if (q.next())
            counted = q.integer(0);
        // 000000 matches the GLOB but is outside 1 to highest, so it is taken off the count.
        Query zero(m_db, "SELECT COUNT(*) FROM " + members + " WHERE " + members_table::Code + " = '000000'");
        if (zero.next())
            counted -= zero.integer(0);
    }
    // Codes 000001 to 000003 give highest 3 and count 3, so the result is 000004. An empty table
    // gives 000001, and 999999 with no gap gives an empty string.
    if (counted == highest)
        return highest >= 999999 ? QString() : code(highest + 1);

    // A gap: walk the codes upwards and stop at the first one missing.
    Query q(m_db,
        std::string("SELECT ") + members_table::Code + sixDigitCodes + " ORDER BY " + members_table::Code);
    // Codes 000001, 000002, 000004: expected rises to 3, then 4 > 3 breaks, so the result is
    // 000003.
    qint64 expected = 1;
    while (q.next()) {
        const qint64 n = q.integer(0); // six digits by the GLOB, so the engine's conversion is exact
        if (n < expected)
            continue; // 000000, or a duplicate code
        if (n > expected)
            break;
        ++expected;
    }
    if (expected > 999999)
        return QString();
    return code(expected);
}

int MemberStore::nameClash(const QString& lastName, const QString& firstName, const QString& middleName) const
{
    // ucase() on both sides: the engine's own case folding only knows ASCII, and names carry letters like Ñ.
    const std::string sameName = "SELECT 1 FROM " + table(members_table::Table) + " WHERE ucase("
        + members_table::LastName + ") = ucase(?1) AND ucase(" + members_table::FirstName + ") = ucase(?2)";
    // A full clash needs a non-empty, non-NULL middle name that matches; it returns 2 before the
    // looser check runs.
    Query sameFull(m_db,
        sameName + " AND ucase(" + members_table::MiddleName + ") = ucase(?3) AND "
            + members_table::MiddleName + " <> '' AND " + members_table::MiddleName + " IS NOT NULL LIMIT 1",
        lastName, firstName, middleName);
    if (sameFull.next())
        return 2;
    Query same(m_db, sameName + " LIMIT 1", lastName, firstName);
    // 1 when only the last and first names match, 0 when nothing matches.
    return same.next() ? 1 : 0;
}

void MemberStore::insert(const MemberRow& r)
{
    // The 18 placeholders pair in order with the arguments below, so a column added to one list
    // needs the same place in the other.
    m_db.exec("INSERT INTO " + table(members_table::Table) + " (" + members_table::Code + ", "
            + members_table::LastName + ", " + members_table::FirstName + ", " + members_table::MiddleName
            + ", " + members_table::Sex + ", " + members_table::StatCode + ", " + members_table::StatDesc
            + ", " + members_table::Address + ", " + members_table::Address2 + ", " + members_table::Outlet
            + ", " + members_table::Telephone + ", " + members_table::DateRegistered + ", "
            + members_table::DateCI + ", " + members_table::CreditMax + ", " + members_table::CreditMin + ", "
            + members_table::PercentDown + ", " + members_table::Remarks + ", " + members_table::Active
            + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        r.code, r.lastName, r.firstName, r.middleName, r.sex, r.statCode, r.statDesc, r.address, r.address2,
        r.outlet, r.telno, r.dateRegistered, r.dateCI, r.creditMax, r.creditMin, r.percentDown, r.remarks,
        r.active);
}

int MemberStore::update(const MemberRow& r)
{
    // Rewrites every listed column of the rows with r.code, and returns 0 when no member has it.
    return m_db.exec("UPDATE " + table(members_table::Table) + " SET " + members_table::LastName + " = ?, "
            + members_table::FirstName + " = ?, " + members_table::MiddleName + " = ?, " + members_table::Sex
            + " = ?, " + members_table::StatCode + " = ?, " + members_table::StatDesc + " = ?, "
            + members_table::Address + " = ?, " + members_table::Address2 + " = ?, " + members_table::Outlet
            + " = ?, " + members_table::Telephone + " = ?, " + members_table::DateRegistered + " = ?, "
            + members_table::DateCI + " = ?, " + members_table::CreditMax + " = ?, "
            + members_table::CreditMin + " = ?, " + members_table::PercentDown + " = ?, "
            + members_table::Remarks + " = ?, " + members_table::Active + " = ? WHERE " + members_table::Code
            + " = ?",
        r.lastName, r.firstName, r.middleName, r.sex, r.statCode, r.statDesc, r.address, r.address2, r.outlet,
        r.telno, r.dateRegistered, r.dateCI, r.creditMax, r.creditMin, r.percentDown, r.remarks, r.active,
        r.code);
}

void MemberStore::writeDetails(const QString& code, const MemberDetailsRow& r, bool replace)
{
    namespace d = member_details_table;
    const std::string details = table(d::Table);
    bool stored = false;
    // Without replace there is no lookup, and the details are always inserted as a new row.
    if (replace) {
        Query q(m_db, "SELECT 1 FROM " + details + " WHERE " + d::Code + " = ? LIMIT 1", code);
        stored = q.next();
    }
    // With replace, an existing row is rewritten in place, and a missing one falls through to the
    // INSERT.
    if (stored) {
        m_db.exec("UPDATE " + details + " SET " + d::BirthDate + " = ?, " + d::Contact + " = ?, " + d::Email
                + " = ?, " + d::Reserved[0] + " = ?, " + d::Reserved[1] + " = ?, " + d::Reserved[2] + " = ?, "
                + d::Reserved[3] + " = ?, " + d::Reserved[4] + " = ? WHERE " + d::Code + " = ?",
            r.birthDate, r.contact, r.email, r.reserved[0], r.reserved[1], r.reserved[2], r.reserved[3],
            r.reserved[4], code);
        return;
    }
    m_db.exec("INSERT INTO " + details + " (" + d::Code + ", " + d::BirthDate + ", " + d::Contact + ", "
            + d::Email + ", " + d::Reserved[0] + ", " + d::Reserved[1] + ", " + d::Reserved[2] + ", "
            + d::Reserved[3] + ", " + d::Reserved[4] + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        code, r.birthDate, r.contact, r.email, r.reserved[0], r.reserved[1], r.reserved[2], r.reserved[3],
        r.reserved[4]);
}

void MemberStore::setUpline(const QString& code, const UplineRow& r)
{
    // Delete then insert, so calling this again replaces the row rather than adding one.
    const std::string uplines = qualifiedTable(m_schema, uplineTable().toLatin1().constData());
    // A member has at most one upline row.
    m_db.exec("DELETE FROM " + uplines + " WHERE " + uplines_table::Code + " = ?", code);
    m_db.exec("INSERT INTO " + uplines + " (" + uplines_table::Code + ", " + uplines_table::UplineCode + ", "
            + uplines_table::LastName + ", " + uplines_table::FirstName + ", " + uplines_table::MiddleName
            + ", " + uplines_table::StatDesc + ") VALUES (?, ?, ?, ?, ?, ?)",
        code, r.code, r.lastName, r.firstName, r.middleName, r.statDesc);
}

void MemberStore::remove(const QString& code)
{
    // Resolved before the deletes, since uplineTable itself runs a query.
    const std::string uplines = qualifiedTable(m_schema, uplineTable().toLatin1().constData());
    m_db.exec("DELETE FROM " + table(members_table::Table) + " WHERE " + members_table::Code + " = ?", code);
    m_db.exec(
        "DELETE FROM " + table(member_details_table::Table) + " WHERE " + member_details_table::Code + " = ?",
        code);
    m_db.exec("DELETE FROM " + uplines + " WHERE " + uplines_table::Code + " = ?", code);
}

std::optional<QString> memberStatCode(const QString& transactionDatabase, const QString& idNo)
{
    // A missing file or a directory gives nothing before any connection is opened.
    if (!QFileInfo(transactionDatabase).isFile())
        return std::nullopt;
    Database db(transactionDatabase, Database::Mode::ReadOnly);
    const auto found = MemberStore(db).find(idNo);
    if (!found)
        return std::nullopt;
    return found->statCode;
}

// A missing file or member gives a default-built SmsAddressee. Otherwise the number is built from
// the telephone and street number, and the name from sex and the three names.
SmsAddressee MemberSmsAddressee(const QString& transactionDatabase, const QString& idNo)
{
    if (!QFileInfo(transactionDatabase).isFile())
        return {};
    Database db(transactionDatabase, Database::Mode::ReadOnly);
    const auto found = MemberStore(db).find(idNo);
    if (!found)
        return {};
    SmsAddressee who;
    who.number = smsAddresseeNumber(found->telno, found->streetNo);
    who.name = smsAddresseeName(found->sex, found->lastName, found->firstName, found->middleName);
    return who;
}

} // namespace drav
