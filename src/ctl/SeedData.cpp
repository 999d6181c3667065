/*
 * Fills fresh databases with demonstration data. seedLibrary writes the fixed reference tables:
 * statuses, descriptions, item types, items with two prices each, areas, and discount and
 * surcharge brackets. ensureBranchArea finds or adds an area row for a branch name. seedDemoBranch
 * adds members, upline links and logins to the transaction and users databases. seedDemoDocuments
 * then writes deliveries, a transfer, sales and a return, reading back member 000001 and the
 * xUplines rows, so it depends on members and uplines already being there. Each random part uses a
 * fixed seed, so repeated runs give the same rows.
 */
#include "ctl/SeedData.h"

#include "duedates/DueDateSchedules.h"
#include "foundation/Database.h"
#include "members/MemberNames.h"
#include "records/AccessLevel.h"
#include "records/TraType.h"
#include "session/MemberDisplayName.h"

#include <QRandomGenerator>
#include <QStringList>
#include <cmath>

namespace drav::ctl {

namespace {

// These are written to STATCODE and copied onto each demo member. seedDemoBranch picks statuses by
// array index, so the order of Statuses matters.
struct Status
{
    const char* code;
    const char* description;
};
// Status codes choose the member's credit term (see the due-date schedules).
const Status Statuses[] = {
    { "1", "DEALER" },
    { "2", "MEMBER" },
    { "6", "SENIOR DEALER" },
    { "7", "DISTRIBUTOR" },
    { "8", "AREA DISTRIBUTOR" },
};

// A code and name pair, shared by the description and type tables.
struct CodeName
{
    const char* code;
    const char* name;
};
// Each Items descCode should appear here. An item whose code is missing is stored with an empty
// itemdesc.
const CodeName Descriptions[] = {
    { "01", "COSMETICS" },
    { "02", "FRAGRANCES" },
    { "03", "PERSONAL CARE" },
    { "04", "HOUSEHOLD" },
    { "05", "FOOD SUPPLEMENTS" },
};
// Type codes fall into the volume-discount groups: 02 group 1; 01, 03-39 group 2; 40-59 group 3;
// 60-79 group 4; 81-99 group 5.
const CodeName Types[] = {
    { "01", "REGULAR" },
    { "02", "HEALTH AND WELLNESS" },
    { "03", "PROMO PACKS" },
    { "04", "STARTER KITS" },
    { "40", "APPLIANCES" },
    { "60", "KITCHENWARE" },
    { "81", "SALES AIDS" },
};

// Description and type names are looked up from their codes at seeding. The member price is
// derived from price.
struct Item
{
    const char* code;
    const char* name;
    const char* descCode;
    const char* typeCode;
    double price;
};
// Seeding writes all 21 items. Deliveries stock each of them, and sale lines pick items by index
// modulo the count.
const Item Items[] = {
    { "10000011", "LIPSTICK ROSE RED", "01", "01", 185.00 },
    { "10000028", "LIPSTICK CORAL PINK", "01", "01", 185.00 },
    { "10000035", "FACE POWDER NATURAL", "01", "01", 240.00 },
    { "10000042", "LIQUID FOUNDATION BEIGE", "01", "01", 325.00 },
    { "10000059", "EYELINER BLACK", "01", "01", 145.00 },
    { "10000066", "COLOGNE MORNING DEW 100ML", "02", "01", 420.00 },
    { "10000073", "EAU DE PARFUM NOIR 50ML", "02", "01", 780.00 },
    { "10000080", "BODY SPRAY CITRUS", "02", "03", 165.00 },
    { "10000097", "SHAMPOO HERBAL 400ML", "03", "01", 210.00 },
    { "10000103", "CONDITIONER SILK 400ML", "03", "01", 215.00 },
    { "10000110", "LOTION ALOE 250ML", "03", "01", 260.00 },
    { "10000127", "BATH SOAP PAPAYA 3S", "03", "03", 120.00 },
    { "10000134", "DISHWASHING LIQUID 1L", "04", "01", 98.00 },
    { "10000141", "FABRIC CONDITIONER 1L", "04", "01", 135.00 },
    { "10000158", "MULTIVITAMINS 30S", "05", "02", 450.00 },
    { "10000165", "COLLAGEN DRINK 10S", "05", "02", 690.00 },
    { "10000172", "BARLEY GRASS 30S", "05", "02", 520.00 },
    { "10000189", "STARTER KIT BEAUTY", "01", "04", 999.00 },
    { "10000196", "RICE COOKER 1.8L", "04", "40", 1850.00 },
    { "10000202", "NON-STICK PAN 24CM", "04", "60", 890.00 },
    { "10000219", "PRODUCT CATALOGUE", "04", "81", 35.00 },
};

struct Area
{
    const char* code;
    const char* description;
    const char* province;
};
// Areas[0] is the source of every delivery, and Areas[1] is the destination of the transfer.
const Area Areas[] = {
    { "130001", "QUEZON CITY", "METRO MANILA" },
    { "130002", "MAKATI CITY", "METRO MANILA" },
    { "034001", "SAN FERNANDO", "PAMPANGA" },
    { "072201", "CEBU CITY", "CEBU" },
    { "112401", "DAVAO CITY", "DAVAO DEL SUR" },
};

struct Bracket
{
    double min;
    double max;
    double rate;
};
// The same brackets are written for each of the five discount groups, e.g. 6000.00 falls in the
// third row, with rate 10.
const Bracket DiscountBrackets[] = {
    { 0.00, 1499.99, 0 },
    { 1500.00, 4999.99, 5 },
    { 5000.00, 9999.99, 10 },
    { 10000.00, 24999.99, 15 },
    { 25000.00, 999999999.99, 20 },
};
// The first bracket starts at 0.01, so an amount of zero matches no row. Rates are written to
// surpercent as given.
const Bracket SurchargeBrackets[] = {
    { 0.01, 999.99, 0.02 },
    { 1000.00, 4999.99, 0.03 },
    { 5000.00, 999999999.99, 0.05 },
};

// Turns the UTF-8 literals of these tables into QString.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

void seedLibrary(Database& library, int year)
{
    for (const Status& st : Statuses)
        library.exec(
            "INSERT INTO STATCODE (statcode, statdesc) VALUES (?, ?)", s(st.code), s(st.description));
    for (const CodeName& d : Descriptions)
        library.exec("INSERT INTO DESCZ (desccode, descdesc) VALUES (?, ?)", s(d.code), s(d.name));
    for (const CodeName& t : Types)
        library.exec("INSERT INTO TYPEZ (typecode, typedesc) VALUES (?, ?)", s(t.code), s(t.name));

    // Prices run from January 1 of the year before to December 31 five years after, e.g. year Y
    // gives Y-1 through Y+5.
    const QDate priceFrom(year - 1, 1, 1);
    const QDate priceTo(year + 5, 12, 31);
    for (const Item& item : Items) {
        QString descName;
        // These are linear scans of the small tables. The last match wins, and a missing code
        // leaves the name empty.
        for (const CodeName& d : Descriptions)
            if (qstrcmp(d.code, item.descCode) == 0)
                descName = s(d.name);
        QString typeName;
        for (const CodeName& t : Types)
            if (qstrcmp(t.code, item.typeCode) == 0)
                typeName = s(t.name);
        library.exec("INSERT INTO ITEMS (itemcode, itemname, desccode, itemdesc, typecode, itemtype) VALUES "
                     "(?, ?, ?, ?, ?, ?)",
            s(item.code), s(item.name), s(item.descCode), descName, s(item.typeCode), typeName);
        library.exec("INSERT INTO ITEMPRICES (itemcode, pricecode, pricedesc, date1, date2, price) VALUES "
                     "(?, '001', 'REGULAR PRICE', ?, ?, ?)",
            s(item.code), priceFrom, priceTo, item.price);
        library.exec("INSERT INTO ITEMPRICES (itemcode, pricecode, pricedesc, date1, date2, price) VALUES "
                     "(?, '002', 'MEMBER PRICE', ?, ?, ?)",
            s(item.code), priceFrom, priceTo, std::round(item.price * 80.0) / 100.0);
    }

    for (const Area& area : Areas)
        library.exec("INSERT INTO AREA (codes, description, description2) VALUES (?, ?, ?)", s(area.code),
            s(area.description), s(area.province));

    // Group numbers 1 to 5 go in orders, with the name at index group-1 and in the order of the
    // groups listed above Types. This gives 25 discount rows in all.
    const char* const groupNames[5] = { "HEALTH", "REGULAR", "APPLIANCES", "KITCHENWARE", "SALES AIDS" };
    for (int group = 1; group <= 5; ++group) {
        for (const Bracket& b : DiscountBrackets)
            library.exec("INSERT INTO DISCOUNT (types, orders, min, max, discount) VALUES (?, ?, ?, ?, ?)",
                s(groupNames[group - 1]), group, b.min, b.max, b.rate);
    }
    // Surcharge brackets are written once, not per group.
    for (const Bracket& b : SurchargeBrackets)
        library.exec("INSERT INTO SURCHARGE (minn, maxx, surpercent) VALUES (?, ?, ?)", b.min, b.max, b.rate);
}

QString ensureBranchArea(Database& library, const QString& branch)
{
    // Names are compared trimmed and uppercased against ucase(description), so " makati city "
    // finds the MAKATI CITY row.
    const QString name = branch.trimmed().toUpper();
    {
        // When several rows share the description, the earliest row by rowid wins.
        Query q(library, "SELECT codes FROM AREA WHERE ucase(description) = ? ORDER BY rowid LIMIT 1", name);
        if (q.next())
            return q.text(0);
    }
    // A new area code: the next free six-digit code of the 9xxxxx block kept for branches.
    Query last(library, "SELECT MAX(CAST(codes AS INTEGER)) FROM AREA WHERE codes LIKE '9_____'");
    // With no code in the block yet, the first code is 900001. Otherwise it is the highest plus
    // one, e.g. 900003 becomes 900004.
    qint64 next = 900001;
    if (last.next() && !last.isNull(0))
        next = last.integer(0) + 1;
    const QString code = QStringLiteral("%1").arg(next, 6, 10, QLatin1Char('0'));
    // The new row stores the normalised name with BRANCH as its second description, so a later
    // call finds it by name.
    library.exec("INSERT INTO AREA (codes, description, description2) VALUES (?, ?, ?)", code, name,
        QStringLiteral("BRANCH"));
    return code;
}

DemoCounts seedDemoBranch(Database& transaction, Database& users, const QString& branch,
    const QString& passwordHash, const QDate& today)
{
    static const char* const lastNames[] = { "SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA",
        "MENDOZA", "TORRES", "TOMAS", "ANDRADA", "CASTILLO", "FLORES", "VILLANUEVA", "RAMOS", "CASTRO",
        "RIVERA", "AQUINO", "NAVARRO", "SALAZAR", "MERCADO", "DELA CRUZ", "PEÑA", "IBAÑEZ", "MUÑOZ" };
    static const char* const femaleNames[] = { "MARIA", "ANA", "LIZA", "ROSALIE", "JOCELYN", "CRISTINA",
        "MARICEL", "GRACE", "JENNIFER", "MARILOU", "NORMA", "TERESITA" };
    static const char* const maleNames[] = { "JOSE", "JUAN", "ROMEO", "ARNEL", "DANILO", "RICARDO", "EDGARDO",
        "ROLANDO", "MARK", "JOEL", "RAFAEL", "NOEL" };
    static const char* const middleInitials[]
        = { "A", "B", "C", "D", "E", "G", "L", "M", "P", "R", "S", "." };
    static const char* const streets[] = { "RIZAL ST.", "MABINI ST.", "BONIFACIO AVE.", "LUNA ST.",
        "DEL PILAR ST.", "QUEZON BLVD.", "AGUINALDO HWY." };

    // A fixed seed: the demo branch is the same on every machine, which makes screenshots and bug reports
    // comparable.
    QRandomGenerator rng(20261212);
    // Member codes run from 000001 to 000060, zero-padded from the loop counter.
    const int memberCount = 60;
    // A database with a version record keeps its upline links in xUplines.
    const bool hasVersion = [&] {
        Query q(transaction, "SELECT 1 FROM VersionNo LIMIT 1");
        return q.next();
    }();
    const std::string uplineTable = hasVersion ? "xUplines" : "Uplines";

    struct Member
    {
        QString code, last, first, middle, statCode, statDesc;
    };
    QList<Member> made;
    for (int i = 1; i <= memberCount; ++i) {
        // About 70% of the members are female.
        const bool female = rng.bounded(100) < 70;
        Member m;
        m.code = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        m.last = QString::fromUtf8(lastNames[rng.bounded(int(std::size(lastNames)))]);
        m.first = QString::fromUtf8(female ? femaleNames[rng.bounded(int(std::size(femaleNames)))]
                                           : maleNames[rng.bounded(int(std::size(maleNames)))]);
        m.middle = QString::fromUtf8(middleInitials[rng.bounded(int(std::size(middleInitials)))]);
        // Most members are on the standard term; a few leaders have longer ones.
        const int roll = rng.bounded(100);
        // Rolls 0 to 54 give index 1 (MEMBER), 55 to 79 give 0 (DEALER), 80 to 89 give 2, 90 to 96
        // give 3, and 97 to 99 give 4.
        const int statusIndex = roll < 55 ? 1 : roll < 80 ? 0 : roll < 90 ? 2 : roll < 97 ? 3 : 4;
        m.statCode = QString::fromUtf8(Statuses[statusIndex].code);
        m.statDesc = QString::fromUtf8(Statuses[statusIndex].description);
        // The registration is 30 to 1499 days before today, because the upper bound of bounded is
        // exclusive.
        const QDate registered = today.addDays(-rng.bounded(30, 1500));
        const QString mobile = QStringLiteral("09%1").arg(rng.bounded(100000000, 999999999));
        // Credit is a multiple from 1 to 4: MEMBER gets 5000 to 20000, and other statuses get
        // 10000 to 40000.
        const double credit = (statusIndex == 1 ? 5000.0 : 10000.0) * (1 + rng.bounded(4));
        // Statuses at index 2 and up get percentdown 5. Every 17th member (000017, 000034, 000051)
        // is stored as inactive.
        transaction.exec(
            "INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, sex, statcode, statdesc, address, "
            "address2, outlet, telno, datereg, dateci, credits, credits2, percentdown, remarks, actives) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            m.code, m.last, m.first, m.middle, female ? QStringLiteral("FEMALE") : QStringLiteral("MALE"),
            m.statCode, m.statDesc,
            QStringLiteral("%1 %2")
                .arg(rng.bounded(1, 999))
                .arg(QString::fromUtf8(streets[rng.bounded(int(std::size(streets)))])),
            branch.toUpper(), branch.toUpper(), mobile, registered, registered, credit, 0.0,
            statusIndex >= 2 ? 5.0 : 0.0, QString(),
            i % 17 == 0 ? QStringLiteral("NO") : QStringLiteral("YES"));
        // Birth years run from 1960 to 1999, and the day is capped at 28 so that every month is
        // valid.
        transaction.exec(
            "INSERT INTO MEMBERSExt (IDNo, bdate, contact, email, reserved1, reserved2, reserved3, "
            "reserved4, reserved5) VALUES (?, ?, ?, ?, '', '', '', '', '')",
            m.code, QDate(1960 + rng.bounded(40), 1 + rng.bounded(12), 1 + rng.bounded(28)), mobile,
            m.first.toLower().remove(QLatin1Char(' ')) + QStringLiteral("@example.com"));
        // The first five are the top of the tree; everybody else was recruited by an earlier member.
        if (i > 5) {
            // The upline is drawn only from members already made, so each link points to an
            // earlier code and the tree has no cycles.
            const Member& up = made.at(rng.bounded(int(made.size())));
            transaction.exec("INSERT INTO " + uplineTable
                    + " (IDNo, IDNo2, lastname, firstname, middlename, statdesc) VALUES (?, ?, ?, ?, ?, ?)",
                m.code, up.code, up.last, up.first, up.middle, up.statDesc);
        }
        made << m;
    }

    struct DemoUser
    {
        const char* name;
        const char* realName;
        int level;
    };
    // Each user's level is the one the job in its name needs: encoders add members and documents and
    // cashiers open the cashier's area, both from "Encoder Access"; the viewer and the auditor only look.
    static const DemoUser demoUsers[] = {
        { "ENCODER1", "LIZA M. TORRES", AccessLevel::Encoder },
        { "ENCODER2", "ARNEL P. CRUZ", AccessLevel::Encoder },
        { "CASHIER1", "GRACE S. REYES", AccessLevel::Encoder },
        { "CASHIER2", "JOEL B. RAMOS", AccessLevel::Encoder },
        { "OFFICER1", "MARICEL D. GARCIA", AccessLevel::Encoder },
        { "MANAGER1", "RICARDO A. SANTOS", AccessLevel::Supervisor },
        { "ADMIN1", "TERESITA L. MENDOZA", AccessLevel::Developer },
        { "VIEWER1", "NOEL C. BAUTISTA", AccessLevel::ScreenView },
        { "AUDITOR1", "CARMELA F. DIZON", AccessLevel::Viewing },
    };
    // The demo's supervisor encodes documents as the first member, so documents can be saved at once.
    users.exec("UPDATE logger SET namecode = ? WHERE username = 'SUPERVISOR'", made.first().code);
    // Each user is tied to the member at the same position (the first user to 000001, and so on),
    // so demoUsers must not outnumber the members. Every user gets the same password hash.
    int userCount = 0;
    for (const DemoUser& u : demoUsers) {
        users.exec("INSERT INTO logger (username, realname, password, levels, namecode, outlet) VALUES (?, "
                   "?, ?, ?, ?, ?)",
            QString::fromUtf8(u.name), QString::fromUtf8(u.realName), passwordHash, u.level,
            made.at(userCount).code, branch.toUpper());
        ++userCount;
    }
    return DemoCounts { memberCount, userCount };
}

DemoDocumentCounts seedDemoDocuments(
    Database& korb, const QString& libraryDatabase, const QString& areaCode, int year, const QDate& today)
{
    QRandomGenerator rng(20261213);
    DemoDocumentCounts counts;
    // last is today clamped into the given year: an earlier today gives January 1, and a later one
    // gives December 31.
    const QDate last = qMin(qMax(today, QDate(year, 1, 1)), QDate(year, 12, 31));
    // first is 45 days before last, but never before January 1 of the year.
    const QDate first = qMax(QDate(year, 1, 1), last.addDays(-45));
    // Both ends are included, since bounded(n + 1) yields 0 to n days.
    const auto dayBetween = [&](const QDate& from, const QDate& to) {
        return from.addDays(rng.bounded(int(from.daysTo(to)) + 1));
    };
    // This marker is appended to the encoder's name in recdesc for documents treated as submitted.
    const QString submitted = QStringLiteral("\u00BA");
    // This pads n with zeros to the given width, e.g. number(7, 6) gives 000007.
    const auto number
        = [](int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); };

    QString encoder;
    {
        // The encoder name comes from member 000001 and stays empty if that member is missing.
        Query q(korb, "SELECT lastname, firstname, middlename, actives FROM MEMBERS WHERE IDNo = '000001'");
        if (q.next())
            encoder = cutDisplayName(memberDocumentName(q.text(0), q.text(1), q.text(2), q.text(3)));
    }
    QString outletName;
    {
        Database lib(libraryDatabase, Database::Mode::ReadOnly);
        Query q(lib, "SELECT description, description2 FROM AREA WHERE codes = ?", areaCode);
        if (q.next())
            outletName = q.text(1).isEmpty() ? q.text(0) : q.text(1) + QStringLiteral(", ") + q.text(0);
    }
    const auto areaName
        = [](const Area& a) -> QString { return s(a.province) + QStringLiteral(", ") + s(a.description); };

    // Every line uses the regular price, and discount is a percent, e.g. 3 × 185.00 gives 555.00
    // gross, and 5% leaves 527.25 net.
    const auto addLine = [&](const char* table, const char* column, const QString& doc, const Item& item,
                             double qty, double discount) {
        const double gross = qty * item.price;
        korb.exec(std::string("INSERT INTO ") + table + " (" + column
                + ", itemcode, itemdesc, pricecode, price, pricedesc, qty, grossamount, discount, netamount) "
                  "VALUES (?, ?, ?, '001', ?, 'REGULAR PRICE', ?, ?, ?, ?)",
            doc, s(item.code), s(item.name), item.price, qty, gross, discount,
            gross - gross * discount / 100.0);
    };

    // Deliveries from the company's warehouse stock the branch.
    for (int d = 1; d <= 3; ++d) {
        // Three deliveries, 000001 to 000003, fall on the first three days with sino SI-4401 to
        // SI-4403. Each carries every item, at 20 to 50 units.
        const QString drno = number(d, 6);
        const Area& source = Areas[0];
        korb.exec("INSERT INTO DR (drno, sino, dates, tocode, todesc, fromcode, fromdesc, reccode, recdesc, "
                  "remarks, discount) VALUES (?, ?, ?, ?, ?, ?, ?, '000001', ?, ?, 0)",
            drno, QStringLiteral("SI-%1").arg(4400 + d), first.addDays(d - 1), areaCode, outletName,
            s(source.code), areaName(source), encoder + submitted, QStringLiteral("DELIVERY %1").arg(d));
        for (const Item& item : Items)
            addLine("DRDetails", "drno", drno, item, 20 + rng.bounded(31), 0);
        ++counts.drs;
    }
    // Part of it goes on to another outlet.
    korb.exec(
        "INSERT INTO STR (strno, sino, dates, tocode, todesc, fromcode, fromdesc, reccode, recdesc, remarks, "
        "discount) VALUES ('000001', '', ?, ?, ?, ?, ?, '000001', ?, 'TRANSFER TO MAKATI', 0)",
        first.addDays(4), s(Areas[1].code), areaName(Areas[1]), areaCode, outletName, encoder + submitted);
    // The transfer carries 5 of the first item and 3 of the seventh.
    addLine("STRDetails", "strno", QStringLiteral("000001"), Items[0], 5, 0);
    addLine("STRDetails", "strno", QStringLiteral("000001"), Items[6], 3, 0);
    ++counts.strs;

    // Credit and cash sales to members who have an upline.
    struct Buyer
    {
        QString code, name, address, statCode, upCode, upDesc;
    };
    QList<Buyer> buyers;
    {
        // Buyers are at most 12 active members that have an xUplines row, lowest codes first.
        // Members without an upline never buy.
        Query q(korb,
            "SELECT m.IDNo, m.lastname, m.firstname, m.middlename, m.actives, m.address, m.statcode, "
            "u.IDNo2, u.lastname, u.firstname, u.middlename FROM MEMBERS m JOIN xUplines u ON u.IDNo = "
            "m.IDNo WHERE m.actives = 'YES' ORDER BY m.IDNo LIMIT 12");
        while (q.next())
            buyers.append({ q.text(0), memberDocumentName(q.text(1), q.text(2), q.text(3), q.text(4)),
                q.text(5), q.text(6), q.text(7), uplineDisplayName(q.text(8), q.text(9), q.text(10)) });
    }
    // Types cycle by buyer position, e.g. the seventh buyer (t = 6) is Otc again.
    const TraType types[]
        = { TraType::Otc, TraType::Iou, TraType::Cash, TraType::Otc, TraType::Iou, TraType::Otc };
    int cash = 0;
    for (int t = 0; t < buyers.size(); ++t) {
        const Buyer& b = buyers.at(t);
        const QString trano = number(t + 1, 6);
        const TraType type = types[t % std::size(types)];
        const QDate date = dayBetween(first.addDays(5), last);
        QString address = b.address;
        // Cash sales get a running eight-digit counter appended to the address, e.g. the first
        // cash buyer's address ends in " - 00000001".
        if (type == TraType::Cash)
            address = address.trimmed() + QStringLiteral(" - ") + number(++cash, 8);
        // The due date comes from the library schedule for the buyer's status, or is the sale date
        // when there is none.
        const QDate due = scheduledDueDate(libraryDatabase, b.statCode, date).value_or(date);
        // The newest few wait for their submission.
        const bool isSubmitted = t < buyers.size() - 3;
        // The time is hour 9 + t mod 8 and minute 5t mod 60, e.g. t = 3 gives 12:15:00.
        korb.exec(
            "INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, "
            "recdesc, StatCode, tratype, upcode, updesc, discount, discount2, discount3, duedate) VALUES (?, "
            "?, ?, ?, ?, ?, ?, ?, '000001', ?, ?, ?, ?, ?, 0, 0, 0, ?)",
            trano, date,
            QStringLiteral("%1:%2:00")
                .arg(9 + t % 8, 2, 10, QLatin1Char('0'))
                .arg(5 * t % 60, 2, 10, QLatin1Char('0')),
            areaCode, outletName, b.code, b.name, address, isSubmitted ? encoder + submitted : encoder,
            b.statCode, traTypeText(type), b.upCode, b.upDesc, due);
        const int lineCount = 1 + rng.bounded(3);
        for (int l = 0; l < lineCount; ++l)
            addLine("TRADetails", "trano", trano, Items[(t * 3 + l * 5) % std::size(Items)],
                1 + rng.bounded(3), l == 0 ? 0 : 5);
        ++counts.tras;
    }

    // A member hands back part of an I.O.U.
    for (int t = 0; t < buyers.size() - 3; ++t) {
        // Only submitted sales are scanned. The break after the first I.O.U. means at most one REP
        // is written, numbered 000001.
        if (types[t % std::size(types)] != TraType::Iou)
            continue;
        const Buyer& b = buyers.at(t);
        // The return goes from the buyer back to the branch, dated on the last day of the window.
        korb.exec("INSERT INTO REP (drno, sino, dates, tocode, todesc, fromcode, fromdesc, reccode, recdesc, "
                  "remarks, discount) VALUES ('000001', '', ?, ?, ?, ?, ?, '000001', ?, 'DAMAGED ON "
                  "DELIVERY', 0)",
            last, areaCode, outletName, b.code, b.name, encoder + submitted);
        // One unit of the sale's first line item is returned, matched back to Items by its code.
        Query line(
            korb, "SELECT itemcode FROM TRADetails WHERE trano = ? ORDER BY rowid LIMIT 1", number(t + 1, 6));
        if (line.next())
            for (const Item& item : Items)
                if (s(item.code) == line.text(0))
                    addLine("REPDetails", "drno", QStringLiteral("000001"), item, 1, 0);
        ++counts.reps;
        break;
    }
    return counts;
}

} // namespace drav::ctl
