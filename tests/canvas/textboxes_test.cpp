// Text box parts: what creation adds and links, and the look-ups from one part to another.
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/styles.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// The separator as a one-character string, so it can be handed both to GetDelimitedField and to
// QString::count when the tests count fields.
const QString Sep = QString(QChar(TextBoxFieldSeparator));

// Returns field n of the figure's url, split on the text box separator; fields count from 1, as
// field 1 holds the kind such as "TEXTBOX PRIMARY".
QString field(const engine::Figure *f, int n)
{
    return GetDelimitedField(f->url(), n, Sep);
}

// The frame every box is built on: a 3 by 1 rectangle with its insertion point at (x, y), on
// FLOORPLAN and with a fixed label. The creation test expects all three parts to carry exactly
// this layer and label.
std::unique_ptr<engine::RectFigure> frameAt(double x, double y)
{
    auto r = std::make_unique<engine::RectFigure>();
    r->setInsertionPoint({x, y});
    r->setWidth(3);
    r->setHeight(1);
    r->setLayerName(QStringLiteral("FLOORPLAN"));
    r->setLabel(QStringLiteral("1,1,-7,0,1,1,1,0,0,0,0,0,,,0,,,1,"));
    return r;
}

// The pen style table is loaded first so the style index set below can be looked up.
// backgroundType 0 leaves the background drawn and 1 hides it, as the tests check; the style
// height of 0.125 becomes the text height of the primary.
DrawingToolState settings(int backgroundType)
{
    LoadPenStyleTable();
    DrawingToolState s;
    s.penColor = 5;
    s.penStyle = 2; // "Dash-Dot"
    s.fillColor = 3;
    s.textBackgroundColor = 255;
    s.backgroundType = backgroundType;
    s.textHorizontalAlignment = 6;
    s.textVerticalAlignment = 1;
    s.textFlags = 1024;
    s.textStyle = std::make_shared<engine::TextStyle>(QStringLiteral("tool"));
    s.textStyle->setFontName(QStringLiteral("Arial"));
    s.textStyle->setFlags(1024);
    s.textStyle->setHeight(0.125);
    return s;
}

} // namespace

// The parts come out in draw order, background first and primary last, and each names the others
// by handle in its url fields.
TEST(TextBoxParts, CreationAddsThreeLinkedPartsInDrawOrder)
{
    engine::Document doc;
    QString text = QStringLiteral("Kitchen  lights");
    engine::Figure *primary = CreateTextBoxParts(doc, frameAt(1, 2), settings(0), text);
    ASSERT_NE(primary, nullptr);
    ASSERT_EQ(doc.Figures().count(), 3);
    engine::Figure *background = doc.Figures().item(0);
    engine::Figure *boundary = doc.Figures().item(1);
    EXPECT_EQ(doc.Figures().item(2), primary);

    EXPECT_EQ(field(primary, 1), "TEXTBOX PRIMARY");
    EXPECT_EQ(field(primary, 2), boundary->handle());
    EXPECT_EQ(field(primary, 3), "1");
    EXPECT_EQ(field(primary, 4), "Kitchen  lights");
    // Field 5 holds a second form of the text in which the first of the two blanks is replaced by
    // QChar(141); field 4 keeps the text as given.
    EXPECT_EQ(field(primary, 5), QString("Kitchen") + QChar(141) + " lights");
    EXPECT_EQ(field(primary, 6), "") << "no lines before the layout";
    EXPECT_EQ(field(primary, 7), background->handle());
    EXPECT_EQ(field(primary, 8), primary->handle());
    // Only fields 1 to 8 are checked, but the count of separators pins the total at thirteen, so a
    // field added or dropped anywhere fails here.
    EXPECT_EQ(primary->url().count(Sep), 13) << "thirteen fields, each followed by the separator";
    EXPECT_EQ(field(boundary, 1), "TEXTBOX BOUNDRY");
    EXPECT_EQ(field(boundary, 2), primary->handle());
    EXPECT_EQ(field(boundary, 3), background->handle());
    EXPECT_EQ(field(background, 1), "TEXTBOX BACKGROUND");
    EXPECT_EQ(field(background, 2), primary->handle());
    EXPECT_EQ(field(background, 3), boundary->handle());
    EXPECT_EQ(field(background, 4), "0");

    // The colours cross over: the background takes its pen from penColor (5) and its fill from
    // textBackgroundColor (255), while the text's pen takes fillColor (3). The primary keeps
    // horizontal alignment 6, and vertical alignment 1 comes back as VerJustify 8.
    EXPECT_EQ(boundary->HighLight(), engine::DisplayState::Hidden);
    EXPECT_EQ(boundary->PenStyle(), 0);
    EXPECT_EQ(background->HighLight(), engine::DisplayState::Drawn);
    EXPECT_EQ(background->PenStyle(), 101);
    EXPECT_EQ(background->PenColor().ColorIndex(), 5);
    EXPECT_EQ(background->FillBkColor().ColorIndex(), 255);
    const auto *t = engine::figure_cast<engine::TextFigure>(primary);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->HorJustify(), 6);
    EXPECT_EQ(t->VerJustify(), 8);
    EXPECT_DOUBLE_EQ(t->height(), 0.125);
    EXPECT_EQ(t->PenColor().ColorIndex(), 3);
    for (const engine::Figure *f : {background, boundary, primary}) {
        EXPECT_EQ(f->LayerName(), "FLOORPLAN");
        EXPECT_EQ(f->Label(), "1,1,-7,0,1,1,1,0,0,0,0,0,,,0,,,1,");
    }
}

// The text is passed by reference and rewritten in place, which is how the test can see the
// cleaned text after the call.
TEST(TextBoxParts, EmptyTextSeparatorsAndSharedStyles)
{
    engine::Document doc;
    const int styles = doc.TextStyles().count();
    QString blank = QStringLiteral("   ");
    engine::Figure *first = CreateTextBoxParts(doc, frameAt(0, 0), settings(1), blank);
    // A text of blanks only is replaced by "Text Box" in both the caller's string and field 4.
    EXPECT_EQ(blank, "Text Box");
    EXPECT_EQ(field(first, 4), "Text Box");
    EXPECT_EQ(doc.Figures().item(0)->HighLight(), engine::DisplayState::Hidden)
        << "a transparent box hides its background";
    // Nine more boxes, ten in all, every one with the same font settings.
    for (int i = 0; i < 9; ++i) {
        QString text = QString::fromUtf8("Panel\x7f") + QChar(0xFF) + QStringLiteral("\nA");
        CreateTextBoxParts(doc, frameAt(i, 5), settings(0), text);
        // The DEL and U+00FF characters are dropped and the lone "\n" becomes "\r\n".
        EXPECT_EQ(text, "Panel\r\nA");
    }
    // Counted against the number before the first box, so styles + 1 shows that every later box
    // reused the style the first one added.
    EXPECT_EQ(doc.TextStyles().count(), styles + 1) << "ten boxes in one font add one style";
}

// The look-ups take the figure by reference and can move it to the primary, which is why f is
// reset before each call.
TEST(TextBoxParts, LookUpsFromAnyPartByHandleAndById)
{
    engine::Document doc;
    QString text = QStringLiteral("Garage");
    engine::Figure *primary = CreateTextBoxParts(doc, frameAt(0, 0), settings(0), text);
    engine::Figure *boundary = doc.Figures().item(1);
    engine::Figure *background = doc.Figures().item(0);
    auto line = std::make_unique<engine::TextFigure>();
    // A secondary line has only the kind and the primary's handle in its url, with no trailing
    // separator.
    line->setUrl(QStringLiteral("TEXTBOX SECONDARY") + Sep + primary->handle());
    engine::Figure *secondary = doc.AddFigure(std::move(line));

    engine::Figure *f = secondary;
    EXPECT_EQ(GetTextBoxFrameRect(doc, f, false), boundary);
    // Starting from a secondary, the frame look-up moved f to the primary it names.
    EXPECT_EQ(f, primary);
    f = boundary;
    EXPECT_EQ(GetTextBoxBackgroundRect(doc, f), background);
    // true gives the background handle (field 7), false gives the boundary handle (field 2).
    EXPECT_EQ(GetTextBoxLinkHandle(primary, true), background->handle());
    EXPECT_EQ(GetTextBoxLinkHandle(primary, false), boundary->handle());

    // Copied into another document the handles change; the ids in the fields still find it.
    engine::Document other;
    // Copies background, boundary, primary and secondary in that order, so item 3 in the other
    // document is the copied secondary and item 1 is the copied boundary.
    for (int i = 0; i < 4; ++i)
        other.CopyFigureFrom(*doc.Figures().item(i));
    engine::Figure *copied = other.Figures().item(3);
    // The copied secondary's fields still hold the handles from the first document, and the
    // look-up is made with its last argument true.
    EXPECT_EQ(GetTextBoxFrameRect(other, copied, true), other.Figures().item(1));

    // A figure that is no part, or a link to a figure that is gone, gives nothing.
    auto plain = std::make_unique<engine::LineFigure>();
    engine::Figure *no = doc.AddFigure(std::move(plain));
    EXPECT_EQ(GetTextBoxFrameRect(doc, no, false), nullptr);
    // Once the boundary is deleted, the handle in the primary's field 2 names no figure.
    doc.DeleteFigure(boundary);
    f = primary;
    EXPECT_EQ(GetTextBoxFrameRect(doc, f, false), nullptr);

    // Writes "Kitchen" into the CircuitName field of the primary's comma-separated label; field 6
    // stays empty.
    LinkTextBoxParts(primary, secondary, background, QStringLiteral("Kitchen"), true);
    EXPECT_EQ(GetDelimitedField(primary->Label(), LabelField::CircuitName, QStringLiteral(",")),
              "Kitchen");
    EXPECT_EQ(field(primary, 6), "");
}

namespace {

// A box at (0, 0) of the given size with the text, laid out once.
struct LaidOutBox
{
    // Each box gets a document of its own, so figure counts and indices in one test are not
    // disturbed by another.
    engine::Document doc;
    engine::Figure *primary = nullptr;
    double lineHeight = 0;

    // Horizontal alignment is fixed at 0 so line positions depend only on the vertical alignment
    // and the frame size.
    LaidOutBox(const QString &text, double width, double height, int vertical = 0,
               double turned = 0)
    {
        DrawingToolState s = settings(0);
        s.textHorizontalAlignment = 0;
        s.textVerticalAlignment = vertical;
        auto frame = frameAt(0, 0);
        frame->setWidth(width);
        frame->setHeight(height);
        QString t = text;
        primary = CreateTextBoxParts(doc, std::move(frame), s, t);
        // Measured before the layout and before any turn, from a probe whose two characters reach
        // low and high, and used as the height of one line.
        lineHeight = measure(QStringLiteral("_^")).height();
        if (turned != 0) {
            // As a turn leaves a box: the figures turned, the angle in Label field 9.
            const QPointF centre = doc.Figures().item(1)->GetBoundingBox().center();
            for (int i = 0; i < 3; ++i) {
                engine::Figure *f = doc.Figures().item(i);
                f->Rotate(turned, centre);
                QString label = f->Label();
                SetDelimitedField(label, 9, QString::number(turned, 'g', 17), QStringLiteral(","));
                f->setLabel(label);
            }
        }
        // Layout runs after the turn, so it sees the box as a turned one.
        LayoutTextBox(doc, primary, false);
    }
    // The box of a text in the primary's style and height.
    QRectF measure(const QString &text)
    {
        // A copy of the primary, unturned and holding the probe text, is added only long enough to
        // read its bounding box and then deleted, so the document's figures are the same
        // afterwards.
        std::unique_ptr<engine::Figure> probe = primary->Copy();
        auto *t = engine::figure_cast<engine::TextFigure>(probe.get());
        t->setRotation(0);
        t->setTextString(text);
        engine::Figure *added = doc.AddFigure(std::move(probe));
        const QRectF box = added->GetBoundingBox();
        doc.DeleteFigure(added);
        return box;
    }
    QStringList lines() const
    {
        // The primary's text comes first, then each secondary named in the comma list in field 6;
        // SkipEmptyParts means an empty field 6 gives the primary alone.
        QStringList out{engine::figure_cast<engine::TextFigure>(primary)->TextString()};
        for (const QString &h : field(primary, 6).split(',', Qt::SkipEmptyParts))
            out << engine::figure_cast<engine::TextFigure>(doc.FindFromHandle(h))->TextString();
        return out;
    }
};

// Measured inside a 100 by 100 box built with the same settings, so the width is in the same font
// and height as the boxes under test.
double widthOf(const QString &text)
{
    LaidOutBox probe(QStringLiteral("x"), 100, 100);
    return probe.measure(text).width();
}

} // namespace

TEST(TextBoxLayoutOnFigures, WordsWrapAndASecondLayoutGivesTheSameFigures)
{
    // 2 % wider than "aaa bbb" lets those two words share a line and pushes "ccc" onto a second
    // one.
    const double w = widthOf(QStringLiteral("aaa bbb")) * 1.02;
    LaidOutBox box(QStringLiteral("aaa bbb ccc"), w, 10);
    EXPECT_EQ(box.lines(), QStringList({"aaa bbb", "ccc"}));
    const int figures = box.doc.Figures().count();
    LayoutTextBox(box.doc, box.primary, false);
    EXPECT_EQ(box.lines(), QStringList({"aaa bbb", "ccc"}));
    // An equal figure count after a second layout means the earlier secondary was removed before
    // the new one was added.
    EXPECT_EQ(box.doc.Figures().count(), figures) << "the old line went first";
    // Lines one line height apart from the top, the primary first.
    const auto *p = engine::figure_cast<engine::TextFigure>(box.primary);
    const auto *second =
        engine::figure_cast<engine::TextFigure>(box.doc.FindFromHandle(field(box.primary, 6)));
    // The primary's insertion point sits one line height below the frame top at 10, and the
    // secondary sits one line height below that.
    EXPECT_NEAR(p->InsertionPoint().y(), 10 - box.lineHeight, 1e-9);
    EXPECT_NEAR(second->InsertionPoint().y(), 10 - 2 * box.lineHeight, 1e-9);
    EXPECT_EQ(field(second, 1), "TEXTBOX SECONDARY");
    EXPECT_EQ(field(second, 2), box.primary->handle());
    EXPECT_EQ(second->url().count(Sep), 1) << "no separator after the secondary's field 2";
}

// With vertical alignment 1 the three lines need 3v in a 5v frame, which leaves 2v spare. Half of
// that, v, goes above the block, so the primary sits at 5v - v - v = 3v.
TEST(TextBoxLayoutOnFigures, MiddleAlignmentMovesTheBlockDownAndATooLowBoxShowsNothing)
{
    LaidOutBox probe(QStringLiteral("x"), 100, 100);
    const double v = probe.lineHeight;
    LaidOutBox middle(QStringLiteral("a\r\nb\r\nc"), 50, 5 * v, 1);
    EXPECT_EQ(middle.lines().size(), 3);
    EXPECT_NEAR(engine::figure_cast<engine::TextFigure>(middle.primary)->InsertionPoint().y(),
                5 * v - v - v, 1e-9)
        << "one line height down";
    // Half a line height fits no line, so the primary's text is emptied and the primary is hidden.
    LaidOutBox low(QStringLiteral("hidden"), 50, v / 2);
    EXPECT_EQ(low.lines(), QStringList({""}));
    EXPECT_EQ(low.primary->HighLight(), engine::DisplayState::Hidden);
}

TEST(TextBoxLayoutOnFigures, ATurnedBoxKeepsItsLinesParallel)
{
    const double angle = M_PI / 6;
    // A width of 0.6 is narrow enough to force the words onto several lines, so the secondaries
    // are checked as well as the primary.
    LaidOutBox box(QStringLiteral("one two three four five six seven"), 0.6, 10, 0, angle);
    ASSERT_GT(box.lines().size(), 1);
    const auto *frame = engine::figure_cast<engine::RectFigure>(box.doc.Figures().item(1));
    EXPECT_NEAR(frame->Rotation(), angle, 1e-9);
    EXPECT_NEAR(engine::figure_cast<engine::TextFigure>(box.primary)->Rotation(), angle, 1e-9);
    // Every secondary gets the frame's angle, not just the primary.
    for (const QString &h : field(box.primary, 6).split(','))
        EXPECT_NEAR(engine::figure_cast<engine::TextFigure>(box.doc.FindFromHandle(h))->Rotation(),
                    angle, 1e-9);
    EXPECT_NEAR(GetDelimitedField(box.primary->Label(), 9, ",").toDouble(), angle, 1e-12);
}

// The layout has to treat fields 2 and 6 as input it cannot rely on, as shown by the two cases
// below.
TEST(TextBoxLayoutOnFigures, LinksAreOutsideInput)
{
    LaidOutBox box(QStringLiteral("aaa bbb ccc"), 1, 10);
    // Field 6 naming a wall: the wall stays.
    auto wall = std::make_unique<engine::PolylineFigure>();
    wall->setLabel(QStringLiteral("1,1,1,"));
    engine::Figure *w = box.doc.AddFigure(std::move(wall));
    QString url = box.primary->url();
    // Field 6 is pointed at the wall, a figure that is no secondary, before the layout runs again.
    SetDelimitedField(url, 6, w->handle(), Sep);
    box.primary->setUrl(url);
    LayoutTextBox(box.doc, box.primary, false);
    EXPECT_NE(box.doc.FindFromHandle(w->handle()), nullptr);
    // No frame: nothing happens, nothing breaks.
    box.doc.DeleteFigure(box.doc.Figures().item(1));
    const int figures = box.doc.Figures().count();
    LayoutTextBox(box.doc, box.primary, false);
    EXPECT_EQ(box.doc.Figures().count(), figures);
}

TEST(CircuitIdTextBox, StandsLeftOfTheSymbolFramingItsTextWithOneUndoStep)
{
    // The shared project is reset before the test and, through the scope guard, again after it, so
    // the box added to it does not leak into other tests.
    CurrentProject().Reset();
    testsupport::ScopeExit reset([] { CurrentProject().Reset(); });
    testsupport::ScopedOverride<CircuitIdTextSettings> font(Settings().CircuitIdTextDefaults);
    Settings().CircuitIdTextDefaults = {1, 4, 255, 1, QStringLiteral("Arial"), 8, 1, 0, 0, 0};
    QStringList steps;
    testsupport::ScopedOverride<TextBoxSlots> hooks(TextBoxSeam());
    // Records every undo step as "caption kind handle", so the test can check how many steps were
    // made and for which figure.
    TextBoxSeam().AddUndoStep = [&](const QString &caption, int32_t kind, engine::Figure *f) {
        steps << caption + " " + QString::number(kind) + " " + f->handle();
    };

    const QRectF symbol(5, 2, 1, 0.5); // x from 5 to 6, y from 2 up to 2.5
    engine::Figure *primary = AddTextBox(symbol, QStringLiteral("A-12"), 3, QStringLiteral("L7"));
    ASSERT_NE(primary, nullptr);
    const QString step = "Add Text Box 1 " + primary->handle();
    // AddTextBox reports the same step twice, with the same caption, kind and primary.
    EXPECT_EQ(steps, QStringList({step, step})) << "the two halves of one step";

    engine::Document &doc = ProjectDocument();
    const auto *text = engine::figure_cast<engine::TextFigure>(primary);
    EXPECT_EQ(text->TextString(), "A-12") << "one line: the frame fits its text";
    EXPECT_EQ(field(primary, 6), "");
    // The text height is the 8 from the defaults divided by 72.
    EXPECT_NEAR(text->height(), 8.0 / 72, 1e-12);
    const auto *frame =
        engine::figure_cast<engine::RectFigure>(doc.FindFromHandle(field(primary, 2)));
    ASSERT_NE(frame, nullptr);
    const std::vector<QPointF> c = text->cornerPoints();
    // The frame is the text's corner span plus 0.001 in each direction.
    EXPECT_NEAR(frame->width(), c[1].x() - c[0].x() + 0.001, 1e-9);
    EXPECT_NEAR(frame->height(), c[2].y() - c[0].y() + 0.001, 1e-9);
    // The frame's right edge stops 1/128 short of the symbol's left edge at x = 5.
    EXPECT_NEAR(frame->InsertionPoint().x() + frame->width(), 5 - 1.0 / 128, 1e-9);
    EXPECT_NEAR(frame->InsertionPoint().y(), 2, 1e-9) << "bottoms aligned";
    EXPECT_EQ(frame->LayerName(), GetCategoryLayerName(1, 3));
    // Matches the frame label in all but the tenth field, which is 1 here, and the seventeenth,
    // which holds the "L7" passed to AddTextBox.
    EXPECT_EQ(frame->Label(), "1,3,-7,0,1,1,1,0,0,1,0,0,,,0,,L7,1,");
    engine::Figure *background = doc.FindFromHandle(field(primary, 7));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->HighLight(), engine::DisplayState::Hidden) << "transparent";
    EXPECT_EQ(background->PenColor().ColorIndex(), 1);
    EXPECT_EQ(text->PenColor().ColorIndex(), 4);
    const engine::TextStyle *style = doc.TextStyles().FindName(text->StyleName());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->flags(), 1026) << "bold";
    // The style holds height 0, while the text itself carries the height 8/72.
    EXPECT_EQ(style->height(), 0);

    const int styles = doc.TextStyles().count();
    for (int i = 0; i < 9; ++i)
        AddTextBox(symbol.translated(3 * i, 0), QStringLiteral("B-%1").arg(i), 3, QString());
    // The nine later boxes, all in the same font, add no style beyond the first box's.
    EXPECT_EQ(doc.TextStyles().count(), styles) << "one style for the font";
}

TEST(TextBoxLayoutOnFigures, EveryLineStaysInsideItsFrameInEveryAlignmentAndScript)
{
    struct Case
    {
        const char *text;
        double width, height;
    };
    // The texts mix words, other scripts, one long word of emoji with no break, and mixed line
    // breaks in a box too short for them all.
    const Case cases[] = {
        {"Kitchen receptacles on a dedicated 20 A circuit", 1.2, 1},
        {"Grüße € Ωμέγα σύστημα 配電盤 主幹 分岐", 0.9, 1},
        {"\xF0\x9F\x94\x8C\xF0\x9F\x94\x8C\xF0\x9F\x94\x8C\xF0\x9F\x94\x8C\xF0\x9F\x94\x8C"
         "\xF0\x9F\x94\x8C\xF0\x9F\x94\x8C\xF0\x9F\x94\x8C\xF0\x9F\x94\x8C",
         0.5, 1},                            // one emoji word, cut at the edge
        {"a\r\rb\n\nc\r\nd\u2028e", 1, 0.5}, // mixed breaks, overflow at the bottom
    };
    for (const Case &c : cases)
        for (int vertical = 0; vertical < 3; ++vertical)
            for (int horizontal : {0, 6, 2}) {
                SCOPED_TRACE(std::string(c.text) + " " + std::to_string(horizontal) + "/" +
                             std::to_string(vertical));
                engine::Document doc;
                DrawingToolState s = settings(0);
                s.textHorizontalAlignment = horizontal;
                s.textVerticalAlignment = vertical;
                auto frame = frameAt(1, 2);
                frame->setWidth(c.width);
                frame->setHeight(c.height);
                QString text = QString::fromUtf8(c.text);
                engine::Figure *primary = CreateTextBoxParts(doc, std::move(frame), s, text);
                LayoutTextBox(doc, primary, false);
                // The frame from frameAt(1, 2) with the case's size; top() is its lowest y, 2, and
                // bottom() its highest, 2 + height.
                const QRectF box(1, 2, c.width, c.height);
                std::vector<const engine::TextFigure *> lines = {
                    engine::figure_cast<engine::TextFigure>(primary)};
                for (const QString &h : field(primary, 6).split(',', Qt::SkipEmptyParts))
                    lines.push_back(engine::figure_cast<engine::TextFigure>(doc.FindFromHandle(h)));
                for (const engine::TextFigure *line : lines) {
                    ASSERT_NE(line, nullptr);
                    const QString shown = line->TextString();
                    // A line ending in a high surrogate would mean an emoji was split between two
                    // lines.
                    EXPECT_FALSE(!shown.isEmpty() && shown.back().isHighSurrogate())
                        << "a character split";
                    // Blank lines are skipped, since their bounding boxes are not checked against
                    // the frame.
                    if (shown.trimmed().isEmpty())
                        continue;
                    const QRectF r = line->GetBoundingBox();
                    EXPECT_GE(r.left(), box.left() - 1e-9);
                    EXPECT_LE(r.right(), box.right() + 1e-9);
                    // The baseline must not fall below the frame's lower edge, and the top of the
                    // glyphs must not rise above its upper edge.
                    EXPECT_GE(line->InsertionPoint().y(), box.top() - 1e-9) << "below the frame";
                    EXPECT_LE(r.bottom(), box.bottom() + 1e-9) << "above the frame";
                }
                // What is shown is the text in order, less the blanks between lines.
                QString joined;
                for (const engine::TextFigure *line : lines)
                    joined += line->TextString();
                joined.remove(' ');
                // The text as created is compared with blanks and line breaks removed, so the
                // check passes where text is dropped only at the end, by overflow, and fails where
                // any text is reordered, duplicated or added.
                const QString whole = QString(text).remove(' ').remove('\r').remove('\n');
                EXPECT_TRUE(whole.startsWith(joined) && !joined.isEmpty())
                    << joined.toStdString() << " | " << whole.toStdString();
            }
}
