// Text boxes on the figures: counting a selection of 50,000 figures holding 5,000 text boxes,
// and laying out a 2,000-word box, 4,000 words in a wide frame and a box holding one
// 100,000-character word.
#include "canvas/drawingtools.h"
#include "canvas/textboxes.h"
#include "canvas/textboxselection.h"
#include "core/textroutines.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/selection.h"
#include "platform/engine/styles.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// The separator as a one-character string, used to join fields of a figure's URL.
const QString Sep = QString(QChar(TextBoxFieldSeparator));

// Built anew on each call, so each box gets its own TextStyle object.
DrawingToolState Settings()
{
    DrawingToolState s;
    s.textStyle = std::make_shared<engine::TextStyle>(QStringLiteral("bench"));
    s.textStyle->setFontName(QStringLiteral("DejaVu Sans"));
    s.textStyle->setFlags(1024);
    s.textStyle->setHeight(0.125);
    return s;
}

engine::Figure *Box(engine::Document &doc, double x, double width, double height, QString text)
{
    auto frame = std::make_unique<engine::RectFigure>();
    frame->setInsertionPoint({x, 0});
    frame->setWidth(width);
    frame->setHeight(height);
    frame->setLabel(QStringLiteral("1,1,-7,"));
    // CreateTextBoxParts takes ownership of the frame and returns the figure that the layout and
    // counting code treat as the box's primary.
    return CreateTextBoxParts(doc, std::move(frame), Settings(), text);
}

void CountFiftyThousandFiguresWithFiveThousandBoxes(benchmark::State &state)
{
    engine::Document doc;
    // 5000 boxes, each 3 wide, placed 4 units apart along x.
    for (int i = 0; i < 5000; ++i) {
        engine::Figure *primary = Box(doc, 4 * i, 3, 1, QStringLiteral("Room"));
        // Two lines each, as a layout leaves them: five figures per box.
        QStringList lines;
        for (int k = 0; k < 2; ++k) {
            auto line = std::make_unique<engine::TextFigure>();
            // Each line's URL carries the primary's handle after the separator.
            line->setUrl(QStringLiteral("TEXTBOX SECONDARY") + Sep + primary->handle());
            lines << doc.AddFigure(std::move(line))->handle();
        }
        QString url = primary->url();
        // Field 6 of the primary's URL gets the two lines' handles joined by a comma.
        SetDelimitedField(url, 6, lines.join(','), Sep);
        primary->setUrl(url);
    }
    // Padding lines bring the document to 50 000 figures: 25 000 from the boxes at five each, plus
    // 25 000 lines.
    while (doc.Figures().count() < 50000) {
        auto line = std::make_unique<engine::LineFigure>();
        line->setLabel(QStringLiteral("1,1,-1,"));
        doc.AddFigure(std::move(line));
    }
    engine::Selection *all = doc.Selections().Add(QStringLiteral("0"));
    all->SelectAll();
    int32_t count = 0;
    for (auto _ : state) {
        count = CountSelectionItems(doc, QStringLiteral("0"));
        benchmark::DoNotOptimize(count);
    }
    // Checked after timing. The expected 30 000 equals the 25 000 padding lines plus 5 000, one
    // per box.
    if (count != 30000)
        state.SkipWithError("wrong count");
}
BENCHMARK(CountFiftyThousandFiguresWithFiveThousandBoxes)->Unit(benchmark::kMillisecond);

void LayOutATwoThousandWordBox(benchmark::State &state)
{
    QString text;
    const char *const words[] = {"receptacle", "circuit",   "kitchen", "GFCI", "20",
                                 "A",          "dedicated", "for",     "the",  "refrigerator"};
    // 2000 words with a CRLF after every 40th word (i % 40 == 39), giving 50 paragraphs.
    for (int i = 0; i < 2000; ++i)
        text += QString::fromLatin1(words[i % 10]) +
                (i % 40 == 39 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    engine::Document doc;
    // The frame is 4 wide and 100 tall.
    engine::Figure *primary = Box(doc, 0, 4, 100, text);
    for (auto _ : state)
        LayoutTextBox(doc, primary, false);
    state.counters["lines"] = double(doc.Figures().count() - 2);
}
BENCHMARK(LayOutATwoThousandWordBox)->Unit(benchmark::kMillisecond);

// One paragraph of 4 000 words in a frame 100 inches wide (about 80 words a line at 1/8 inch):
// the cost must follow the words, not the words times the line's length.
void LayOutFourThousandWordsInAWideFrame(benchmark::State &state)
{
    QString text;
    const char *const words[] = {"receptacle", "circuit",   "kitchen", "GFCI", "20",
                                 "A",          "dedicated", "for",     "the",  "refrigerator"};
    for (int i = 0; i < 4000; ++i)
        text += QString::fromLatin1(words[i % 10]) + QLatin1Char(' ');
    engine::Document doc;
    // The frame's width comes from the Arg: 100 or 2000.
    engine::Figure *primary = Box(doc, 0, state.range(0), 100, text);
    for (auto _ : state)
        LayoutTextBox(doc, primary, false);
    state.counters["lines"] = double(doc.Figures().count() - 2);
}
// 100 inches: many lines of about 200 words; 2000 inches: the whole paragraph on one line.
BENCHMARK(LayOutFourThousandWordsInAWideFrame)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void LayOutAHundredThousandCharacterWord(benchmark::State &state)
{
    engine::Document doc;
    // One 100 000-character word with no spaces, in a frame 4 wide and 10 tall.
    engine::Figure *primary = Box(doc, 0, 4, 10, QString(100000, QLatin1Char('W')));
    for (auto _ : state)
        LayoutTextBox(doc, primary, false);
    // Reports the length of the primary's text string after the last layout.
    state.counters["shown"] =
        double(engine::figure_cast<engine::TextFigure>(primary)->TextString().size());
}
BENCHMARK(LayOutAHundredThousandCharacterWord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication is enough here: no widgets are made, but font measuring needs the GUI
    // application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
