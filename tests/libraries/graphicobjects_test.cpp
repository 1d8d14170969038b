// Graphic object and snippet files: what the writers put in them, the insert's scale, place,
// Label and undo step, and the files it refuses without changing the plan.
#include "canvas/figurerecords.h"
#include "canvas/textboxselection.h"
#include "core/globals.h"
#include "document/pageinfo.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "libraries/graphicobjects.h"
#include "libraries/librarycommands.h"
#include "plan/wires.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Test fixture for writing and inserting graphic objects and snippets. SetUp gives the project a
// 1/96 scale and a letter-size plan page. It also replaces the message, tree node and file chooser
// hooks, so each test can read back the message titles shown and the number of dialogs opened, and
// can answer the chooser with `Chosen` inside `Folder`.
class GraphicObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Folder = m_home.path() + "/objects";
        QDir().mkpath(Folder);
        // ScaleFactor and SCALERATIO are set together to 1/96. A graphic object written from this
        // project carries 1/96 as its SCALERATIODECIMAL, which the first test checks.
        CurrentProjectInfo().ScaleFactor = 1.0 / 96;
        CurrentProjectInfo().SCALERATIO = {1, 96};
        // Page 1 is the plan whose paper the insert centres on when no point is given. With 8.5 by
        // 11 and orientation 1 the centre is (4.25, 5.5); orientation 2 swaps it to (5.5, 4.25).
        PageInfo &plan = DocumentPageInfo()[1];
        plan.PAPERWIDTH = 8.5f;
        plan.PAPERHEIGHT = 11.0f;
        plan.PAPERORIENTATION = 1;
        ResetUndoHistory();
        ProjectDocument().New();
        GraphicObjectFileSlots &hooks = GraphicObjectFileSeam();
        // Each message only records its title and answers 1, so a test can require exactly one
        // message with the expected title.
        GraphicObjectFileOverride().Message = [this](const QString &, int32_t,
                                                     const QString &title) {
            Titles << title;
            return 1;
        };
        // The tree node answers main 1, sub 4 and the text "Kitchen". The inserted block's Label
        // shows these: it starts with 1 and 4, and field 16 holds "Kitchen".
        hooks.SelectedTreeNode = [](int32_t &main, int32_t &sub, QString &text) {
            main = 1;
            sub = 4;
            text = "Kitchen";
            return true;
        };
        // Each call counts as a dialog and answers Folder with the current `Chosen` name. An empty
        // `Chosen` returns false, as if the dialog were cancelled.
        GraphicObjectFileOverride().ChooseFile = [this](const QString &, const QString &, bool,
                                                        QString &folder, QString &name) {
            ++Dialogs;
            folder = Folder;
            name = Chosen;
            return !Chosen.isEmpty();
        };
    }
    // A new project document and an empty undo history keep one test's figures and steps out of
    // the next.
    void TearDown() override
    {
        ProjectDocument().New();
        ResetUndoHistory();
    }

    // A plan of a line, a text in a style of its own, a block reference and a picture, all
    // in the working selection; `reference` is the figures' Label field 12.
    void BuildSelection(const QString &reference = "1", const QString &second = "")
    {
        engine::Document &doc = ProjectDocument();
        engine::TextStyle *style = doc.TextStyles().Add("Notes");
        style->setFontName("DejaVu Serif");
        engine::Block *chair = doc.Blocks().Add("Chair");
        auto seat = std::make_unique<engine::RectFigure>();
        seat->setWidth(18);
        seat->setHeight(18);
        chair->Figures().Add(std::move(seat));
        doc.Layers().Add("FURNITURE");
        // The figures share this Label and differ only in its reference field, except that
        // `second` can give the text another reference.
        const QString label = "1,4,10201,1,1,1,1,0,0,100,0," + reference + ",";
        auto line = std::make_unique<engine::LineFigure>();
        line->setStartPoint({10, 20});
        line->setEndPoint({70, 50});
        line->setLayerName("FURNITURE");
        line->setLabel(label);
        line->setUrl("0,1");
        Lines << doc.AddFigure(std::move(line));
        auto text = std::make_unique<engine::TextFigure>();
        text->setTextString("Sofa");
        text->setStyleName("Notes");
        text->setInsertionPoint({20, 30});
        // With `second` set, the text alone takes the other reference, so the selection mixes two
        // scale references.
        text->setLabel(second.isEmpty() ? label : "1,4,10201,1,1,1,1,0,0,100,0," + second + ",");
        Lines << doc.AddFigure(std::move(text));
        // The reference makes the written file carry the Chair block; the first test looks for
        // that block by name.
        engine::InsertFigure *ref = doc.AddBlockReference("Chair", {40, 40});
        ref->setLabel(label);
        Lines << ref;
        // One blue pixel in a red 4 by 3 picture lets the image comparison after an explode catch
        // a lost or refilled picture.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.setPixel(1, 1, qRgb(0, 0, 255));
        const QString png = m_home.path() + "/pic.png";
        picture.save(png);
        auto image = std::make_unique<engine::ImageFigure>();
        ASSERT_TRUE(image->setImageFileName(png).ok());
        image->setInsertionPoint({5, 5});
        image->setHeight(3);
        image->setLabel(label);
        engine::Figure *placed = doc.AddFigure(std::move(image));
        Lines << placed;
        QFile::remove(png); // the document keeps the picture itself
        // The selection named "0" is the set that Write and the insert use. Adding "0" again later
        // leaves it empty, which is how the tests clear it.
        engine::Selection *sel = doc.Selections().Add("0");
        for (engine::Figure *f : Lines)
            sel->AddItem(f);
    }
    // Writes the working selection to Folder as a graphic object (`object` true) or as a snippet.
    // It fails the test on an error and returns the file's path with the ".vdf" the writers add.
    QString Write(const QString &name, bool object)
    {
        const ErrorResult r = object ? WriteGraphicObjectFile(Folder, name, "0")
                                     : WriteSnippetFile(Folder, name, "0");
        EXPECT_TRUE(r.ok()) << r.ErrorText.toStdString();
        return Folder + "/" + name + ".vdf";
    }
    // Inserts `name` from Folder. The NoInsertPoint defaults leave the place to the procedure,
    // which then centres the object on the plan's first page.
    ErrorResult Insert(const QString &name, double x = NoInsertPoint, double y = NoInsertPoint)
    {
        QString folder = Folder, file = name;
        return LoadGraphicObjectProcedure(folder, file, true, false, x, y);
    }
    // Null when the project has no figures; otherwise the newest figure cast to an insert.
    engine::InsertFigure *LastInsert() const
    {
        const auto &figures = ProjectDocument().Figures();
        return figures.count()
                   ? engine::figure_cast<engine::InsertFigure>(figures.item(figures.count() - 1))
                   : nullptr;
    }
    // Rewrites the MAINPROPERTIES figure's SCALERATIODECIMAL in a saved file. This gives the scale
    // test copies with a factor of 0, 2 and NaN.
    static void SetFactor(const QString &path, double factor)
    {
        engine::Document doc;
        ASSERT_TRUE(doc.Open(path).ok());
        for (const auto &f : doc.Figures())
            if (f->Label() == "MAINPROPERTIES")
                f->XProperties().FindName("SCALERATIODECIMAL")->setValue(factor);
        ASSERT_TRUE(doc.Save(path).ok());
    }

    testsupport::ScopedHome m_home;
    testsupport::ScopedOverride<ProjectInfo> m_info{CurrentProjectInfo()};
    testsupport::ScopedOverride<PageInfoSet> m_pages{DocumentPageInfo()};
    testsupport::ScopedOverride<GraphicObjectFileSlots> m_hooks{GraphicObjectFileSeam()};
    testsupport::ScopedOverride<GraphicObjectFileOverrides> m_hooksOverrides{
        GraphicObjectFileOverride()};
    // `Chosen` is the name the chooser hook returns, and an empty name cancels. `Titles` and
    // `Dialogs` collect what the hooks saw.
    QString Folder, Chosen;
    QStringList Titles;
    int Dialogs = 0;
    // The built figures in order: line, text, block reference, picture. Tests index by this order,
    // so Lines[3] is the picture.
    QList<engine::Figure *> Lines;
};

} // namespace

// The XProperties must come in the listed order with group codes matching their kinds: the long
// ones 1071, the real ones 1040, the string ones 1000. Only the scale entry differs: a real
// SCALERATIODECIMAL for an object, and SCALERATIO with code 1010 for a snippet.
TEST_F(GraphicObjectTest, FilesCarryTheirPropertiesInOrderAndWhatTheFiguresNeed)
{
    BuildSelection();
    struct Case
    {
        bool object;
        QStringList names;
        QList<int> codes;
    } cases[] = {
        {true,
         {"FILEVERSION", "GRAPHICOBJECTTYPE", "SCALERATIODECIMAL", "INFOLONG1", "INFOLONG2",
          "INFOLONG3", "INFOREAL1", "INFOREAL2", "INFOREAL3", "INFOSTRING1", "INFOSTRING2",
          "INFOSTRING3"},
         {1040, 1040, 1040, 1071, 1071, 1071, 1040, 1040, 1040, 1000, 1000, 1000}},
        {false,
         {"FILEVERSION", "SNIPPETFILETYPE", "SCALERATIO", "INFOLONG1", "INFOLONG2", "INFOLONG3",
          "INFOREAL1", "INFOREAL2", "INFOREAL3", "INFOSTRING1", "INFOSTRING2", "INFOSTRING3"},
         {1040, 1040, 1010, 1071, 1071, 1071, 1040, 1040, 1040, 1000, 1000, 1000}},
    };
    for (const Case &c : cases) {
        const QString path = Write(c.object ? "object" : "snippet", c.object);
        engine::Document file;
        ASSERT_TRUE(file.Open(path).ok());
        ASSERT_GE(file.Figures().count(), 1);
        const engine::Figure *main = file.Figures().item(0);
        EXPECT_EQ(main->Label(), "MAINPROPERTIES");
        EXPECT_TRUE(file.Layers().FindName("PROPERTIES")->Frozen());
        QStringList names;
        QList<int> codes;
        for (int i = 0; i < main->XProperties().count(); ++i) {
            names << main->XProperties().item(i)->name();
            codes << main->XProperties().item(i)->groupCode();
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(codes, c.codes);
        // The file holds MAINPROPERTIES and then the four selected figures, so file item i matches
        // Lines[i - 1].
        ASSERT_EQ(file.Figures().count(), 5);
        // A graphic object puts every figure on layer "0". A snippet keeps each figure's own
        // layer, for example FURNITURE for the line.
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(file.Figures().item(i)->LayerName(),
                      c.object ? QString("0") : Lines[i - 1]->LayerName());
        EXPECT_TRUE(file.Blocks().FindName("Chair"));
        EXPECT_TRUE(file.TextStyles().FindName("Notes"));
        // The picture file was deleted after it was placed, so the definition must come from the
        // written drawing itself.
        auto *image = engine::figure_cast<engine::ImageFigure>(file.Figures().item(4));
        ASSERT_TRUE(image && image->definition());
        if (c.object)
            EXPECT_DOUBLE_EQ(main->XProperties().FindName("SCALERATIODECIMAL")->valueReal(),
                             1.0 / 96);
    }
}

TEST_F(GraphicObjectTest, MixedScaleReferencesAreRefusedBeforeAnyDialog)
{
    // The line, block reference and picture carry reference "1" and the text carries "0".
    BuildSelection("1", "0");
    QString folder = Folder;
    Chosen = "mixed";
    // The graphic object is refused with one "Scale Reference Type" message before the chooser
    // opens, so Dialogs stays 0 and no file appears.
    EXPECT_FALSE(SaveGraphicObject(folder, true, true).ok());
    EXPECT_EQ(Titles, QStringList{"Scale Reference Type"});
    EXPECT_EQ(Dialogs, 0);
    EXPECT_FALSE(QFile::exists(Folder + "/mixed.vdf"));
    // A snippet takes them as they are; the name gets its extension once.
    for (const char *name : {"mixed", "upper.VDF"}) {
        Chosen = name;
        EXPECT_TRUE(SaveSnippetFile(folder, true, true).ok());
    }
    EXPECT_TRUE(QFile::exists(Folder + "/mixed.vdf"));
    EXPECT_TRUE(QFile::exists(Folder + "/upper.VDF"));
}

TEST_F(GraphicObjectTest, InsertScalesFromTheSavedScaleToTheProjects)
{
    // "plan" is written with reference "1" at 1/96. The figures are then set to reference 0 and
    // written again as "page".
    BuildSelection("1");
    const QString plan = Write("plan", true);
    ProjectDocument().Selections().Add("0"); // emptied
    // Reference 0 on every figure makes the second file a page-scale object.
    for (engine::Figure *f : Lines)
        SetLabelField(*f, LabelField::ScaleReference, 0.0);
    ProjectDocument().Selections().Add("0");
    engine::Selection *sel = ProjectDocument().Selections().FindName("0");
    for (engine::Figure *f : Lines)
        sel->AddItem(f);
    Write("page", true);
    // Copies of "plan" whose saved factor is patched to 0, 2 and NaN.
    const QString zero = Folder + "/zero.vdf", two = Folder + "/two.vdf", nan = Folder + "/nan.vdf";
    for (const QString &p : {zero, two, nan})
        QFile::copy(plan, p);
    SetFactor(zero, 0);
    SetFactor(two, 2);
    SetFactor(nan, std::numeric_limits<double>::quiet_NaN());
    // With the project at 1/48, the expected scale 2 for "plan" is the project's 1/48 over the
    // saved 1/96. The "page" file stays at 1. The table expects the zero, two and NaN copies to
    // insert exactly as the untouched plan, at scale 2 with 1/96 recorded.
    CurrentProjectInfo().ScaleFactor = 1.0 / 48;
    struct Case
    {
        const char *file;
        double scale, saved;
    } cases[] = {{"plan", 2, 1.0 / 96},
                 {"page", 1, 1.0 / 96},
                 {"zero", 2, 1.0 / 96},
                 {"two", 2, 1.0 / 96},
                 {"nan", 2, 1.0 / 96}};
    for (const Case &c : cases) {
        const size_t steps = UndoHistory().Steps.size();
        ASSERT_TRUE(Insert(c.file, 30, 40).ok()) << c.file;
        engine::InsertFigure *insert = LastInsert();
        ASSERT_NE(insert, nullptr) << c.file;
        EXPECT_DOUBLE_EQ(insert->Xscale(), c.scale) << c.file;
        EXPECT_DOUBLE_EQ(insert->Yscale(), c.scale) << c.file;
        EXPECT_DOUBLE_EQ(GetLabelValue(*insert, LabelField::InventoryCategory), c.saved) << c.file;
        EXPECT_EQ(insert->InsertionPoint(), QPointF(30, 40));
        // Each insert adds two undo steps, and the later one carries the "Insert Graphic Object"
        // caption.
        EXPECT_EQ(UndoHistory().Steps.size(), steps + 2) << c.file;
        EXPECT_TRUE(UndoHistory().Steps.back().Caption.startsWith("Insert Graphic Object"));
    }
}

// A selected curved wire shows its straight control polyline; the file written from the
// selection holds the wire as it rests, curved.
TEST_F(GraphicObjectTest, ASelectedCurvedWireIsWrittenCurved)
{
    const testsupport::ScopedOverride<std::function<void(engine::Figure *, double)>> curve(
        BuildCurvedWireSlot(), CurveWireIfCurved);
    engine::Document &doc = ProjectDocument();
    auto made = std::make_unique<engine::PolylineFigure>();
    for (QPointF p : {QPointF(10, 10), QPointF(40, 10), QPointF(40, 30), QPointF(70, 45)})
        made->appendVertex(p, 0);
    made->setLabel("1,4,254,1,0,0,0,0,0,100,0,1,Curved Wire,,,,Kitchen,,");
    auto *wire = static_cast<engine::PolylineFigure *>(doc.AddFigure(std::move(made)));
    // `curved` keeps the vertices of the wire as it rests, curved with factor 0.5, before
    // selecting it.
    BuildCurvedWire(wire, 0.5);
    const std::vector<engine::PolyVertex> curved = wire->VertexList();
    // Adding the wire to selection "0" switches its display to the four control points, as the
    // next assertion requires.
    AddObjectToSelectionSet(doc, wire, "0");
    ASSERT_EQ(wire->vertexCount(), 4) << "selected, the wire shows its control polyline";
    for (const bool object : {true, false}) {
        SCOPED_TRACE(object ? "graphic object" : "snippet");
        engine::Document file;
        ASSERT_TRUE(file.Open(Write(object ? "wire object" : "wire snippet", object)).ok());
        // Only MAINPROPERTIES and the wire, so the wire is item 1.
        ASSERT_EQ(file.Figures().count(), 2);
        const auto *written = engine::figure_cast<engine::PolylineFigure>(file.Figures().item(1));
        ASSERT_TRUE(written);
        EXPECT_TRUE(written->VertexList() == curved);
    }
    EXPECT_EQ(wire->vertexCount(), 4) << "the selection keeps showing the control polyline";
}

TEST_F(GraphicObjectTest, InsertGivesBackTheFiguresAsOneBlock)
{
    BuildSelection("1");
    Write("set", true);
    // The bounding boxes are taken before the insert. Inserting at the centre of their union lets
    // the exploded parts land where the originals were.
    std::vector<QRectF> boxes;
    for (engine::Figure *f : Lines)
        boxes.push_back(f->GetBoundingBox());
    const QRectF all = boxes[0].united(boxes[1]).united(boxes[2]).united(boxes[3]);
    // Adding "0" again empties the selection before the insert.
    ProjectDocument().Selections().Add("0");
    ASSERT_TRUE(Insert("set", all.center().x(), all.center().y()).ok());
    engine::InsertFigure *insert = LastInsert();
    ASSERT_NE(insert, nullptr);
    // The Label has 19 fields. The first ten are the figures' own leading fields, fields 10 and 11
    // hold the united box's width and height, and field 16 holds the tree node text.
    const QStringList label = insert->Label().split(',');
    ASSERT_EQ(label.size(), 19);
    EXPECT_EQ(label.mid(0, 10),
              (QStringList{"1", "4", "10201", "1", "1", "1", "1", "0", "0", "100"}));
    EXPECT_NEAR(label[10].toDouble(), all.width(), 1e-6);
    EXPECT_NEAR(label[11].toDouble(), all.height(), 1e-6);
    EXPECT_EQ(label[14], "1");
    EXPECT_EQ(label[16], "Kitchen");
    EXPECT_EQ(label[17], "1");
    EXPECT_EQ(insert->LayerName(), "POWER");
    // Exploded it gives the same geometry, Labels and pictures back.
    const auto parts = ProjectDocument().Explode(insert);
    ASSERT_EQ(parts.size(), 4u);
    for (size_t i = 0; i < parts.size(); ++i) {
        const QRectF b = parts[i]->GetBoundingBox();
        EXPECT_NEAR(b.left(), boxes[i].left(), 1e-9) << i;
        EXPECT_NEAR(b.bottom(), boxes[i].bottom(), 1e-9) << i;
        EXPECT_EQ(parts[i]->Label(), Lines[int(i)]->Label());
    }
    auto *image = engine::figure_cast<engine::ImageFigure>(parts[3]);
    ASSERT_TRUE(image && image->definition());
    auto *original = engine::figure_cast<engine::ImageFigure>(Lines[3]);
    EXPECT_EQ(image->definition()->image(), original->definition()->image());
}

TEST_F(GraphicObjectTest, WithoutAPointTheObjectCentresOnThePlansFirstPage)
{
    // Reference "0" makes these page objects. Each loop inserts again, and LastInsert reads the
    // newest one.
    BuildSelection("0");
    Write("centre", true);
    for (int32_t orientation : {1, 2}) {
        DocumentPageInfo()[1].PAPERORIENTATION = orientation;
        ASSERT_TRUE(Insert("centre").ok());
        // The expected centre is half of the 8.5 by 11 paper, (4.25, 5.5), with x and y swapped
        // for orientation 2.
        const QPointF expected = orientation == 1 ? QPointF(4.25, 5.5) : QPointF(5.5, 4.25);
        EXPECT_EQ(LastInsert()->InsertionPoint(), expected) << orientation;
    }
}

TEST_F(GraphicObjectTest, NamesLeadingOutOfTheFolderAreRefused)
{
    BuildSelection("1");
    QDir().mkpath(Folder + "/sub");
    // Each name has a parent step, a separator of either kind, ".." inside it, or is blank. Both
    // writers must return -1 with the name in the error text. Folder is home/objects, so
    // "../escaped" would have landed in home.
    for (const QString name : {"../escaped", "sub/inner", "sub\\inner", "..", "a..b", " "}) {
        for (bool object : {true, false}) {
            const ErrorResult r = object ? WriteGraphicObjectFile(Folder, name, "0")
                                         : WriteSnippetFile(Folder, name, "0");
            EXPECT_EQ(r.ErrorNumber, -1) << name.toStdString();
            EXPECT_TRUE(r.ErrorText.contains(name)) << r.ErrorText.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(m_home.path() + "/escaped.vdf"));
    EXPECT_EQ(QDir(Folder + "/sub").entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files), QStringList());
}

// Each refused file must raise exactly one message with the expected title and code, and leave the
// project's figure, block and text style counts unchanged.
TEST_F(GraphicObjectTest, RefusedFilesChangeNothing)
{
    BuildSelection("1");
    Write("good", true);
    Write("snip", false);
    const QString good = Folder + "/good.vdf";
    auto bytes = [](const QString &p) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    auto put = [](const QString &p, const QByteArray &b) {
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(b);
    };
    QByteArray flipped = bytes(good);
    // One byte in the middle of a good file is altered.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
    put(Folder + "/flipped.vdf", flipped);
    put(Folder + "/truncated.vdf", bytes(good).left(bytes(good).size() / 2));
    put(Folder + "/empty.vdf", QByteArray());
    put(Folder + "/foreign.vdf", "not a drawing at all");
    // A folder named like a drawing: it exists but cannot be read as a file.
    QDir().mkpath(Folder + "/folder.vdf");
    engine::Document project;
    // An empty document saved as a drawing, which the insert reports as -4.
    project.Save(Folder + "/project.vdf");
    engine::Document newer;
    ASSERT_TRUE(newer.Open(good).ok());
    // The same good object with a FILEVERSION of 2.0 is refused as newer, with code 1 and its own
    // title.
    newer.Figures().item(0)->XProperties().FindName("FILEVERSION")->setValue(2.0);
    newer.Save(Folder + "/newer.vdf");
    // The selection is emptied so that only inserts could change the counts.
    ProjectDocument().Selections().Add("0");
    const int figures = ProjectDocument().Figures().count();
    const int blocks = ProjectDocument().Blocks().count();
    const int styles = ProjectDocument().TextStyles().count();
    struct Case
    {
        const char *file;
        int32_t code;
        const char *title;
    } cases[] = {{"flipped", -2, "Error Loading File"},    {"truncated", -2, "Error Loading File"},
                 {"empty", -2, "Error Loading File"},      {"foreign", -2, "Error Loading File"},
                 {"folder", -2, "Error Loading File"},     {"missing", -2, "Error Loading File"},
                 {"project", -4, "Error Loading File"},    {"snip", -6, "Error Loading File"},
                 {"newer", 1, "Newer Graphic Object File"}};
    for (const Case &c : cases) {
        Titles.clear();
        const ErrorResult r = Insert(c.file);
        EXPECT_EQ(r.ErrorNumber, c.code) << c.file;
        EXPECT_EQ(Titles, QStringList{c.title}) << c.file;
        EXPECT_EQ(ProjectDocument().Figures().count(), figures) << c.file;
        EXPECT_EQ(ProjectDocument().Blocks().count(), blocks) << c.file;
        EXPECT_EQ(ProjectDocument().TextStyles().count(), styles) << c.file;
    }
    // The reverse: a graphic object offered as a snippet.
    struct Snip
    {
        const char *file;
        int32_t code;
    } snippets[] = {{"good.vdf", -6}, {"project.vdf", -4}, {"missing.vdf", -2}, {"", -1}};
    for (const Snip &s : snippets)
        EXPECT_EQ(CheckSnippetFile(s.file[0] ? Folder + "/" + s.file : QString()).ErrorNumber,
                  s.code)
            << s.file;
    // A snippet is pasted into the project as separate items.
    const int before = ProjectDocument().Figures().count();
    EXPECT_TRUE(CheckSnippetFile(Folder + "/snip.vdf").ok());
    EXPECT_GT(ProjectDocument().Figures().count(), before);
}
