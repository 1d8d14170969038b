// Breaking a text box's text into lines with a real font: a 2,000-word box, 4,000 words in a
// wide frame and a pasted 100,000-character word.
#include "canvas/textboxlayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

TextWidthMeasure RealMeasure()
{
    // The font is built once per process; the 100-pixel size gives finer widths than a small size
    // would.
    static QFont font = [] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(100);
        return f;
    }();
    static QFontMetricsF metrics(font);
    // Dividing by 100 expresses widths in units of the font size; a word 250 pixels wide measures
    // 2.5. The lambda captures nothing because metrics is static.
    return [](const QString &s) { return metrics.horizontalAdvance(s) / 100.0; };
}

void LayOutTwoThousandWords(benchmark::State &state)
{
    QString text;
    const char *const words[] = {"receptacle", "circuit",   "kitchen", "GFCI", "20",
                                 "A",          "dedicated", "for",     "the",  "refrigerator"};
    for (int i = 0; i < 2000; ++i)
        text += QString::fromLatin1(words[i % 10]) +
                (i % 40 == 39 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    // Encoded once outside the loop, so only the line breaking is timed.
    const QString prepared = EncodeTextSpaces(text);
    const TextWidthMeasure measure = RealMeasure();
    for (auto _ : state) {
        const TextBoxLayoutResult r = BreakTextBoxLines(prepared, 30, 10000, 1, measure);
        benchmark::DoNotOptimize(r.Lines.size());
    }
}
BENCHMARK(LayOutTwoThousandWords)->Unit(benchmark::kMillisecond);

// 4 000 words in one paragraph: 1 000 units wide (lines of about 150 words) and wide enough
// for all of them on one line.
void LayOutFourThousandWordsInAWideFrame(benchmark::State &state)
{
    QString text;
    const char *const words[] = {"receptacle", "circuit",   "kitchen", "GFCI", "20",
                                 "A",          "dedicated", "for",     "the",  "refrigerator"};
    for (int i = 0; i < 4000; ++i)
        text += QString::fromLatin1(words[i % 10]) + QLatin1Char(' ');
    const QString prepared = EncodeTextSpaces(text);
    const TextWidthMeasure measure = RealMeasure();
    // Holds the last iteration's line count for the counter.
    qsizetype lines = 0;
    for (auto _ : state) {
        const TextBoxLayoutResult r =
            BreakTextBoxLines(prepared, state.range(0), 10000, 1, measure);
        lines = r.Lines.size();
    }
    state.counters["lines"] = double(lines);
}
// The Args 1000 and 30000 are passed as BreakTextBoxLines' second argument.
BENCHMARK(LayOutFourThousandWordsInAWideFrame)
    ->Arg(1000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);

void CutAHundredThousandCharacterWord(benchmark::State &state)
{
    // One 100 000-character word with no spaces, encoded once outside the loop.
    const QString prepared = EncodeTextSpaces(QString(100000, QLatin1Char('W')));
    const TextWidthMeasure measure = RealMeasure();
    for (auto _ : state) {
        // The same call as the 2000-word case, except the third argument is 100 instead of 10000.
        const TextBoxLayoutResult r = BreakTextBoxLines(prepared, 30, 100, 1, measure);
        benchmark::DoNotOptimize(r.Lines.size());
    }
}
BENCHMARK(CutAHundredThousandCharacterWord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
