// Speed of the measurement formatter and parser, the routines behind every length shown or typed.
#include "platform/helper/klvdll.h"

#include <benchmark/benchmark.h>

namespace {

void FormatFeetInches(benchmark::State &state)
{
    // Stepping the value by 0.37 each pass makes every call format a different length instead of
    // the same one over and over.
    double inches = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GETFORMATEDTEXTFROMINCHES(0, 6, 0, inches, 64, 0));
        inches += 0.37;
    }
}
BENCHMARK(FormatFeetInches);

void FormatMetric(benchmark::State &state)
{
    double inches = 0;
    for (auto _ : state) {
        // Same loop as FormatFeetInches with different first, second, third and fifth arguments,
        // so the two timings differ only in the formatting those arguments select.
        benchmark::DoNotOptimize(GETFORMATEDTEXTFROMINCHES(1, 1, 1, inches, 2, 0));
        inches += 0.37;
    }
}
BENCHMARK(FormatMetric);

void ParseTyped(benchmark::State &state)
{
    // The text stays fixed across passes, and each pass is timed over both the split and the
    // conversion of its result.
    const QString text = QStringLiteral("12' 6 1/2\"");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING(text), 0));
}
BENCHMARK(ParseTyped);

void FormatThenParse(benchmark::State &state)
{
    double inches = 0;
    for (auto _ : state) {
        // The formatted text goes straight into the converter, without the splitting step
        // ParseTyped uses.
        const QString text = GETFORMATEDTEXTFROMINCHES(0, 0, 0, inches, 16, 0);
        benchmark::DoNotOptimize(CONVERTTEXTSTRINGVALUETOINCHES(text, 0));
        inches += 0.37;
    }
}
BENCHMARK(FormatThenParse);

} // namespace

BENCHMARK_MAIN();
