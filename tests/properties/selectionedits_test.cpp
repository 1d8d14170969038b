// Every editor of the properties panel over the working selection: the figures' members after
// the change, one undo step with the editor's caption, and undo and redo giving back the
// figures byte for byte.
#include "canvas/textboxlayout.h"
#include "editfixture.h"
#include "platform/helper/klvdll.h"
#include "properties/filledits.h"
#include "properties/scaleedits.h"
#include "properties/styleedits.h"
#include "properties/textedits.h"

#include <cmath>
#include <functional>

using namespace edittest;

namespace {

// Reduces a FigureColor to its palette index, so the expectations compare plain ints with the
// index handed to ApplyColorButton.
int ColorOf(const engine::FigureColor &c)
{
    return c.ColorIndex();
}

// Returns field n of the figure's comma-separated label; the cases read field 10 (typed scale
// percent), 12 (scale reference) and 18 (hatch slider position or base scale) through it.
QString LabelField(const engine::Figure *f, int n)
{
    return GetDelimitedField(f->Label(), n, QStringLiteral(","));
}

// The parts of a text box by part code.
engine::Figure *Part(engine::Document &doc, int code)
{
    // Linear walk over the document that returns the first figure whose url part code matches, or
    // nullptr. With a single text box in the drawing each code occurs once, and the callers
    // dereference the result without a check, so they need a text box to exist.
    for (const auto &f : doc.Figures())
        if (ISOBJECTPARTOFTEXTBOX(f->url()) == code)
            return f.get();
    return nullptr;
}

QString LongText()
{
    // Long enough that the layout breaks it into several line texts, which the "laid out again"
    // case needs so that url field 6 lists at least one handle.
    return QStringLiteral("Panel A feeds the kitchen, the laundry and the garage door opener");
}

} // namespace

// Empty subclass that gives this suite its own name while using EditTest's makers, select, Saved
// and ExpectOneStep.
class SelectionEdits : public EditTest
{
};

TEST_F(SelectionEdits, EachEditorIsOneUndoStepWithItsCaption)
{
    // One row of the table: the setup builds and selects figures and returns a check closed over
    // them, the edit runs the panel editor, and the caption is the undo text it must record.
    struct Case
    {
        const char *name;
        // Makes and selects the figures; returns the check run after the edit.
        std::function<std::function<void()>(SelectionEdits &)> setup;
        // Takes no arguments and acts on whatever the setup selected, so it works only after setup
        // has run.
        std::function<void()> edit;
        const char *caption;
    };
    // The caption prefix follows the selection: a single rectangle gives "Rectangle ...", two
    // figures give "Group ...", and text box parts give "Text Box ...".
    const Case cases[] = {
        {"pen colour of one rectangle",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *r = t.Rect();
             t.select({r});
             // The check runs right after the edit and before ExpectOneStep undoes anything, so
             // the captured pointer still names the edited figure.
             return [r] { EXPECT_EQ(ColorOf(r->PenColor()), 3); };
         },
         [] { EXPECT_TRUE(ApplyColorButton(0, PaletteUsage::Selection, 3)); },
         "Rectangle Color Change"},
        {"pen colour of a group",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *a = t.Rect(0), *b = t.Rect(10);
             t.select({a, b});
             return [a, b] {
                 EXPECT_EQ(ColorOf(a->PenColor()), 3);
                 EXPECT_EQ(ColorOf(b->PenColor()), 3);
             };
         },
         [] { ApplyColorButton(0, PaletteUsage::Selection, 3); }, "Group Color Change"},
        {"pen colour of a wall fills it too",
         [](SelectionEdits &t) -> std::function<void()> {
             // On a wall, button 0 changes the pen and the fill together, unlike a rectangle where
             // only the pen changes.
             auto *w = t.Wall();
             t.select({w});
             return [w] {
                 EXPECT_EQ(ColorOf(w->PenColor()), 3);
                 EXPECT_EQ(ColorOf(w->FillColor()), 3);
             };
         },
         [] { ApplyColorButton(0, PaletteUsage::Selection, 3); }, "Wall Color Change"},
        {"pen colour of a text box is its frame colour",
         [](SelectionEdits &t) -> std::function<void()> {
             engine::Figure *p = t.TextBox();
             t.SelectTextBox(p);
             // The part with code 4 is checked as the background and code 3 as the frame. The
             // button 0 colour lands on the background's pen, not on the primary's.
             engine::Figure *bg = Part(t.doc(), 4), *frame = Part(t.doc(), 3);
             // Read before the edit so the check can show that the frame keeps its old colour.
             const int frameColor = ColorOf(frame->PenColor());
             return [p, bg, frame, frameColor] {
                 EXPECT_EQ(ColorOf(bg->PenColor()), 9);
                 EXPECT_NE(ColorOf(p->PenColor()), 9);
                 EXPECT_EQ(ColorOf(frame->PenColor()), frameColor)
                     << "the boundary keeps its colour";
             };
         },
         [] { ApplyColorButton(0, PaletteUsage::Selection, 9); }, "Text Box Color Change"},
        {"fill colour of a text box is its text colour",
         [](SelectionEdits &t) -> std::function<void()> {
             engine::Figure *p = t.TextBox(QStringLiteral("Kitchen lights over the island bench"));
             t.SelectTextBox(p);
             // Captures the fixture by reference; it outlives the loop iteration that calls the
             // check.
             return [&t, p] {
                 EXPECT_EQ(ColorOf(p->PenColor()), 4);
                 // Field 6 of the primary's url lists the handles of its line texts, separated by
                 // commas. Each of them must take the text colour as well.
                 const QStringList lines = GetDelimitedField(p->url(), 6, Sep).split(',');
                 for (const QString &h : lines) {
                     // Skips empty entries, for example the one an ending comma would leave.
                     if (!h.isEmpty()) {
                         EXPECT_EQ(ColorOf(t.doc().FindFromHandle(h)->PenColor()), 4);
                     }
                 }
                 // Button 1 changes only the text, so the background's fill must not pick up index
                 // 4.
                 EXPECT_NE(ColorOf(Part(t.doc(), 4)->FillColor()), 4);
             };
         },
         [] { ApplyColorButton(1, PaletteUsage::Selection, 4); }, "Text Box Color Change"},
        {"back colour of a text box fills its background",
         [](SelectionEdits &t) -> std::function<void()> {
             t.SelectTextBox(t.TextBox());
             // On a text box, button 2 fills the background part, while on a rectangle the same
             // button sets FillBkColor.
             return [&t] { EXPECT_EQ(ColorOf(Part(t.doc(), 4)->FillColor()), 6); };
         },
         [] { ApplyColorButton(2, PaletteUsage::Selection, 6); }, "Text Box Color Change"},
        {"back colour of a rectangle",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *r = t.Rect();
             t.select({r});
             return [r] { EXPECT_EQ(ColorOf(r->FillBkColor()), 6); };
         },
         [] { ApplyColorButton(2, PaletteUsage::Selection, 6); }, "Rectangle Color Change"},
        {"line style",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *r = t.Rect();
             t.select({r});
             // The panel index goes through PenStyleEngineValue, so the figure stores the mapped
             // engine style and not a raw 3.
             return [r] { EXPECT_EQ(r->PenStyle(), PenStyleEngineValue(3)); };
         },
         [] { EXPECT_TRUE(ApplyLineStyle(3)); }, "Rectangle Line Style Change"},
        {"point size of a group",
         [](SelectionEdits &t) -> std::function<void()> {
             engine::Figure *a = t.Rect(0), *b = t.Wall();
             t.select({a, b});
             return [a, b] {
                 // Twelve points give both the rectangle and the wall the same width. The rule
                 // that turns 36 points into 0.5 in the drawing-tool test gives about 1/6 here.
                 EXPECT_NEAR(a->PenWidth(), 0.166666668, 1e-9);
                 EXPECT_NEAR(b->PenWidth(), 0.166666668, 1e-9);
             };
         },
         [] { ApplyPointSizeText(QStringLiteral("12")); }, "Group Point Size Change"},
        {"transparent text box hides its background",
         [](SelectionEdits &t) -> std::function<void()> {
             t.SelectTextBox(t.TextBox());
             return [&t] {
                 engine::Figure *bg = Part(t.doc(), 4);
                 // Transparency hides the background part and also writes "1" into field 4 of its
                 // url, so both must change and both must come back on undo.
                 EXPECT_EQ(bg->HighLight(), engine::DisplayState::Hidden);
                 EXPECT_EQ(GetDelimitedField(bg->url(), 4, Sep), "1");
             };
         },
         [] { ApplyOpaqueOption(1); }, "Text Box Opaque Change"},
        {"filled",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *r = t.Rect();
             t.select({r});
             return [r] { EXPECT_EQ(r->FillMode(), engine::FillModes::Pattern); };
         },
         [] { ApplyFilledOption(1); }, "Rectangle Fill Change"},
        {"a pattern takes each figure's own slider position",
         [](SelectionEdits &t) -> std::function<void()> {
             // The two labels differ only in field 18 (1 against 100). One fill type row must
             // therefore give a different hatch scale to each figure: 0.004 at position 1 and 0.1
             // at position 100 for BRICK.
             auto *a = t.Rect(0, "1,0,-3,0,1,1,1,0,0,0,0,0,Rectangle,,,,,1");
             auto *b = t.Rect(10, "1,0,-3,0,1,1,1,0,0,0,0,0,Rectangle,,,,,100");
             t.select({a, b});
             return [a, b] {
                 EXPECT_EQ(a->HatchBlock(), "BRICK");
                 EXPECT_DOUBLE_EQ(a->HatchScale(), 0.004);
                 EXPECT_DOUBLE_EQ(b->HatchScale(), 0.1);
             };
         },
         [] { EXPECT_EQ(ApplyFillTypeRow(22), "BRICK"); }, "Group Hatch Style Change"},
        {"hatch scale; a solid fill keeps its scale",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *a = t.Rect(0), *b = t.Rect(10);
             // A hatched and a solid figure share the edit. Only the hatched one takes the
             // slider's scale, but both store the position 50 in label field 18.
             a->setHatchBlock(QStringLiteral("ANSI31"));
             b->setHatchBlock(QStringLiteral("SOLID"));
             b->setHatchScale(7);
             t.select({a, b});
             return [a, b] {
                 EXPECT_DOUBLE_EQ(a->HatchScale(),
                                  HatchScaleForSlider(50, QStringLiteral("ANSI31")));
                 EXPECT_EQ(LabelField(a, 18), "50");
                 EXPECT_DOUBLE_EQ(b->HatchScale(), 7);
                 EXPECT_EQ(LabelField(b, 18), "50");
             };
         },
         [] { ApplyHatchScalePosition(50); }, "Group Hatch Scale Change"},
        {"hatch angle",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *r = t.Rect();
             t.select({r});
             // Degrees typed into the panel are stored in radians: 45 becomes π/4.
             return [r] { EXPECT_NEAR(r->HatchAngle(), M_PI / 4, 1e-12); };
         },
         [] { ApplyHatchAngle(45); }, "Hatch Angle Change"},
        {"scale reference",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *r = t.Rect();
             t.select({r});
             // The scale reference is kept as text in label field 12 rather than in a figure
             // member.
             return [r] { EXPECT_EQ(LabelField(r, 12), "1"); };
         },
         [] { ApplyScaleReference(1); }, "Rectangle Scale Type Change"},
        {"bulge of an arc",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *a = t.Arc();
             t.select({a});
             return [a] {
                 // The entry "50" is a percentage: the arc's bulge becomes 0.5, and the
                 // selection-wide bulge read for the working selection agrees.
                 EXPECT_DOUBLE_EQ(a->GetBulge(BulgeSegment), 0.5);
                 EXPECT_DOUBLE_EQ(GetSelectionBulge(WorkingSelectionName), 0.5);
             };
         },
         [] { EXPECT_TRUE(ApplyBulgeEntry(QStringLiteral("50")).ok); }, "Arc Bulge Change"},
        {"typed symbol scale",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *s = t.Symbol(0);
             t.select({s});
             return [s] {
                 // A typed 150 becomes a factor of 1.5 on both axes, while label field 10 keeps
                 // the percent figure.
                 EXPECT_DOUBLE_EQ(s->Xscale(), 1.5);
                 EXPECT_DOUBLE_EQ(s->Yscale(), 1.5);
                 EXPECT_EQ(LabelField(s, 10), "150");
                 EXPECT_EQ(LabelField(s, 18), "1") << "the base scale is stored first";
             };
         },
         [] { EXPECT_TRUE(ApplyTypedScale(150, 10, 1000).ok); }, "Scale"},
        {"font of a text box",
         [](SelectionEdits &t) -> std::function<void()> {
             engine::Figure *p = t.TextBox();
             t.SelectTextBox(p);
             return [&t, p] {
                 auto *text = engine::figure_cast<engine::TextFigure>(p);
                 // The edit passes a name with spaces around it, and the style stores it trimmed.
                 EXPECT_EQ(t.doc().TextStyles().FindName(text->StyleName())->FontName(),
                           "DejaVu Serif");
             };
         },
         [] { ApplyFontName(QStringLiteral(" DejaVu Serif ")); }, "Text Style Change"},
        {"text of a text box, laid out again",
         [](SelectionEdits &t) -> std::function<void()> {
             engine::Figure *p = t.TextBox();
             t.SelectTextBox(p);
             return [&t, p] {
                 const QString text = LongText();
                 auto *primary = engine::figure_cast<engine::TextFigure>(p);
                 // The new text is stored twice in the url: plain in field 4 and encoded in field
                 // 5.
                 EXPECT_EQ(GetDelimitedField(p->url(), 4, Sep), text);
                 EXPECT_EQ(GetDelimitedField(p->url(), 5, Sep), EncodeTextSpaces(text));
                 // The primary figure shows only the first laid-out line, so its string is a
                 // prefix of the full text.
                 EXPECT_TRUE(text.startsWith(primary->TextString())) << "line 1 of the new text";
                 const QStringList lines =
                     GetDelimitedField(p->url(), 6, Sep).split(',', Qt::SkipEmptyParts);
                 EXPECT_FALSE(lines.isEmpty()) << "the box holds more than one line";
                 for (const QString &h : lines) {
                     engine::Figure *line = t.doc().FindFromHandle(h);
                     // An ASSERT inside the check returns only from this lambda. The loop still
                     // goes on to ExpectOneStep for this case.
                     ASSERT_TRUE(line);
                     EXPECT_TRUE(t.working().contains(line)) << "new lines join the selection";
                     EXPECT_EQ(line->HighLight(), engine::DisplayState::Drawn);
                 }
             };
         },
         [] { ApplyTextChanges(LongText(), QString()); }, "Text Change"},
        {"alignments of a text box",
         [](SelectionEdits &t) -> std::function<void()> {
             engine::Figure *p = t.TextBox();
             t.SelectTextBox(p);
             return [p] {
                 // Panel index 2 maps to Right. The drawing-tool test shows index 1 maps to
                 // Center.
                 EXPECT_EQ(engine::figure_cast<engine::TextFigure>(p)->HorJustify(),
                           engine::HorJustify::Right);
             };
         },
         [] { ApplyHorizontalAlignment(2); }, "Text Horizontal Alignment Change"},
        {"vertical alignment of a text box",
         [](SelectionEdits &t) -> std::function<void()> {
             engine::Figure *p = t.TextBox();
             t.SelectTextBox(p);
             // The vertical alignment is not a text figure member; it is field 3 of the primary's
             // url.
             return [p] { EXPECT_EQ(GetDelimitedField(p->url(), 3, Sep), "2"); };
         },
         [] { ApplyVerticalAlignment(2); }, "Text Vertical Alignment Change"},
        {"bold text box",
         [](SelectionEdits &t) -> std::function<void()> {
             engine::Figure *p = t.TextBox();
             t.SelectTextBox(p);
             return [&t, p] {
                 auto *text = engine::figure_cast<engine::TextFigure>(p);
                 // The named text style, which other texts may share, and the figure's own flag
                 // must both end at the same value.
                 EXPECT_EQ(t.doc().TextStyles().FindName(text->StyleName())->flags(), 1026);
                 EXPECT_EQ(text->flag(), 1026);
             };
         },
         [] { ApplyFontOption(0, true); }, "Text Font Option Change"},
        {"own text of a dimension",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *d = t.Dimension(10);
             t.select({d});
             return [d] {
                 // Empty text resets a dimension to its own text: dimText becomes a single space,
                 // url field 1 becomes "1" and field 2 becomes " ".
                 EXPECT_EQ(d->dimText(), " ");
                 EXPECT_EQ(GetDelimitedField(d->url(), 1, Sep), "1");
                 EXPECT_EQ(GetDelimitedField(d->url(), 2, Sep), " ");
             };
         },
         [] { EXPECT_TRUE(ApplyTextChanges(QString(), QString())); }, "Text Change"},
        {"font size of two dimensions",
         [](SelectionEdits &t) -> std::function<void()> {
             auto *a = t.Dimension(10), *b = t.Dimension(20);
             t.select({a, b});
             return [&t, a, b] {
                 // Both dimensions must end on one dim style. 18 points give a text height of
                 // 0.25, that is 18/72.
                 EXPECT_EQ(a->StyleName(), b->StyleName());
                 EXPECT_NEAR(t.doc().DimStyles().FindName(a->StyleName())->TextHeight(), 0.25,
                             1e-9);
             };
         },
         [] { ApplyFontSizeText(QStringLiteral("18")); }, "Group Text Size Change"},
    };
    // Each case starts from a fresh fixture. TearDown followed by SetUp clears the drawing and the
    // undo history, so a step from an earlier case cannot be counted here.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Setup comes before the snapshot, so the created figures are part of "before" and only
        // the edit itself counts as a step.
        const std::function<void()> check = c.setup(*this);
        const QByteArray before = Saved();
        c.edit();
        // The check runs before ExpectOneStep, because that call undoes and redoes the edit and
        // compares the bytes with "before".
        check();
        ExpectOneStep(QString::fromLatin1(c.caption), before);
    }
}

TEST_F(SelectionEdits, ACancelledOrIdleEditRecordsNoStep)
{
    auto *r = Rect();
    // The colour is set before the snapshot, so applying index 3 again later is an edit that
    // changes nothing.
    r->setPenColor(engine::FigureColor::fromIndex(3));
    select({r});
    const QByteArray before = Saved();
    // Index 0 is treated as a cancelled picker: the call reports false and nothing is touched.
    EXPECT_FALSE(ApplyColorButton(0, PaletteUsage::Selection, 0)) << "picker cancelled";
    EXPECT_FALSE(ApplyLineStyle(0));
    EXPECT_FALSE(ApplyColorButton(3, PaletteUsage::Selection, 5)) << "button 3 has no colour";
    // Symbol usage does not act on the working selection, so it reports false here.
    EXPECT_FALSE(ApplyColorButton(1, PaletteUsage::Symbol, 5));
    // Its result is not asserted. The two checks below show that a no-op change records no step
    // and leaves the saved bytes the same.
    ApplyColorButton(0, PaletteUsage::Selection, 3); // the colour it already has
    EXPECT_EQ(UndoableStepCount(), 0);
    EXPECT_EQ(Saved(), before);
    // With nothing selected the point size runs on the empty selection and records nothing.
    working().RemoveAll();
    // The selection still exists but is empty; the editor runs and must not push a step.
    ApplyPointSizeText(QStringLiteral("12"));
    EXPECT_EQ(UndoableStepCount(), 0);
}

TEST_F(SelectionEdits, TheActiveDrawingToolTakesTheValueWithoutAStep)
{
    auto *r = Rect();
    select({r});
    const QByteArray before = Saved();
    // With a tool code set, the editors write into this state instead of the selected rectangle.
    DrawingToolState &t = ActiveDrawingTool();
    t.toolCode = RectangleTool;
    ApplyColorButton(0, PaletteUsage::DrawingTool, 3);
    ApplyColorButton(1, PaletteUsage::DrawingTool, 4);
    ApplyColorButton(2, PaletteUsage::DrawingTool, 6);
    ApplyLineStyle(2);
    ApplyPointSizeText(QStringLiteral("36"));
    ApplyFilledOption(1);
    ApplyFillTypeRow(2);
    ApplyHatchScalePosition(100);
    ApplyHatchAngle(30);
    ApplyScaleReference(1);
    EXPECT_EQ(t.penColor, 3);
    EXPECT_EQ(t.fillColor, 4);
    EXPECT_EQ(t.fillBkColor, 6);
    EXPECT_EQ(t.penStyle, 2);
    // 36 points become a width of 0.5, that is 36/72.
    EXPECT_NEAR(t.penWidth, 0.5, 1e-6);
    EXPECT_EQ(t.fillMode, 1);
    // Fill type row 2 yields "ANSI31", while row 22 yields "BRICK" in the table test.
    EXPECT_EQ(t.hatchName, "ANSI31");
    EXPECT_EQ(t.hatchScalePercent, 100);
    // At slider 100 ANSI31 gives 0.2, while BRICK gives 0.1 at the same position on a figure, so
    // the scale depends on the pattern.
    EXPECT_DOUBLE_EQ(t.hatchScale, 0.2);
    // The tool keeps the angle in degrees (30), while figures store radians.
    EXPECT_DOUBLE_EQ(t.hatchAngle, 30);
    EXPECT_EQ(t.scaleReference, 1);
    // The tool code decides where each value goes: under the text box tool, button 2 fills
    // textBackgroundColor instead of fillBkColor.
    t.toolCode = TextBoxTool;
    ApplyColorButton(2, PaletteUsage::DrawingTool, 8);
    ApplyOpaqueOption(1);
    ApplyHorizontalAlignment(1);
    ApplyVerticalAlignment(2);
    EXPECT_EQ(t.textBackgroundColor, 8);
    EXPECT_EQ(t.backgroundType, 1);
    EXPECT_EQ(t.textHorizontalAlignment, engine::HorJustify::Center);
    EXPECT_EQ(t.textVerticalAlignment, 2);
    // The same bulge entry goes to arcBulge or wireBulge depending on the tool, and "40" becomes
    // 0.4 as a percentage.
    t.toolCode = ArcTool;
    EXPECT_TRUE(ApplyBulgeEntry(QStringLiteral("40")).ok);
    EXPECT_DOUBLE_EQ(t.arcBulge, 0.4);
    t.toolCode = SweepingWireTool;
    ApplyBulgeEntry(QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(t.wireBulge, 0.1);
    EXPECT_EQ(UndoableStepCount(), 0);
    // The rectangle stays selected the whole time, and its bytes must not change.
    EXPECT_EQ(Saved(), before) << "the selection is left alone while a tool is active";
}
