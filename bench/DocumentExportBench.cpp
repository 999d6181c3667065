// The head office's document export: one import file per outlet for 50 outlets, each holding the submitted
// S.T.R.s sent to the outlet and the submitted T.R.A.s whose member address names it, with their lines,
// compacted and put in place. On the shared synthetic branch year (the large one with DRAV_BENCH_FULL=1),
// its T.R.A. addresses spread over the 50 outlets' towns. Target: under 30 s.
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "exchange/DocumentExchange.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace drav;
using namespace Qt::StringLiterals;

constexpr int Outlets = 50;

// The outlets of the user database: the synthetic branch's areas, named after towns; every other one has an
// address, so both ways of naming the import file are measured.
void writeOutlets(const QString& userDatabase)
{
    schema::createDatabaseFile(userDatabase, schema::DbKind::Users);
    Database db(userDatabase);
    Transaction transaction(db);
    Query outlet(db, "INSERT INTO outlets (codes, descriptions, branchadd) VALUES (?, ?, ?)");
    const int first = QString::fromLatin1(bench::OtherOutlet).toInt();
    for (int a = 0; a < Outlets; ++a) {
        const QString town = u"TOWN %1"_s.arg(a + 1, 2, 10, QLatin1Char('0'));
        outlet.bind(1, u"%1"_s.arg(first + a, 6, 10, QLatin1Char('0')))
            .bind(2, town)
            .bind(3, a % 2 == 0 ? QString(town + u" CITY"_s) : QString());
        outlet.exec();
        outlet.reset();
    }
    transaction.commit();
}

void BM_DocumentExportFor50Outlets(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("DRAVENLE_CONFIG_DIR", dir.path().toUtf8());
    const QString korb = dir.filePath(u"KORB.mdb"_s);
    QFile::copy(bench::sharedSyntheticBranch(), korb);
    {
        // Each T.R.A.'s member lives in one of the outlets' towns.
        Database db(korb);
        db.execute(
            u"UPDATE TRA SET nameadd = nameadd || ', TOWN ' || printf('%02d', CAST(TRANo AS INTEGER) % 50 + 1)"_s);
    }
    const QString users = dir.filePath(u"holvard.mdb"_s);
    writeOutlets(users);
    const QString out = dir.filePath(u"STRPort"_s);
    {
        bench::RawBaseline raw(state, korb,
            { { "SELECT * FROM STR", {} }, { "SELECT * FROM STRDetails", {} }, { "SELECT * FROM TRA", {} },
                { "SELECT * FROM TRADetails", {} } });
        for (auto _ : state) {
            const exchange::ExchangeOutcome outcome = exchange::exportDocuments(korb, users, out);
            if (!outcome.done)
                state.SkipWithError(outcome.message.toStdString().c_str());
        }
    }
    state.counters["files"] = double(QDir(out).entryList(QDir::Files).size());
}
BENCHMARK(BM_DocumentExportFor50Outlets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
