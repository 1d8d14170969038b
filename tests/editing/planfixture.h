// A small floor plan for the editing tests: a wall, a symbol and a wire of circuit A with its
// circuit record, a text box, a hatched rectangle, a line and a dimension, each named.
#pragma once

#include "document/categorylayers.h"
#include "document/propertystore.h"
#include "editingfixture.h"
#include "platform/engine/figures.h"

#include <map>

namespace editingtest {

// UrlSep joins the parts of each text box url below, and RecordSep joins the three parts of the
// circuit record stored under "A".
inline const QString UrlSep(QChar(127));
inline const QString RecordSep(QChar(255));

// A Label of 17 comma fields from the fields given (1-based).
inline QString MakeLabel(std::map<int, QString> fields)
{
    // The result always has exactly 17 fields joined by 16 commas. A position missing from the map
    // comes out empty, because operator[] inserts an empty QString into the by-value copy, and
    // keys above 17 are ignored. For example, {{1, "1"}, {13, "Wall"}} gives "1", eleven empty
    // fields, "Wall" and four more empty fields.
    QStringList parts;
    for (int i = 1; i <= 17; ++i)
        parts << fields[i];
    return parts.join(QLatin1Char(','));
}

// Builds the same plan before every test, keeps a pointer to each figure, and gives helpers to
// select figures and read back figure content, Label fields and the circuit record.
class PlanTest : public EditingTest
{
public:
    using EditingTest::doc;
    using EditingTest::Saved;

    // The base SetUp has to run first, since every later step works on doc(). Layers and the
    // circuit record come before the figures that name them, and clearing the modified flag comes
    // last.
    void SetUp() override
    {
        EditingTest::SetUp();
        CurrentTreeSelection() = TreeSelection{1, 4};
        // Layers for sub-categories 0 to 5 of category 1 are added here so that every layer name
        // given to a figure below already exists.
        for (int sub = 0; sub <= 5; ++sub)
            doc().Layers().Add(GetCategoryLayerName(1, sub));
        circuits = CreatePropertyObject(doc(), GetCircuitPropertiesId(4));
        // The circuit "A" record holds three parts joined by RecordSep; CircuitRecord() reads back
        // this whole string.
        SetXpropValue(circuits, QStringLiteral("A"),
                      QString(QStringLiteral("1") + RecordSep + QStringLiteral("1") + RecordSep +
                              QStringLiteral("7")));
        wall = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Polyline));
        auto *w = engine::figure_cast<engine::PolylineFigure>(wall);
        // Four corners of a 10 by 0.5 strip; setClosed then joins the last corner back to the
        // first.
        for (QPointF p : {QPointF(0, 0), QPointF(10, 0), QPointF(10, 0.5), QPointF(0, 0.5)})
            w->appendVertex(p, 0);
        w->setClosed(true);
        wall->setLayerName(GetCategoryLayerName(1, 1));
        wall->setLabel(MakeLabel({{1, "1"},
                                  {2, "1"},
                                  {3, "1"},
                                  {4, "0"},
                                  {9, "0"},
                                  {11, "0.5"},
                                  {12, "10"},
                                  {13, "Wall"}}));
        // The OUTLET block and its circle must exist before AddBlockReference can place the symbol
        // that uses the block.
        engine::Figure *dot = doc()
                                  .Blocks()
                                  .Add(QStringLiteral("OUTLET"))
                                  ->Figures()
                                  .Add(engine::CreateFigure(engine::ObjectKind::Circle));
        dot->SetMember(QStringLiteral("Radius"), 0.25);
        symbol = doc().AddBlockReference(QStringLiteral("OUTLET"), QPointF(2, 3));
        symbol->setLayerName(GetCategoryLayerName(1, 4));
        symbol->setLabel(MakeLabel({{1, "1"},
                                    {2, "4"},
                                    {3, "5"},
                                    {4, "0"},
                                    {9, "0.174532925199433"},
                                    {13, "Outlet"},
                                    {17, "A"}}));
        // The wire starts at the symbol's insertion point (2, 3). Like the symbol, its field 17 is
        // "A", which ties both to the circuit record above.
        wire = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Polyline));
        auto *wp = engine::figure_cast<engine::PolylineFigure>(wire);
        wp->appendVertex({2, 3}, 0);
        wp->appendVertex({6, 3}, 0);
        wire->setLayerName(GetCategoryLayerName(1, 4));
        wire->setLabel(
            MakeLabel({{1, "1"}, {2, "4"}, {3, "254"}, {4, "2"}, {13, "Wire"}, {17, "A"}}));
        // The background and the frame share one rectangle, 3 by 1 at (1, 5). The two text figures
        // sit inside it.
        background = Rect(1, 5, 3, 1);
        frame = Rect(1, 5, 3, 1);
        primary = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Text));
        primary->SetMember(QStringLiteral("TextString"), QStringLiteral("box"));
        primary->SetMember(QStringLiteral("InsertionPoint"), QPointF(1.1, 5.5));
        boxLine = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Text));
        boxLine->SetMember(QStringLiteral("TextString"), QStringLiteral("line"));
        boxLine->SetMember(QStringLiteral("InsertionPoint"), QPointF(1.1, 5.2));
        // All four parts must exist before any url is set, because each url holds the handles of
        // the other parts. The primary url has three empty parts between the frame handle and the
        // line handle.
        background->setUrl(QStringLiteral("TEXTBOX BACKGROUND") + UrlSep + primary->handle() +
                           UrlSep + frame->handle() + UrlSep + QStringLiteral("0"));
        frame->setUrl(QStringLiteral("TEXTBOX BOUNDRY") + UrlSep + primary->handle());
        primary->setUrl(QStringLiteral("TEXTBOX PRIMARY") + UrlSep + frame->handle() + UrlSep +
                        UrlSep + UrlSep + UrlSep + boxLine->handle() + UrlSep +
                        background->handle());
        boxLine->setUrl(QStringLiteral("TEXTBOX SECONDARY") + UrlSep + primary->handle());
        frame->setHighLight(engine::DisplayState::Hidden); // a text box shows its background
        // All four parts of the text box carry the same Label.
        for (auto *f : {background, frame, primary, boxLine})
            f->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-7"}, {9, "0"}, {13, "Text Box"}}));
        hatched = Rect(6, 6, 2, 1);
        hatched->setFillMode(3);
        hatched->setHatchBlock(QStringLiteral("ANSI31"));
        hatched->setHatchAngle(0.5);
        hatched->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-3"}, {9, "0"}, {13, "Rectangle"}}));
        line = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Line));
        line->SetMember(QStringLiteral("StartPoint"), QPointF(0, 8));
        line->SetMember(QStringLiteral("EndPoint"), QPointF(4, 8));
        line->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-1"}, {9, "0"}, {13, "Line"}}));
        dimension = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Dimension));
        dimension->SetMember(QStringLiteral("DefPoint1"), QPointF(0, 9));
        dimension->SetMember(QStringLiteral("DefPoint2"), QPointF(3, 9));
        dimension->SetMember(QStringLiteral("LinePosition"), QPointF(0, 9.5));
        dimension->setLabel(
            MakeLabel({{1, "1"}, {2, "4"}, {3, "-10"}, {9, "0"}, {13, "Dimension"}}));
        // Each figure that got no layer above goes onto the layer of sub-category 4.
        for (auto *f : {background, frame, primary, boxLine, hatched, line, dimension})
            f->setLayerName(GetCategoryLayerName(1, 4));
        // Cleared last, so that the building steps above do not count as a change and each test
        // starts from an unmodified document.
        doc().setModified(false);
    }

    // Only adds the rectangle and sets its place and size; callers set the layer and Label.
    engine::Figure *Rect(double x, double y, double w, double h)
    {
        engine::Figure *f = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Rect));
        f->SetMember(QStringLiteral("InsertionPoint"), QPointF(x, y));
        f->SetMember(QStringLiteral("width"), w);
        f->SetMember(QStringLiteral("height"), h);
        return f;
    }
    engine::Selection *Working() { return doc().Selections().Add(QStringLiteral("0")); }
    // Empties the working selection first, then adds each figure through AddObjectToSelectionSet,
    // so that highlight and grips follow the same rules as for clicks.
    void Select(std::initializer_list<engine::Figure *> figures)
    {
        engine::Selection *s = Working();
        s->RemoveAll();
        for (auto *f : figures)
            AddObjectToSelectionSet(doc(), f, QStringLiteral("0"));
    }
    // Every figure's content (handle, place, members; the selection's display left out).
    QByteArray Content()
    {
        // Each figure is copied so that resetting highlight and grips on the copy leaves the
        // document untouched. One line per figure holds its handle, its index and its record in
        // hex, so two results match only when order, handles and members all match.
        QByteArray out;
        for (const auto &f : doc().Figures()) {
            std::unique_ptr<engine::Figure> c = f->Copy();
            c->setHighLight(engine::DisplayState::Drawn);
            c->setShowGrips(false);
            out += f->handle().toUtf8() + '|' +
                   QByteArray::number(doc().Figures().indexOf(f.get())) + '|' +
                   c->record().data.toHex() + '\n';
        }
        return out;
    }
    QString CircuitRecord() const
    {
        return GetXpropFromPropertyObject(circuits, QStringLiteral("A")).toString();
    }
    // n is 1-based. QStringList::value returns an empty string for an index out of range, so n = 0
    // or n = 18 on a 17-field Label gives "".
    QString Field(const engine::Figure *f, int n) const
    {
        return f->Label().split(QLatin1Char(',')).value(n - 1);
    }

    // All stay null until SetUp fills them in.
    engine::Figure *circuits = nullptr, *wall = nullptr, *symbol = nullptr, *wire = nullptr,
                   *background = nullptr, *frame = nullptr, *primary = nullptr, *boxLine = nullptr,
                   *hatched = nullptr, *line = nullptr, *dimension = nullptr;
};

} // namespace editingtest
