// dravctl's account, statement, receipt print and T.R.A. submission, run as real processes on a demo branch.
#include "foundation/Database.h"
#include "support/CtlProcess.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace drav;
using namespace drav::test;

namespace {

class AccountCtl : public DemoBranchTest
{
protected:
    // Fails the current test on a non-zero exit but still parses stdout; text that is not JSON
    // gives an empty object.
    QJsonObject json(const CtlRun& run)
    {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }
    // A new credit T.R.A. of the member dated 03/10/2026 with one line; returns its number.
    QString newTra(const QString& member)
    {
        // doc add prints the new number on stdout, which is trimmed and passed to the line
        // command; a failed add gives an empty number, so the line command fails too.
        const CtlRun add = ctl({ QStringLiteral("doc"), QStringLiteral("add"), QStringLiteral("tra"),
            QStringLiteral("--date"), QStringLiteral("03/10/2026"), QStringLiteral("--member"), member,
            QStringLiteral("--type"), QStringLiteral("OTC") });
        EXPECT_EQ(add.exitCode, 0) << add.err.toStdString();
        const QString number = add.out.trimmed();
        const CtlRun line = ctl({ QStringLiteral("doc"), QStringLiteral("line"), QStringLiteral("tra"),
            number, QStringLiteral("--item"), QStringLiteral("10000011"), QStringLiteral("--qty"),
            QStringLiteral("1") });
        EXPECT_EQ(line.exitCode, 0) << line.err.toStdString();
        return number;
    }
    // A member of the demo with credit lines due before 03/10/2026 and nothing paid.
    QString unpaidMember()
    {
        // Takes the lowest member code with an OTC line due before the as-of day, whose
        // description ends in one of two marker characters and who has no receipt in OFR; value(0)
        // gives empty text when there is none.
        const QStringList members = column(
            "SELECT NameCode FROM TRA WHERE tratype = 'OTC' AND duedate < '2026-03-10' AND substr(recdesc, "
            "-1) IN "
            "('\xC2\xBA', '*') AND NameCode NOT IN (SELECT paycode FROM OFR) ORDER BY NameCode LIMIT 1");
        EXPECT_FALSE(members.isEmpty()) << "the demo has a member with past dues";
        return members.value(0);
    }
};

} // namespace

// The demo holds the T.R.A.s of members who have not paid; such a member's next T.R.A. is held too, and
// a member who paid gets the statement printed.
TEST_F(AccountCtl, SubmittingATraHoldsItForDuesOrPrintsTheStatement)
{
    // The held submission must write no PDF even though --pdf is given, and must report account
    // state 1.
    const QString held = newTra(unpaidMember());
    const QString pdf = env.path(QStringLiteral("out/held.pdf"));
    const CtlRun submit = ctl({ QStringLiteral("--yes"), QStringLiteral("doc"), QStringLiteral("submit"),
        QStringLiteral("tra"), held, QStringLiteral("--pdf"), pdf });
    EXPECT_EQ(submit.exitCode, 0) << submit.err.toStdString();
    EXPECT_TRUE(
        submit.out.contains(QStringLiteral("A/R Dues detected. Please Pay First. Printing disabled.")));
    EXPECT_TRUE(submit.out.contains(QStringLiteral("no PDF was written")));
    EXPECT_TRUE(submit.out.contains(QStringLiteral("Account state: 1 (past due)")));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Holding leaves the T.R.A.'s description ending in the two marker characters.
    EXPECT_EQ(column("SELECT substr(recdesc, -2) FROM TRA WHERE TRANo = ?", held),
        QStringList { QStringLiteral("\u00BA*") });

    // A member whose earlier lines are all paid.
    const QStringList paying = column("SELECT paycode FROM OFR GROUP BY paycode HAVING count(*) = 2");
    ASSERT_FALSE(paying.isEmpty());
    const QString clear = newTra(paying.first());
    const QJsonObject done
        = json(ctl({ QStringLiteral("--yes"), QStringLiteral("--json"), QStringLiteral("doc"),
            QStringLiteral("submit"), QStringLiteral("tra"), clear, QStringLiteral("--pdf"), pdf }));
    EXPECT_TRUE(done.value(QStringLiteral("submitted")).toBool());
    EXPECT_FALSE(done.value(QStringLiteral("held")).toBool());
    // State 0 for a clear account, and the PDF is written with at least one page.
    EXPECT_EQ(done.value(QStringLiteral("accountState")).toInt(), 0);
    EXPECT_GE(done.value(QStringLiteral("pages")).toInt(), 1);
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

TEST_F(AccountCtl, TheAccountShowsTheLedgerAndTheDues)
{
    // Its newest T.R.A. (not submitted yet) sets the as-of date of the computation: 03/10/2026.
    const QString member = unpaidMember();
    newTra(member);
    // --as-of also gives the computation date explicitly on the command line.
    const QJsonObject account = json(ctl({ QStringLiteral("--json"), QStringLiteral("account"), member,
        QStringLiteral("--as-of"), QStringLiteral("03/10/2026") }));
    const QJsonArray journal = account.value(QStringLiteral("journal")).toArray();
    ASSERT_FALSE(journal.isEmpty());
    // Each journal line carries these fields; the first one is unpaid because unpaid lines sort
    // first.
    for (const char* key : { "months", "duedate", "credits", "payment", "promptdisc", "paid" })
        EXPECT_TRUE(journal.first().toObject().contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(journal.first().toObject().value(QStringLiteral("paid")).toBool()) << "unpaid lines first";
    EXPECT_EQ(account.value(QStringLiteral("accountState")).toInt(), 1);
    EXPECT_GT(account.value(QStringLiteral("pastDueBalance")).toDouble(), 0);
    // balance must equal credit minus payment to within half a cent, which allows for
    // floating-point rounding.
    EXPECT_NEAR(account.value(QStringLiteral("balance")).toDouble(),
        account.value(QStringLiteral("credit")).toDouble()
            - account.value(QStringLiteral("payment")).toDouble(),
        0.005);

    // An unknown member code exits 1 with a message naming it.
    const CtlRun unknown = ctl("account 999999");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Member 999999 not found")));
}

// The statement of a held T.R.A. computes its figures and leaves its marks as they are.
TEST_F(AccountCtl, TheStatementLeavesTheMarksAlone)
{
    const QStringList held { newTra(unpaidMember()) };
    // Submitting for a member with past dues holds the T.R.A., as in the first test, before the
    // statement is computed.
    ASSERT_EQ(ctl({ QStringLiteral("--yes"), QStringLiteral("doc"), QStringLiteral("submit"),
                      QStringLiteral("tra"), held.first() })
                  .exitCode,
        0);
    const QJsonObject statement = json(
        ctl({ QStringLiteral("--json"), QStringLiteral("statement"), QStringLiteral("tra"), held.first() }));
    const QJsonObject tra4 = statement.value(QStringLiteral("tra4")).toObject();
    for (const char* key :
        { "ycl", "total", "discount", "invoiceamt", "pab", "ati", "cab", "aclao", "sop1", "sop11", "pd1" })
        EXPECT_TRUE(tra4.contains(QString::fromLatin1(key))) << key;
    // cab must equal pab plus ati, to within half a cent.
    EXPECT_NEAR(tra4.value(QStringLiteral("cab")).toDouble(),
        tra4.value(QStringLiteral("pab")).toDouble() + tra4.value(QStringLiteral("ati")).toDouble(), 0.005);
    EXPECT_EQ(statement.value(QStringLiteral("tra3"))
                  .toArray()
                  .first()
                  .toObject()
                  .value(QStringLiteral("orders"))
                  .toInt(),
        1);
    EXPECT_EQ(statement.value(QStringLiteral("accountState")).toInt(), 1);
    // Computing the statement must not change the last marker character that the submit left.
    EXPECT_EQ(
        column("SELECT substr(recdesc, -1) FROM TRA WHERE TRANo = ?", held.first()),
        QStringList { QStringLiteral("*") });
}

TEST_F(AccountCtl, AProvisionalReceiptIsReprinted)
{
    // The lowest receipt number is reprinted; ORDER BY fixes the choice for the demo data.
    const QStringList receipts = column("SELECT orno FROM OFR ORDER BY orno");
    ASSERT_FALSE(receipts.isEmpty());
    const QString pdf = env.path(QStringLiteral("out/receipt.pdf"));
    const QJsonObject printed = json(ctl({ QStringLiteral("--json"), QStringLiteral("receipt"),
        QStringLiteral("print"), receipts.first(), QStringLiteral("--pdf"), pdf }));
    // A receipt fits on one page, and its tra5 data names the receipt that was asked for.
    EXPECT_EQ(printed.value(QStringLiteral("pages")).toInt(), 1);
    EXPECT_EQ(printed.value(QStringLiteral("tra5")).toObject().value(QStringLiteral("ReceiptNo")).toString(),
        receipts.first());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // A number with no receipt exits 1 with a message naming that number.
    const CtlRun missing = ctl("receipt print 99999999 --pdf /tmp/never.pdf");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("There is no provisional receipt numbered 99999999")));
}
