// dravctl sales top, run as a real process against a demo branch.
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

class SalesCtl : public test::DemoBranchTest
{
protected:
    QJsonObject ranking(QStringList args)
    {
        const CtlRun run = ctl(QStringList { u"--json"_s, u"sales"_s, u"top"_s, u"--from"_s, u"01/01/2026"_s,
                                   u"--to"_s, u"03/10/2026"_s }
            + args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }
};

} // namespace

TEST_F(SalesCtl, TheRankingIsHighestFirstAndKeepsToTheTop)
{
    const QString pdf = env.path(u"out/top.pdf"_s);
    const QJsonObject top = ranking({ u"--mode"_s, u"product"_s, u"--top"_s, u"10"_s, u"--pdf"_s, pdf });
    EXPECT_EQ(top.value(u"heading"_s).toString(), u"Top 10 Sellers Per Product"_s);
    EXPECT_EQ(top.value(u"range"_s).toString(), u"Date Range: January 1, 2026 to March 10, 2026"_s);
    const QJsonArray rows = top.value(u"ranking"_s).toArray();
    ASSERT_EQ(rows.size(), 10);
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1].toObject().value(u"amount"_s).toDouble(),
            rows[i].toObject().value(u"amount"_s).toDouble());
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // One product type counts less than every product, never more.
    const QJsonObject one
        = ranking({ u"--mode"_s, u"product"_s, u"--top"_s, u"ALL"_s, u"--product"_s, u"01"_s });
    const QJsonObject all = ranking({ u"--mode"_s, u"product"_s, u"--top"_s, u"ALL"_s });
    double oneTotal = 0;
    double allTotal = 0;
    for (const QJsonValue& v : one.value(u"ranking"_s).toArray())
        oneTotal += v.toObject().value(u"amount"_s).toDouble();
    for (const QJsonValue& v : all.value(u"ranking"_s).toArray())
        allTotal += v.toObject().value(u"amount"_s).toDouble();
    EXPECT_GT(oneTotal, 0);
    EXPECT_LE(oneTotal, allTotal + 0.005);
    EXPECT_EQ(all.value(u"heading"_s).toString(), u"Top Sellers Per Product (ALL)"_s);
}

TEST_F(SalesCtl, BadChoicesAreRefused)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        QString message;
    };
    const Case cases[] = {
        { { u"--mode"_s, u"product"_s, u"--from"_s, u"03/10/2026"_s, u"--to"_s, u"03/01/2026"_s }, 1,
            u"Date Low should not be greater than Date High."_s },
        { { u"--mode"_s, u"best"_s, u"--from"_s, u"03/01/2026"_s, u"--to"_s, u"03/10/2026"_s }, 2,
            u"--mode"_s },
        { { u"--mode"_s, u"payment"_s, u"--from"_s, u"03/01/2026"_s, u"--to"_s, u"03/10/2026"_s,
              u"--product"_s, u"01"_s },
            2, u"--product"_s },
        { { u"--mode"_s, u"product"_s, u"--from"_s, u"03/01/2026"_s, u"--to"_s, u"03/10/2026"_s, u"--top"_s,
              u"7"_s },
            2, u"--top"_s },
        { { u"--mode"_s, u"product"_s, u"--from"_s, u"03/01/2025"_s, u"--to"_s, u"03/10/2025"_s }, 1,
            u"There's no report to print at this moment"_s },
    };
    for (const Case& c : cases) {
        const CtlRun run = ctl(QStringList { u"sales"_s, u"top"_s } + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}
