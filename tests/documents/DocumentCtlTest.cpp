// dravctl's member and document commands, run as real processes against a demo branch.
#include "foundation/Database.h"
#include "support/CtlProcess.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace drav;

namespace {

using test::CtlRun;

// The document and member commands on a demo branch, as SUPERVISOR.
class DocumentCtl : public test::DemoBranchTest
{
};

} // namespace

// Each round starts both processes before waiting on either, so the two saves overlap; over four
// rounds the table must grow by exactly eight T.R.A.s with no number repeated.
TEST_F(DocumentCtl, TwoComputersSavingAtOnceNeverShareANumber)
{
    const QStringList before = column("SELECT TRANo FROM TRA");
    constexpr int Rounds = 4;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        // Both are cash sales, so the cash numbers race as well.
        const QStringList add = { QStringLiteral("--json"), QStringLiteral("doc"), QStringLiteral("add"),
            QStringLiteral("tra"), QStringLiteral("--member"), QStringLiteral("10"), QStringLiteral("--type"),
            QStringLiteral("CSH") };
        auto first = start(add);
        auto second = start(add);
        const CtlRun a = test::finishDravctl(*first);
        const CtlRun b = test::finishDravctl(*second);
        ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
        ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
        // The new number is read from the number field of doc add's --json output.
        const QString numberA
            = QJsonDocument::fromJson(a.out.toUtf8()).object().value(QStringLiteral("number")).toString();
        const QString numberB
            = QJsonDocument::fromJson(b.out.toUtf8()).object().value(QStringLiteral("number")).toString();
        EXPECT_FALSE(numberA.isEmpty());
        EXPECT_NE(numberA, numberB);
    }
    const QStringList numbers = column("SELECT TRANo FROM TRA");
    EXPECT_EQ(numbers.size(), before.size() + 2 * Rounds);
    // A set drops duplicates, so equal sizes mean every T.R.A. number is unique, the demo branch's
    // earlier ones included.
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
    // The cash sale's number is read from the last eight characters of nameadd, and those must be
    // unique as well.
    const QStringList cash = column("SELECT substr(nameadd, -8) FROM TRA WHERE tratype = 'CSH'");
    EXPECT_EQ(QSet<QString>(cash.begin(), cash.end()).size(), cash.size());
}

// Follows one D.R. through entry, a line, a declined and an accepted submit, a stock query and a
// refused delete; the demo branch's next D.R. number is 000004.
TEST_F(DocumentCtl, ADeliveryIsEnteredSubmittedAndPrinted)
{
    const CtlRun add
        = ctl({ QStringLiteral("doc"), QStringLiteral("add"), QStringLiteral("dr"), QStringLiteral("--from"),
            QStringLiteral("130001"), QStringLiteral("--sino"), QStringLiteral("SI-77") });
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    // stdout carries the new number alone, the screen's message goes to stderr.
    EXPECT_EQ(add.out.trimmed(), QStringLiteral("000004"));
    EXPECT_TRUE(add.err.contains(QLatin1String("D.R. No. 000004 successfully saved.")));
    // The commands that follow address the D.R. as 4, without leading zeros.
    ASSERT_EQ(ctl({ QStringLiteral("doc"), QStringLiteral("line"), QStringLiteral("add"),
                      QStringLiteral("dr"), QStringLiteral("4"), QStringLiteral("--item"),
                      QStringLiteral("10000011"), QStringLiteral("--qty"), QStringLiteral("7") })
                  .exitCode,
        0);
    // The --json show gives the header under DR, the lines as an array under DRDetails, and the
    // totals and the submitted flag beside them.
    const CtlRun shown = ctl({ QStringLiteral("--json"), QStringLiteral("doc"), QStringLiteral("show"),
        QStringLiteral("dr"), QStringLiteral("4") });
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    EXPECT_EQ(doc[QStringLiteral("DR")][QStringLiteral("sino")].toString(), QStringLiteral("SI-77"));
    EXPECT_EQ(doc[QStringLiteral("DRDetails")][0][QStringLiteral("qty")].toDouble(), 7.0);
    EXPECT_EQ(doc[QStringLiteral("totals")][QStringLiteral("count")].toInt(), 1);
    EXPECT_FALSE(doc[QStringLiteral("submitted")].toBool());

    // Without --yes the question is answered No and nothing changes.
    const CtlRun declined
        = ctl({ QStringLiteral("doc"), QStringLiteral("submit"), QStringLiteral("dr"), QStringLiteral("4") });
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains(QLatin1String("Do you really want to Submit and Preview Report?")));
    EXPECT_FALSE(
        column("SELECT recdesc FROM DR WHERE drno = '000004'").value(0).endsWith(QStringLiteral("\u00BA")));

    // The output path has a space in its file name.
    const QString pdf = env.path(QStringLiteral("out/dr 4.pdf"));
    const CtlRun submit = ctl({ QStringLiteral("--yes"), QStringLiteral("doc"), QStringLiteral("submit"),
        QStringLiteral("dr"), QStringLiteral("4"), QStringLiteral("--pdf"), pdf });
    ASSERT_EQ(submit.exitCode, 0) << submit.err.toStdString();
    // Submitting appends the º mark to recdesc, which is how these checks tell a submitted
    // document.
    EXPECT_TRUE(
        column("SELECT recdesc FROM DR WHERE drno = '000004'").value(0).endsWith(QStringLiteral("\u00BA")));
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // Submitted stock counts at once; a document with items cannot be deleted.
    const CtlRun stock = ctl({ QStringLiteral("--json"), QStringLiteral("doc"), QStringLiteral("stock"),
        QStringLiteral("--item"), QStringLiteral("10000011") });
    ASSERT_EQ(stock.exitCode, 0) << stock.err.toStdString();
    const QJsonObject figures = QJsonDocument::fromJson(stock.out.toUtf8()).object();
    // Checked as at least 7, so stock of this item already on the demo branch does not break the
    // check.
    EXPECT_GE(figures.value(QStringLiteral("dr")).toDouble(), 7.0);
    const CtlRun remove = ctl({ QStringLiteral("--yes"), QStringLiteral("doc"), QStringLiteral("delete"),
        QStringLiteral("dr"), QStringLiteral("4") });
    // Even with --yes the delete exits with 1, because the line added above is still on the D.R.
    EXPECT_EQ(remove.exitCode, 1);
    EXPECT_TRUE(remove.err.contains(QLatin1String("still has items")));
}

TEST_F(DocumentCtl, MembersAreAddedShownAndDeleted)
{
    const CtlRun add = ctl({ QStringLiteral("member"), QStringLiteral("add"), QStringLiteral("--last"),
        QStringLiteral("Dela Cruz"), QStringLiteral("--first"), QStringLiteral("Juan"),
        QStringLiteral("--status"), QStringLiteral("2"), QStringLiteral("--outlet"), QStringLiteral("130001"),
        QStringLiteral("--upline"), QStringLiteral("7"), QStringLiteral("--birth"),
        QStringLiteral("1990-05-20") });
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    // The new member's code is all of stdout, followed by one newline.
    EXPECT_EQ(add.out, QStringLiteral("000061\n")) << "a script reads the new code from stdout";

    // 61 is accepted for 000061, and both the plain and the --json forms of show are checked.
    const CtlRun show = ctl({ QStringLiteral("member"), QStringLiteral("show"), QStringLiteral("61") });
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    const CtlRun shown = ctl(
        { QStringLiteral("--json"), QStringLiteral("member"), QStringLiteral("show"), QStringLiteral("61") });
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QJsonObject rows = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    // The last name is stored in capitals, the birth date goes to MEMBERSExt, and the upline 7 is
    // kept as 000007 in xUplines.
    EXPECT_EQ(
        rows[QStringLiteral("MEMBERS")][QStringLiteral("lastname")].toString(), QStringLiteral("DELA CRUZ"));
    EXPECT_EQ(
        rows[QStringLiteral("MEMBERSExt")][QStringLiteral("bdate")].toString(), QStringLiteral("1990-05-20"));
    EXPECT_EQ(rows[QStringLiteral("xUplines")][QStringLiteral("IDNo2")].toString(), QStringLiteral("000007"));
    EXPECT_TRUE(show.out.contains(QLatin1String("DELA CRUZ, JUAN")));
    EXPECT_TRUE(show.out.contains(QLatin1String("QUEZON CITY")));
    // Born 1990-05-20 and shown on 2026-03-10, the member has not yet reached the 2026 birthday,
    // so the age is 2026 - 1990 - 1 = 35.
    EXPECT_TRUE(show.out.contains(QLatin1String("35 years old")));

    EXPECT_EQ(ctl({ QStringLiteral("member"), QStringLiteral("delete"), QStringLiteral("61") }).exitCode, 1)
        << "without --yes nothing is deleted";
    const CtlRun removed = ctl({ QStringLiteral("--yes"), QStringLiteral("member"), QStringLiteral("delete"),
        QStringLiteral("61") });
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_TRUE(column("SELECT IDNo FROM MEMBERS WHERE IDNo = '000061'").isEmpty());
    // A deletion leaves a line in Holvard/indirect.tmp under the server that names the branch, the
    // code, the user and the date.
    EXPECT_TRUE(QString::fromUtf8(test::readFile(server + QStringLiteral("/Holvard/indirect.tmp")))
                    .startsWith(QLatin1String("MAIN 2026 ID# 000061 DELETED by SUPERVISOR on 03/10/26")));
}

// The command forms of the branch, in the order a clerk would use them; each row names the exit code and a
// text its output (stdout or stderr) must contain. "{tra}" stands for the T.R.A. saved first.
TEST_F(DocumentCtl, TheCommandFormsAnswerAsTheScreensDo)
{
    // The {tra} rows below add lines to this T.R.A.; its number must be six digits long.
    const CtlRun add = ctl({ QStringLiteral("--json"), QStringLiteral("doc"), QStringLiteral("add"),
        QStringLiteral("tra"), QStringLiteral("--date"), QStringLiteral("03/10/2026"),
        QStringLiteral("--outlet"), QStringLiteral("900001"), QStringLiteral("--member"),
        QStringLiteral("12"), QStringLiteral("--type"), QStringLiteral("OTC") });
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    const QString tra
        = QJsonDocument::fromJson(add.out.toUtf8()).object().value(QStringLiteral("number")).toString();
    ASSERT_EQ(tra.size(), 6);

    // Exit code 1 marks a refused request and 2 a misused command. 02/30/2026 is no date, both
    // MM/DD/YYYY and ISO dates are accepted, and MANAGER1 lacks level 5. A negative quantity
    // without --return gets the return question, and the same line with --return is added.
    const struct
    {
        const char* args;
        int exitCode;
        const char* shown;
    } cases[] = {
        { "member list", 0, "000060  " },
        { "stock 10000011 --outlet 900001", 0, "Available QTY >>> " },
        { "next-number dr", 0, "000004" },
        { "lockdate set 02/30/2026", 1, "You entered an invalid Date. Please try again." },
        { "--user MANAGER1 lockdate set 01/31/2026", 1, "Only users with level access of 5" },
        { "lockdate set 2026-01-31", 0, "Lock Date: 01/31/2026" },
        { "lockdate show", 0, "Set by: SUPERVISOR" },
        { "lockdate set 01/01/2000", 0, "Locking is disabled" },
        { "--user MANAGER1 schedules setup --start 01/01/2026", 1,
            "Only users with level access of 5 can Setup Initial Due Dates." },
        { "doc line tra {tra} --item 10000011 --qty 2", 0, "Count: 1" },
        { "doc line tra {tra} --item 10000028 --qty -1", 1, "Is this a Return of Purchase Transaction?" },
        { "doc line tra {tra} --item 10000028 --qty 1 --return", 0, "Count: 2" },
        { "doc remove-line tra {tra} --row 3", 2, "--row is the line's position on the document, 1 to 2" },
        { "doc remove-line tra {tra} --row 1", 0, "Count: 1" },
    };
    // The arguments are split on single spaces, so no row may hold an argument that itself
    // contains a space.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const QStringList args
            = QString::fromLatin1(c.args).replace(QStringLiteral("{tra}"), tra).split(QLatin1Char(' '));
        const CtlRun run = ctl(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // stdout and stderr are searched together, because some answers go to one and some to the
        // other.
        EXPECT_TRUE(QString(run.out + run.err).contains(QLatin1String(c.shown)))
            << run.out.toStdString() << run.err.toStdString();
    }

    // Row 1 was the sale; the return is left, stored with a negative quantity.
    const auto remaining = [&] {
        // Each call opens a fresh read-only connection, so it sees what the last dravctl run
        // committed.
        Database db(korb, Database::Mode::ReadOnly);
        Query q(db, "SELECT itemcode, qty FROM TRADetails WHERE trano = ?", tra);
        QStringList rows;
        while (q.next())
            rows << q.text(0).trimmed() + QLatin1Char(' ') + QString::number(q.number(1));
        return rows;
    };
    EXPECT_EQ(remaining(), QStringList { QStringLiteral("10000028 -1") });
    // doc clear removes every line still on the T.R.A.
    const CtlRun clear = ctl({ QStringLiteral("doc"), QStringLiteral("clear"), QStringLiteral("tra"), tra });
    EXPECT_EQ(clear.exitCode, 0) << clear.err.toStdString();
    EXPECT_TRUE(remaining().isEmpty());
}

// Amounts given on the command line are kept as the screens keep them: to the centavo, the credit limit
// within its range, line amounts computed on the decimal values.
TEST_F(DocumentCtl, AmountsAreStoredToTheCentavo)
{
    const QStringList member { QStringLiteral("member"), QStringLiteral("add"), QStringLiteral("--last"),
        QStringLiteral("Reyes"), QStringLiteral("--first"), QStringLiteral("Ana"), QStringLiteral("--status"),
        QStringLiteral("2"), QStringLiteral("--outlet"), QStringLiteral("130001"), QStringLiteral("--upline"),
        QStringLiteral("7"), QStringLiteral("--credit") };
    // -5 lies below the credit's range and 1,000,000,000 above its 999,999,999.99, so both runs
    // exit with 1.
    CtlRun run = ctl(member + QStringList { QStringLiteral("-5") });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String(
        "Credit (Max) Field accepts only amounts from 0.00 up to 999,999,999.99. Re-check entries.")))
        << run.err.toStdString();
    run = ctl(member + QStringList { QStringLiteral("1000000000") });
    EXPECT_EQ(run.exitCode, 1);
    // 1.005 is rounded half up on its decimal value to 1.01; the nearest binary double lies just
    // under 1.005 and would round to 1.00.
    run = ctl(member + QStringList { QStringLiteral("1.005") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The new member's row is found by the code printed on stdout.
    EXPECT_EQ(column("SELECT credits FROM MEMBERS WHERE IDNo = ?", run.out.trimmed()),
        QStringList { QStringLiteral("1.01") });

    const CtlRun add = ctl({ QStringLiteral("--json"), QStringLiteral("doc"), QStringLiteral("add"),
        QStringLiteral("tra"), QStringLiteral("--date"), QStringLiteral("03/10/2026"),
        QStringLiteral("--outlet"), QStringLiteral("900001"), QStringLiteral("--member"),
        QStringLiteral("12"), QStringLiteral("--type"), QStringLiteral("OTC") });
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    const QString tra
        = QJsonDocument::fromJson(add.out.toUtf8()).object().value(QStringLiteral("number")).toString();
    ASSERT_EQ(ctl({ QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Options"),
                      QStringLiteral("SysOption16"), QStringLiteral("1") })
                  .exitCode,
        0);
    // Worked through: the price 49.575 is kept as 49.58, and the gross is 3.75 x 49.58 = 185.925,
    // stored as 185.93. Taken from the unrounded price it would be 185.90625, or 185.91. The net
    // matches the gross.
    run = ctl({ QStringLiteral("doc"), QStringLiteral("line"), QStringLiteral("tra"), tra,
        QStringLiteral("--item"), QStringLiteral("10000011"), QStringLiteral("--qty"), QStringLiteral("3.75"),
        QStringLiteral("--price"), QStringLiteral("49.575") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(column("SELECT price || '|' || grossamount || '|' || netamount FROM TRADetails WHERE trano = '"
                  + tra.toStdString() + "'"),
        QStringList { QStringLiteral("49.58|185.93|185.93") });
}

// `doc trace` prints the document screen's trace: the year at the branch's outlet, unsubmitted T.R.A.s
// marked.
TEST_F(DocumentCtl, TheItemTraceCountsTheUnsubmittedTras)
{
    const CtlRun add = ctl({ QStringLiteral("--json"), QStringLiteral("doc"), QStringLiteral("add"),
        QStringLiteral("tra"), QStringLiteral("--date"), QStringLiteral("03/10/2026"),
        QStringLiteral("--outlet"), QStringLiteral("900001"), QStringLiteral("--member"),
        QStringLiteral("12"), QStringLiteral("--type"), QStringLiteral("OTC") });
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    const QString tra
        = QJsonDocument::fromJson(add.out.toUtf8()).object().value(QStringLiteral("number")).toString();
    ASSERT_EQ(ctl({ QStringLiteral("doc"), QStringLiteral("line"), QStringLiteral("tra"), tra,
                      QStringLiteral("--item"), QStringLiteral("10000011"), QStringLiteral("--qty"),
                      QStringLiteral("2") })
                  .exitCode,
        0);

    // The trace is asked for as --json and is also written to a PDF.
    const QString pdf = env.path(QStringLiteral("trace.pdf"));
    const CtlRun trace = ctl({ QStringLiteral("--json"), QStringLiteral("doc"), QStringLiteral("trace"),
        QStringLiteral("10000011"), QStringLiteral("--pdf"), pdf });
    ASSERT_EQ(trace.exitCode, 0) << trace.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(trace.out.toUtf8()).object();
    // The period runs from January 1 of the branch's year to the run's date.
    EXPECT_EQ(o.value(QStringLiteral("period")).toString(),
        QStringLiteral("From January 1, 2026 To March 10, 2026"));
    bool found = false;
    // The new T.R.A. is found by a docno of TRA # followed by its number; its counterpart carries
    // the not-yet-submitted suffix and its quantity is 2.
    for (const QJsonValue& row : o.value(QStringLiteral("rows")).toArray())
        if (row[QStringLiteral("docno")].toString() == QStringLiteral("TRA #") + tra) {
            found = true;
            EXPECT_TRUE(row[QStringLiteral("counterpart")].toString().endsWith(
                QStringLiteral(" (Not Yet Submiited)")));
            EXPECT_EQ(row[QStringLiteral("traqty")].toDouble(), 2.0);
        }
    EXPECT_TRUE(found) << trace.out.toStdString();
    EXPECT_GE(o.value(QStringLiteral("pages")).toInt(), 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // A code that is never stock has nothing to trace.
    const CtlRun nothing
        = ctl({ QStringLiteral("doc"), QStringLiteral("trace"), QStringLiteral("99999999") });
    // The run exits with 1 and the message is on stderr.
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_TRUE(nothing.err.contains(QLatin1String("There's nothing to print as of this moment.")));
}

// The head office exports the documents of each outlet, the branch imports its file, makes a D.R. from the
// imported T.R.A. and submits it: the items are received into the branch's stock.
TEST_F(DocumentCtl, ADrFromATraThePurchasingDepartmentSentIsReceivedIntoStock)
{
    // The password reaches dravctl through DRAVCTL_PASSWORD in the environment, not on the command
    // line.
    const QMap<QString, QString> password { { QStringLiteral("DRAVCTL_PASSWORD"),
        QString::fromLatin1(SupervisorPassword) } };
    const QString office = env.path(QStringLiteral("head office"));
    const QStringList asOffice = { QStringLiteral("--server"), office, QStringLiteral("--user"),
        QStringLiteral("SUPERVISOR"), QStringLiteral("--today"), QStringLiteral("2026-03-10") };
    // init sets up a second server folder with a branch named PURCHASING, which stands as the head
    // office.
    const CtlRun init = test::runDravctl(
        { QStringLiteral("init"), QStringLiteral("--server"), office, QStringLiteral("--branch"),
            QStringLiteral("PURCHASING"), QStringLiteral("--year"), QStringLiteral("2026"),
            QStringLiteral("--today"), QStringLiteral("2026-03-10") },
        password);
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    {
        // The branch is one of the head office's outlets; the purchasing department's submitted T.R.A. names
        // it in the address.
        Database users(office + QStringLiteral("/Holvard/holvard.mdb"));
        users.exec(
            "INSERT INTO outlets (codes, descriptions, branchname, branchadd) VALUES ('900009', 'MAIN', "
            "'BRANCH', '')");
        Database korb(office + QStringLiteral("/DataServ/PURCHASING/2026/KORB.mdb"));
        // The T.R.A. is dated the day before and sent from outlet 130001, and its recdesc ends in
        // the º mark, so it counts as submitted; its quantities, 4 and 3, drive the stock checks
        // at the end.
        korb.exec("INSERT INTO TRA (TRANo, Dates, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, "
                  "recdesc, tratype) VALUES ('000001', '2026-03-09', '130001', 'QUEZON CITY', '000000', "
                  "'WAREHOUSE', 'FOR MAIN BRANCH', '000000', ?, 'IOU')",
            QStringLiteral("HO\u00BA"));
        korb.exec(
            "INSERT INTO TRADetails (trano, itemcode, itemdesc, pricecode, price, pricedesc, qty, "
            "grossamount, discount, netamount) VALUES ('000001', '10000011', 'LIPSTICK ROSE RED', '001', "
            "185.5, 'REGULAR PRICE', 4, 742, 0, 742), ('000001', '10000028', 'LIPSTICK CORAL PINK', "
            "'001', 185.5, 'REGULAR PRICE', 3, 556.5, 0, 556.5)");
    }
    const QString published = env.path(QStringLiteral("published"));
    // The import below reads this export's file for MAIN as MAIN-imp.exe in the published folder.
    const CtlRun exported = test::runDravctl(asOffice
            + QStringList { QStringLiteral("--online"), QStringLiteral("exchange"),
                QStringLiteral("export-docs"), QStringLiteral("--to"), published },
        password);
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();

    // The branch's working copy of imported documents lives in its own installation.
    const QString install = env.path(QStringLiteral("branch install"));
    QDir().mkpath(install + QStringLiteral("/Systems/dummy"));
    // Every branch command runs as SUPERVISOR on the demo server, with DRAVENLE_INSTALL_ROOT
    // pointing at the branch's own installation, where imported documents are kept.
    const auto atBranch = [&](const QStringList& args) {
        return test::runDravctl(
            QStringList { QStringLiteral("--server"), server, QStringLiteral("--user"),
                QStringLiteral("SUPERVISOR"), QStringLiteral("--today"), QStringLiteral("2026-03-10") }
                + args,
            { { QStringLiteral("DRAVCTL_PASSWORD"), QString::fromLatin1(SupervisorPassword) },
                { QStringLiteral("DRAVENLE_INSTALL_ROOT"), install } });
    };
    const CtlRun imported = atBranch({ QStringLiteral("exchange"), QStringLiteral("import-docs"),
        published + QStringLiteral("/MAIN-imp.exe") });
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // Reads an item's available figure from doc stock --json; the two readings taken before any
    // D.R. make the later checks relative.
    const auto available = [&](const char* item) {
        const CtlRun stock = atBranch({ QStringLiteral("--json"), QStringLiteral("doc"),
            QStringLiteral("stock"), QString::fromLatin1(item) });
        EXPECT_EQ(stock.exitCode, 0) << stock.err.toStdString();
        return QJsonDocument::fromJson(stock.out.toUtf8())
            .object()
            .value(QStringLiteral("available"))
            .toDouble();
    };
    const double lipstick = available("10000011");
    const double coral = available("10000028");

    // Only a D.R. is made from an imported document, and only from one that came.
    EXPECT_EQ(atBranch({ QStringLiteral("doc"), QStringLiteral("add"), QStringLiteral("tra"),
                           QStringLiteral("--import"), QStringLiteral("tra"), QStringLiteral("1") })
                  .exitCode,
        2);
    // Asking for an imported STR that never came is refused with exit 1 and a message, whereas doc
    // add tra --import above was refused as a misused command with 2.
    const CtlRun missing = atBranch({ QStringLiteral("doc"), QStringLiteral("add"), QStringLiteral("dr"),
        QStringLiteral("--import"), QStringLiteral("str"), QStringLiteral("1") });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("There's no record from Imported STR File.")))
        << missing.err.toStdString();

    const CtlRun added = atBranch({ QStringLiteral("doc"), QStringLiteral("add"), QStringLiteral("dr"),
        QStringLiteral("--import"), QStringLiteral("tra"), QStringLiteral("1") });
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    // The new D.R.'s number is all of stdout, and the message naming both numbers goes to stderr.
    const QString number = added.out.trimmed();
    EXPECT_TRUE(added.err.contains(
        QStringLiteral("TRA No. 000001 successfully Imported as D.R. No. ") + number + QStringLiteral(".")))
        << added.err.toStdString();
    // The D.R. keeps the T.R.A.'s number behind the º mark as its sino, and the T.R.A.'s sending
    // outlet 130001 as its fromcode.
    EXPECT_EQ(column("SELECT sino || '|' || fromcode FROM DR WHERE drno = ?", number),
        QStringList { QStringLiteral("\u00BA000001|130001") });
    // Not yet submitted: nothing is received.
    EXPECT_EQ(available("10000011"), lipstick);

    // --yes is accepted after the positional arguments as well.
    const CtlRun submitted = atBranch({ QStringLiteral("doc"), QStringLiteral("submit"), QStringLiteral("dr"),
        number, QStringLiteral("--yes") });
    ASSERT_EQ(submitted.exitCode, 0) << submitted.err.toStdString();
    // Submitting receives the T.R.A.'s quantities, 4 of 10000011 and 3 of 10000028, into the
    // available stock.
    EXPECT_EQ(available("10000011"), lipstick + 4);
    EXPECT_EQ(available("10000028"), coral + 3);
}
