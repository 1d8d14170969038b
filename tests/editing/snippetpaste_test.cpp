// Snippet paste on snippet drawings built here: into the tree's category or each item into its
// own category and circuit, new circuits within the limit, invalid circuit names refused,
// hidden targets turned on and reported, pictures carried, centred in the view, undo and redo.
#include "document/projectinfo.h"
#include "editing/circuitcount.h"
#include "editing/copypaste.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/snippethooks.h"
#include "editing/snippetpaste.h"
#include "planfixture.h"
#include "platform/helper/klvdll.h"
#include "support/fakemainwindow.h"

#include <QPainter>
#include <tuple>

using namespace editingtest;

namespace {

// Builds a named 8 by 4 picture filled with one colour, so two pictures can share a name and
// differ only in their pixels; the picture tests tell them apart by comparing encoded bytes.
std::shared_ptr<engine::ImageDefinition> Picture(const QString &name, Qt::GlobalColor colour)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(colour);
    return engine::ImageDefinition::fromImage(name, image);
}

} // namespace

// Fixture whose seam overrides answer the paste's circuit, limit, visibility, view-centre and
// rescale questions from fixture state and record what the paste asked for, so each test can check
// both the drawing and the calls made on its behalf.
class SnippetPasteTest : public PlanTest
{
public:
    // Circuits as the project keeps them: one extended property per circuit on the sub
    // category's circuit list.
    engine::Figure *CircuitList(int32_t sub)
    {
        // Gets the sub category's circuit list or creates it on first use, so FindCircuit, the
        // count override and MakeCircuit never meet a missing list.
        engine::Figure *list = GetMainPropertyObject(doc(), GetCircuitPropertiesId(sub));
        return list ? list : CreatePropertyObject(doc(), GetCircuitPropertiesId(sub));
    }
    // Stored names are compared as they are, but the name sought is trimmed and case is ignored: "
    // a " finds a circuit stored as "A". Returns the circuit's position in the list, or -1 when
    // none matches.
    int32_t FindCircuit(int32_t sub, const QString &name)
    {
        const engine::XPropertyList &x = CircuitList(sub)->XProperties();
        for (int i = 0; i < x.count(); ++i)
            if (x.item(i)->name().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    void MakeCircuit(int32_t sub, const QString &name)
    {
        // Stores a new circuit as a three-field record separated by RecordSep, starting with two
        // zero fields; the recount listener later fills those fields, which the floor-plan test
        // reads back.
        SetXpropValue(CircuitList(sub), name,
                      QString(QStringLiteral("0") + RecordSep + QStringLiteral("0") + RecordSep +
                              QStringLiteral("5")));
    }

    QStringList added;                                // "main,sub,name" of the circuits made
    QStringList asked;                                // "main,sub,name,wire" of the targets checked
    QSet<QString> hidden;                             // "main,sub,name" keys that read hidden
    std::vector<std::tuple<double, double>> rescaled; // from, to
    // Collects the text of each message shown, so tests can check a refused or reported paste
    // showed exactly one message and what it began with.
    MessageAnswerer answers;

    // The paste's circuit lookup is answered from the fixture's own list, so circuits made during
    // the paste are found by later items of the same paste.
    testsupport::ScopedOverride<
        std::function<int32_t(engine::Document &, int32_t, const QString &)>>
        find{SnippetSeam().FindCircuitIndex,
             [this](engine::Document &, int32_t sub, const QString &name) {
                 return FindCircuit(sub, name);
             }};
    // Counts stored circuits; with the limit of 99 below, 97 existing plus two new makes 99 and is
    // allowed, while 98 plus two makes 100 and is refused.
    testsupport::ScopedOverride<std::function<int32_t(engine::Document &, int32_t)>> count{
        SnippetSeam().CountCircuitsInCategory, [this](engine::Document &, int32_t sub) {
            return CircuitList(sub)->XProperties().count();
        }};
    testsupport::ScopedOverride<std::function<int32_t(int32_t)>> limit{
        SnippetSeam().MaxCircuitsInCategory, [](int32_t) { return 99; }};
    // The recount the program hangs on every undo step.
    testsupport::ScopedOverride<std::vector<std::function<void(const UndoStepChange &)>>> recount{
        UndoRestoreSeam().StepListeners, {RecountCircuitsAfterStep}};
    // Records "main,sub,name" and then really makes the circuit, so that FindCircuit and the count
    // see it for the rest of the paste; N1 and N2 in one paste are both counted.
    testsupport::ScopedOverride<
        std::function<void(engine::Document &, int32_t, int32_t, const QString &)>>
        add{SnippetSeam().AddCircuit,
            [this](engine::Document &, int32_t main, int32_t sub, const QString &name) {
                added << QStringLiteral("%1,%2,%3").arg(main).arg(sub).arg(name);
                MakeCircuit(sub, name);
            }};
    // Records the key with the wire flag, which the recorded string shows as 0 or 1. Returning the
    // result of removing the key from hidden makes a hidden target report "turned on" only the
    // first time it is asked, and read as visible afterwards.
    testsupport::ScopedOverride<
        std::function<bool(engine::Document &, int32_t, int32_t, const QString &, bool)>>
        turnOn{SnippetSeam().TurnTargetOn, [this](engine::Document &, int32_t main, int32_t sub,
                                                  const QString &name, bool wire) {
                   const QString key = QStringLiteral("%1,%2,%3").arg(main).arg(sub).arg(name);
                   asked << key + QStringLiteral(",%1").arg(wire);
                   return hidden.remove(key);
               }};
    // Fixed view centre; the tests check that the bounding box of the pasted selection is centred
    // on (50, 60).
    testsupport::ScopedOverride<std::function<QPointF()>> centre{SnippetOverride().ViewCenter,
                                                                 [] { return QPointF(50, 60); }};
    // The project tree's chosen node, which pasted figures join.
    struct TreeWindow : testsupport::FakeMainWindow
    {
        // Keeps a pointer rather than a copy: treeText is declared after window, so it is not yet
        // built when window is, and tests change it after construction; it is only read when the
        // paste asks.
        explicit TreeWindow(const QString *text) : text(text) {}
        QString SelectedTreeNodeText() const override { return *text; }
        const QString *text;
    } window{&treeText};
    // Records each requested rescale as its from and to factors instead of scaling, so the scale
    // test can check the factors passed.
    testsupport::ScopedOverride<
        std::function<void(engine::Document &, engine::Selection *, double, double)>>
        rescale{EditingSeam().RescaleEntities,
                [this](engine::Document &, engine::Selection *, double from, double to) {
                    rescaled.emplace_back(from, to);
                }};
    QString treeText = QStringLiteral("A");

    // The snippet drawing the copy fills and the paste reads; SetUp does not touch it, so looping
    // tests clear it with New() or reuse it on purpose.
    engine::Document snippet;

    // A snippet drawing of the given project figures, as the copy leaves it, with the scale
    // ratio as a snippet file keeps it (a point).
    void MakeSnippet(std::initializer_list<engine::Figure *> figures, int32_t num = 1,
                     int32_t den = 96)
    {
        // The assertions here return only from MakeSnippet, not from the calling test.
        Select(figures);
        ASSERT_GT(CopySelection(doc(), snippet, QStringLiteral("0")), 0);
        engine::Figure *props = GetMainPropertyObject(snippet, QStringLiteral("MAINPROPERTIES"));
        ASSERT_TRUE(props);
        // The old SCALERATIO is removed first so the snippet holds one SCALERATIO, stored as a
        // point whose x and y are the numerator and denominator, e.g. (1, 48, 0).
        props->XProperties().Remove(QStringLiteral("SCALERATIO"));
        props->XProperties().Add(QStringLiteral("SCALERATIO"), engine::GroupCode::Point,
                                 QVariant::fromValue(engine::Point3{double(num), double(den), 0}));
        // Clears the working selection the copy used, so Pasted() afterwards holds only what the
        // paste itself selected.
        Working()->RemoveAll();
    }
    // First snippet figure whose label field 13 equals the description, or null.
    engine::Figure *SnippetFigure(const QString &description)
    {
        for (const auto &f : snippet.Figures())
            if (Field(f.get(), 13) == description)
                return f.get();
        return nullptr;
    }
    // The paste leaves the pasted figures as the working selection; this reads them back in
    // selection order.
    std::vector<engine::Figure *> Pasted()
    {
        std::vector<engine::Figure *> out;
        engine::Selection *s = Working();
        for (int i = 0; i < s->count(); ++i)
            out.push_back(s->item(i));
        return out;
    }
    // First pasted figure whose label field 13 equals the description, or null.
    engine::Figure *PastedByDescription(const QString &description)
    {
        for (engine::Figure *f : Pasted())
            if (Field(f, 13) == description)
                return f;
        return nullptr;
    }
};

TEST_F(SnippetPasteTest, DrawingFiguresGoToTheTreesCircuitCentredInTheViewAsOneStep)
{
    MakeSnippet({line, primary});
    treeText = QStringLiteral("A");
    const int before = doc().Figures().count();
    // Saved so that undoing the paste can be checked byte for byte against the project as it was.
    const QByteArray content = Content();
    ASSERT_TRUE(PasteSnippetItems(snippet, doc(), 1, 4).ok());
    // Pasting the text box's primary text brings its four parts with it, so one line and one
    // primary give five new figures.
    ASSERT_EQ(doc().Figures().count(), before + 5); // the line and four text box parts
    for (const auto &f : doc().Figures()) {
        // New figures are appended, so those at index before and after are the pasted ones.
        if (doc().Figures().indexOf(f.get()) < before)
            continue;
        EXPECT_EQ(f->LayerName(), GetCategoryLayerName(1, 4));
        EXPECT_EQ(Field(f.get(), 1), QStringLiteral("1"));
        EXPECT_EQ(Field(f.get(), 2), QStringLiteral("4"));
        // Field 17 takes the tree's chosen node text, "A", as the circuit name.
        EXPECT_EQ(Field(f.get(), 17), QStringLiteral("A"));
    }
    const QPointF mid = Working()->GetBoundingBox().center();
    EXPECT_NEAR(mid.x(), 50, 1e-9);
    EXPECT_NEAR(mid.y(), 60, 1e-9);
    // Circuit A already exists, so no circuit is made and no message is shown.
    EXPECT_TRUE(added.isEmpty());
    EXPECT_TRUE(answers.Texts.isEmpty());
    EXPECT_EQ(UndoStepCaptionText(), QStringLiteral("Paste (Power)"));
    // The pasted text box is linked to its own parts.
    engine::Figure *primaryCopy = nullptr;
    // The text box primary is the pasted figure whose url marks it as text box part 1.
    for (engine::Figure *f : Pasted())
        if (ISOBJECTPARTOFTEXTBOX(f->url()) == 1)
            primaryCopy = f;
    ASSERT_TRUE(primaryCopy);
    engine::Figure *frameCopy =
        doc().FindFromHandle(GetDelimitedField(primaryCopy->url(), 2, UrlSep));
    ASSERT_TRUE(frameCopy);
    // The frame the copy links to is a new figure, not the original frame, and its url points back
    // at the copy's handle: the links are remapped to the pasted handles in both directions.
    EXPECT_NE(frameCopy, frame);
    EXPECT_EQ(GetDelimitedField(frameCopy->url(), 2, UrlSep), primaryCopy->handle());

    const QByteArray after = Content();
    // Undo then redo of the whole paste as a single step: the project returns to content, and redo
    // brings back the same five figures and bytes.
    UndoRedo(UndoStepPosition(), 0);
    EXPECT_EQ(Content(), content);
    UndoRedo(UndoStepPosition() + 1, 1);
    EXPECT_EQ(doc().Figures().count(), before + 5);
    EXPECT_EQ(Content(), after);
}

TEST_F(SnippetPasteTest, FloorPlanItemsKeepTheirOwnCategoriesAndMissingCircuitsAreMade)
{
    // A second symbol in circuit "B", which the project lacks, and one on the power category
    // itself (never a circuit).
    engine::Figure *inB = doc().AddBlockReference(QStringLiteral("OUTLET"), QPointF(4, 3));
    inB->setLayerName(GetCategoryLayerName(1, 4));
    inB->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "5"}, {13, "Outlet B"}, {17, "B"}}));
    engine::Figure *onPower = doc().AddBlockReference(QStringLiteral("OUTLET"), QPointF(5, 3));
    onPower->setLayerName(GetCategoryLayerName(1, 4));
    // Field 17 names the category's own description, which must not be taken as a circuit name.
    onPower->setLabel(MakeLabel({{1, "1"},
                                 {2, "4"},
                                 {3, "5"},
                                 {13, "Outlet P"},
                                 {17, GETDESCRIPTIONFORCATEGORYTYPE(1, 4)}}));
    MakeSnippet({symbol, wire, inB, onPower, line});
    // The snippet's figures sit on other layers than their categories': the paste puts them
    // on their category's layer.
    for (const auto &f : snippet.Figures())
        if (f->LayerName() != PropertiesLayerName)
            f->setLayerName(QStringLiteral("0"));
    // The tree points at category (1, 1), but floor-plan items keep their own category (1, 4) and
    // circuit rather than joining the tree's.
    treeText = GETDESCRIPTIONFORCATEGORYTYPE(1, 1);
    CurrentTreeSelection() = TreeSelection{1, 1};

    ASSERT_TRUE(PasteSnippetItems(snippet, doc(), 1, 1).ok());
    // Only B is made: A exists and the power category's description is not a circuit.
    EXPECT_EQ(added, QStringList{QStringLiteral("1,4,B")});
    struct Row
    {
        const char *description;
        const char *circuit;
    };
    for (const Row &r :
         {Row{"Outlet", "A"}, Row{"Wire", "A"}, Row{"Outlet B", "B"}, Row{"Line", ""}}) {
        SCOPED_TRACE(r.description);
        engine::Figure *f = PastedByDescription(QString::fromUtf8(r.description));
        ASSERT_TRUE(f);
        EXPECT_EQ(Field(f, 1), QStringLiteral("1"));
        EXPECT_EQ(Field(f, 2), QStringLiteral("4"));
        // The line was never in a circuit, so its field 17 stays empty.
        EXPECT_EQ(Field(f, 17), QString::fromUtf8(r.circuit));
        EXPECT_EQ(f->LayerName(), GetCategoryLayerName(1, 4));
    }
    // Circuit A now has two symbols and two wires; B one symbol.
    EXPECT_EQ(GetDelimitedField(CircuitRecord(), 1, RecordSep), QStringLiteral("2"));
    EXPECT_EQ(GetDelimitedField(CircuitRecord(), 2, RecordSep), QStringLiteral("2"));
    // B's record as the recount left it after the paste's step.
    const QString b = GetXpropFromPropertyObject(CircuitList(4), QStringLiteral("B")).toString();
    EXPECT_EQ(GetDelimitedField(b, 2, RecordSep), QStringLiteral("2")); // the original and the copy
    const QPointF mid = Working()->GetBoundingBox().center();
    EXPECT_NEAR(mid.x(), 50, 1e-9);
    EXPECT_NEAR(mid.y(), 60, 1e-9);
}

TEST_F(SnippetPasteTest, OnlyCategoryLayersReceiveFiguresNeverPropertyObjects)
{
    MakeSnippet({symbol, line});
    // A property object smuggled onto another layer and a figure naming no category.
    engine::Figure *smuggled = snippet.AddFigure(engine::CreateFigure(engine::ObjectKind::Rect));
    smuggled->setLayerName(QStringLiteral("PROPERTIES"));
    smuggled->setLabel(QStringLiteral("ACCESSLEVELPROPERTIES"));
    engine::Figure *nowhere = snippet.AddFigure(engine::CreateFigure(engine::ObjectKind::Line));
    nowhere->setLayerName(QStringLiteral("POWER"));
    nowhere->setLabel(MakeLabel({{1, "1"}, {2, "9"}, {3, "-1"}, {13, "Nowhere"}}));
    // Counts properties-layer figures before the paste, so the check below shows the paste added
    // none, not even the snippet's own MAINPROPERTIES.
    const int properties = [&] {
        int n = 0;
        for (const auto &f : doc().Figures())
            n += f->LayerName() == PropertiesLayerName;
        return n;
    }();
    ASSERT_TRUE(PasteSnippetItems(snippet, doc(), 1, 4).ok());
    // Only the symbol and the line arrive.
    ASSERT_EQ(Pasted().size(), 2u);
    int after = 0;
    for (const auto &f : doc().Figures())
        after += f->LayerName() == PropertiesLayerName;
    EXPECT_EQ(after, properties);
    EXPECT_FALSE(PastedByDescription(QStringLiteral("Nowhere")));
}

TEST_F(SnippetPasteTest, RefusedSnippetsChangeNothing)
{
    // Each case builds a snippet the paste must refuse, and gives the main category to paste into
    // and how the one shown message must begin.
    struct Case
    {
        const char *name;
        std::function<void(SnippetPasteTest &)> prepare;
        int32_t main;
        QString message; // start of the message shown
    };
    auto circuitNamed = [](const QString &name) {
        return [name](SnippetPasteTest &t) {
            t.MakeSnippet({t.symbol});
            // The snippet's second figure is the one whose circuit field is rewritten in these
            // cases.
            engine::Figure *s = t.snippet.Figures().item(1);
            QString label = s->Label();
            SetDelimitedField(label, 17, name, QStringLiteral(","));
            s->setLabel(label);
        };
    };
    auto circuits = [](int existing, const QStringList &names) {
        return [existing, names](SnippetPasteTest &t) {
            // Fills the list up to existing circuits counting those already there, then adds
            // copies of the symbol, each naming one new circuit.
            for (int i = t.CircuitList(4)->XProperties().count(); i < existing; ++i)
                t.MakeCircuit(4, QStringLiteral("C%1").arg(i));
            t.MakeSnippet({t.symbol});
            engine::Figure *s = t.snippet.Figures().item(1);
            for (const QString &name : names) {
                engine::Figure *c = t.snippet.CopyFigureFrom(*s);
                QString label = c->Label();
                SetDelimitedField(label, 17, name, QStringLiteral(","));
                c->setLabel(label);
            }
        };
    };
    const std::vector<Case> cases = {
        {"a name with a record separator", circuitNamed(QStringLiteral("Bad;Name")), 1,
         QStringLiteral("The snippet holds the circuit name 'Bad;Name'")},
        {"a name with a path character", circuitNamed(QStringLiteral("a/b")), 1,
         QStringLiteral("The snippet holds the circuit name")},
        {"a name with a control character", circuitNamed(QStringLiteral("a") + QChar(9) + "b"), 1,
         QStringLiteral("The snippet holds the circuit name")},
        {"a name too long", circuitNamed(QString(51, QLatin1Char('x'))), 1,
         QStringLiteral("The snippet holds the circuit name")},
        {"98 circuits and two new ones", circuits(98, {QStringLiteral("N1"), QStringLiteral("N2")}),
         1, QStringLiteral("The maximum number of circuits that you can have in POWER is 99.")},
        {"a symbol on an invoice page", [](SnippetPasteTest &t) { t.MakeSnippet({t.symbol}); }, 3,
         QStringLiteral("The item or items that you are trying to paste contain")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown then SetUp gives each case a fresh project; the snippet is a fixture member and
        // is cleared separately.
        TearDown();
        SetUp();
        snippet.New();
        c.prepare(*this);
        // Messages and circuits from preparing the case are cleared, so only the paste's own
        // count.
        answers.Texts.clear();
        added.clear();
        const QByteArray before = Content();
        const int32_t steps = UndoableStepCount();
        const ErrorResult r = PasteSnippetItems(snippet, doc(), c.main, c.main == 1 ? 1 : 0);
        EXPECT_FALSE(r.ok());
        // An empty ErrorText with a failed result means the paste already showed its own message
        // and leaves the caller nothing to show.
        EXPECT_TRUE(r.ErrorText.isEmpty()); // its own message was shown
        // A refusal leaves the bytes, the undo step count and the circuit list as they were, so
        // the checks come before any change.
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(UndoableStepCount(), steps);
        EXPECT_TRUE(added.isEmpty());
        ASSERT_EQ(answers.Texts.size(), 1);
        EXPECT_TRUE(answers.Texts[0].startsWith(c.message)) << answers.Texts[0].toStdString();
    }
}

TEST_F(SnippetPasteTest, CircuitsUpToTheLimitAreMade)
{
    // i runs 1 to 96, so with A there are 97 circuits.
    for (int i = 1; i < 97; ++i)
        MakeCircuit(4, QStringLiteral("C%1").arg(i)); // A and 96 more: 97
    MakeSnippet({symbol});
    // Two more circuits reach 99 exactly: the limit allows the count equal to it.
    for (const QString &name : {QStringLiteral("N1"), QStringLiteral("N2")}) {
        engine::Figure *c = snippet.CopyFigureFrom(*snippet.Figures().item(1));
        QString label = c->Label();
        SetDelimitedField(label, 17, name, QStringLiteral(","));
        c->setLabel(label);
    }
    ASSERT_TRUE(PasteSnippetItems(snippet, doc(), 1, 1).ok());
    EXPECT_EQ(added, (QStringList{QStringLiteral("1,4,N1"), QStringLiteral("1,4,N2")}));
    EXPECT_EQ(CircuitList(4)->XProperties().count(), 99);
}

TEST_F(SnippetPasteTest, HiddenTargetsAreTurnedOnWithoutAQuestionAndReported)
{
    struct Case
    {
        const char *name;
        QString hiddenKey;
        bool reported;
    };
    // One case hides circuit A, the other hides nothing; the paste must turn A on without asking
    // and report it only in the first case.
    for (const Case &c : {Case{"circuit A hidden", QStringLiteral("1,4,A"), true},
                          Case{"nothing hidden", QString(), false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        snippet.New();
        MakeSnippet({symbol, wire});
        // The fixture is rebuilt per case, but these records are cleared explicitly so the checks
        // see this case only.
        hidden.clear();
        asked.clear();
        answers.Texts.clear();
        if (!c.hiddenKey.isEmpty())
            hidden.insert(c.hiddenKey);
        ASSERT_TRUE(PasteSnippetItems(snippet, doc(), 1, 1).ok());
        EXPECT_EQ(Pasted().size(), 2u);
        // Each key is asked once, the wire's with its wires.
        EXPECT_EQ(asked, (QStringList{QStringLiteral("1,4,A,0"), QStringLiteral("1,4,A,1")}));
        if (c.reported) {
            ASSERT_EQ(answers.Texts.size(), 1);
            EXPECT_TRUE(answers.Texts[0].startsWith(
                QStringLiteral("One or more items were being pasted to a circuit or category "
                               "that was turned off.")));
        } else {
            EXPECT_TRUE(answers.Texts.isEmpty());
        }
    }
}

TEST_F(SnippetPasteTest, PicturesComeAlongAndNeverTakeATargetPictureOfTheSameName)
{
    auto image = std::make_unique<engine::ImageFigure>();
    engine::ImageFigure *photo = image.get();
    doc().AddFigure(std::move(image));
    photo->setDefinition(Picture(QStringLiteral("photo.png"), Qt::red));
    photo->setWidth(2);
    photo->setHeight(1);
    photo->setLayerName(GetCategoryLayerName(1, 4));
    photo->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-9"}, {13, "Photo"}}));
    // A Smart Block with a picture inside.
    engine::Block *panel = doc().Blocks().Add(QStringLiteral("SB_Panel"));
    auto inner = std::make_unique<engine::ImageFigure>();
    engine::ImageFigure *innerImage = inner.get();
    panel->Figures().Add(std::move(inner));
    innerImage->setDefinition(Picture(QStringLiteral("photo.png"), Qt::red));
    innerImage->setWidth(1);
    innerImage->setHeight(0.5);
    engine::Figure *smart = doc().AddBlockReference(QStringLiteral("SB_Panel"), QPointF(3, 3));
    smart->setLayerName(GetCategoryLayerName(1, 4));
    smart->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "10101"}, {8, "1"}, {13, "Panel"}}));
    MakeSnippet({photo, smart});
    // The red picture's bytes, compared against every pasted picture below.
    const QByteArray red = photo->definition()->encoded();

    struct Case
    {
        const char *name;
        bool otherPictureSameName;
    };
    for (const Case &c : {Case{"a project without the picture", false},
                          Case{"a project with another picture of that name", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine::Figure *blue = nullptr;
        // A blue picture whose name differs only in case; the pasted red picture must not take it
        // over.
        if (c.otherPictureSameName) {
            auto other = std::make_unique<engine::ImageFigure>();
            blue = doc().AddFigure(std::move(other));
            engine::figure_cast<engine::ImageFigure>(blue)->setDefinition(
                Picture(QStringLiteral("PHOTO.png"), Qt::blue));
        }
        ASSERT_TRUE(PasteSnippetItems(snippet, doc(), 1, 4).ok());
        ASSERT_EQ(Pasted().size(), 2u);
        // The photo is the first pasted figure, the block reference the second.
        auto *pasted = engine::figure_cast<engine::ImageFigure>(Pasted().front());
        const engine::Block *block = doc().Blocks().FindName(QStringLiteral("SB_Panel"));
        ASSERT_TRUE(block && block->Figures().count() == 1);
        auto *pastedInner = engine::figure_cast<engine::ImageFigure>(block->Figures().item(0));
        ASSERT_TRUE(pastedInner && pastedInner->definition());
        EXPECT_EQ(pastedInner->definition()->encoded(), red);
        ASSERT_TRUE(pasted && pasted->definition());
        EXPECT_EQ(pasted->definition()->encoded(), red);
        EXPECT_EQ(doc().Images().FindName(pasted->ImageFileName())->encoded(), red);
        if (blue) {
            // With a same-named picture in the project, the pasted picture gets a different name,
            // ignoring case, and the blue one keeps its own bytes.
            EXPECT_NE(pasted->ImageFileName().toLower(), QStringLiteral("photo.png"));
            EXPECT_NE(engine::figure_cast<engine::ImageFigure>(blue)->definition()->encoded(), red);
        }
        // Saved and read again, the pasted image still shows its own picture.
        const QString path = home.path() + QStringLiteral("/pictures.vdf");
        ASSERT_TRUE(doc().Save(path).ok());
        engine::Document reread;
        ASSERT_TRUE(reread.Open(path).ok());
        ASSERT_TRUE(reread.Images().FindName(pasted->ImageFileName()));
        EXPECT_EQ(reread.Images().FindName(pasted->ImageFileName())->encoded(), red);
        ASSERT_TRUE(reread.Images().FindName(pastedInner->ImageFileName()));
        EXPECT_EQ(reread.Images().FindName(pastedInner->ImageFileName())->encoded(), red);
    }
}

TEST_F(SnippetPasteTest, ASnippetOfAnotherScaleIsRescaledToTheProjects)
{
    // The snippet is drawn at 1:48 and the project set to 1:96, so the paste must rescale once
    // from the snippet's factor to the project's.
    MakeSnippet({line}, 1, 48);
    CurrentProjectInfo().SCALERATIO = {1, 96};
    CurrentProjectInfo().ScaleFactor = ComputeScaleFactor(1, 96);
    ASSERT_TRUE(PasteSnippetItems(snippet, doc(), 1, 4).ok());
    ASSERT_EQ(rescaled.size(), 1u);
    EXPECT_DOUBLE_EQ(std::get<0>(rescaled[0]), ComputeScaleFactor(1, 48));
    EXPECT_DOUBLE_EQ(std::get<1>(rescaled[0]), ComputeScaleFactor(1, 96));
}

TEST(SnippetIdNamePairs, FindComparesIdAndNameIgnoringCase)
{
    // Empty pairs find nothing: -1. Appends return the new index; the same name under another id
    // is a separate entry; the name matches ignoring case but the id must match too, and a longer
    // name is no match.
    IdNamePairs pairs;
    EXPECT_EQ(FindIdNamePair(pairs, 4, QStringLiteral("A")), -1);
    EXPECT_EQ(AppendIdNamePair(pairs, 4, QStringLiteral("Kitchen")), 0);
    EXPECT_EQ(AppendIdNamePair(pairs, 5, QStringLiteral("Kitchen")), 1);
    EXPECT_EQ(FindIdNamePair(pairs, 5, QStringLiteral("KITCHEN")), 1);
    EXPECT_EQ(FindIdNamePair(pairs, 4, QStringLiteral("kitchen")), 0);
    EXPECT_EQ(FindIdNamePair(pairs, 4, QStringLiteral("Kitchen 2")), -1);
}
