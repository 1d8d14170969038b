// Shared fixtures of the engine tests.
#include "enginetestutil.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace engine;

namespace enginetest {

void fillCommon(Figure &f, int seed)
{
    f.setLabel(awkwardText(QStringLiteral("label%1").arg(seed)));
    f.setUrl(awkwardText(QStringLiteral("url%1").arg(seed)));
    f.setToolTip(awkwardText(QStringLiteral("tip%1").arg(seed)));
    f.setLayerName(QStringLiteral("WALLS"));
    f.setPenColor(FigureColor::fromIndex(10 + seed));
    f.setPenStyle(100 + seed);
    f.setPenWidth(1.0 / 72 + seed);
    f.setFillMode(FillModes::Pattern);
    f.setFillColor(FigureColor::fromRgb(qRgb(1, 2, seed)));
    f.setFillBkColor(FigureColor::byBlock());
    f.setHatchBlock(QStringLiteral("ANSI31"));
    f.setHatchScale(2.5);
    f.setHatchAngle(0.75);
    f.setHighLight(DisplayState::Hidden);
    f.setShowGrips(true);
    f.XProperties().Add(QStringLiteral("TEXT"), 1000, awkwardText(QStringLiteral("x")));
    f.XProperties().Add(QStringLiteral("REAL"), 1040, 1.0 / 3 + seed);
    f.XProperties().Add(QStringLiteral("SHORT"), 1070, -12345);
    f.XProperties().Add(QStringLiteral("LONG"), 1071, 2000000000);
    f.XProperties().Add(QStringLiteral("POINT"), 1010,
                        QVariant::fromValue(Point3{1.5, -2.5, 3.25}));
}

void fillKind(Figure &f, int seed, const QString &imagePath)
{
    const double s = seed;
    if (auto *l = figure_cast<LineFigure>(&f)) {
        l->setStartPoint({1 + s, 2});
        l->setEndPoint({3, 4 + s});
    } else if (auto *p = figure_cast<PolylineFigure>(&f)) {
        p->appendVertex({0, 0}, 0.5);
        p->appendVertex({10, 0}, -0.25);
        p->appendVertex({10, 10 + s});
        p->setClosed(true);
    } else if (auto *c = figure_cast<CircleFigure>(&f)) {
        c->setCenterPoint({5, 6});
        c->setRadius(2 + s);
    } else if (auto *a = figure_cast<ArcFigure>(&f)) {
        a->setCenterPoint({-5, 6});
        a->setRadius(3);
        a->setStartAngle(0.25);
        a->setEndAngle(2.5 + s / 10);
    } else if (auto *e = figure_cast<EllipseFigure>(&f)) {
        e->setCenterPoint({7, 8});
        e->setMajorLength(4);
        e->setMinorLength(1.5);
        e->setMajorAngle(0.3);
        e->setStartAngle(0.1);
        e->setEndAngle(3.0);
    } else if (auto *r = figure_cast<RectFigure>(&f)) {
        r->setInsertionPoint({1, 1});
        r->setWidth(-3 - s);
        r->setHeight(2);
        r->setRotation(0.2);
    } else if (auto *t = figure_cast<TextFigure>(&f)) {
        t->setTextString(awkwardText(QStringLiteral("Outlet")));
        t->setStyleName(QStringLiteral("Notes"));
        t->setHeight(0.25);
        t->setWidth(0.9);
        t->setHorJustify(HorJustify::Center);
        t->setVerJustify(VerJustify::Bottom);
        t->setInsertionPoint({2, 3});
        t->setRotation(0.4);
        t->setFlag(1024 | 2);
        t->setFontFace(QStringLiteral("Liberation Serif"));
    } else if (auto *i = figure_cast<ImageFigure>(&f)) {
        EXPECT_TRUE(i->setImageFileName(imagePath).ok());
        i->setSourceFileName(QStringLiteral("/home/user/plan.png"));
        i->setInsertionPoint({-1, -2});
        i->setHeight(3);
        i->setRotation(0.1);
    } else if (auto *d = figure_cast<DimensionFigure>(&f)) {
        d->setDimType(1);
        d->setDefPoint1({0, 0});
        d->setDefPoint2({12, 5});
        d->setLinePosition({6, 8});
        d->setDimText(QStringLiteral("1:%1").arg(seed));
        d->setStyleName(QStringLiteral("DimStyle_1"));
        d->setRotation(0.5);
    } else if (auto *in = figure_cast<InsertFigure>(&f)) {
        in->setBlockName(QStringLiteral("Outlet"));
        in->setInsertionPoint({20, 30});
        in->setXscale(2);
        in->setYscale(-1.5);
        in->setRotation(1.0);
        in->setVisible(false);
    }
}

QString writePicture(const QTemporaryDir &dir, const QString &name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

std::unique_ptr<Document> makeRichDocument(const QString &imagePath)
{
    auto doc = std::make_unique<Document>();
    Layer *walls = doc->Layers().Add(QStringLiteral("WALLS"));
    walls->setLocked(true);
    walls->setPenColor(FigureColor::fromIndex(5));
    doc->Layers().Add(QStringLiteral("PROPERTIES"))->setFrozen(true);
    TextStyle *notes = doc->TextStyles().Add(QStringLiteral("Notes"));
    notes->setFontName(QStringLiteral("Liberation Serif"));
    notes->setFlags(1024 | 4);
    DimStyle *dim = doc->DimStyles().Add(QStringLiteral("DimStyle_1"));
    dim->setTextStyleName(QStringLiteral("Notes"));
    dim->setTextHeight(0.3);
    dim->setArrowSize(0.2);
    dim->setDimLineColor(qRgb(1, 2, 3));
    dim->setExtLineColor(qRgb(4, 5, 6));
    dim->setTextColor(qRgb(7, 8, 9));
    dim->setOptionFlags(3);
    dim->setColorIndex(42);
    Block *block = doc->Blocks().Add(QStringLiteral("Outlet"), {0.5, 0.5});
    auto part = CreateFigure(ObjectKind::Circle);
    figure_cast<CircleFigure>(part.get())->setRadius(0.5);
    part->setLabel(QStringLiteral("part"));
    block->Figures().Add(std::move(part));
    doc->palette().setRgb(254, 12, 34, 56);
    doc->defaults().activeLayer = QStringLiteral("WALLS");
    doc->defaults().textHeight = 0.125;
    int seed = 0;
    for (int kind : {2, 3, 5, 6, 8, 9, 10, 11, 17, 30, 31}) {
        auto f = CreateFigure(kind);
        fillCommon(*f, seed);
        Figure *added = doc->AddFigure(std::move(f));
        fillKind(*added, seed, imagePath);
        ++seed;
    }
    return doc;
}

QString memberDifference(const Figure &a, const Figure &b)
{
    if (a.Type() != b.Type())
        return QStringLiteral("Type %1 vs %2").arg(a.Type(), b.Type());
    for (const QString &name : a.memberNames()) {
        if (a.GetMember(name) != b.GetMember(name))
            return QStringLiteral("%1 of %2: %3 vs %4")
                .arg(name, a.Type(), a.GetMember(name).toString(), b.GetMember(name).toString());
    }
    const XPropertyList &xa = a.XProperties(), &xb = b.XProperties();
    if (xa.count() != xb.count())
        return QStringLiteral("extended property count of %1").arg(a.Type());
    for (int i = 0; i < xa.count(); ++i) {
        if (xa.item(i)->name() != xb.item(i)->name() ||
            xa.item(i)->groupCode() != xb.item(i)->groupCode() ||
            xa.item(i)->value() != xb.item(i)->value())
            return QStringLiteral("extended property %1 of %2").arg(xa.item(i)->name(), a.Type());
    }
    return {};
}

} // namespace enginetest

namespace enginetest {

namespace {

QString real(double d)
{
    return QString::number(d, 'g', 17);
}

QString valueText(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        return real(v.toDouble());
    if (v.typeId() == QMetaType::QPointF) {
        const QPointF p = v.toPointF();
        return QStringLiteral("(%1, %2)").arg(real(p.x()), real(p.y()));
    }
    if (v.typeId() == qMetaTypeId<FigureColor>())
        return QStringLiteral("colour ") + v.value<FigureColor>().text();
    if (v.typeId() == qMetaTypeId<Point3>()) {
        const Point3 p = v.value<Point3>();
        return QStringLiteral("(%1, %2, %3)").arg(real(p.x), real(p.y), real(p.z));
    }
    if (v.typeId() == QMetaType::QPolygonF) {
        QStringList pts;
        for (const QPointF &p : v.value<QPolygonF>())
            pts << QStringLiteral("(%1, %2)").arg(real(p.x()), real(p.y()));
        return QStringLiteral("[") + pts.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    if (v.typeId() == QMetaType::QString)
        return QStringLiteral("\"") + v.toString() + QStringLiteral("\"");
    return v.toString();
}

void describeFigure(QStringList &out, const Figure &f, const QString &indent)
{
    out << indent + f.Type();
    for (const QString &name : f.memberNames())
        out << indent + QStringLiteral("  ") + name + QStringLiteral(" = ") +
                   valueText(f.GetMember(name));
    if (const auto *p = figure_cast<PolylineFigure>(&f))
        for (int i = 0; i < p->vertexCount(); ++i)
            out << indent + QStringLiteral("  bulge %1 = %2").arg(i).arg(real(p->GetBulge(i)));
    for (int i = 0; i < f.XProperties().count(); ++i) {
        const XProperty *x = f.XProperties().item(i);
        out << indent + QStringLiteral("  xprop \"%1\" %2 = %3")
                            .arg(x->name())
                            .arg(x->groupCode())
                            .arg(valueText(x->value()));
    }
}

} // namespace

QString describeDocument(const Document &doc)
{
    QStringList out;
    const DocumentDefaults &d = doc.defaults();
    out << QStringLiteral("defaults: pen %1 style %2 width %3 fill %4 %5 mode %6 hatch \"%7\" "
                          "text style \"%8\" height %9 justify %10 layer \"%11\"")
               .arg(d.penColor.text())
               .arg(d.penStyle)
               .arg(real(d.penWidth))
               .arg(d.fillColor.text(), d.fillBkColor.text())
               .arg(d.fillMode)
               .arg(d.hatchBlock, d.textStyle, real(d.textHeight))
               .arg(d.horJustify)
               .arg(d.activeLayer);
    const Palette standard;
    for (int i = 0; i < Palette::Size; ++i)
        if (doc.palette().rgb(i) != standard.rgb(i))
            out << QStringLiteral("palette %1 = %2").arg(i).arg(doc.palette().rgb(i), 8, 16);
    for (int i = 0; i < doc.Layers().count(); ++i) {
        const Layer *l = doc.Layers().item(i);
        out << QStringLiteral("layer \"%1\" frozen %2 locked %3 visible %4 colour %5")
                   .arg(l->name())
                   .arg(l->Frozen())
                   .arg(l->Locked())
                   .arg(l->Visible())
                   .arg(l->PenColor().text());
    }
    for (int i = 0; i < doc.TextStyles().count(); ++i) {
        const TextStyle *s = doc.TextStyles().item(i);
        out << QStringLiteral("text style \"%1\" font \"%2\" height %3 flags %4")
                   .arg(s->name(), s->FontName(), real(s->height()))
                   .arg(s->flags());
    }
    for (int i = 0; i < doc.DimStyles().count(); ++i) {
        const DimStyle *s = doc.DimStyles().item(i);
        out << QStringLiteral("dimension style \"%1\" text style \"%2\" height %3 arrow %4 "
                              "colours %5 %6 %7 options %8 index %9")
                   .arg(s->name(), s->TextStyleName(), real(s->TextHeight()), real(s->ArrowSize()))
                   .arg(s->DimLineColor(), 8, 16)
                   .arg(s->ExtLineColor(), 8, 16)
                   .arg(s->TextColor(), 8, 16)
                   .arg(s->OptionFlags())
                   .arg(s->ColorIndex());
    }
    for (int i = 0; i < doc.Images().count(); ++i) {
        const auto img = doc.Images().item(i);
        out << QStringLiteral("image \"%1\" %2 x %3 pixels, %4 bytes")
                   .arg(img->name())
                   .arg(img->pixelWidth())
                   .arg(img->pixelHeight())
                   .arg(img->encoded().size());
    }
    for (int i = 0; i < doc.Blocks().count(); ++i) {
        const Block *b = doc.Blocks().item(i);
        out << QStringLiteral("block \"%1\" base (%2, %3), %4 figures")
                   .arg(b->name(), real(b->BasePoint().x()), real(b->BasePoint().y()))
                   .arg(b->Figures().count());
        for (const auto &f : b->Figures())
            describeFigure(out, *f, QStringLiteral("    "));
    }
    out << QStringLiteral("figures: %1").arg(doc.Figures().count());
    for (const auto &f : doc.Figures())
        describeFigure(out, *f, QStringLiteral("  "));
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace enginetest
