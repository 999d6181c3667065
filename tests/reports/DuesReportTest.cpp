#include "BranchFixture.h"
#include "SyntheticBranch.h"
#include "cashier/AccountJournal.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Schema.h"
#include "reports/ReportBuilders.h"

#include <QDir>
#include <QMap>
#include <cmath>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

const QString Sub = u"\u00BA"_s;

struct DuesRow
{
    QString member;
    QString name;
    QString tra;
    double credits = 0;
    double payments = 0;
    QDate lastDue;
    QDate end;
};

QList<DuesRow> readDues(const QString& downline)
{
    Database db(downline, Database::Mode::ReadOnly);
    Query q(db, "SELECT code, name, name2, amount, [percent], range1, range2 FROM downline ORDER BY rowid");
    QList<DuesRow> rows;
    while (q.next())
        rows.append({ q.text(0), q.text(1), q.text(2), q.number(3), q.number(4), q.date(5), q.date(6) });
    return rows;
}

ReportFiles workFiles(const test::TestEnvironment& env, const QString& korb, const QString& lib,
    const QString& folder = u"work"_s)
{
    ReportFiles files;
    files.transactionDatabase = korb;
    files.libraryDatabase = lib;
    files.reportDatabase = env.path(folder + u"/dumrep.mdb"_s);
    schema::createDatabaseFile(files.reportDatabase, schema::DbKind::Report);
    files.downlineDatabase = downlineDatabaseIn(env.path(folder));
    return files;
}

// ---- Edge cases on a small branch ------------------------------------------------------------------

class DuesEdgeTest : public test::BranchFixture
{
protected:
    DuesEdgeTest()
        : files(workFiles(env, session.paths.transactionDatabase, session.paths.libraryDatabase))
    {
        addMember(u"000002"_s, u"SANTOS"_s, u"MARIA"_s, u"CRUZ"_s);
        addMember(u"000003"_s, u"REYES"_s, u"JOSE"_s, u"LIM"_s);
        // 000002 owes 500 due on Sunday March 8, 2026, and 300 due on March 20 of which 100 is paid.
        tra(u"000001"_s, u"000002"_s, QDate(2026, 2, 6), QDate(2026, 3, 8), 500);
        tra(u"000002"_s, u"000002"_s, QDate(2026, 2, 18), QDate(2026, 3, 20), 300);
        pay(u"000002"_s, QDate(2026, 3, 20), 100);
        // 000003 owes 400 due on March 5 and has paid it all.
        tra(u"000003"_s, u"000003"_s, QDate(2026, 2, 3), QDate(2026, 3, 5), 400);
        pay(u"000003"_s, QDate(2026, 3, 5), 400);
    }
    void tra(const QString& number, const QString& member, const QDate& date, const QDate& due, double nets)
    {
        Database db(files.transactionDatabase);
        db.exec(
            "INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, reccode, recdesc, "
            "StatCode, tratype, discount, duedate, nets) VALUES (?1, ?2, '10:00:00', '900001', 'MAIN', ?3, "
            "'SANTOS, MARIA (SPONSOR) C.', '000001', ?4, '2', 'OTC', 0, ?5, ?6)",
            number, date, member, u"ANNA"_s + Sub, due, nets);
    }
    void pay(const QString& member, const QDate& due, double amount)
    {
        Database db(files.transactionDatabase);
        db.exec(
            "INSERT INTO OFR (orno, dates, tracode, tradesc, paycode, paydesc, amount, surcharge, areacode, "
            "charpay, duedate, times) VALUES (?4, '2026-03-01', '000001', 'TRA', ?1, 'X', ?2, 0, "
            "'900001', 'CASH', ?3, '09:00:00')",
            member, amount, due, QString::number(++receipts).rightJustified(6, u'0'));
    }
    ReportFiles files;
    int receipts = 900;
};

struct DuesCase
{
    DuesKind kind;
    bool range;
    QDate start;
    QDate end;
    const char* tra; // the T.R.A. the member's row names; nullptr when the member is not listed
    double credits;
    double payments;
    QDate lastDue;
};

class DuesEdgeCases : public DuesEdgeTest, public ::testing::WithParamInterface<DuesCase>
{
};

// Only member 000002 can be listed: 000003's credits equal their payments on every date.
TEST_P(DuesEdgeCases, MemberTwoAsOfTheReportDate)
{
    const DuesCase& c = GetParam();
    const BuildResult built = buildDues(files, c.kind, c.range, c.start, c.end);
    const QList<DuesRow> rows = readDues(files.downlineDatabase);
    EXPECT_EQ(built.produced, c.tra != nullptr);
    if (!c.tra) {
        EXPECT_TRUE(rows.isEmpty());
        return;
    }
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].member, u"000002"_s);
    EXPECT_EQ(rows[0].name, u"SANTOS, MARIA C."_s);
    EXPECT_EQ(rows[0].tra, QString::fromLatin1(c.tra));
    EXPECT_DOUBLE_EQ(rows[0].credits, c.credits);
    EXPECT_DOUBLE_EQ(rows[0].payments, c.payments);
    EXPECT_EQ(rows[0].lastDue, c.lastDue);
    EXPECT_EQ(rows[0].end, c.end);
}

const QDate Sun8(2026, 3, 8);
const QDate Mon9(2026, 3, 9);
const QDate Tue10(2026, 3, 10);
const QDate Mar20(2026, 3, 20);

INSTANTIATE_TEST_SUITE_P(Dates, DuesEdgeCases,
    ::testing::Values(
        // A due date on a Sunday is still current on the Monday after it, and past due only the day after.
        DuesCase { DuesKind::Current, false, Mon9, Mon9, "000001", 500, 0, Sun8 },
        // On March 5 no T.R.A. of the member is due yet, so none is a candidate.
        DuesCase { DuesKind::Current, false, QDate(2026, 3, 5), QDate(2026, 3, 5), nullptr, 0, 0, {} },
        DuesCase { DuesKind::Current, false, QDate(2026, 3, 4), QDate(2026, 3, 4), nullptr, 0, 0, {} },
        DuesCase { DuesKind::Past, false, Mon9, Mon9, nullptr, 0, 0, {} },
        DuesCase { DuesKind::Past, false, Tue10, Tue10, "000001", 500, 0, Sun8 },
        DuesCase { DuesKind::Current, false, Tue10, Tue10, nullptr, 0, 0, {} },
        // Both due dates are past by March 21; the journal runs to the newest candidate's due date.
        DuesCase { DuesKind::Past, false, QDate(2026, 3, 21), QDate(2026, 3, 21), "000002", 800, 100, Mar20 },
        // Three days before March 20 the second due date is current; on the 16th it is not yet. The journal
        // of the only candidate (due March 8) already holds the second T.R.A.
        DuesCase {
            DuesKind::Current, false, QDate(2026, 3, 17), QDate(2026, 3, 17), "000001", 300, 100, Mar20 },
        DuesCase { DuesKind::Current, false, QDate(2026, 3, 16), QDate(2026, 3, 16), nullptr, 0, 0, {} },
        // Range mode: the candidates are the T.R.A.s due in the range (past) or whose notice starts in it
        // (current); the dues are read as of the end date.
        DuesCase { DuesKind::Past, true, QDate(2026, 3, 1), QDate(2026, 3, 10), "000001", 500, 0, Sun8 },
        DuesCase { DuesKind::Past, true, QDate(2026, 3, 9), QDate(2026, 3, 19), nullptr, 0, 0, {} },
        DuesCase { DuesKind::Current, true, QDate(2026, 3, 5), QDate(2026, 3, 9), "000001", 500, 0, Sun8 },
        DuesCase { DuesKind::Current, true, QDate(2026, 3, 6), QDate(2026, 3, 9), nullptr, 0, 0, {} }));

// ---- The same figures as one journal per member, on a generated branch ---------------------------

// The dues of one member as the account journal gives them: its journal built to the newest candidate's due
// date and the unpaid lines that qualify against the report date, summed.
struct Reference
{
    QString tra;
    double credits = 0;
    double payments = 0;
    QDate lastDue;
};

bool qualifies(DuesKind kind, const QDate& due, const QDate& reportDate)
{
    const QDate moved = effectiveDueDate(due);
    if (kind == DuesKind::Past)
        return reportDate > moved;
    return reportDate >= effectiveDueDate(due.addDays(-3)) && reportDate <= moved;
}

class DuesAgainstJournalTest : public ::testing::TestWithParam<DuesCase>
{
protected:
    static void SetUpTestSuite()
    {
        s_env = new test::TestEnvironment;
        bench::BranchSize size;
        size.members = 80;
        size.documents = 700;
        size.linesPerDocument = 2;
        size.payments = 900;
        size.deliveries = 5;
        size.transfers = 5;
        size.returns = 5;
        size.items = 30;
        size.areas = 3;
        bench::writeSyntheticBranch(s_env->path(u"branch/KORB.mdb"_s), size);
        bench::writeSyntheticLibrary(s_env->path(u"branch/KORBLIB.mdb"_s), size);
        // The generator leaves the account columns empty: give every T.R.A. its amount, a due date some four
        // weeks on (Sundays among them) and a time, and every payment the first due date on or after it, with
        // some "BAL" receipts and bad checks that the journal leaves out.
        Database db(s_env->path(u"branch/KORB.mdb"_s));
        db.exec("UPDATE TRA SET nets = (SELECT sum(netamount) FROM TRADetails d WHERE d.trano = TRA.TRANo), "
                "duedate = date(Dates, '+' || (28 + rowid % 7) || ' day'), "
                "times = printf('%02d:%02d:00', 8 + rowid % 3, rowid % 2)");
        db.exec("UPDATE OFR SET duedate = (SELECT t.duedate FROM TRA t WHERE t.NameCode = OFR.paycode AND "
                "t.duedate >= OFR.dates ORDER BY t.duedate, t.rowid LIMIT 1), "
                "tradesc = CASE WHEN rowid % 13 = 0 THEN 'BAL' ELSE 'TRA' END, "
                "charpay = CASE WHEN rowid % 17 = 0 THEN 'CHECK (BAD)' ELSE 'CASH' END");
    }
    static void TearDownTestSuite()
    {
        delete s_env;
        s_env = nullptr;
    }
    static test::TestEnvironment* s_env;
    static int s_run;
};

test::TestEnvironment* DuesAgainstJournalTest::s_env = nullptr;
int DuesAgainstJournalTest::s_run = 0;

TEST_P(DuesAgainstJournalTest, SameMembersAndFiguresAsOneJournalPerMember)
{
    const DuesCase& c = GetParam();
    const ReportFiles files = workFiles(*s_env, s_env->path(u"branch/KORB.mdb"_s),
        s_env->path(u"branch/KORBLIB.mdb"_s), u"work"_s + QString::number(++s_run));
    const BuildResult built = buildDues(files, c.kind, c.range, c.start, c.end);
    const QList<DuesRow> rows = readDues(files.downlineDatabase);

    // The newest candidate per member, by date and time.
    // ?2 is named in every form so that both dates bind.
    std::string candidates = !c.range ? "duedate <= ?1 AND ?2 IS NOT NULL"
        : c.kind == DuesKind::Past    ? "duedate >= ?1 AND duedate <= ?2"
                                      : "date(duedate, '-3 day') >= ?1 AND duedate <= ?2";
    QList<std::pair<QString, std::pair<QString, QDate>>> newest;
    {
        Database korb(files.transactionDatabase, Database::Mode::ReadOnly);
        Query q(korb,
            "SELECT NameCode, TRANo, duedate FROM TRA t WHERE " + candidates
                + " AND NOT EXISTS (SELECT 1 FROM TRA u WHERE u.NameCode = t.NameCode AND " + candidates
                + " AND (u.Dates > t.Dates OR (u.Dates = t.Dates AND (u.times > t.times OR (u.times = "
                  "t.times AND "
                  "u.rowid < t.rowid))))) ORDER BY NameCode",
            c.start, c.end);
        while (q.next())
            newest.append({ q.text(0), { q.text(1), q.date(2) } });
    }
    ASSERT_FALSE(newest.isEmpty());

    QMap<QString, Reference> expected;
    for (const auto& [member, tra] : newest) {
        AccountContext context;
        context.asOf = tra.second;
        BuildJournal({ files.transactionDatabase, files.libraryDatabase, files.reportDatabase }, context,
            member, JournalDocument::Tra);
        Reference ref;
        ref.tra = tra.first;
        for (const JournalLine& line : readJournal(files.reportDatabase)) {
            if (line.paid || !qualifies(c.kind, line.dueDate, c.end))
                continue;
            ref.credits += line.credits;
            ref.payments += line.payment;
            if (!ref.lastDue.isValid() || line.dueDate > ref.lastDue)
                ref.lastDue = line.dueDate;
        }
        if (roundToCents(ref.credits - ref.payments) > 0)
            expected.insert(member, ref);
    }

    // The generated branch has members with dues on every one of these dates.
    EXPECT_GE(expected.size(), 3);
    EXPECT_TRUE(built.produced);
    ASSERT_EQ(rows.size(), expected.size());
    for (const DuesRow& row : rows) {
        ASSERT_TRUE(expected.contains(row.member)) << row.member.toStdString();
        const Reference& ref = expected[row.member];
        EXPECT_EQ(row.tra, ref.tra) << row.member.toStdString();
        EXPECT_NEAR(row.credits, ref.credits, 0.005) << row.member.toStdString();
        EXPECT_NEAR(row.payments, ref.payments, 0.005) << row.member.toStdString();
        EXPECT_EQ(row.lastDue, ref.lastDue) << row.member.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, DuesAgainstJournalTest,
    ::testing::Values(
        DuesCase { DuesKind::Past, false, QDate(2026, 7, 15), QDate(2026, 7, 15), nullptr, 0, 0, {} },
        DuesCase { DuesKind::Past, true, QDate(2026, 4, 1), QDate(2026, 9, 30), nullptr, 0, 0, {} },
        DuesCase { DuesKind::Current, false, QDate(2026, 7, 15), QDate(2026, 7, 15), nullptr, 0, 0, {} },
        DuesCase { DuesKind::Current, true, QDate(2026, 3, 1), QDate(2026, 11, 30), nullptr, 0, 0, {} }));

} // namespace
