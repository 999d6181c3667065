// dravctl's report commands as real processes on a demo branch.
#include "support/CtlProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace drav::test;
using namespace Qt::StringLiterals;

namespace {

// Runs the command-line tool against a demo branch. `ctl()` returns the exit code and the captured
// standard output and error.
class ReportCtl : public DemoBranchTest
{
protected:
    // Converts a PDF to layout-preserving text on standard output, waiting up to 60 seconds.
    // Failures are recorded without stopping the test, so the caller may get empty text.
    QString pdfText(const QString& pdf)
    {
        QProcess text;
        text.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
        EXPECT_TRUE(text.waitForFinished(60000));
        EXPECT_EQ(text.exitCode(), 0);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
};

TEST_F(ReportCtl, ListShowsTheCatalogueWithItsLetters)
{
    const CtlRun run = ctl({ u"report"_s, u"list"_s, u"--json"_s });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray reports
        = QJsonDocument::fromJson(run.out.toUtf8()).object().value(u"reports"_s).toArray();
    // One JSON object per catalogue entry, in index order. Entry 21 reports `dates` false because
    // it needs no date panel.
    ASSERT_EQ(reports.size(), 24);
    EXPECT_EQ(reports[9].toObject().value(u"key"_s).toString(), u"J"_s);
    EXPECT_EQ(reports[9].toObject().value(u"caption"_s).toString(), u"D.R. Summary (Range)"_s);
    EXPECT_FALSE(reports[21].toObject().value(u"dates"_s).toBool());

    const CtlRun plain = ctl({ u"report"_s, u"list"_s });
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    // The plain listing is letter, two spaces, number, two spaces, caption.
    EXPECT_TRUE(plain.out.contains(u"X  23  List of Areas and Outlets"_s)) << plain.out.toStdString();
}

TEST_F(ReportCtl, RunWritesThePdfOfAReportByLetterOrNumber)
{
    const QString pdf = env.path(u"out/tra.pdf"_s);
    // Lowercase 'k' picks report 10 by letter. Report 21 is then picked by number and needs no
    // dates.
    const CtlRun run = ctl({ u"report"_s, u"run"_s, u"k"_s, u"--from"_s, u"01/01/2026"_s, u"--to"_s,
        u"03/10/2026"_s, u"--pdf"_s, pdf });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"TRUST RECEIPTS AGREEMENT SUMMARY FROM January 1, 2026 TO March 10, 2026"_s))
        << text.toStdString();

    const QString members = env.path(u"out/members.pdf"_s);
    const CtlRun list = ctl({ u"report"_s, u"run"_s, u"21"_s, u"--pdf"_s, members });
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_TRUE(pdfText(members).contains(u"LIST OF ALL MEMBERS"_s));
}

TEST_F(ReportCtl, NothingToPrintAndRefusedDatesExitWithOne)
{
    const QString pdf = env.path(u"out/none.pdf"_s);
    // Report 11 on a date with no data exits with 1 and writes no PDF.
    const CtlRun none
        = ctl({ u"report"_s, u"run"_s, u"11"_s, u"--date"_s, u"01/01/2020"_s, u"--pdf"_s, pdf });
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(u"There's nothing to print as of this moment."_s))
        << none.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    const CtlRun refused = ctl({ u"report"_s, u"run"_s, u"9"_s, u"--from"_s, u"03/10/2026"_s, u"--to"_s,
        u"03/01/2026"_s, u"--pdf"_s, pdf });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u"Starting Date should not be greater than the Ending Date."_s))
        << refused.err.toStdString();

    // Report 9 needs dates. Giving none exits with 2, which is distinct from the 1 of a refusal or
    // an empty result.
    const CtlRun noDates = ctl({ u"report"_s, u"run"_s, u"9"_s, u"--pdf"_s, pdf });
    EXPECT_EQ(noDates.exitCode, 2);
}

} // namespace
