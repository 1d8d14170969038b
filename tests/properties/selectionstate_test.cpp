// Gathering the common values of the working selection: one figure of each kind, two figures
// that agree or differ (the markers), text boxes with their parts, background option and fonts,
// scale references, dimensions, additional items and the selection id.
#include "canvas/textboxselection.h"
#include "core/textroutines.h"
#include "editing/selection.h"
#include "inventory/projectinventory.h"
#include "platform/engine/styles.h"
#include "properties/selectionstate.h"
#include "selectionfixture.h"

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <numbers>

using selectiontest::Label;

namespace {

// Must match the name the fixture's Select uses, or the gathering would read a different
// selection.
const QString Working = QStringLiteral("0");

class SelectionGather : public selectiontest::SelectionTest
{
protected:
    // Returns a reference to the global state, which the next Gathered call overwrites. A test
    // that needs an earlier result copies it, as the id test does.
    const SelectionState &Gathered()
    {
        GatherSelectionProperties(Working);
        return CurrentSelection();
    }
    double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
};

TEST_F(SelectionGather, AnEmptySelectionLeavesEveryValueNotSet)
{
    // The first pass has no working selection at all; the second has one that exists but is empty.
    // Both must give the same "not set" state.
    for (bool exists : {false, true}) {
        if (exists)
            Select({});
        const SelectionState &s = Gathered();
        EXPECT_FALSE(s.HasItems);
        EXPECT_EQ(s.SelectionId, 0);
        EXPECT_EQ(s.MainCategoryBits | s.SubCategoryBits | s.DrawingToolBits | s.InteractTypeBits,
                  0);
        EXPECT_TRUE(s.ItemTypes.empty() && s.ItemVariants.empty());
        EXPECT_EQ(s.FillType, NotSupportedFillType);
        const double values[] = {s.Rotation, s.PenWidth,   s.HatchAngle,     s.Length,
                                 s.Height,   s.ScaleValue, s.ExtensionLine1, s.ExtensionLine2};
        // The index is streamed so that a failure names which value was set.
        for (size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(values[i], NotSetValue) << i;
        for (int32_t v :
             {s.PenColor, s.PenStyle, s.FillMode, s.FillColor, s.FillBkColor, s.ScaleReference,
              s.TextBoxTextStatus, s.DimensionTextStatus, s.MainInventoryIndex})
            EXPECT_EQ(v, NotSetValue);
        EXPECT_EQ(s.ImageFileName, QVariant(NotSetValue));
        EXPECT_EQ(s.Font, FontSettings());
    }
}

TEST_F(SelectionGather, OneFigureOfEachKind)
{
    struct Case
    {
        const char *what;
        std::function<void()> make;
        std::function<void(const SelectionState &)> check;
    };
    const std::vector<Case> cases = {
        {"line", [&] { Line(Label(1, 0, -1)); },
         [](const SelectionState &s) {
             EXPECT_TRUE(s.HasItems);
             // The bit is 1 shifted by the negated kind in every case here: -1 gives 2, -3 gives
             // 8, -7 gives 128, and -10 gives 1024.
             EXPECT_EQ(s.DrawingToolBits, 1 << 1);
             // The fixture's default line runs from (0,0) to (3,4), so its length is 5.
             EXPECT_EQ(s.Length, 5);
             EXPECT_EQ(s.Height, NotSetValue); // a line has no height
             EXPECT_EQ(s.FillMode, NotSetValue);
             EXPECT_EQ(s.FillType, QString());
         }},
        {"rectangle", [&] { Rect(Label(1, 0, -3), 2, 1)->setFillMode(12); },
         [](const SelectionState &s) {
             EXPECT_EQ(s.DrawingToolBits, 1 << 3);
             EXPECT_EQ(s.Length, 2);
             EXPECT_EQ(s.Height, 1);
             EXPECT_EQ(s.FillMode, 12);
         }},
        {"circle",
         [&] {
             auto *c = Add<engine::CircleFigure>(engine::ObjectKind::Circle, Label(1, 0, -4));
             c->setRadius(1.5);
         },
         [](const SelectionState &s) {
             // The length of a circle is its diameter: a radius of 1.5 gives 3.
             EXPECT_EQ(s.Length, 3);
             EXPECT_EQ(s.Height, NotSetValue);
         }},
        {"arc", [&] { Polyline(Label(1, 0, -6), 0.5); },
         [](const SelectionState &s) {
             EXPECT_EQ(s.ArcBulge, 0.5);
             EXPECT_EQ(s.FillMode, NotSetValue); // arcs are never filled
         }},
        {"polyline", [&] { Polyline(Label(1, 0, -2)); },
         [](const SelectionState &s) {
             EXPECT_EQ(s.ArcBulge, NotSetValue);
             EXPECT_DOUBLE_EQ(s.Length, 2);
             EXPECT_DOUBLE_EQ(s.Height, 1);
         }},
        {"text", [&] { Add<engine::TextFigure>(engine::ObjectKind::Text, Label(1, 0, -7)); },
         [](const SelectionState &s) {
             EXPECT_EQ(s.FillType, NotSupportedFillType);
             EXPECT_EQ(s.HatchAngle, NotSetValue);
             EXPECT_EQ(s.PenWidth, NotSetValue);
             EXPECT_EQ(s.TextBoxTextStatus, NotSetValue); // a text alone is no text box
         }},
        {"dimension",
         [&] {
             // Interact type 1 is set in label field 5, and the url holds "1" and "Panel"
             // separated by QChar(127). These give the text status 1 and the text "Panel".
             auto *d = Dimension(Label(1, 0, -10, 0, 1), {0, 0}, {4, 0}, {0, 1});
             d->setUrl(QStringLiteral("1") + QChar(127) + QStringLiteral("Panel"));
         },
         [](const SelectionState &s) {
             EXPECT_EQ(s.DrawingToolBits, 1024);
             EXPECT_EQ(s.Length, 4);
             EXPECT_EQ(s.ExtensionLine1, 1);
             EXPECT_EQ(s.ExtensionLine2, NotSetValue); // only for interact type 2
             EXPECT_EQ(s.DimensionDisplay, 1);
             EXPECT_EQ(s.DimensionTextStatus, 1);
             EXPECT_EQ(s.DimensionText, QStringLiteral("Panel"));
             EXPECT_GT(s.Font.FontSize, 0);
             EXPECT_EQ(s.Font.HorJustify, 0);
         }},
        {"smart block",
         [&] {
             // Kind 10101 with field 15 set to "1" gives scale reference 1. The insert's own 0.75
             // scale becomes ScaleValue.
             Insert(Label({{1, "1"}, {3, "10101"}, {15, "1"}}), 0.75);
         },
         [](const SelectionState &s) {
             EXPECT_EQ(s.ItemTypes, std::vector<int32_t>{10101});
             EXPECT_EQ(s.ScaleValue, 0.75);
             EXPECT_EQ(s.ScaleReference, 1);
             EXPECT_EQ(s.FillColor, NotSetValue); // inserts carry no fill
             EXPECT_EQ(s.SmartBlockDescriptionStatus, 1);
             EXPECT_EQ(s.SmartBlockDescription, QStringLiteral("<No Description Available>"));
         }},
        {"power symbol",
         [&] {
             Insert(Label({{1, "1"}, {2, "4"}, {3, "40"}, {10, "150"}, {16, "RECEPTACLES"}}));
         },
         [](const SelectionState &s) {
             EXPECT_EQ(s.ItemTypes, std::vector<int32_t>{40});
             // The insert keeps its default scale of 1, yet ScaleValue is 1.5, read from label
             // field 10 ("150") for this kind.
             EXPECT_EQ(s.ScaleValue, 1.5);
             EXPECT_EQ(s.ScaleReference, NotSetValue);
             EXPECT_EQ(s.InventoryCategory, QStringLiteral("RECEPTACLES"));
             EXPECT_EQ(s.MainInventoryIndex, 0);
         }},
        {"sweeping wire", [&] { Polyline(Label(1, 4, 254, 3), 0.25); },
         [](const SelectionState &s) {
             // The kind 254 and variant 3 come from label fields 3 and 4.
             EXPECT_EQ(s.ItemTypes, std::vector<int32_t>{254});
             EXPECT_EQ(s.ItemVariants, std::vector<int32_t>{3});
             EXPECT_EQ(s.WireBulge, 0.25);
             EXPECT_EQ(s.ScaleValue, NotSetValue); // only inserts scale
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentProject().Reset();
        c.make();
        SelectAll();
        c.check(Gathered());
    }
}

TEST_F(SelectionGather, EqualValuesShowAndDifferentOnesGiveTheMarker)
{
    struct Case
    {
        const char *what;
        std::function<void(engine::RectFigure *, int which)> set;
        std::function<QVariant(const SelectionState &)> read;
        QVariant common, mixed;
    };
    // The angle goes into field 9 with 17 significant digits so the radians survive the text round
    // trip. Field 18 holds the hatch slider position.
    auto label = [](double angle, int hatchPosition) {
        return Label({{1, "1"},
                      {3, "-3"},
                      {9, QString::number(angle, 'g', 17)},
                      {18, QString::number(hatchPosition)}});
    };
    // Each row sets one member, the same on both rectangles or different on the second. Hatch
    // angles round half to even: 22.5° gives 22, and 23.5° would give 24. The fill type is trimmed
    // and upper-cased. Rotation is read in degrees from label field 9. Lengths are compared at
    // three decimals, so 2.0 and 2.01 differ.
    const std::vector<Case> cases = {
        {"pen colour",
         [](auto *f, int w) { f->setPenColor(engine::FigureColor::fromIndex(w ? 5 : 3)); },
         [](const SelectionState &s) { return QVariant(s.PenColor); }, 3, MixedValue},
        {"pen width", [](auto *f, int w) { f->setPenWidth(w ? 0.05 : 0.02); },
         [](const SelectionState &s) { return QVariant(s.PenWidth); }, 0.02, MixedValue},
        {"fill mode", [](auto *f, int w) { f->setFillMode(w ? 0 : 12); },
         [](const SelectionState &s) { return QVariant(s.FillMode); }, 12, MixedValue},
        {"fill colour",
         [](auto *f, int w) { f->setFillColor(engine::FigureColor::fromIndex(w ? 9 : 2)); },
         [](const SelectionState &s) { return QVariant(s.FillColor); }, 2, MixedValue},
        {"fill back colour",
         [](auto *f, int w) { f->setFillBkColor(engine::FigureColor::fromIndex(w ? 9 : 4)); },
         [](const SelectionState &s) { return QVariant(s.FillBkColor); }, 4, MixedValue},
        {"hatch angle, halves to even",
         [&](auto *f, int w) { f->setHatchAngle(Radians(w ? 23.5 : 22.5)); },
         [](const SelectionState &s) { return QVariant(s.HatchAngle); }, 22.0, MixedValue},
        {"fill type in upper case",
         [](auto *f, int w) { f->setHatchBlock(w ? "BRICK" : "ansi31 "); },
         [](const SelectionState &s) { return QVariant(s.FillType); }, "ANSI31", MixedFillType},
        {"rotation in degrees",
         [&](auto *f, int w) { f->setLabel(label(Radians(w ? 45 : 30), 10)); },
         [](const SelectionState &s) { return QVariant(s.Rotation); }, 30.0, MixedRotation},
        {"hatch-scale position", [&](auto *f, int w) { f->setLabel(label(0, w ? 60 : 10)); },
         [](const SelectionState &s) { return QVariant(s.HatchScalePosition); }, 10, MixedValue},
        {"length at three decimals", [](auto *f, int w) { f->setWidth(w ? 2.01 : 2.0); },
         [](const SelectionState &s) { return QVariant(s.Length); }, 2.0, MixedValue},
    };
    for (const Case &c : cases) {
        for (int differ : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (differ ? " (different)" : " (equal)"));
            CurrentProject().Reset();
            // Both rectangles start with the same label so that only the member under test can
            // differ.
            auto *a = Rect(label(0, 10)), *b = Rect(label(0, 10));
            c.set(a, 0);
            c.set(b, differ);
            SelectAll();
            const QVariant got = c.read(Gathered());
            const QVariant want = differ ? c.mixed : c.common;
            // Fill types and markers may be strings, so those are compared as text and the rest as
            // numbers within a tolerance.
            if (got.typeId() == QMetaType::QString || want.typeId() == QMetaType::QString)
                EXPECT_EQ(got.toString(), want.toString());
            else
                EXPECT_NEAR(got.toDouble(), want.toDouble(), 1e-9);
        }
    }
    // Widths equal at three decimals keep the first one's value.
    CurrentProject().Reset();
    Rect(Label(1, 0, -3), 2.0004);
    Rect(Label(1, 0, -3), 2.0001);
    SelectAll();
    // 2.0004 and 2.0001 both round to 2.000, so they count as equal and the first figure's
    // unrounded width is reported.
    EXPECT_EQ(Gathered().Length, 2.0004);
}

TEST_F(SelectionGather, TextBoxPartsEachGiveTheirValue)
{
    DrawingToolState settings;
    settings.fillColor = 3;           // the text colour
    settings.textBackgroundColor = 4; // the box's back colour
    settings.penColor = 5;            // the frame colour
    settings.backgroundType = 1;      // transparent
    settings.textHorizontalAlignment = 6;
    settings.textVerticalAlignment = 1;
    TextBox(QStringLiteral("Panel A"), settings, {0, 0, 3, 1});
    SelectAll();
    // The one text box must have made at least the background, frame and primary.
    ASSERT_GE(All().size(), 3u);
    const SelectionState &s = Gathered();
    EXPECT_EQ(s.DrawingToolBits, 1 << 7);
    EXPECT_EQ(s.FillColor, 3);
    EXPECT_EQ(s.FillBkColor, 4);
    EXPECT_EQ(s.PenColor, 5);
    EXPECT_EQ(s.Opaque, 1);
    EXPECT_EQ(s.TextBoxTextStatus, 1);
    EXPECT_EQ(s.TextBoxText, QStringLiteral("Panel A"));
    // Measured once, through the frame.
    EXPECT_EQ(s.Length, 3);
    // The length and height come from the frame alone (3 by 1). The other parts are not measured a
    // second time.
    EXPECT_EQ(s.Height, 1);
    EXPECT_EQ(s.FillType, NotSupportedFillType);
    EXPECT_FALSE(s.Font.FontName.isEmpty());
    // No text style is given, so the size reported is the box's text height of 0.2 inches
    // converted to points.
    EXPECT_EQ(s.Font.FontSize, InchesToPoints(0.2));
    EXPECT_EQ(s.Font.HorJustify, 6);
    EXPECT_EQ(s.Font.VerJustify, 1);
    EXPECT_EQ(s.Font.Bold, 0);
}

TEST_F(SelectionGather, ATextBoxReadsOpaqueOrTransparentAsStoredAlsoWhileAClickShowsIt)
{
    // A click selects a box without grips and shows its background, a transparent one too; a
    // grip drag shows the frame. Neither changes the option the box keeps.
    struct Case
    {
        int32_t backgroundType;
        bool grips;
    };
    // Every pairing of stored option and grip mode must read back the stored option.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{0, true}, Case{1, true}}) {
        CurrentProject().Reset();
        DrawingToolState settings;
        settings.backgroundType = c.backgroundType;
        engine::Figure *primary = TextBox(QStringLiteral("Kitchen"), settings);
        // Emptied first, so the highlighting call alone fills the working selection. It must
        // report at least one figure.
        Select({});
        ASSERT_GT(HighlightSelectionTextBoxes(Working, primary, c.grips), 0);
        EXPECT_EQ(Gathered().Opaque, c.backgroundType)
            << "type " << c.backgroundType << (c.grips ? " with grips" : " without grips");
    }
    // Two boxes that differ give the marker.
    CurrentProject().Reset();
    // The second box is placed beside the first so that the two do not overlap.
    DrawingToolState transparent;
    transparent.backgroundType = 1;
    TextBox(QStringLiteral("A"));
    TextBox(QStringLiteral("B"), transparent, {4, 0, 3, 1});
    SelectAll();
    EXPECT_EQ(Gathered().Opaque, MixedValue);
}

TEST_F(SelectionGather, FontsCompareFieldByField)
{
    // Every style is named "T" with height 0.25, which is 18 points, the size expected in every
    // row that has a font.
    auto style = [](const char *font, int flags) {
        auto st = std::make_shared<engine::TextStyle>(QStringLiteral("T"));
        st->setFontName(QString::fromLatin1(font));
        st->setFlags(flags);
        st->setHeight(0.25);
        return st;
    };
    struct Case
    {
        const char *what;
        const char *font2;
        int flags2;
        const char *text2;
        FontSettings expected;
    };
    const int bold = engine::TextStyleFlag::Bold, italic = engine::TextStyleFlag::Italic;
    // FontSettings reads name, size, bold, italic and then the rest. A field that differs between
    // the two boxes becomes -1, or an empty name for the font. The case with different texts gives
    // the default FontSettings.
    const std::vector<Case> cases = {
        {"same font", "Liberation Sans", bold, "A", {"Liberation Sans", 18, 1, 0, 0, 0, 0, 0}},
        {"bold differs", "Liberation Sans", 0, "A", {"Liberation Sans", 18, -1, 0, 0, 0, 0, 0}},
        {"italic added",
         "Liberation Sans",
         bold | italic,
         "A",
         {"Liberation Sans", 18, 1, -1, 0, 0, 0, 0}},
        {"another font", "Liberation Serif", bold, "A", {"", 18, 1, 0, 0, 0, 0, 0}},
        // A font is gathered only for a common text.
        {"another text", "Liberation Sans", 0, "B", FontSettings()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentProject().Reset();
        DrawingToolState first, second;
        first.textStyle = style("Liberation Sans", bold);
        second.textStyle = style(c.font2, c.flags2);
        TextBox(QStringLiteral("A"), first, {0, 0, 3, 1});
        // The second box sits below the first at y 4, with its own style and possibly its own
        // text.
        TextBox(QString::fromLatin1(c.text2), second, {0, 4, 3, 1});
        SelectAll();
        EXPECT_EQ(Gathered().Font, c.expected);
    }
}

// Every figure here is made as an insert. It is the label's kind field that decides which rule
// applies, so even a "line" is an insert labelled -1.
TEST_F(SelectionGather, ScaleReferenceOfBlocksAndToolFigures)
{
    struct Case
    {
        const char *what;
        std::vector<QString> labels;
        int32_t expected;
    };
    // Blocks (10101) and graphic objects (10201) read field 15, and lines read field 12. Two
    // blocks on different scales give the mixed marker, while a block with a graphic object, or a
    // line with a symbol, gives "not set".
    const std::vector<Case> cases = {
        {"two blocks on the floor-plan scale",
         {Label({{3, "10101"}, {15, "1"}}), Label({{3, "10101"}, {15, "1"}})},
         1},
        {"blocks on both scales",
         {Label({{3, "10101"}, {15, "0"}}), Label({{3, "10101"}, {15, "1"}})},
         MixedValue},
        {"graphic objects on the page scale", {Label({{3, "10201"}, {15, "0"}})}, 0},
        {"a block and a graphic object",
         {Label({{3, "10101"}, {15, "1"}}), Label({{3, "10201"}, {15, "1"}})},
         NotSetValue},
        {"lines read field 12", {Label({{3, "-1"}, {12, "1"}})}, 1},
        {"a line and a symbol", {Label({{3, "-1"}, {12, "1"}}), Label(1, 4, 40)}, NotSetValue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentProject().Reset();
        // Every label becomes an insert with the default scale.
        for (const QString &l : c.labels)
            Insert(l);
        SelectAll();
        EXPECT_EQ(Gathered().ScaleReference, c.expected);
    }
    // A line and a symbol: tools and items mixed, no variants gathered.
    EXPECT_TRUE(CurrentSelection().MixedToolsAndItems);
    // The state checked here is the one left by the last case, a line with a symbol.
    EXPECT_TRUE(CurrentSelection().ItemVariants.empty());
}

TEST_F(SelectionGather, DimensionExtensionLinesAtThreeDecimals)
{
    // Interact type 2 gathers both lines; the second keeps the first value as measured.
    Dimension(Label(1, 0, -10, 0, 2), {0, 0}, {4, 0}, {0, 1.0004});
    Dimension(Label(1, 0, -10, 0, 2), {0, 5}, {4, 5}, {0, 6.0001});
    SelectAll();
    const SelectionState &s = Gathered();
    // Interact type 2 sets bit 1 << 2.
    EXPECT_EQ(s.InteractTypeBits, 4);
    EXPECT_EQ(s.ExtensionLine1, 1.0);
    EXPECT_NEAR(s.ExtensionLine2, 1.0004, 1e-9);
    EXPECT_EQ(GetDimensionExtensionLine1Length(Working), 1.0);

    // A third, longer one makes both mixed; a line among them ends the walk.
    Dimension(Label(1, 0, -10, 0, 2), {0, 9}, {4, 9}, {0, 11});
    // The third dimension's offset is 11 - 9 = 2, which differs from about 1, so both extension
    // lines become mixed.
    SelectAll();
    EXPECT_EQ(Gathered().ExtensionLine1, MixedValue);
    EXPECT_EQ(CurrentSelection().ExtensionLine2, MixedValue);
    // After this line is added, the walk stops at a figure that is not a dimension, and the getter
    // reports "not set".
    Line(Label(1, 0, -1));
    SelectAll();
    EXPECT_EQ(GetDimensionExtensionLine1Length(Working), NotSetValue);
    EXPECT_EQ(GetCommonLength(4, Working), NotSetValue); // demands lines only
}

TEST_F(SelectionGather, ImagesCompareTheirFileNames)
{
    // The files live in a temporary directory, so setImageFileName gets a real file to load.
    QTemporaryDir dir;
    auto picture = [&](const QString &name) {
        const QString path = dir.filePath(name);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path);
        return path;
    };
    const QString a = picture(QStringLiteral("panel.png")), b = picture(QStringLiteral("yard.png"));
    auto image = [&](const QString &path) {
        auto *f = Add<engine::ImageFigure>(engine::ObjectKind::Image, Label(1, 0, -9));
        // An ASSERT here returns only from this lambda, not from the test.
        ASSERT_TRUE(f->setImageFileName(path).ok());
        // The tooltip is made different from the path so the test proves the file name is what
        // gets compared.
        f->setToolTip(QStringLiteral("not the file name"));
    };
    image(a);
    image(a);
    SelectAll();
    EXPECT_EQ(Gathered().ImageFileName.toString(), a);
    image(b);
    SelectAll();
    EXPECT_EQ(Gathered().ImageFileName, QVariant(MixedValue));
    Line(Label(1, 0, -1));
    SelectAll();
    // Any figure that is not an image among them makes the value "not set" rather than mixed.
    EXPECT_EQ(Gathered().ImageFileName, QVariant(NotSetValue));
}

TEST_F(SelectionGather, AdditionalItemsCommonToEveryFigure)
{
    struct Case
    {
        const char *what;
        std::vector<std::pair<QString, QString>> figures; // items, quantities
        QString common, quantities, uncommon;
    };
    // Label field 19 lists the items and field 20 their quantities, both separated by semicolons.
    // A quantity that differs between figures shows as " ". An empty item drops out together with
    // its quantity, for example the 9 in "1;9;2".
    const std::vector<Case> cases = {
        {"same items in another order", {{"5;7", "1;2"}, {"7;5", "2;1"}}, "7;5", "2;1", ""},
        {"one item on one figure only", {{"5;7", "1;2"}, {"7", "2"}}, "7", "2", "5"},
        {"quantities that differ are blank", {{"5;7", "1;2"}, {"5;7", "3;2"}}, "5;7", " ;2", ""},
        {"an empty entry goes with its quantity",
         {{"7;;3", "1;9;2"}, {";7;3", ";1;2"}},
         "7;3",
         "1;2",
         ""},
        // The last case's figures stay for the check below.
        {"no items in common", {{"5", "1"}, {"9", "1"}}, "", "", "9;5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentProject().Reset();
        // Each pair becomes one power insert with category RECEPTACLES, so the walk reads its
        // items.
        for (const auto &[items, counts] : c.figures)
            Insert(Label(
                {{1, "1"}, {2, "4"}, {3, "40"}, {16, "RECEPTACLES"}, {19, items}, {20, counts}}));
        SelectAll();
        const SelectionState &s = Gathered();
        EXPECT_EQ(s.AdditionalItems, c.common);
        EXPECT_EQ(s.AdditionalQuantities, c.quantities);
        EXPECT_EQ(s.UncommonAdditionalItems, c.uncommon);
    }
    // A figure without an inventory category stops the walk with what came before.
    Insert(Label(1, 4, 40));
    // This adds a figure with no field 16 to the two figures from the last case.
    SelectAll();
    QString common, quantities, uncommon;
    // The walk stops at that figure and returns "-2". The outputs keep what was gathered before
    // it: nothing in common, with 9 and 5 uncommon.
    EXPECT_EQ(GetCommonAdditionalItems(Working, common, quantities, uncommon), "-2");
    EXPECT_EQ(common, QStringLiteral(""));
    EXPECT_EQ(uncommon, QStringLiteral("9;5"));
}

TEST_F(SelectionGather, EachGatheringWithFiguresGetsANewId)
{
    Line(Label(1, 0, -1));
    SelectAll();
    // This is filled first to show that a gathering with figures empties it.
    PreviousSelectionHandles() = QStringLiteral("A1,A2");
    GatherSelectionProperties(Working);
    // A copy, since the next gathering overwrites the global state.
    const SelectionState first = CurrentSelection();
    EXPECT_GT(first.SelectionId, 0);
    EXPECT_TRUE(PreviousSelectionHandles().isEmpty());
    // The same figures gathered again: the same values under a new id.
    GatherSelectionProperties(Working);
    EXPECT_GT(CurrentSelection().SelectionId, first.SelectionId);
    // The ids differ, yet the values compare equal, so the comparison leaves the id out.
    EXPECT_TRUE(SelectionValuesEqual(first, CurrentSelection()));
    // Changing one value must be enough to make the states differ.
    CurrentSelection().PenWidth = 0.5;
    EXPECT_FALSE(SelectionValuesEqual(first, CurrentSelection()));
    // Reset with clear empties the working selection.
    ResetSelectionProperties(true);
    EXPECT_EQ(CurrentSelection().WorkingSelection()->count(), 0);
    // A selection cleared by the reset gathers as empty again, with id 0, as in the
    // empty-selection test.
    EXPECT_EQ(Gathered().SelectionId, 0);
}

} // namespace
