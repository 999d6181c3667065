/*
 * Builds the synthetic transaction and library databases that the benchmarks read, and hands out
 * one shared copy per process. Each writer creates the schema file, then inserts every row inside
 * one transaction through prepared queries that are bound, executed and reset row by row. A fixed
 * seed (42 for the branch, 7 for the library) makes the rows depend only on the size. The two
 * shared accessors either return files named by DRAV_BENCH_BRANCH or write both databases lazily
 * into one temporary folder.
 */
#include "SyntheticBranch.h"

#include "ctl/SeedData.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <iterator>
#include <tuple>

namespace drav::bench {

namespace {

// Multi-word names and names with Ñ are included so that searches can type spaces and non-ASCII
// letters and still find matches.
const char* const LastNames[]
    = { "SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES", "TOMAS", "ANDRADA",
          "CASTILLO", "FLORES", "VILLANUEVA", "RAMOS", "CASTRO", "RIVERA", "AQUINO", "NAVARRO", "SALAZAR",
          "MERCADO", "DELA CRUZ", "DELA ROSA", "DEL ROSARIO", "PEÑA", "IBAÑEZ", "MUÑOZ", "LIM", "TAN" };
const char* const FirstNames[] = { "MARIA", "ANA", "LIZA", "ROSALIE", "JOCELYN", "CRISTINA", "GRACE", "JOSE",
    "JUAN", "ROMEO", "ARNEL", "DANILO", "RICARDO", "MARK", "JOEL", "NOEL", "ADELA", "LUZ" };
// The "." entry gives some members a middle name that is not a letter.
const char* const Middles[] = { "A", "B", "C", "D", "E", "G", "L", "M", "P", "R", "S", "." };

// Zero-pads to a minimum width, so code(42, 6) gives "000042"; a number longer than the width is
// kept whole, not cut.
QString code(qint64 n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// bounded(count) yields 0 to count - 1, so count must be the list's real length, as every caller
// passes it through std::size.
QString pick(QRandomGenerator& rng, const char* const* list, int count)
{
    return QString::fromUtf8(list[rng.bounded(count)]);
}

// A buyer or payer: never a member whose code ends in 0.
int activeMember(QRandomGenerator& rng, int members)
{
    // m is drawn from 1 to members; a multiple of ten steps down by one, so 30 becomes 29. The
    // result always stays within 1..members, which callers rely on when they index names at buyer
    // - 1.
    const int m = rng.bounded(1, members + 1);
    return qMax(1, m % 10 == 0 ? m - 1 : m);
}

} // namespace

namespace {

// Any value other than exactly 1 in DRAV_BENCH_FULL, including unset, gives the default size.
BranchSize sharedSize()
{
    return qEnvironmentVariableIntValue("DRAV_BENCH_FULL") == 1 ? BranchSize::fullYear() : BranchSize {};
}

// One temporary folder per process holds both shared files; QTemporaryDir removes it when the
// static is destroyed at exit.
QTemporaryDir& sharedFolder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

namespace {

// A branch written beforehand by drav_generate_branch, named by DRAV_BENCH_BRANCH (its KORB.mdb, with
// KORBLIB.mdb beside it); empty when the variable is not set.
QString generatedBranch(const char* file)
{
    // Returns an empty path when the variable is unset, so the callers fall back to writing. A
    // named folder without the file aborts the run through qFatal instead of silently writing a
    // fresh branch.
    const QString folder = qEnvironmentVariable("DRAV_BENCH_BRANCH");
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QString::fromLatin1(file));
    if (!QFileInfo::exists(path))
        qFatal("DRAV_BENCH_BRANCH names %s, which has no %s", qPrintable(folder), file);
    return path;
}

} // namespace

const QString& sharedSyntheticBranch()
{
    // The lambda runs once, on first call; a pre-generated file wins over writing one.
    static const QString path = [] {
        if (const QString generated = generatedBranch("KORB.mdb"); !generated.isEmpty())
            return generated;
        const QString p = sharedFolder().path() + QStringLiteral("/KORB.mdb");
        writeSyntheticBranch(p, sharedSize());
        return p;
    }();
    return path;
}

const QString& sharedSyntheticLibrary()
{
    // Uses the same size as the branch, so the library's item and area codes match those on the
    // branch's lines and stock documents.
    static const QString path = [] {
        if (const QString generated = generatedBranch("KORBLIB.mdb"); !generated.isEmpty())
            return generated;
        const QString p = sharedFolder().path() + QStringLiteral("/KORBLIB.mdb");
        writeSyntheticLibrary(p, sharedSize());
        return p;
    }();
    return path;
}

void writeSyntheticBranch(const QString& path, const BranchSize& size)
{
    // The schema file is created with the size's version text before any rows go in; every insert
    // below then runs inside one transaction that is committed at the end.
    schema::createDatabaseFile(path, schema::DbKind::Transaction, size.versionText);
    Database db(path);
    Transaction tx(db);
    // Every draw below comes from this one generator in a fixed order, so adding or reordering any
    // rng call changes all the data that follows it.
    QRandomGenerator rng(42);
    // Every document ends in U+00BA, the character the replacement look-up tests with char(186),
    // so all of them count as submitted.
    const QString submitted = QStringLiteral("ENCODER1\u00BA");
    const QString outlet = QString::fromLatin1(BranchOutlet);
    const QString other = QString::fromLatin1(OtherOutlet);
    // Members are registered up to 2000 days before this date; documents and payments fall within
    // the 365 days after it.
    const QDate start(2026, 1, 1);
    // Clamped to at least 1 because bounded(0) is not a valid range.
    const int items = qMax(1, size.items);
    const int areas = qMax(1, size.areas);

    Query member(db,
        "INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, sex, statcode, statdesc, address, "
        "outlet, datereg, actives) VALUES (?, ?, ?, ?, 'FEMALE', ?, 'MEMBER', '12 RIZAL ST.', 'MAIN', ?, "
        "'YES')");
    Query upline(
        db, "INSERT INTO xUplines (IDNo, IDNo2, lastname, firstname, middlename) VALUES (?, ?, ?, ?, ?)");
    // Names are kept in member order so uplines and document headers can copy the name of the
    // member they point to, at index code - 1.
    QList<std::array<QString, 3>> names;
    for (int i = 1; i <= size.members; ++i) {
        const std::array<QString, 3> name { pick(rng, LastNames, int(std::size(LastNames))),
            pick(rng, FirstNames, int(std::size(FirstNames))), pick(rng, Middles, int(std::size(Middles))) };
        names << name;
        member.bind(1, code(i, 6)).bind(2, name[0]).bind(3, name[1]).bind(4, name[2]);
        // The status code is drawn from 1 to 8 and stored as text.
        member.bind(5, QString::number(rng.bounded(1, 9))).bind(6, start.addDays(-rng.bounded(2000)));
        member.exec();
        member.reset();
        // The first five members get no upline; each later member i gets a random earlier member
        // from 1 to i - 1.
        if (i > 5) {
            const int up = rng.bounded(1, i);
            const auto& u = names.at(up - 1);
            upline.bind(1, code(i, 6)).bind(2, code(up, 6)).bind(3, u[0]).bind(4, u[1]).bind(5, u[2]);
            upline.exec();
            upline.reset();
        }
    }

    Query header(db,
        "INSERT INTO TRA (TRANo, Dates, OutCode, NameCode, namedesc, nameadd, tratype, recdesc) VALUES (?, "
        "?, ?, ?, ?, ?, ?, ?)");
    Query line(db,
        "INSERT INTO TRADetails (trano, itemcode, qty, price, grossamount, netamount) VALUES (?, ?, ?, ?, ?, "
        "?)");
    int cash = 0;
    for (int d = 1; d <= size.documents; ++d) {
        const QString number = code(d, 6);
        const int buyer = activeMember(rng, size.members);
        const auto& name = names.at(buyer - 1);
        // Every tenth document is cash, with its own counter: document 10 is the first cash sale,
        // with address "12 RIZAL ST. - 00000001".
        const bool isCash = d % 10 == 0;
        header.bind(1, number)
            .bind(2, start.addDays(rng.bounded(365)))
            .bind(3, outlet)
            .bind(4, code(buyer, 6));
        header.bind(5, QString(name[0] + QStringLiteral(", ") + name[1]));
        header.bind(6,
            isCash ? QString(QStringLiteral("12 RIZAL ST. - ") + code(++cash, 8))
                   : QStringLiteral("12 RIZAL ST."));
        // Non-cash documents are OTC about 70% of the time and IOU otherwise.
        header.bind(7,
            isCash                    ? QStringLiteral("CSH")
                : rng.bounded(10) < 7 ? QStringLiteral("OTC")
                                      : QStringLiteral("IOU"));
        header.bind(8, submitted);
        header.exec();
        header.reset();
        for (int l = 0; l < size.linesPerDocument; ++l) {
            const double qty = rng.bounded(1, 6);
            const double price = 100.0 + rng.bounded(900);
            // Item codes run from 10000000 to 10000000 + items - 1, the same range
            // writeSyntheticLibrary creates.
            line.bind(1, number).bind(2, code(10000000 + rng.bounded(items), 8)).bind(3, qty).bind(4, price);
            line.bind(5, qty * price).bind(6, qty * price);
            line.exec();
            line.reset();
        }
    }

    // Stock: deliveries into the branch, transfers out of it, all submitted.
    const auto stockDocuments = [&](const char* table, const char* detail, const char* column, int count,
                                    int lines, const std::function<QString()>& to,
                                    const std::function<QString()>& from) {
        // The table and number column are spliced into the SQL so one helper serves DR, STR and
        // REP; every header gets an empty sino.
        Query head(db,
            std::string("INSERT INTO ") + table + " (" + column
                + ", dates, tocode, fromcode, recdesc, sino) VALUES (?, ?, ?, ?, ?, '')");
        Query item(db,
            std::string("INSERT INTO ") + detail + " (" + column
                + ", itemcode, qty, price, grossamount, netamount) VALUES (?, ?, ?, 100, ?, ?)");
        for (int d = 1; d <= count; ++d) {
            // The to and from suppliers may draw from rng, so each header's draws interleave with
            // those of its lines.
            head.bind(1, code(d, 6)).bind(2, start.addDays(rng.bounded(365))).bind(3, to()).bind(4, from());
            head.bind(5, submitted);
            head.exec();
            head.reset();
            for (int l = 0; l < lines; ++l) {
                const double qty = rng.bounded(10, 60);
                item.bind(1, code(d, 6)).bind(2, code(10000000 + rng.bounded(items), 8)).bind(3, qty);
                item.bind(4, qty * 100).bind(5, qty * 100);
                item.exec();
                item.reset();
            }
        }
    };
    const auto branch = [&] { return outlet; };
    // Area codes run from OtherOutlet up by 0 to areas - 1, matching the areas the library writes.
    const auto anotherArea = [&] { return code(other.toInt() + rng.bounded(areas), 6); };
    const auto returningMember = [&] { return code(activeMember(rng, size.members), 6); };
    // Deliveries come into the branch from an area and use linesPerDelivery; transfers go out to
    // an area and returns come in from a member, both with linesPerDocument lines; REP numbers its
    // rows in a drno column.
    stockDocuments("DR", "DRDetails", "drno", size.deliveries, size.linesPerDelivery, branch, anotherArea);
    stockDocuments("STR", "STRDetails", "strno", size.transfers, size.linesPerDocument, anotherArea, branch);
    stockDocuments("REP", "REPDetails", "drno", size.returns, size.linesPerDocument, branch, returningMember);

    // Payments take 8-digit receipt numbers and amounts from 100 to 4999, only from members that
    // activeMember allows.
    Query pay(db, "INSERT INTO OFR (orno, dates, paycode, amount) VALUES (?, ?, ?, ?)");
    for (int p = 1; p <= size.payments; ++p) {
        pay.bind(1, code(p, 8))
            .bind(2, start.addDays(rng.bounded(365)))
            .bind(3, code(activeMember(rng, size.members), 6));
        pay.bind(4, double(rng.bounded(100, 5000)));
        pay.exec();
        pay.reset();
    }
    tx.commit();
}

void writeSyntheticLibrary(const QString& path, const BranchSize& size)
{
    schema::createDatabaseFile(path, schema::DbKind::Library, size.versionText);
    Database db(path);
    Transaction tx(db);
    // Seeding first supplies the standard statuses, types and brackets; its items, prices and
    // areas are then deleted so that only synthetic ones remain.
    ctl::seedLibrary(db, 2026);
    // The installation's own items and areas give way to the synthetic ones.
    db.execute(QStringLiteral("DELETE FROM ITEMS"));
    db.execute(QStringLiteral("DELETE FROM ITEMPRICES"));
    db.execute(QStringLiteral("DELETE FROM AREA"));

    QStringList typeCodes;
    QStringList typeNames;
    {
        // Types are read in code order, and item i takes type i modulo their count, so types are
        // used in turn.
        Query q(db, "SELECT typecode, typedesc FROM TYPEZ ORDER BY typecode");
        while (q.next()) {
            typeCodes << q.text(0);
            typeNames << q.text(1);
        }
    }
    QRandomGenerator rng(7);
    const QDate from(2020, 1, 1);
    const QDate to(2030, 12, 31);
    Query item(db,
        "INSERT INTO ITEMS (itemcode, itemname, desccode, itemdesc, typecode, itemtype) "
        "VALUES (?, ?, '01', 'PIECE', ?, ?)");
    Query price(db,
        "INSERT INTO ITEMPRICES (itemcode, pricecode, pricedesc, date1, date2, price) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < qMax(1, size.items); ++i) {
        const QString itemCode = code(10000000 + i, 8);
        const int type = i % int(typeCodes.size());
        item.bind(1, itemCode).bind(2, QStringLiteral("ITEM %1").arg(i + 1)).bind(3, typeCodes.at(type));
        item.bind(4, typeNames.at(type));
        item.exec();
        item.reset();
        // The regular price is 100 to 999 and the member price is 80% of it, so 500 gives 400.
        const double regular = 100.0 + rng.bounded(900);
        for (const auto& [priceCode, name, value] : { std::tuple { "001", "REGULAR PRICE", regular },
                 std::tuple { "002", "MEMBER PRICE", regular * 0.8 } }) {
            price.bind(1, itemCode)
                .bind(2, QString::fromLatin1(priceCode))
                .bind(3, QString::fromLatin1(name));
            // Both prices are valid from 2020 through 2030, covering the 2026 branch year.
            price.bind(4, from).bind(5, to).bind(6, value);
            price.exec();
            price.reset();
        }
    }
    Query area(db, "INSERT INTO AREA (codes, description, description2) VALUES (?, ?, 'SYNTHETIC')");
    // The branch's own outlet is written first, then one area for each code that anotherArea can
    // draw.
    area.bind(1, QString::fromLatin1(BranchOutlet)).bind(2, QStringLiteral("MAIN"));
    area.exec();
    area.reset();
    const int other = QString::fromLatin1(OtherOutlet).toInt();
    for (int a = 0; a < qMax(1, size.areas); ++a) {
        area.bind(1, code(other + a, 6)).bind(2, QStringLiteral("OUTLET %1").arg(a + 1));
        area.exec();
        area.reset();
    }
    tx.commit();
}

} // namespace drav::bench
