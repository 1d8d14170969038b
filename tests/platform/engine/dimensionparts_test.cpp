// A dimension keeps its drawn parts between redraws: whatever they come from changes (its
// points, text, style, the document's dimension and text styles, the document itself), the
// kept parts are those of a dimension made afresh.
#include "platform/engine/document.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks that a DimensionFigure's kept drawn parts and bounding box match those of a freshly made
// copy after anything they depend on changes. addDimension adds one with fixed points. fresh
// copies it into its own document, reads the copy's parts and box, then deletes the copy.
// difference names the first field that differs, or returns an empty string. The first test reads
// parts before each change in a table, so every change meets parts already kept. The second checks
// that explodeParts builds its lines and text from the kept parts.
DimensionFigure *addDimension(Document &doc)
{
    auto dim = std::make_unique<DimensionFigure>();
    dim->setDefPoint1({1, 1});
    dim->setDefPoint2({7, 2});
    dim->setLinePosition({4, 4});
    return static_cast<DimensionFigure *>(doc.AddFigure(std::move(dim)));
}

// The parts and box of a new dimension with the same members in the same document.
std::pair<DimensionFigure::Parts, QRectF> fresh(const DimensionFigure &dim)
{
    Document *doc = dim.document();
    // The copy goes into the same document, so it sees the same dimension and text styles as dim.
    Figure *added = doc->AddFigure(dim.Copy());
    const auto result =
        std::pair(static_cast<DimensionFigure *>(added)->parts(), added->GetBoundingBox());
    // Removing the copy leaves the document as it was before the next change is applied.
    doc->DeleteFigure(added);
    return result;
}

QString difference(const DimensionFigure::Parts &a, const DimensionFigure::Parts &b)
{
    // Lines are compared one at a time so the message names the first differing index.
    for (int i = 0; i < DimensionFigure::Parts::LineCount; ++i)
        if (a.lines[i] != b.lines[i])
            return QStringLiteral("line %1").arg(i);
    if (a.text != b.text || a.textStyle != b.textStyle)
        return QStringLiteral("text %1 / %2").arg(a.text, b.text);
    if (a.textHeight != b.textHeight || a.textRotation != b.textRotation ||
        a.textInsertion != b.textInsertion)
        return QStringLiteral("text placement");
    if (a.textLayout.font.family() != b.textLayout.font.family() ||
        a.textLayout.corners != b.textLayout.corners || a.textBox != b.textBox)
        return QStringLiteral("text layout (%1 / %2)")
            .arg(a.textLayout.font.family(), b.textLayout.font.family());
    return {};
}

} // namespace

TEST(DimensionParts, KeptUntilWhatTheyComeFromChanges)
{
    Document doc;
    doc.TextStyles().Add(QStringLiteral("Serif"))->setFontName(QStringLiteral("Liberation Serif"));
    doc.DimStyles().Add(QStringLiteral("Large"))->setTextHeight(0.5);
    DimensionFigure *dim = addDimension(doc);
    Document other;
    // Another document whose Standard style differs, so moving dim there must change its parts.
    other.DimStyles().FindName(QStringLiteral("Standard"))->setArrowSize(0.4);

    const std::pair<const char *, std::function<void()>> changes[] = {
        {"first points",
         [&] {
             dim->setDefPoint2({9, 2});
         }},
        {"line position",
         [&] {
             dim->setLinePosition({4, -3});
         }},
        {"aligned", [&] { dim->setDimType(1); }},
        {"turned", [&] { dim->setRotation(0.5); }},
        {"moved",
         [&] {
             dim->Move({0, 0}, {2, 1});
         }},
        {"text written", [&] { dim->setDimText(QStringLiteral("Wall")); }},
        {"member by name", [&] { dim->SetMember(QStringLiteral("DefPoint1"), QPointF(0, 0)); }},
        {"style named", [&] { dim->setStyleName(QStringLiteral("Large")); }},
        {"style's text height", [&] { doc.DimStyles().FindName("Large")->setTextHeight(0.3); }},
        {"style's arrows", [&] { doc.DimStyles().FindName("Large")->setArrowSize(0.3); }},
        {"style's text style",
         [&] { doc.DimStyles().FindName("Large")->setTextStyleName("Serif"); }},
        {"text style's face",
         [&] { doc.TextStyles().FindName("Serif")->setFontName(QStringLiteral("DejaVu Sans")); }},
        {"style removed", [&] { doc.DimStyles().Remove(QStringLiteral("Large")); }},
        {"record restored",
         [&] {
             auto before = dim->record();
             dim->setDefPoint1({3, 3});
             (void)dim->parts();
             dim->restore(before);
         }},
        {"into another document",
         [&] {
             // Taking detaches dim; its parts are then read while it belongs to no document.
             std::vector<PlacedFigure> taken = doc.TakeFigures({dim});
             (void)dim->parts(); // detached
             // dim now points at the figure placed in other, so the rest of the loop works on it.
             dim = static_cast<DimensionFigure *>(other.InsertFigures(std::move(taken))[0]);
         }},
    };
    for (const auto &[what, change] : changes) {
        (void)dim->parts(); // kept from here on
        change();
        const auto [parts, box] = fresh(*dim);
        // An empty string means every compared field agrees.
        EXPECT_EQ(difference(dim->parts(), parts), QString()) << what;
        dim->document()->FiguresIn(QRectF(-100, -100, 200, 200)); // boxes follow styles here
        EXPECT_EQ(dim->GetBoundingBox(), box) << what;
    }
}

TEST(DimensionParts, ExplodedPartsFollowTheKeptOnes)
{
    Document doc;
    DimensionFigure *dim = addDimension(doc);
    dim->setPenColor(FigureColor::fromIndex(3));
    (void)dim->parts();
    // Parts were kept before both the point and the Standard style's text height changed, so
    // explodeParts must not use stale ones.
    dim->setDefPoint2({5, 6});
    doc.DimStyles().FindName(QStringLiteral("Standard"))->setTextHeight(0.4);
    const auto parts = dim->explodeParts();
    // One line per kept line, then the text as the last element.
    ASSERT_EQ(parts.size(), size_t(DimensionFigure::Parts::LineCount + 1));
    const DimensionFigure::Parts &kept = dim->parts();
    for (int i = 0; i < DimensionFigure::Parts::LineCount; ++i) {
        const auto *line = figure_cast<LineFigure>(parts[size_t(i)].get());
        ASSERT_TRUE(line);
        EXPECT_EQ(QLineF(line->StartPoint(), line->EndPoint()), kept.lines[i]) << i;
        // Each exploded part carries the dimension's own pen colour.
        EXPECT_EQ(line->PenColor().ColorIndex(), 3);
    }
    const auto *text = figure_cast<TextFigure>(parts.back().get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->height(), 0.4);
    EXPECT_EQ(text->TextString(), dim->shownText());
    EXPECT_EQ(text->InsertionPoint(), kept.textInsertion);
    EXPECT_EQ(text->PenColor().ColorIndex(), 3);
}
