// drav_generate_branch KORB.mdb [--full] [--members N] [--tras N] [--lines N] [--payments N] [--deliveries N]
//     [--transfers N] [--returns N] [--items N] [--areas N]
// Writes a synthetic transaction database (a branch's active year) for benchmarks and load trials: the
// default size, or the large branch year with --full; single counts override either. The library that goes
// with it is written beside it as KORBLIB.mdb.
#include "SyntheticBranch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <iostream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    drav::bench::BranchSize size;
    QString out;
    const struct
    {
        const char* option;
        int drav::bench::BranchSize::*field;
    } counts[] = {
        { "--members", &drav::bench::BranchSize::members },
        { "--tras", &drav::bench::BranchSize::documents },
        { "--lines", &drav::bench::BranchSize::linesPerDocument },
        { "--payments", &drav::bench::BranchSize::payments },
        { "--deliveries", &drav::bench::BranchSize::deliveries },
        { "--transfers", &drav::bench::BranchSize::transfers },
        { "--returns", &drav::bench::BranchSize::returns },
        { "--items", &drav::bench::BranchSize::items },
        { "--areas", &drav::bench::BranchSize::areas },
    };
    if (args.contains(QStringLiteral("--full")))
        size = drav::bench::BranchSize::fullYear();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--full"))
            continue;
        bool known = false;
        for (const auto& c : counts) {
            if (a != QLatin1String(c.option))
                continue;
            bool ok = false;
            const int n = args.value(++i).toInt(&ok);
            if (!ok || n < 0) {
                std::cerr << c.option << " needs a count\n";
                return 2;
            }
            size.*c.field = n;
            known = true;
        }
        if (!known && !a.startsWith(QLatin1String("--")) && out.isEmpty()) {
            out = a;
            known = true;
        }
        if (!known) {
            std::cerr << "usage: drav_generate_branch KORB.mdb [--full] [--members N] [--tras N] ...\n";
            return 2;
        }
    }
    if (out.isEmpty()) {
        std::cerr << "usage: drav_generate_branch KORB.mdb [--full] [--members N] [--tras N] ...\n";
        return 2;
    }
    drav::bench::writeSyntheticBranch(out, size);
    const QString library = QFileInfo(out).absolutePath() + QStringLiteral("/KORBLIB.mdb");
    drav::bench::writeSyntheticLibrary(library, size);
    std::cout << "Wrote " << out.toStdString() << ": " << size.members << " members, " << size.documents
              << " T.R.A.s, " << size.documents * size.linesPerDocument << " lines, "
              << size.deliveries + size.transfers + size.returns << " D.R./S.T.R./REP., " << size.payments
              << " payments; " << library.toStdString() << ": " << size.items << " items, " << size.areas + 1
              << " areas\n";
    return 0;
}
