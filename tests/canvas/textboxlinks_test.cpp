// Text boxes kept whole: counting and selecting a box once, relinking parts that were pasted
// or copied into another document, deleting a box's lines or the whole box (links naming
// other figures leave them alone), the Smart Block editor's look-ups and the file round trip.
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/textboxes.h"
#include "canvas/textboxmaintenance.h"
#include "canvas/textboxselection.h"
#include "core/textroutines.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/selection.h"
#include "platform/engine/styles.h"
#include "platform/helper/klvdll.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The character that splits a text box figure's url into numbered fields; every field read and
// written below goes through it.
const QString Sep = QString(QChar(TextBoxFieldSeparator));

// Reads field n of the figure's url: for the primary, field 2 names the frame, 6 lists the lines,
// 7 names the background and 8 names the primary itself, as partsOf and expectLinked use them.
QString field(const engine::Figure *f, int n)
{
    return GetDelimitedField(f->url(), n, Sep);
}

// The url is copied, changed in the local string and stored back with setUrl, since only that call
// puts the new field on the figure.
void setField(engine::Figure *f, int n, const QString &value)
{
    QString url = f->url();
    SetDelimitedField(url, n, value, Sep);
    f->setUrl(url);
}

// Tool settings for a new box: the pen style table is loaded first, the text style has flags 1024
// and a 0.125 height, and the background type and both alignments are chosen by each test.
DrawingToolState boxSettings(int backgroundType, int horizontal = 0, int vertical = 0)
{
    LoadPenStyleTable();
    DrawingToolState s;
    s.penColor = 5;
    s.penStyle = 2;
    s.fillColor = 3;
    s.textBackgroundColor = 255;
    s.backgroundType = backgroundType;
    s.textHorizontalAlignment = horizontal;
    s.textVerticalAlignment = vertical;
    s.textStyle = std::make_shared<engine::TextStyle>(QStringLiteral("tool"));
    s.textStyle->setFontName(QStringLiteral("DejaVu Sans"));
    s.textStyle->setFlags(1024);
    s.textStyle->setHeight(0.125);
    return s;
}

// A laid-out box of three lines ("one", "two", "three") at (x, y), 3 by 2 inches.
engine::Figure *threeLineBox(engine::Document &doc, double x = 0, double y = 0,
                             int backgroundType = 0)
{
    auto frame = std::make_unique<engine::RectFigure>();
    frame->setInsertionPoint({x, y});
    frame->setWidth(3);
    frame->setHeight(2);
    frame->setLayerName(QStringLiteral("FLOORPLAN"));
    frame->setLabel(QStringLiteral("1,1,-7,0,1,1,1,0,0,0,0,0,,,0,,,1,"));
    QString text = QStringLiteral("one\r\ntwo\r\nthree");
    engine::Figure *primary =
        CreateTextBoxParts(doc, std::move(frame), boxSettings(backgroundType), text);
    // Layout splits the three paragraphs between the primary and separate line figures; the tests
    // expect two line handles and the primary reading "one", so the primary holds the first line.
    LayoutTextBox(doc, primary, false);
    return primary;
}

// Field 6 of the primary lists its line figures' handles, separated by commas; empty entries are
// dropped, so an empty field gives an empty list.
QStringList lineHandles(const engine::Figure *primary)
{
    return field(primary, 6).split(',', Qt::SkipEmptyParts);
}

// The box's figures in part order: background, frame, primary, lines.
std::vector<engine::Figure *> partsOf(engine::Document &doc, engine::Figure *primary)
{
    // The background comes from field 7 and the frame from field 2; a handle the document does not
    // hold gives nullptr, which expectLinked rejects.
    std::vector<engine::Figure *> parts = {doc.FindFromHandle(field(primary, 7)),
                                           doc.FindFromHandle(field(primary, 2)), primary};
    for (const QString &h : lineHandles(primary))
        parts.push_back(doc.FindFromHandle(h));
    return parts;
}

// Checks that every link of the box names its own parts.
void expectLinked(engine::Document &doc, engine::Figure *primary, int lines)
{
    const std::vector<engine::Figure *> parts = partsOf(doc, primary);
    ASSERT_EQ(int(parts.size()), 3 + lines);
    for (engine::Figure *f : parts)
        ASSERT_NE(f, nullptr);
    // Part kinds read from the url: 4 marks the background and 3 the frame.
    EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(parts[0]->url()), 4);
    EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(parts[1]->url()), 3);
    // A primary names its own handle in field 8, so a copy whose field 8 still holds another
    // document's handle is not yet linked.
    EXPECT_EQ(field(primary, 8), primary->handle());
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] != primary) {
            // Every part but the primary points back to it through field 2.
            EXPECT_EQ(field(parts[i], 2), primary->handle()) << "part " << i;
        }
    }
    // Background and frame name each other in field 3.
    EXPECT_EQ(field(parts[0], 3), parts[1]->handle());
    EXPECT_EQ(field(parts[1], 3), parts[0]->handle());
}

// The open project's document, emptied before and after.
class CanvasDocumentTest : public ::testing::Test
{
protected:
    // Resetting on both sides keeps figures added by one test from reaching the next through the
    // shared project document.
    void SetUp() override { CurrentProject().Reset(); }
    void TearDown() override { CurrentProject().Reset(); }
};

} // namespace

TEST_F(CanvasDocumentTest, ABoxCountsOnceAndIsSelectedAndReleasedWhole)
{
    engine::Document &doc = ProjectDocument();
    // An opaque box (background type 0) at the origin and a transparent one (type 1) at x = 5.
    engine::Figure *opaque = threeLineBox(doc);
    engine::Figure *clear = threeLineBox(doc, 5, 0, 1);
    ASSERT_EQ(lineHandles(opaque).size(), 2);
    auto plain = std::make_unique<engine::LineFigure>();
    engine::Figure *line = doc.AddFigure(std::move(plain));

    engine::Selection *s = doc.Selections().Add(QStringLiteral("0"));
    // Starting from one part, all five parts of the box (background, frame, primary and two lines)
    // go into selection 0.
    EXPECT_EQ(HighlightSelectionTextBoxes(QStringLiteral("0"), opaque, true), 5);
    s->AddItem(line);
    // The five parts of a box count as one item, so the box and the plain line give 2.
    EXPECT_EQ(CountSelectionItems(doc, QStringLiteral("0")), 2) << "five parts and a line";
    EXPECT_EQ(CountSelectionItems(doc, QStringLiteral("missing")), 0);
    // A selection name that does not exist takes no parts and returns 0.
    EXPECT_EQ(HighlightSelectionTextBoxes(QStringLiteral(" "), opaque, true), 0);

    // A transparent box selected without grips shows its background while selected.
    std::vector<engine::Figure *> parts = partsOf(doc, clear);
    EXPECT_EQ(parts[0]->HighLight(), engine::DisplayState::Hidden);
    EXPECT_EQ(parts[1]->HighLight(), engine::DisplayState::Hidden);
    EXPECT_EQ(HighlightSelectionTextBoxes(QStringLiteral("0"), clear, false), 5);
    EXPECT_EQ(parts[0]->HighLight(), engine::DisplayState::Selected);
    EXPECT_EQ(parts[1]->HighLight(), engine::DisplayState::Selected);
    EXPECT_FALSE(parts[1]->ShowGrips());
    // Both boxes and the line now count as three items.
    EXPECT_EQ(CountSelectionItems(doc, QStringLiteral("0")), 3);

    // Released: frames hidden again, each background back to its own kind.
    EXPECT_EQ(RefreshSelectionTextBoxes(QStringLiteral("0"), false), 11);
    EXPECT_EQ(s->count(), 0);
    EXPECT_EQ(parts[0]->HighLight(), engine::DisplayState::Hidden);
    EXPECT_EQ(parts[1]->HighLight(), engine::DisplayState::Hidden);
    // The opaque box's background is drawn again, while its frame goes back to hidden.
    EXPECT_EQ(partsOf(doc, opaque)[0]->HighLight(), engine::DisplayState::Drawn);
    EXPECT_EQ(partsOf(doc, opaque)[1]->HighLight(), engine::DisplayState::Hidden);
    for (engine::Figure *f : parts) {
        // Kinds 2 and below are the primary and the lines, which are drawn in either state.
        if (ISOBJECTPARTOFTEXTBOX(f->url()) <= 2) {
            EXPECT_EQ(f->HighLight(), engine::DisplayState::Drawn);
        }
    }
}

TEST(TextBoxLinks, LinesLeaveASelectionAllOrOneBoxs)
{
    engine::Document doc;
    engine::Figure *a = threeLineBox(doc);
    engine::Figure *b = threeLineBox(doc, 5, 0);
    engine::Selection *s = doc.Selections().Add(QStringLiteral("pick"));
    s->SelectAll();
    // Two boxes of five parts each.
    ASSERT_EQ(s->count(), 10);
    // Given a primary's handle, only that box's two lines leave the selection.
    RemoveTextBoxLinesFromSelection(s, a->handle());
    EXPECT_EQ(s->count(), 8);
    for (int i = 0; i < s->count(); ++i) {
        if (ISOBJECTPARTOFTEXTBOX(s->item(i)->url()) == 2) {
            EXPECT_EQ(field(s->item(i), 2), b->handle());
        }
    }
    // With no handle, every remaining line leaves, so the two backgrounds, frames and primaries
    // stay.
    RemoveTextBoxLinesFromSelection(s);
    EXPECT_EQ(s->count(), 6);
    // A null selection is passed to check that the call returns with it.
    RemoveTextBoxLinesFromSelection(nullptr);
}

TEST(TextBoxLinks, PastedPartsAreRelinkedInsideTheirSelectionOnly)
{
    engine::Document doc;
    engine::Figure *original = threeLineBox(doc);
    const QString originalUrl = original->url();
    const std::vector<engine::Figure *> source = partsOf(doc, original);

    // A paste: a figure before, the copies in part order, a figure after.
    engine::Selection *s = doc.Selections().Add(QStringLiteral("pasted"));
    s->AddItem(doc.AddFigure(std::make_unique<engine::LineFigure>()));
    for (engine::Figure *f : source)
        s->AddItem(doc.AddFigure(f->Copy()));
    s->AddItem(doc.AddFigure(std::make_unique<engine::LineFigure>()));
    // Index 3 is the copied primary: the leading line comes first, then the background and frame
    // copies.
    engine::Figure *pasted = s->item(3);

    // Regrouping links the copies to each other inside the selection and leaves the original box's
    // links as they were.
    RegroupTextBoxParts(doc, QStringLiteral("pasted"));
    expectLinked(doc, pasted, 2);
    EXPECT_EQ(lineHandles(pasted), QStringList({s->item(4)->handle(), s->item(5)->handle()}));
    EXPECT_EQ(original->url(), originalUrl) << "the original box is not touched";
    expectLinked(doc, original, 2);

    // A primary whose list names more lines than the selection holds, first in its selection
    // with no rectangles before it: only what is there is read and linked.
    engine::Selection *t = doc.Selections().Add(QStringLiteral("short"));
    engine::Figure *copy = doc.AddFigure(original->Copy());
    // Field 6 names six lines, but only one line figure follows the copy in the selection.
    setField(copy, 6, "A,B,C,D,E,F");
    t->AddItem(copy);
    t->AddItem(doc.AddFigure(source[3]->Copy()));
    RegroupTextBoxParts(doc, QStringLiteral("short"));
    // Only the line that is there is listed; with no background or frame before the copy, fields 2
    // and 7 end empty and field 8 names the copy itself.
    EXPECT_EQ(lineHandles(copy), QStringList({t->item(1)->handle()}));
    EXPECT_EQ(field(copy, 2), "");
    EXPECT_EQ(field(copy, 7), "");
    EXPECT_EQ(field(copy, 8), copy->handle());
    // An unknown selection name is passed, so there are no figures to relink.
    RegroupTextBoxParts(doc, QStringLiteral("no such selection"));
}

TEST(TextBoxLinks, ACopyInAnotherDocumentIsRelinkedById)
{
    engine::Document doc;
    engine::Figure *original = threeLineBox(doc);
    engine::Document other;
    other.AddFigure(std::make_unique<engine::LineFigure>()); // the handles now differ
    for (engine::Figure *f : partsOf(doc, original))
        other.CopyFigureFrom(*f);
    // Index 3 holds the primary: the extra line comes first, then background, frame and primary.
    engine::Figure *primary = other.Figures().item(3);
    // Field 8 still holds the primary's handle from doc, which differs here; the relink reads that
    // stored id to find the copied parts.
    ASSERT_NE(field(primary, 8), primary->handle());

    CopyTextBoxToDocument(other, primary);
    expectLinked(other, primary, 2);
    EXPECT_EQ(lineHandles(primary),
              QStringList({other.Figures().item(4)->handle(), other.Figures().item(5)->handle()}));
    // The relinked box lays out by handle like any other: same lines, no stray figures.
    const int figures = other.Figures().count();
    LayoutTextBox(other, primary, false);
    EXPECT_EQ(other.Figures().count(), figures);
    // After the relinked box is laid out again, the primary still carries the first line's text.
    EXPECT_EQ(engine::figure_cast<engine::TextFigure>(primary)->TextString(), "one");
}

TEST(TextBoxLinks, DeletingLinesOrTheWholeBoxLeavesFiguresOfOthersAlone)
{
    engine::Document doc;
    engine::Figure *box = threeLineBox(doc);
    engine::Figure *neighbour = threeLineBox(doc, 5, 0);
    auto wallFigure = std::make_unique<engine::PolylineFigure>();
    wallFigure->setLabel(QStringLiteral("1,1,1,"));
    engine::Figure *wall = doc.AddFigure(std::move(wallFigure));
    const QStringList lines = lineHandles(box);
    // The list names a wall and a line of the neighbour too.
    setField(box, 6, (lines + QStringList{wall->handle(), lineHandles(neighbour)[0]}).join(','));

    // The count is 4, one for each name in the list, the wall and the neighbour's line included;
    // the box's own two lines are deleted, while the wall and the neighbour's box survive whole.
    EXPECT_EQ(FindTextBoxPrimaryOfLine(box), 4) << "every name counts";
    for (const QString &h : lines)
        EXPECT_EQ(doc.FindFromHandle(h), nullptr);
    EXPECT_NE(doc.FindFromHandle(wall->handle()), nullptr);
    expectLinked(doc, neighbour, 2);
    // A figure that is no text box line gives 0, and so does null.
    EXPECT_EQ(FindTextBoxPrimaryOfLine(wall), 0);
    EXPECT_EQ(FindTextBoxPrimaryOfLine(nullptr), 0);

    // The whole box: its frame and background named by the neighbour's handles stay.
    LayoutTextBox(doc, box, false);
    const std::vector<engine::Figure *> parts = partsOf(doc, box);
    // Field 7 now names the neighbour's background, so deleting this box must leave that figure,
    // and its own background stays behind unlinked.
    setField(box, 7, field(neighbour, 7));
    const int before = doc.Figures().count();
    DeleteTextBox(doc, box);
    EXPECT_EQ(doc.Figures().count(), before - 4) << "lines, frame and primary; no background";
    expectLinked(doc, neighbour, 2);
    EXPECT_NE(doc.FindFromHandle(parts[0]->handle()), nullptr)
        << "its own background is no longer linked";

    // A box whose frame is gone is deleted without it.
    engine::Figure *frameless = threeLineBox(doc, 10, 0);
    // The frame named in field 2 is deleted, so that handle no longer finds a figure.
    doc.DeleteFigure(doc.FindFromHandle(field(frameless, 2)));
    const int withFrameless = doc.Figures().count();
    DeleteTextBox(doc, frameless);
    // The background, the primary and the two lines go: four figures.
    EXPECT_EQ(doc.Figures().count(), withFrameless - 4);
}

TEST(TextBoxLinks, SmartBlockNumbersOfPrimaries)
{
    engine::Document doc;
    const engine::SelectionFilter texts{{}, {QStringLiteral("VDTEXT")}};
    EXPECT_EQ(GetHighestTextBoxNumber(doc, 10, texts), 0) << "no primaries";
    EXPECT_EQ(FindSmartBlockTextBox(doc, 1), "");
    std::vector<engine::Figure *> boxes;
    for (int i = 0; i < 3; ++i)
        boxes.push_back(threeLineBox(doc, 5 * i, 0));
    // Field 9 is the number FindSmartBlockTextBox matches, and field 10 is the one
    // GetHighestTextBoxNumber reads; the third box's "x" is no number and is passed over.
    setField(boxes[0], 9, "2");
    setField(boxes[0], 10, "7");
    setField(boxes[1], 9, "1");
    setField(boxes[1], 10, "12");
    setField(boxes[2], 10, "x");
    // A line that is no primary carries a higher number but does not count.
    setField(doc.FindFromHandle(lineHandles(boxes[2])[0]), 10, "99");
    // 12 beats 7; the line's 99 is ignored because only primaries count.
    EXPECT_EQ(GetHighestTextBoxNumber(doc, 10, texts), 12);
    // With a filter that takes none of the primaries, the highest number is 0.
    EXPECT_EQ(GetHighestTextBoxNumber(doc, 10, {{QStringLiteral("OTHER")}, {}}), 0);
    EXPECT_EQ(FindSmartBlockTextBox(doc, 1), boxes[1]->handle());
    EXPECT_EQ(FindSmartBlockTextBox(doc, 2), boxes[0]->handle());
    EXPECT_EQ(FindSmartBlockTextBox(doc, 0), "") << "an empty field is no number";
}

TEST(TextBoxLinks, EveryKindOfBoxSurvivesSaveOpenAndSaveByteForByte)
{
    engine::Document doc;
    const QStringList texts = {QStringLiteral("Kitchen  lights\r\n  indented"),
                               QString::fromUtf8("Grüße € Ωμέγα 配電盤"),
                               QStringLiteral("a,b;c") + QChar(255), QString()};
    int i = 0;
    // Nine boxes: each vertical alignment from 0 to 2 with horizontal alignments 0, 6 and 2; the
    // background type alternates with i % 2, and the texts cycle through four, the last one empty.
    for (int vertical = 0; vertical < 3; ++vertical)
        for (int horizontal : {0, 6, 2}) {
            auto frame = std::make_unique<engine::RectFigure>();
            frame->setInsertionPoint({4.0 * i, 0});
            frame->setWidth(i == 8 ? 0.05 : 1.5); // one too small for a line
            frame->setHeight(i == 8 ? 0.05 : 1);
            frame->setLabel(QStringLiteral("1,1,-7,0,1,1,1,0,0,0,0,0,,,0,,,1,"));
            QString text = texts[i % texts.size()];
            engine::Figure *primary = CreateTextBoxParts(
                doc, std::move(frame), boxSettings(i % 2, horizontal, vertical), text);
            if (i == 4) {
                // A turned box.
                const QPointF centre =
                    doc.FindFromHandle(field(primary, 2))->GetBoundingBox().center();
                for (engine::Figure *f : partsOf(doc, primary)) {
                    f->Rotate(M_PI / 6, centre);
                    QString label = f->Label();
                    SetDelimitedField(label, 9, QString::number(M_PI / 6, 'g', 17), ",");
                    f->setLabel(label);
                }
            }
            LayoutTextBox(doc, primary, false);
            ++i;
        }
    QTemporaryDir dir;
    const QString first = dir.filePath("boxes.vdf"), second = dir.filePath("again.vdf");
    // Saving, reopening and saving again must give identical bytes, and every figure must keep its
    // handle, url, label and display state at the same index.
    ASSERT_TRUE(doc.Save(first).ok());
    engine::Document reopened;
    ASSERT_TRUE(reopened.Open(first).ok());
    ASSERT_TRUE(reopened.Save(second).ok());
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    ASSERT_EQ(reopened.Figures().count(), doc.Figures().count());
    for (int k = 0; k < doc.Figures().count(); ++k) {
        const engine::Figure *x = doc.Figures().item(k), *y = reopened.Figures().item(k);
        EXPECT_EQ(x->handle(), y->handle());
        EXPECT_EQ(x->url(), y->url());
        EXPECT_EQ(x->Label(), y->Label());
        EXPECT_EQ(x->HighLight(), y->HighLight());
    }
}
