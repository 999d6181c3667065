// dravctl's deposit and cash commands as real processes on a demo branch (today 03/10/2026).
#include "support/CtlProcess.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace drav;
using namespace drav::test;
using namespace Qt::StringLiterals;

namespace {

class DepositCtl : public DemoBranchTest
{
protected:
    // Fails the check, with stderr attached, unless the process exited 0, but still parses stdout.
    // Output that is not a JSON object gives an empty object.
    QJsonObject json(const CtlRun& run)
    {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }
    // Runs "deposit list" for March in the given batch and writes each entry as "day bank amount"
    // with two decimals, so an amount of 1500 reads "1500.00".
    QStringList listed(const char* batch)
    {
        const QJsonArray entries = json(ctl({ u"--json"_s, u"deposit"_s, u"list"_s, u"--month"_s, u"march"_s,
                                            u"--batch"_s, QString::fromLatin1(batch) }))
                                       .value(u"entries"_s)
                                       .toArray();
        QStringList rows;
        for (const QJsonValue& e : entries)
            rows << QString::number(e[u"day"_s].toInt()) + u' ' + e[u"bank"_s].toString() + u' '
                    + QString::number(e[u"amount"_s].toDouble(), 'f', 2);
        return rows;
    }
};

} // namespace

TEST_F(DepositCtl, AddListAndDeleteGoThroughTheEntryRules)
{
    // The same amount with and without separators makes two equal entries, both listed below.
    EXPECT_EQ(ctl("deposit add --date 03/03/2026 --bank BDO --am 1,500.00").exitCode, 0);
    EXPECT_EQ(ctl("deposit add --date 03/03/2026 --bank BDO --am 1500").exitCode, 0);
    // An ISO date is accepted as well, the double space in the bank is collapsed, and the
    // bracketed PM amount is stored negative.
    EXPECT_EQ(ctl({ u"deposit"_s, u"add"_s, u"--date"_s, u"2026-03-04"_s, u"--bank"_s, u"light  bill"_s,
                      u"--pm"_s, u"(250.00)"_s })
                  .exitCode,
        0);
    EXPECT_EQ(listed("AM"), (QStringList { u"3 BDO 1500.00"_s, u"3 BDO 1500.00"_s }));
    EXPECT_EQ(listed("PM"), QStringList { u"4 light bill -250.00"_s });

    // The screen's refusals come out as they are, with exit code 1.
    const struct
    {
        const char* line;
        QString message;
    } refused[] = {
        { "deposit add --date 04/03/2026 --bank BDO --am 0",
            u"Only numeric values not equal to zero\nare allowed here. Please check entry."_s },
        { "deposit add --date 04/03/2026 --bank BDO --am 12x",
            u"Only numeric values are allowed here. Please check entry."_s },
        { "deposit delete --date 03/05/2026 --bank BDO --batch AM --yes",
            u"There's no Record to DELETE at this very moment."_s },
    };
    // Each refusal must exit with 1 and carry the screen's message text on stderr.
    for (const auto& r : refused) {
        const CtlRun run = ctl(r.line);
        EXPECT_EQ(run.exitCode, 1) << r.line;
        EXPECT_TRUE(run.err.contains(r.message)) << r.line << ": " << run.err.toStdString();
    }
    // Another year than the active one is not the screen's either.
    EXPECT_EQ(ctl("deposit add --date 03/03/2025 --bank BDO --am 5").exitCode, 1);

    // Without --yes the question is answered No.
    const CtlRun declined = ctl("deposit delete --date 03/03/2026 --bank bdo --batch AM");
    // The declined delete exits 1 and leaves both AM entries in place.
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains(u"Do you really want to delete selected record?"_s))
        << declined.err.toStdString();
    EXPECT_EQ(listed("AM").size(), 2);
    // The bank given in lower case still matches BDO. Both equal entries go, the output counts
    // them, and the PM entry stays.
    const CtlRun deleted = ctl("deposit delete --date 03/03/2026 --bank bdo --batch AM --yes");
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_TRUE(deleted.out.contains(u"(2 entries)"_s)) << deleted.out.toStdString();
    EXPECT_TRUE(listed("AM").isEmpty());
    EXPECT_EQ(listed("PM").size(), 1);
}

TEST_F(DepositCtl, TheCashReportPrintsAMonthOrARange)
{
    // ASSERT stops the test here if the entry fails, since every case below looks for it in the
    // PDF.
    ASSERT_EQ(ctl("deposit add --date 03/03/2026 --bank METROBANK --am 777.25").exitCode, 0);
    const QString pdf = env.path(u"out/cash.pdf"_s);
    // A month gives the "For the Month of" heading and a range gives the "Range: From ... to ..."
    // one; a range of a single day prints as "Date:".
    const struct
    {
        QStringList args;
        QString period;
    } cases[] = {
        { { u"--month"_s, u"3"_s }, u"For the Month of March"_s },
        { { u"--from"_s, u"03/01/2026"_s, u"--to"_s, u"03/10/2026"_s },
            u"Range: From March 1, 2026 to March 10, 2026"_s },
        { { u"--from"_s, u"03/03/2026"_s, u"--to"_s, u"03/03/2026"_s }, u"Date: March 3, 2026"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period.toStdString());
        // Removed first so a file left by the previous case cannot pass this case's checks.
        QFile::remove(pdf);
        const CtlRun run
            = ctl(QStringList { u"cash"_s, u"report"_s } + c.args + QStringList { u"--pdf"_s, pdf });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(u"Wrote "_s)) << run.out.toStdString();
        QProcess text;
        // pdftotext must be on the PATH. With "-layout" and "-" it writes the page text to stdout,
        // where the period heading, bank and amount are looked for.
        text.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(printed.contains(c.period)) << printed.toStdString();
        EXPECT_TRUE(printed.contains(u"METROBANK"_s));
        EXPECT_TRUE(printed.contains(u"777.25"_s));
    }

    // Nothing in the period: the warning and no file; a reversed range is refused.
    QFile::remove(pdf);
    const CtlRun nothing = ctl({ u"cash"_s, u"report"_s, u"--from"_s, u"12/01/2026"_s, u"--to"_s,
        u"12/31/2026"_s, u"--pdf"_s, pdf });
    // December has no entries, so the command exits 1 with the warning and leaves no PDF; below, a
    // start after the end is refused with its own message.
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_TRUE(nothing.err.contains(u"There's nothing to print as of this moment."_s))
        << nothing.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    const CtlRun reversed = ctl({ u"cash"_s, u"report"_s, u"--from"_s, u"03/10/2026"_s, u"--to"_s,
        u"03/01/2026"_s, u"--pdf"_s, pdf });
    EXPECT_EQ(reversed.exitCode, 1);
    EXPECT_TRUE(reversed.err.contains(u"Starting Date should not be greater than the Ending Date."_s));
}
