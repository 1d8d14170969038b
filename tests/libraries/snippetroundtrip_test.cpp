// A selection saved with the program's writers as a snippet file and as a graphic object file,
// then inserted into another project, gives the original figures back: kinds, geometry,
// Label, url links, styles, blocks and pictures, placed by each insert's rule.
#include "canvas/textboxes.h"
#include "core/messagebox.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/snippethooks.h"
#include "editing/snippetpaste.h"
#include "editing/undohistory.h"
#include "libraries/graphicobjects.h"
#include "libraries/librarycommands.h"
#include "plan/circuits.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"
#include "support/fakemainwindow.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// This is the field separator inside urls, used to build the text box urls and to split them when
// handles are mapped back.
const QString UrlSep(QChar(127));

// Builds an 18-field comma list with main and sub in fields 0 and 1, kind in 2, description in 12
// and circuit in 16. Fields 3, 8 and 11 are set to 0, and the rest are left empty.
QString Label(const QString &main, const QString &sub, const QString &kind,
              const QString &description, const QString &circuit = QString())
{
    QStringList f(18);
    f[0] = main;
    f[1] = sub;
    f[2] = kind;
    f[3] = QStringLiteral("0");
    f[8] = QStringLiteral("0");
    f[11] = QStringLiteral("0"); // page scale
    f[12] = description;
    f[16] = circuit;
    return f.join(QLatin1Char(','));
}

// The one dot's colour tells the Smart Block's inner picture (red) from the photo (blue) once both
// have been copied.
QImage TestPicture(QRgb dot)
{
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.setPixel(2, 1, dot);
    return picture;
}

class SnippetRoundTripTest : public ::testing::Test
{
protected:
    // Folder lies under the fixture's scoped home, so the files a test writes stay there.
    void SetUp() override
    {
        Folder = m_home.path() + QStringLiteral("/files");
        QDir().mkpath(Folder);
        NewProject();
    }
    // Resetting the project and the undo history keeps one test's figures and undo steps out of
    // the next test.
    void TearDown() override
    {
        CurrentProject().Reset();
        ResetUndoHistory();
    }
    // The tests call this again after writing a file, so the figures they insert cannot be mixed
    // up with those already present. It sets a 1:96 scale, adds layers for category 1 subs 0 to 5,
    // and adds circuit property objects for subs 4 and 5.
    void NewProject()
    {
        CurrentProject().Reset();
        ResetUndoHistory();
        CurrentProjectInfo().SCALERATIO = {1, 96};
        CurrentProjectInfo().ScaleFactor = ComputeScaleFactor(1, 96);
        for (int sub = 0; sub <= 5; ++sub)
            doc().Layers().Add(GetCategoryLayerName(1, sub));
        for (int sub : {4, 5})
            CreatePropertyObject(doc(), GetCircuitPropertiesId(sub)); // as every project has
    }
    engine::Document &doc() { return ProjectDocument(); }

    // The raw pointer is taken before ownership passes to the document. Originals keeps the order
    // of adding, which ExpectOriginals matches against the inserted figures.
    template <class T> T *Add(std::unique_ptr<T> figure, const QString &layer, const QString &label)
    {
        T *f = figure.get();
        doc().AddFigure(std::move(figure));
        f->setLayerName(layer);
        f->setLabel(label);
        Originals.push_back(f);
        return f;
    }
    std::unique_ptr<engine::RectFigure> Rect(QPointF at, double w, double h)
    {
        auto r = std::make_unique<engine::RectFigure>();
        r->setInsertionPoint(at);
        r->setWidth(w);
        r->setHeight(h);
        return r;
    }
    std::unique_ptr<engine::TextFigure> Text(const QString &text, QPointF at)
    {
        auto t = std::make_unique<engine::TextFigure>();
        t->setTextString(text);
        t->setStyleName(QStringLiteral("Notes"));
        t->setInsertionPoint(at);
        t->setHeight(0.125);
        return t;
    }

    // A floor plan's selection: a symbol and a wire of circuit "Kitchen", a Smart Block with a
    // text and a picture inside, a text box of two lines in a style of its own, a dimension in
    // a dimension style of its own, a picture and a line.
    void BuildSelection()
    {
        // This is circuit "Kitchen" in sub 4, the circuit every figure's Label names in field 16.
        AddCircuit(doc(), 4, QStringLiteral("Kitchen"), QString(), false);
        engine::TextStyle *notes = doc().TextStyles().Add(QStringLiteral("Notes"));
        notes->setFontName(QStringLiteral("DejaVu Serif"));
        engine::DimStyle *dims = doc().DimStyles().Add(QStringLiteral("DimStyle_7"));
        dims->setTextStyleName(QStringLiteral("Notes"));
        dims->setTextHeight(0.1);
        // Category 1 sub 4 is the layer every selected figure is put on.
        const QString power = GetCategoryLayerName(1, 4);

        engine::Block *outlet = doc().Blocks().Add(QStringLiteral("OUTLET"));
        auto dot = std::make_unique<engine::CircleFigure>();
        dot->setRadius(0.25);
        outlet->Figures().Add(std::move(dot));
        // Block references are added through the document, so they are pushed into Originals by
        // hand to keep the order.
        engine::InsertFigure *symbol = doc().AddBlockReference(QStringLiteral("OUTLET"), {2, 3});
        symbol->setLayerName(power);
        symbol->setLabel(Label("1", "4", "5", "Outlet", "Kitchen"));
        Originals.push_back(symbol);

        auto wire = std::make_unique<engine::PolylineFigure>();
        wire->appendVertex({2, 3}, 0);
        wire->appendVertex({6, 3.5}, 0.25);
        Add(std::move(wire), power, Label("1", "4", "254", "Wire", "Kitchen"));

        engine::Block *smart = doc().Blocks().Add(QStringLiteral("SB_Panel"));
        smart->Figures().Add(Text(QStringLiteral("Panel"), {0, 0}));
        auto inner = std::make_unique<engine::ImageFigure>();
        inner->setDefinition(engine::ImageDefinition::fromImage(QStringLiteral("inner.png"),
                                                                TestPicture(qRgb(255, 0, 0))));
        inner->setInsertionPoint({0, 1});
        inner->setWidth(1);
        inner->setHeight(0.6);
        smart->Figures().Add(std::move(inner));
        engine::InsertFigure *block = doc().AddBlockReference(QStringLiteral("SB_Panel"), {8, 2});
        block->setLayerName(power);
        QString smartLabel = Label("1", "4", "10101", "Panel", "Kitchen");
        // This Label's field 8 is 1, where every other Label here has 0.
        SetDelimitedField(smartLabel, 8, QStringLiteral("1"), QStringLiteral(","));
        block->setLabel(smartLabel);
        Originals.push_back(block);

        // All five text box parts share one Label with kind -7.
        const QString boxLabel = Label("1", "4", "-7", "Text Box", "Kitchen");
        engine::RectFigure *background = Add(Rect({1, 5}, 3, 1), power, boxLabel);
        engine::RectFigure *frame = Add(Rect({1, 5}, 3, 1), power, boxLabel);
        engine::TextFigure *primary = Add(Text(QString(), {1.1, 5.6}), power, boxLabel);
        engine::TextFigure *line1 = Add(Text(QStringLiteral("first"), {1.1, 5.6}), power, boxLabel);
        engine::TextFigure *line2 =
            Add(Text(QStringLiteral("second"), {1.1, 5.3}), power, boxLabel);
        // Field 3 of the background's url holds 0, and field 3 of the primary's holds the box's
        // whole text.
        background->setUrl(QStringLiteral("TEXTBOX BACKGROUND") + UrlSep + UrlSep + UrlSep +
                           QStringLiteral("0"));
        frame->setUrl(QStringLiteral("TEXTBOX BOUNDRY"));
        primary->setUrl(QStringLiteral("TEXTBOX PRIMARY") + UrlSep + UrlSep + UrlSep +
                        QStringLiteral("first second"));
        // LinkTextBoxParts fills the handle fields. Field 6 of the primary then gets its two
        // lines' handles, and each line's field 1 the primary's handle. Every such link is a
        // handle that changes on insert and must be mapped back.
        LinkTextBoxParts(primary, frame, background, QString(), true);
        QString url = primary->url();
        SetDelimitedField(url, 6, line1->handle() + QLatin1Char(',') + line2->handle(), UrlSep);
        primary->setUrl(url);
        for (engine::TextFigure *l : {line1, line2})
            l->setUrl(QStringLiteral("TEXTBOX SECONDARY") + UrlSep + primary->handle());

        auto dim = std::make_unique<engine::DimensionFigure>();
        dim->setDefPoint1({0, 9});
        dim->setDefPoint2({3, 9});
        dim->setLinePosition({0, 9.5});
        dim->setStyleName(QStringLiteral("DimStyle_7"));
        Add(std::move(dim), power, Label("1", "4", "-10", "Dimension", "Kitchen"));

        auto image = std::make_unique<engine::ImageFigure>();
        image->setDefinition(engine::ImageDefinition::fromImage(QStringLiteral("photo.png"),
                                                                TestPicture(qRgb(0, 0, 255))));
        image->setInsertionPoint({5, 6});
        image->setWidth(2);
        image->setHeight(1.2);
        Add(std::move(image), power, Label("1", "4", "-9", "Photo", "Kitchen"));

        auto line = std::make_unique<engine::LineFigure>();
        line->setStartPoint({0, 8});
        line->setEndPoint({4, 8.5});
        Add(std::move(line), power, Label("1", "4", "-1", "Line", "Kitchen"));

        // Selection "0" is the one both writers are given. Its bounding box gives the centre the
        // inserts are placed by.
        engine::Selection *sel = doc().Selections().Add(QStringLiteral("0"));
        sel->RemoveAll();
        for (engine::Figure *f : Originals)
            sel->AddItem(f);
        Box = sel->GetBoundingBox();
        // For each figure, this stores its kind, Label, url, box, records with and without its
        // layer, and any picture. They are stored before anything is written, in Originals order.
        for (engine::Figure *f : Originals) {
            KeptFigure k{f->kind(),
                         f->Label(),
                         f->url(),
                         f->GetBoundingBox(),
                         Normalised(*f, true),
                         Normalised(*f, false),
                         QImage()};
            if (auto *image = engine::figure_cast<engine::ImageFigure>(f))
                k.picture = image->definition()->image();
            Kept.push_back(k);
            Handles << f->handle();
        }
        // Block contents are stored by name for comparison after insert, since the block figures
        // are not themselves in the selection.
        for (const QString &name : {QStringLiteral("OUTLET"), QStringLiteral("SB_Panel")})
            for (const auto &f : doc().Blocks().FindName(name)->Figures())
                BlockRecords[name] << Normalised(*f);
    }

    // A figure's content without what a selection or a text box's links (handles) change.
    static QByteArray Normalised(const engine::Figure &f, bool keepLayer = true)
    {
        // A copy has its highlight, grips and url cleared, so that selection state and handle
        // links stay out of the compared bytes. Its layer can also be set to 0.
        std::unique_ptr<engine::Figure> c = f.Copy();
        c->setHighLight(engine::DisplayState::Drawn);
        c->setShowGrips(false);
        c->setUrl(QString());
        if (!keepLayer)
            c->setLayerName(QStringLiteral("0"));
        return c->record().data;
    }
    // The url with the handles of the original parts put in place of the new ones.
    QString OriginalLinks(const QString &url, const QHash<QString, QString> &toOriginal)
    {
        // Each field is split at commas, and each piece that is a new handle is replaced by the
        // original handle. Other pieces pass through because value falls back to the piece itself.
        // For a line, the new primary's handle in field 1 becomes the original's.
        QStringList fields = url.split(UrlSep);
        for (QString &field : fields) {
            QStringList handles = field.split(QLatin1Char(','));
            for (QString &h : handles)
                h = toOriginal.value(h, h);
            field = handles.join(QLatin1Char(','));
        }
        return fields.join(UrlSep);
    }
    // The inserted figures match the kept originals in order, moved by `offset`.
    void ExpectOriginals(const std::vector<engine::Figure *> &back, QPointF offset, bool keepLayer)
    {
        // Handles are mapped by position: the i-th inserted figure stands for the i-th original.
        ASSERT_EQ(back.size(), Kept.size());
        QHash<QString, QString> toOriginal;
        for (size_t i = 0; i < back.size(); ++i)
            toOriginal.insert(back[i]->handle(), Handles[int(i)]);
        for (size_t i = 0; i < back.size(); ++i) {
            SCOPED_TRACE(Kept[i].label.toStdString());
            const KeptFigure &original = Kept[i];
            EXPECT_EQ(back[i]->kind(), original.kind);
            EXPECT_EQ(back[i]->Label(), original.label);
            EXPECT_EQ(OriginalLinks(back[i]->url(), toOriginal), original.url);
            const QRectF a = original.box.translated(offset);
            const QRectF b = back[i]->GetBoundingBox();
            EXPECT_NEAR(a.left(), b.left(), 1e-9);
            EXPECT_NEAR(a.top(), b.top(), 1e-9);
            EXPECT_NEAR(a.width(), b.width(), 1e-9);
            EXPECT_NEAR(a.height(), b.height(), 1e-9);
            // Whole records are compared only when nothing was moved, since an offset changes the
            // stored coordinates.
            if (offset.isNull())
                EXPECT_EQ(Normalised(*back[i], keepLayer),
                          keepLayer ? original.record : original.recordOnLayer0);
            if (auto *image = engine::figure_cast<engine::ImageFigure>(back[i])) {
                ASSERT_TRUE(image->definition());
                EXPECT_EQ(image->definition()->image(), original.picture);
            }
        }
        // Styles and blocks came along with what they hold.
        const engine::TextStyle *notes = doc().TextStyles().FindName(QStringLiteral("Notes"));
        ASSERT_TRUE(notes);
        EXPECT_EQ(notes->FontName(), QStringLiteral("DejaVu Serif"));
        const engine::DimStyle *dims = doc().DimStyles().FindName(QStringLiteral("DimStyle_7"));
        ASSERT_TRUE(dims);
        EXPECT_EQ(dims->TextStyleName(), QStringLiteral("Notes"));
        // Each block must hold figures whose records match those stored when the selection was
        // built.
        for (auto it = BlockRecords.cbegin(); it != BlockRecords.cend(); ++it) {
            const engine::Block *block = doc().Blocks().FindName(it.key());
            ASSERT_TRUE(block) << it.key().toStdString();
            QList<QByteArray> records;
            for (const auto &f : block->Figures())
                records << Normalised(*f);
            EXPECT_EQ(records, it.value()) << it.key().toStdString();
        }
        // The inner picture travels only inside the block, so it is looked up by name and checked
        // by its red dot.
        const auto inner = doc().Images().FindName(QStringLiteral("inner.png"));
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->image().pixel(2, 1), qRgb(255, 0, 0));
    }
    // The inserted figures are taken to be the last n of the document, in the order they were
    // added.
    std::vector<engine::Figure *> LastFigures(size_t n)
    {
        std::vector<engine::Figure *> out;
        const int count = doc().Figures().count();
        for (int i = count - int(n); i < count; ++i)
            out.push_back(doc().Figures().item(i));
        return out;
    }

    // Gives the fixture its own home folder for as long as it lives.
    testsupport::ScopedHome m_home;
    QString Folder;
    std::vector<engine::Figure *> Originals;
    struct KeptFigure
    {
        engine::ObjectKind kind;
        QString label, url;
        QRectF box;
        QByteArray record, recordOnLayer0;
        QImage picture;
    };
    std::vector<KeptFigure> Kept;
    QStringList Handles;
    QHash<QString, QList<QByteArray>> BlockRecords;
    QRectF Box;
    QPointF Centre;

    // Answers the file chooser with Folder and Chosen. Both are read when the chooser is called,
    // so a test sets Chosen before inserting.
    testsupport::ScopedOverride<
        std::function<bool(const QString &, const QString &, bool, QString &, QString &)>>
        chooser{GraphicObjectFileOverride().ChooseFile,
                [this](const QString &, const QString &, bool, QString &folder, QString &name) {
                    folder = Folder;
                    name = Chosen;
                    return true;
                }};
    // Reports the project tree's chosen node as category 1, sub 4, "Kitchen".
    testsupport::ScopedOverride<std::function<bool(int32_t &, int32_t &, QString &)>> tree{
        GraphicObjectFileSeam().SelectedTreeNode, [](int32_t &main, int32_t &sub, QString &text) {
            main = 1;
            sub = 4;
            text = QStringLiteral("Kitchen");
            return true;
        }};
    // The project tree's chosen node, which pasted figures join.
    struct KitchenWindow : testsupport::FakeMainWindow
    {
        KitchenWindow() { TreeNodeText = QStringLiteral("Kitchen"); }
    } window;
    // This and the next two overrides hand the snippet code the real circuit lookup, count and
    // limit functions.
    testsupport::ScopedOverride<
        std::function<int32_t(engine::Document &, int32_t, const QString &)>>
        find{SnippetSeam().FindCircuitIndex, FindCircuitIndex};
    testsupport::ScopedOverride<std::function<int32_t(engine::Document &, int32_t)>> count{
        SnippetSeam().CountCircuitsInCategory, CountCircuitsInCategory};
    testsupport::ScopedOverride<std::function<int32_t(int32_t)>> limit{
        SnippetSeam().MaxCircuitsInCategory, MaxCircuitsInCategory};
    // Circuits made during a paste are created by AddCircuit with its last argument true, unlike
    // the false that BuildSelection passes.
    testsupport::ScopedOverride<
        std::function<void(engine::Document &, int32_t, int32_t, const QString &)>>
        add{SnippetSeam().AddCircuit,
            [](engine::Document &d, int32_t, int32_t sub, const QString &name) {
                AddCircuit(d, sub, name, QString(), true);
            }};
    // The paste centres on the view centre, which here is Centre, set by each case.
    testsupport::ScopedOverride<std::function<QPointF()>> view{SnippetOverride().ViewCenter,
                                                               [this] { return Centre; }};
    QString Chosen;
    // Collects the text of any message box. The snippet test expects it to stay empty.
    MessageAnswerer answers;
};

TEST_F(SnippetRoundTripTest, ASnippetInsertedIntoAnotherProjectGivesTheFiguresBack)
{
    BuildSelection();
    // The snippet file is written once and inserted in both cases.
    ASSERT_TRUE(WriteSnippetFile(Folder, QStringLiteral("kitchen"), QStringLiteral("0")).ok());
    struct Case
    {
        const char *name;
        QPointF shift; // of the view's centre from the selection's centre
    };
    for (const Case &c :
         {Case{"view on the selection's centre", {}}, Case{"view elsewhere", {-13.25, 7.5}}}) {
        SCOPED_TRACE(c.name);
        NewProject(); // no circuit, style, block or picture of the selection
        // Moving the view centre by c.shift from the selection's centre must move every figure by
        // that same shift.
        Centre = Box.center() + c.shift;
        QString folder = Folder, name = QStringLiteral("kitchen.vdf");
        Chosen = name;
        const ErrorResult r = InsertSnippetFile(folder, name, true);
        ASSERT_TRUE(r.ok()) << r.ErrorText.toStdString();
        EXPECT_TRUE(answers.Texts.isEmpty()) << answers.Texts.join(u'|').toStdString();
        // Own categories: every figure keeps its Label, on its category's layer, circuit made.
        EXPECT_GE(FindCircuitIndex(doc(), 4, QStringLiteral("Kitchen")), 0);
        ExpectOriginals(LastFigures(Kept.size()), c.shift, true);
        engine::Selection *sel = doc().Selections().FindName(QStringLiteral("0"));
        ASSERT_TRUE(sel);
        // The pasted figures end up as selection 0, centred on the view centre.
        EXPECT_NEAR(sel->GetBoundingBox().center().x(), Centre.x(), 1e-9);
        EXPECT_NEAR(sel->GetBoundingBox().center().y(), Centre.y(), 1e-9);
        // The whole paste is one undo step whose caption starts with "Paste".
        EXPECT_EQ(UndoStepCaptionText().left(5), QStringLiteral("Paste"));
    }
}

TEST_F(SnippetRoundTripTest, AGraphicObjectInsertedAndExplodedGivesTheFiguresBack)
{
    BuildSelection();
    ASSERT_TRUE(
        WriteGraphicObjectFile(Folder, QStringLiteral("kitchen"), QStringLiteral("0")).ok());
    NewProject();
    QString folder = Folder, name = QStringLiteral("kitchen");
    // Inserted on the selection's centre, the block's figures lie where they were.
    const ErrorResult r =
        LoadGraphicObjectProcedure(folder, name, false, false, Box.center().x(), Box.center().y());
    ASSERT_TRUE(r.ok()) << r.ErrorText.toStdString();
    // The loaded graphic object is the document's last figure.
    engine::Figure *insert = doc().Figures().item(doc().Figures().count() - 1);
    ASSERT_EQ(insert->kind(), engine::ObjectKind::Insert);
    // The insert alone is put in selection 0 for ExplodeGraphicObject.
    engine::Selection *sel = doc().Selections().Add(QStringLiteral("0"));
    sel->RemoveAll();
    sel->AddItem(insert);
    CurrentTreeSelection() = TreeSelection{1, 4};
    ExplodeGraphicObject();
    // The parts come back on the tree's category, which is the one they came from.
    ExpectOriginals(LastFigures(Kept.size()), {}, true);
}

} // namespace
