// dravctl's inventory commands, run as real processes against a demo branch.
#include "support/CtlProcess.h"
#include "support/QStringPrinter.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

using test::CtlRun;

// Each ctl call runs dravctl as its own process against the demo branch, so a change made by one
// command shows only in the output of a later one.
class InventoryCtl : public test::DemoBranchTest
{
protected:
    // The item's row of the branch outlet's first outlet name, from `inventory --json`.
    QJsonObject itemRow(const QString& item)
    {
        // Asks for January to March 2026 as JSON, limited to one item, and walks every outlet's
        // rows for that item code. An empty object means the item was not listed. A failed run is
        // reported, but parsing still goes on and gives that empty object.
        const CtlRun run = ctl({ u"--json"_s, u"inventory"_s, u"--from"_s, u"01/01/2026"_s, u"--to"_s,
            u"03/31/2026"_s, u"--item"_s, item });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
        for (const QJsonValue& outlet : o.value(u"outlets"_s).toArray())
            for (const QJsonValue& row : outlet.toObject().value(u"rows"_s).toArray())
                if (row.toObject().value(u"itemcode"_s).toString() == item)
                    return row.toObject();
        return {};
    }
};

} // namespace

TEST_F(InventoryCtl, TheInventoryAgreesWithTheTraceAndFollowsASubmittedDelivery)
{
    const QString item = u"10000011"_s;
    const QJsonObject before = itemRow(item);
    ASSERT_FALSE(before.isEmpty());
    const double balance = before.value(u"balance"_s).toDouble();
    // The balance equals the beginning balance plus deliveries and replacements, less transfers
    // out and T.R.A. releases, all read from the same row.
    EXPECT_DOUBLE_EQ(balance,
        before.value(u"begbal"_s).toDouble() + before.value(u"drstr"_s).toDouble()
            + before.value(u"rep"_s).toDouble() - before.value(u"str"_s).toDouble()
            - before.value(u"tra"_s).toDouble());

    // The balance column's trace adds up to the same figure.
    const CtlRun trace = ctl({ u"--json"_s, u"inventory"_s, u"trace"_s, item, u"--from"_s, u"01/01/2026"_s,
        u"--to"_s, u"03/31/2026"_s, u"--movement"_s, u"6"_s });
    ASSERT_EQ(trace.exitCode, 0) << trace.err.toStdString();
    // Each trace row adds its own signed movement; summed over all rows they must come to the
    // inventory's balance.
    double traced = 0;
    for (const QJsonValue& v :
        QJsonDocument::fromJson(trace.out.toUtf8()).object().value(u"rows"_s).toArray()) {
        const QJsonObject r = v.toObject();
        traced += r.value(u"begbal"_s).toDouble() + r.value(u"drqty"_s).toDouble()
            + r.value(u"repqty"_s).toDouble() - r.value(u"strtraqty"_s).toDouble()
            - r.value(u"traqty"_s).toDouble();
    }
    EXPECT_DOUBLE_EQ(traced, balance);

    // A delivery counts once it is submitted.
    const CtlRun add = ctl({ u"doc"_s, u"add"_s, u"dr"_s, u"--from"_s, u"130001"_s });
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    // doc add prints the new delivery's number on stdout; trimmed, it names the document in the
    // next commands.
    const QString number = add.out.trimmed();
    ASSERT_EQ(ctl({ u"doc"_s, u"line"_s, u"add"_s, u"dr"_s, number, u"--item"_s, item, u"--qty"_s, u"7"_s })
                  .exitCode,
        0);
    // The delivery of 7 is not submitted yet, so the balance is unchanged.
    EXPECT_DOUBLE_EQ(itemRow(item).value(u"balance"_s).toDouble(), balance);
    // --yes lets submit run without asking. After it, the 7 shows both in the balance and in the
    // drstr column.
    ASSERT_EQ(ctl({ u"--yes"_s, u"doc"_s, u"submit"_s, u"dr"_s, number }).exitCode, 0);
    const QJsonObject after = itemRow(item);
    EXPECT_DOUBLE_EQ(after.value(u"balance"_s).toDouble(), balance + 7);
    EXPECT_DOUBLE_EQ(after.value(u"drstr"_s).toDouble(), before.value(u"drstr"_s).toDouble() + 7);
}

TEST_F(InventoryCtl, ThePrintsAreWrittenAndBadInputIsRefused)
{
    const QString pdf = env.path(u"out/invent.pdf"_s);
    const CtlRun print
        = ctl({ u"inventory"_s, u"--from"_s, u"03/01/2026"_s, u"--to"_s, u"03/10/2026"_s, u"--pdf"_s, pdf });
    ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
    EXPECT_TRUE(print.out.contains(u"Item Tracing - From March 1, 2026 To March 10, 2026"_s));
    // The command prints the report title on stdout and writes a non-empty PDF to the given path.
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    struct Case
    {
        QStringList args;
        int exitCode;
        QString message;
    };
    // Exit code 1 marks input the command reads but refuses (dates out of order, an item with
    // nothing to trace), with its own message. Exit code 2 marks an argument it cannot take
    // (February 30, a movement of 7), and its message names the option.
    const Case cases[] = {
        { { u"inventory"_s, u"--from"_s, u"03/10/2026"_s, u"--to"_s, u"03/01/2026"_s }, 1,
            u"Starting Date should not be greater than the Ending Date."_s },
        { { u"inventory"_s, u"--from"_s, u"02/30/2026"_s, u"--to"_s, u"03/01/2026"_s }, 2, u"--from"_s },
        { { u"inventory"_s, u"trace"_s, u"10000011"_s, u"--from"_s, u"01/01/2026"_s, u"--to"_s,
              u"03/01/2026"_s, u"--movement"_s, u"7"_s },
            2, u"--movement"_s },
        { { u"inventory"_s, u"trace"_s, u"10000999"_s, u"--from"_s, u"01/01/2026"_s, u"--to"_s,
              u"03/01/2026"_s, u"--movement"_s, u"3"_s },
            1, u"There's No Replacement for: "_s },
    };
    for (const Case& c : cases) {
        const CtlRun run = ctl(c.args);
        // The joined arguments name the failing case in the test output.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}
