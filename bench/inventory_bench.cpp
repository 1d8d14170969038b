// Speed of the inventory data layer over a generated 20 000-item database: reading every
// record, giving missing record ids, and a word search over all descriptions.
#include "core/settings.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorysearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Files × PerFile gives 40 × 500 = 20 000 records, the exact count ReadEveryRecord checks for.
constexpr int Files = 40;
constexpr int PerFile = 500; // 20 000 items

const char *const Words[] = {"Duplex", "Receptacle", "Switch",       "Breaker", "LED",  "Box",
                             "Cable",  "Conduit",    "White",        "Ivory",   "Gray", "Single",
                             "Double", "Pole",       "Weatherproof", "Recessed"};

// The database's files with every second id missing; written again before each id pass.
QVector<QByteArray> MakeFiles()
{
    QVector<QByteArray> files;
    int32_t id = 1;
    for (int f = 0; f < Files; ++f) {
        QByteArray bytes;
        for (int i = 0; i < PerFile; ++i, ++id) {
            InventoryRecord r;
            r.ItemType = 36;
            r.RecordVersion = 1.0f;
            // Odd ids keep their value and even ones are stored as 0: id 1 stays 1, id 2 becomes
            // 0. So 10 000 of the 20 000 records have no id.
            r.RecordId = id % 2 ? id : 0;
            // Three indexes into Words pick the text. For id 35: 35 % 16 = 3 gives Breaker, 35 /
            // 16 % 16 = 2 gives Switch, 35 / 7 % 16 = 5 gives Box, and the rating is 15 + 35 % 40
            // = 50. The result is "Breaker Switch Box 50 A 35".
            const QString text =
                QStringLiteral("%1 %2 %3 %4 A %5")
                    .arg(QLatin1String(Words[id % 16]), QLatin1String(Words[(id / 16) % 16]),
                         QLatin1String(Words[(id / 7) % 16]))
                    .arg(15 + id % 40)
                    .arg(id);
            // Name keeps at most the first 40 characters, while Description gets the whole text
            // plus a fixed suffix.
            SetFixedText(r.Name, text.left(40));
            SetFixedText(r.Description, text + QStringLiteral(" 125 V Commercial Grade"));
            // As id % 997 runs from 0 to 996, Single3 cycles from 0.0 to 99.6.
            r.Single3 = float(id % 997) / 10.0f;
            // Each record adds exactly InventoryRecordSize bytes, so every file is 500 ×
            // InventoryRecordSize bytes.
            bytes.append(RecordBytes(r), InventoryRecordSize);
        }
        files.append(bytes);
    }
    return files;
}

struct Database
{
    QTemporaryDir dir;
    // The generated bytes are kept in memory so Write can put the files back exactly as generated,
    // any number of times.
    QVector<QByteArray> contents = MakeFiles();
    Database()
    {
        // The settings' database folder points at the temporary directory before the files are
        // written into it.
        Settings().DatabaseFolder = dir.path();
        Write();
    }
    void Write() const
    {
        for (int f = 0; f < Files; ++f) {
            QFile file(QStringLiteral("%1/CATEGORY %2.kvi").arg(dir.path()).arg(f));
            // Truncate makes each rewrite hold only the generated bytes, whatever the file held
            // before.
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(contents.at(f));
        }
    }
    QVector<InventoryRecord> ReadAll() const
    {
        QVector<InventoryRecord> all;
        // Every .kvi file the folder lists is opened in turn, and its records are added to one
        // vector.
        for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("*.kvi")})) {
            ErrorResult r;
            DatabaseFile file = OpenDatabaseFile(dir.path() + u'/' + name, FileAccess::Read,
                                                 FileShare::Read, FileCreation::OpenExisting, r);
            QVector<InventoryRecord> records;
            ReadAllInventoryRecords(*file, records);
            all += records;
        }
        return all;
    }
};

Database &Db()
{
    // A function-local static: one database is created on the first call and shared by all three
    // benchmarks.
    static Database db;
    return db;
}

void ReadEveryRecord(benchmark::State &state)
{
    Database &db = Db();
    // Rewriting restores the generated files, whatever an earlier benchmark did to them.
    db.Write();
    for (auto _ : state) {
        const QVector<InventoryRecord> all = db.ReadAll();
        if (all.size() != Files * PerFile)
            state.SkipWithError("not every record was read");
        benchmark::DoNotOptimize(all.constData());
    }
}
BENCHMARK(ReadEveryRecord)->Unit(benchmark::kMillisecond);

void AssignMissingIds(benchmark::State &state)
{
    Database &db = Db();
    for (auto _ : state) {
        // The rewrite runs with timing paused, so each measured pass starts from files where half
        // the ids are missing again.
        state.PauseTiming();
        db.Write();
        state.ResumeTiming();
        benchmark::DoNotOptimize(AssignMissingRecordIds(db.dir.path(), false).ok());
    }
}
BENCHMARK(AssignMissingIds)->Unit(benchmark::kMillisecond);

void WordSearchDescriptions(benchmark::State &state)
{
    Database &db = Db();
    db.Write();
    // The records are read once, outside the loop, so only the search is timed.
    const QVector<InventoryRecord> all = db.ReadAll();
    size_t hits = 0;
    for (auto _ : state) {
        const QVector<int32_t> found = FindRecordsByWords(all, QStringLiteral("white duplex"));
        hits = size_t(found.size());
        benchmark::DoNotOptimize(found.constData());
    }
    // hits holds the count from the last pass and is reported as a counter.
    state.counters["hits"] = double(hits);
}
BENCHMARK(WordSearchDescriptions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
