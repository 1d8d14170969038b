// Figures: factory kinds and type names, members by name, geometry and transforms.
#include "platform/engine/document.h"
#include "platform/engine/fieldtable.h"
#include "platform/engine/geometry.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace engine;

// Each factory code is paired with the type name its figure reports. The lowercased name must map
// back through kindFromTypeName to the same kind, so that lookup ignores case. Codes outside the
// table must give a null pointer.
TEST(FigureFactory, MakesEveryKindWithItsTypeName)
{
    // These eleven codes are the same list that later loops use for every kind.
    const std::pair<int, const char *> kinds[] = {
        {2, "VDPOLYLINE"}, {3, "VDLINE"},  {5, "VDCIRCLE"}, {6, "VDTEXT"},
        {8, "VDELLIPSE"},  {9, "VDIMAGE"}, {10, "VDRECT"},  {11, "VDDIMENSION"},
        {17, "VDINSERT"},  {30, "VDARC"},  {31, "VDBOX"}};
    for (const auto &[code, name] : kinds) {
        auto f = CreateFigure(code);
        // ASSERT rather than EXPECT, because f is dereferenced on the next lines and a null figure
        // would crash the run.
        ASSERT_TRUE(f) << code;
        EXPECT_EQ(f->Type(), QString::fromLatin1(name));
        EXPECT_EQ(kindFromTypeName(QString::fromLatin1(name).toLower()), f->kind());
    }
    // Codes between, below and above the known ones, each of which must yield no figure.
    for (int code : {0, 1, 4, 7, 18, 19, 22, 25, 99})
        EXPECT_FALSE(CreateFigure(code)) << code;
}

// Member names match without regard to case, including dotted sub-members such as
// PenColor.ColorIndex. Values come in as QVariant and are converted to the member's type, so the
// int 2 sets the real Height.
TEST(FigureMembers, ReadAndWrittenByNameIgnoringCase)
{
    auto rect = CreateFigure(ObjectKind::Rect);
    EXPECT_TRUE(rect->SetMember("insertionpoint", QPointF(1, 2)));
    EXPECT_TRUE(rect->SetMember("WIDTH", -3.5)); // signed sides are kept
    EXPECT_TRUE(rect->SetMember("Height", 2));
    EXPECT_TRUE(rect->SetMember("PenColor.ColorIndex", 254));
    // Colour members take text: the by-layer word and the "(r,g,b)" form, which are then read back
    // through the typed getters.
    EXPECT_TRUE(rect->SetMember("FillBkColor", QStringLiteral("BYLAYER")));
    EXPECT_TRUE(rect->SetMember("FillColor", QStringLiteral("(1,2,3)")));
    EXPECT_EQ(rect->GetMember("InsertionPoint").toPointF(), QPointF(1, 2));
    EXPECT_EQ(rect->GetMember("width").toDouble(), -3.5);
    EXPECT_EQ(rect->GetMember("PenColor.ColorIndex").toInt(), 254);
    EXPECT_TRUE(rect->FillBkColor().isByLayer());
    EXPECT_EQ(rect->FillColor().text(), QStringLiteral("(1,2,3)"));
    EXPECT_EQ(rect->GetMember("Type").toString(), QStringLiteral("VDRECT"));
    // Unknown members, read-only members and values that do not convert change nothing.
    EXPECT_FALSE(rect->GetMember("Radius").isValid());
    // A rectangle has no Radius member, so both reading and writing it fail.
    EXPECT_FALSE(rect->SetMember("Radius", 1));
    // Text that is no number is refused, and the earlier -3.5 stays, as checked below.
    EXPECT_FALSE(rect->SetMember("width", QStringLiteral("wide")));
    // A component of 300 is outside 0..255, so the whole colour text is refused and PenColor keeps
    // its value.
    EXPECT_FALSE(rect->SetMember("PenColor", QStringLiteral("(300,0,0)")));
    EXPECT_EQ(rect->GetMember("width").toDouble(), -3.5);
    auto dim = CreateFigure(ObjectKind::Dimension);
    // Per the comment above, DimLength is a member that can be read but not written, so SetMember
    // reports false.
    EXPECT_FALSE(dim->SetMember("DimLength", 4));
    // Every listed member reads back.
    for (int kind : {2, 3, 5, 6, 8, 9, 10, 11, 17, 30, 31}) {
        // memberNames lists what a kind offers; each name must give a valid QVariant, so a listed
        // name that GetMember does not handle fails here with its kind and name.
        auto f = CreateFigure(kind);
        for (const QString &name : f->memberNames())
            EXPECT_TRUE(f->GetMember(name).isValid()) << kind << name.toStdString();
    }
}

// Boxes follow the real curve: arc extremes, bulged segments and rotated corners, not only end or
// control points.
TEST(FigureGeometry, BoundingBoxesIncludeArcsRotationAndBulges)
{
    auto arc = CreateFigure(ObjectKind::Arc);
    auto *a = figure_cast<ArcFigure>(arc.get());
    a->setRadius(2);
    a->setStartAngle(0);
    // With the centre at its default, the sweep from 0 to π covers y from 0 to 2; QRectF's top is
    // the smaller y, hence top 0 and bottom 2.
    a->setEndAngle(M_PI); // upper half, counter-clockwise
    EXPECT_NEAR(a->GetBoundingBox().top(), 0, 1e-12);
    EXPECT_NEAR(a->GetBoundingBox().bottom(), 2, 1e-12);
    // Swapping the angles sweeps counter-clockwise from π round to 0, the other half, so the top
    // drops to -2.
    a->setStartAngle(M_PI);
    a->setEndAngle(0); // lower half
    EXPECT_NEAR(a->GetBoundingBox().top(), -2, 1e-12);

    auto poly = CreateFigure(ObjectKind::Polyline);
    auto *p = figure_cast<PolylineFigure>(poly.get());
    // A bulge of 1 on a chord of length 2 makes a half circle of radius 1, so the box reaches 1
    // past the chord.
    p->appendVertex({0, 0}, 1); // counter-clockwise half circle from (0,0) to (2,0): below
    p->appendVertex({2, 0});
    EXPECT_NEAR(p->GetBoundingBox().top(), -1, 1e-12);
    // A negative bulge puts the arc on the other side of the chord, so now the bottom, not the
    // top, reaches 1.
    p->SetBulge(0, -1);
    EXPECT_NEAR(p->GetBoundingBox().bottom(), 1, 1e-12);
    EXPECT_EQ(p->GetBulge(0), -1);
    // Reading a bulge past the last vertex gives 0 instead of failing.
    EXPECT_EQ(p->GetBulge(7), 0);

    auto rect = CreateFigure(ObjectKind::Rect);
    auto *r = figure_cast<RectFigure>(rect.get());
    r->setWidth(2);
    r->setHeight(2);
    // A 2 by 2 square turned 45° about its insertion point: its diagonal, 2√2 ≈ 2.83, becomes the
    // box width.
    r->setRotation(M_PI / 4);
    EXPECT_NEAR(r->GetBoundingBox().width(), 2 * std::sqrt(2.0), 1e-12);
    // Corners start at the insertion point, which stays at the origin. The opposite corner c[2],
    // at (2,2) before turning, lands at (0, 2√2).
    const auto c = r->GetFigureOutline();
    EXPECT_EQ(c[0], QPointF(0, 0));
    EXPECT_NEAR(c[2].y(), 2 * std::sqrt(2.0), 1e-12);

    auto ellipse = CreateFigure(ObjectKind::Ellipse);
    auto *e = figure_cast<EllipseFigure>(ellipse.get());
    e->setMajorLength(3);
    e->setMinorLength(1);
    // With the major axis turned upright, height 6 and width 2 show that the major and minor
    // lengths are half-axes: 2·3 and 2·1.
    e->setMajorAngle(M_PI / 2);
    EXPECT_NEAR(e->GetBoundingBox().height(), 6, 1e-12);
    EXPECT_NEAR(e->GetBoundingBox().width(), 2, 1e-12);
    // Fifty steps give 51 points, because both ends of the sweep are included.
    EXPECT_EQ(e->sample(50).size(), 51);
}

// Text boxes are measured from font metrics and scale in proportion to height, text, weight and
// width factor.
TEST(FigureGeometry, TextBoxesComeFromTheFontMetrics)
{
    auto text = CreateFigure(ObjectKind::Text);
    auto *t = figure_cast<TextFigure>(text.get());
    t->setTextString(QStringLiteral("Panel A"));
    t->setHeight(0.25);
    // The bounds below are wide ranges, not exact widths, since glyph widths depend on the font in
    // use.
    const QRectF small = t->GetBoundingBox();
    EXPECT_GT(small.width(), 0.5); // 7 glyphs at a quarter inch
    EXPECT_LT(small.width(), 1.75);
    EXPECT_GT(small.height(), 0.25); // ascent plus descent exceeds the em size
    EXPECT_LT(small.height(), 0.4);
    t->setHeight(0.5);
    // Doubling the height doubles the width to within 1e-9, so the measured width is proportional
    // to height.
    EXPECT_NEAR(t->GetBoundingBox().width(), 2 * small.width(), 1e-9);
    t->setTextString(QStringLiteral("Panel AB"));
    // One more glyph has to make the box wider than the doubled width of the shorter text.
    EXPECT_GT(t->GetBoundingBox().width(), 2 * small.width());
    // Corners: w = c2.x - c1.x, h = c3.y - c1.y; centre justification straddles the point.
    t->setHorJustify(HorJustify::Center);
    t->setVerJustify(VerJustify::Bottom);
    t->setInsertionPoint({10, 10});
    const auto corners = t->cornerPoints();
    // Centre justification puts the bottom edge's midpoint at x 10. Bottom justification puts the
    // lowest corners at y 10.
    EXPECT_NEAR((corners[0].x() + corners[1].x()) / 2, 10, 1e-9);
    EXPECT_NEAR(corners[0].y(), 10, 1e-9);
    // At height 0.5, ascent plus descent again exceeds the em size, so the box is taller than 0.5.
    EXPECT_GT(corners[2].y() - corners[0].y(), 0.5);
    // Bold is wider; the width factor stretches.
    const double plain = t->GetBoundingBox().width();
    t->setFlag(1024 | 2);
    EXPECT_GT(t->GetBoundingBox().width(), plain);
    t->setFlag(0);
    // Here setWidth is the width factor: a factor of 2 doubles the plain width measured above.
    t->setWidth(2);
    EXPECT_NEAR(t->GetBoundingBox().width(), 2 * plain, 1e-9);
    // An empty string measures zero width.
    t->setTextString(QString());
    EXPECT_NEAR(t->GetBoundingBox().width(), 0, 1e-12);

    // A text outside the document measures with the style it was given.
    TextStyle mono(QStringLiteral("Code"));
    mono.setFontName(QStringLiteral("Liberation Mono"));
    auto a = CreateFigure(ObjectKind::Text), b = CreateFigure(ObjectKind::Text);
    for (auto *f : {figure_cast<TextFigure>(a.get()), figure_cast<TextFigure>(b.get())})
        f->setTextString(QStringLiteral("iiii"));
    // applyStyle gives a figure outside any document the style's name and font. Four narrow glyphs
    // in a fixed-pitch font take a full cell each, hence at least 1.5 times the width measured
    // with figure a's font.
    figure_cast<TextFigure>(b.get())->applyStyle(mono);
    EXPECT_EQ(figure_cast<TextFigure>(b.get())->StyleName(), QStringLiteral("Code"));
    EXPECT_GT(b->GetBoundingBox().width(), 1.5 * a->GetBoundingBox().width());
}

// Rotating, moving and scaling change geometry. The hatch angle and the label, which holds
// separators, stay as they were.
TEST(FigureOperations, TransformsKeepHatchAngleAndLabel)
{
    auto rect = CreateFigure(ObjectKind::Rect);
    auto *r = figure_cast<RectFigure>(rect.get());
    r->setInsertionPoint({1, 0});
    r->setWidth(2);
    r->setHeight(1);
    r->setHatchAngle(0.3);
    r->setLabel(QStringLiteral("a,b;c"));
    // A quarter turn about the origin moves the insertion point (1,0) to (0,1) and adds π/2 to the
    // rotation.
    r->Rotate(M_PI / 2, {0, 0});
    EXPECT_NEAR(r->InsertionPoint().x(), 0, 1e-12);
    EXPECT_NEAR(r->InsertionPoint().y(), 1, 1e-12);
    EXPECT_NEAR(r->Rotation(), M_PI / 2, 1e-12);
    // The hatch angle is not turned with the figure: it stays 0.3 after the quarter turn.
    EXPECT_EQ(r->HatchAngle(), 0.3);
    EXPECT_EQ(r->Label(), QStringLiteral("a,b;c"));
    // Move shifts by the displacement from the first point to the second, here (5,5), so x goes
    // from 0 to 5.
    r->Move({0, 0}, {5, 5});
    EXPECT_NEAR(r->InsertionPoint().x(), 5, 1e-12);
    // Scaling by 2 about the insertion point doubles the width from 2 to 4.
    r->Scale({5, 5}, 2, 2);
    EXPECT_NEAR(r->width(), 4, 1e-12);

    auto circle = CreateFigure(ObjectKind::Circle);
    auto *c = figure_cast<CircleFigure>(circle.get());
    c->setRadius(1);
    // The centre lands on (1,2), not (3,6), and the radius goes from 1 to 3. So the composed
    // transform scales points before it translates them.
    Matrix m;
    m.ScaleMatrix(3, 3);
    m.TranslateMatrix(1, 2);
    c->Transform(m.transform());
    EXPECT_EQ(c->CenterPoint(), QPointF(1, 2));
    EXPECT_DOUBLE_EQ(c->Radius(), 3);

    // A copy keeps the members and geometry but has an empty handle.
    auto copy = r->Copy();
    EXPECT_TRUE(copy->handle().isEmpty());
    EXPECT_EQ(copy->Label(), r->Label());
    EXPECT_EQ(copy->GetBoundingBox(), r->GetBoundingBox());
}

TEST(FigureOperations, ACopyWithoutRecordsTakesEverythingButLabelUrlAndToolTip)
{
    auto image = CreateFigure(ObjectKind::Image);
    auto circle = CreateFigure(ObjectKind::Circle);
    auto *c = figure_cast<CircleFigure>(circle.get());
    c->setCenterPoint({3, 4});
    c->setRadius(2);
    // The same checks run on a circle and on an image without a picture, so that common members
    // are covered for two kinds.
    for (Figure *f : {circle.get(), image.get()}) {
        f->setLabel(QStringLiteral("1,0,-4,0"));
        f->setUrl(QString(QChar(0x7F)).repeated(8));
        f->setToolTip(QStringLiteral("tip"));
        f->setLayerName(QStringLiteral("POWER"));
        f->setPenColor(FigureColor::fromIndex(3));
        f->setPenWidth(0.02);
        f->setFillMode(FillModes::Solid);
        f->setFillBkColor(FigureColor::fromIndex(5));
        f->setHatchScale(2);
        f->XProperties().Add(QStringLiteral("One"), 1000, QStringLiteral("1"));
        SCOPED_TRACE(f->Type().toStdString());
        // CopyWithoutRecords leaves out only the label, URL and tooltip. Once those three are set
        // again, its record equals both the original's and Copy's, so no other stored member
        // differs.
        auto bare = CopyWithoutRecords(*f);
        EXPECT_TRUE(bare->Label().isEmpty());
        EXPECT_TRUE(bare->url().isEmpty());
        EXPECT_TRUE(bare->ToolTip().isEmpty());
        // Given its records back, it is the figure's full copy.
        bare->setLabel(f->Label());
        bare->setUrl(f->url());
        bare->setToolTip(f->ToolTip());
        EXPECT_EQ(bare->record(), f->record());
        EXPECT_EQ(bare->record(), f->Copy()->record());
    }
}

// Grip moves take a displacement, not a target point. Grip numbers are fixed per kind.
TEST(FigureOperations, GripsFollowTheNumberingCallersUse)
{
    auto rect = CreateFigure(ObjectKind::Rect);
    auto *r = figure_cast<RectFigure>(rect.get());
    r->setWidth(4);
    r->setHeight(2);
    // Grip 1 of the 4 by 2 rectangle, at x 4, moves by -6 to x -2. The width keeps the sign: 4 - 6
    // = -2.
    EXPECT_TRUE(r->moveGrip(1, -6, 0)); // dragged past the opposite corner
    EXPECT_DOUBLE_EQ(r->width(), -2);
    // Grip 0 moves the insertion corner by (1,1) while the opposite edge stays, so the height
    // shrinks from 2 to 1.
    EXPECT_TRUE(r->moveGrip(0, 1, 1));
    EXPECT_EQ(r->InsertionPoint(), QPointF(1, 1));
    EXPECT_DOUBLE_EQ(r->height(), 1);
    // A rectangle has no grip 2 to move.
    EXPECT_FALSE(r->moveGrip(2, 1, 1));

    // gripAt returns the grip within the tolerance: 0.01 away with tolerance 0.05 finds grip 0,
    // and a far point gives -1.
    EXPECT_EQ(r->gripAt(r->InsertionPoint() + QPointF(0.01, 0), 0.05), 0);
    EXPECT_EQ(r->gripAt({50, 50}, 0.05), -1);

    auto dim = CreateFigure(ObjectKind::Dimension);
    auto *d = figure_cast<DimensionFigure>(dim.get());
    d->setDefPoint2({10, 0});
    d->setLinePosition({0, 3});
    // The measuring direction runs from the origin to (10,0), so only the x part of (2,5) applies:
    // 10 + 2 = 12.
    d->moveGrip(3, 2, 5); // along the measuring direction only
    EXPECT_EQ(d->DefPoint2(), QPointF(12, 0));

    auto ellipse = CreateFigure(ObjectKind::Ellipse);
    auto *e = figure_cast<EllipseFigure>(ellipse.get());
    e->setMajorLength(2);
    e->setMinorLength(1);
    // With the major axis along x, moving grip 2 by (0,2) grows the minor length from 1 to 3.
    e->moveGrip(2, 0, 2);
    EXPECT_DOUBLE_EQ(e->MinorLength(), 3);
    EXPECT_EQ(e->gripPoints().size(), 5u);
}

TEST(FigureOperations, IntersectionsOfFigures)
{
    auto l1 = CreateFigure(ObjectKind::Line);
    figure_cast<LineFigure>(l1.get())->setEndPoint({1, 0});
    auto l2 = CreateFigure(ObjectKind::Line);
    figure_cast<LineFigure>(l2.get())->setStartPoint({3, -1});
    figure_cast<LineFigure>(l2.get())->setEndPoint({3, 1});
    // Line l1 runs from its default start (0,0) to (1,0) and stops short of x 3. Extending both
    // figures gives the single meeting point (3,0).
    EXPECT_TRUE(l1->IntersectWith(*l2, false).empty());
    const auto extended = l1->IntersectWith(*l2, true);
    ASSERT_EQ(extended.size(), 1u);
    EXPECT_NEAR(extended[0].x(), 3, 1e-9);
    auto circle = CreateFigure(ObjectKind::Circle);
    figure_cast<CircleFigure>(circle.get())->setCenterPoint({3, 0});
    figure_cast<CircleFigure>(circle.get())->setRadius(0.5);
    // The vertical segment at x 3 from y -1 to 1 crosses the circle of radius 0.5 around (3,0) at
    // y ±0.5.
    EXPECT_EQ(l2->IntersectWith(*circle).size(), 2u);
}

TEST(ImageFigureTest, PictureKeepsItsAspectAndEmptyNamesShowNothing)
{
    QTemporaryDir dir;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(image.save(path));
    auto f = CreateFigure(ObjectKind::Image);
    auto *img = figure_cast<ImageFigure>(f.get());
    // A 200 by 100 picture has aspect 2, so setting the height to 3 derives a width of 6.
    ASSERT_TRUE(img->setImageFileName(path).ok());
    EXPECT_EQ(img->Display(), ImageFigure::DisplayPicture);
    img->setHeight(3);
    EXPECT_DOUBLE_EQ(img->width(), 6);
    // This name clears the picture instead of being opened as a file. It reports success, shows
    // nothing and drops the definition.
    EXPECT_TRUE(img->setImageFileName(QStringLiteral("No Image Selected")).ok());
    EXPECT_EQ(img->Display(), ImageFigure::DisplayNone);
    EXPECT_FALSE(img->definition());
    // A file that does not exist fails with error number 2, and the text names the file.
    const ErrorResult r = img->setImageFileName(dir.filePath(QStringLiteral("gone.png")));
    EXPECT_EQ(r.ErrorNumber, 2);
    EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("gone.png")));
}

TEST(XPropertyTest, CodesStayAndValuesConvert)
{
    // With code 1040 the value is kept as a real: int 3 reads back as 3.0.
    XProperty p(QStringLiteral("EXPORTLOCKLEVEL"), 1040, 3);
    EXPECT_EQ(p.value(), QVariant(3.0));
    EXPECT_TRUE(p.setValue(QStringLiteral("4.5")));
    EXPECT_EQ(p.valueReal(), 4.5);
    // Text that is no number is refused, and 4.5 stays.
    EXPECT_FALSE(p.setValue(QStringLiteral("many")));
    EXPECT_EQ(p.valueReal(), 4.5);
    XProperty s(QStringLiteral("S"), 1070, 70000); // clamped to 16 bits
    // 70000 is clamped to 32767, the largest signed 16-bit value.
    EXPECT_EQ(s.valueInt(), 32767);
    XProperty t(QStringLiteral("T"), 1000, 2.5);
    // A real given under code 1000 is stored as text, "2.5".
    EXPECT_EQ(t.valueText(), QStringLiteral("2.5"));
    XProperty pt(QStringLiteral("P"), 1010, QStringLiteral("1,2,3"));
    // Comma-separated text is parsed into a three-coordinate point.
    EXPECT_EQ(pt.valuePoint(), (Point3{1, 2, 3}));
    // Code 1234 is not accepted as a group code.
    EXPECT_FALSE(XProperty().setGroupCode(1234));

    auto f = CreateFigure(ObjectKind::Rect);
    auto &list = f->XProperties();
    list.Add(QStringLiteral("One"), 1000, QStringLiteral("1"));
    list.Add(std::make_unique<XProperty>(QStringLiteral("Two"), 1071, 2));
    // FindName ignores case. An added property's owner is the figure that holds the list.
    EXPECT_EQ(list.FindName(QStringLiteral("ONE"))->owner(), f.get());
    // Rename and indexOf also ignore case. "One" was added first, so the renamed property sits at
    // index 0.
    EXPECT_TRUE(list.Rename(QStringLiteral("one"), QStringLiteral("First")));
    EXPECT_EQ(list.indexOf(QStringLiteral("first")), 0);
    EXPECT_TRUE(list.Remove(QStringLiteral("TWO")));
    EXPECT_EQ(list.count(), 1);
    list.RemoveAll();
    EXPECT_EQ(list.count(), 0);
    // item past the end returns nullptr instead of failing.
    EXPECT_EQ(list.item(0), nullptr);
}

TEST(GeometryTest, AnglesDistancesAndIntersections)
{
    EXPECT_DOUBLE_EQ(GetAngle({0, 0}, {0, 1}), M_PI / 2);
    // A downward direction gives 3π/2, not a negative angle.
    EXPECT_DOUBLE_EQ(GetAngle({0, 0}, {0, -1}), 3 * M_PI / 2);
    // A 3-4-5 triangle.
    EXPECT_DOUBLE_EQ(Distance({1, 1}, {4, 5}), 5);
    // Going 2 units from (1,1) at angle π reaches (-1,1).
    const QPointF p = PolarPoint({1, 1}, M_PI, 2);
    EXPECT_NEAR(p.x(), -1, 1e-12);
    EXPECT_NEAR(p.y(), 1, 1e-12);
    // The two lines meet at (1,1). Parallel horizontal lines give an empty result.
    EXPECT_EQ(*IntersectLines({0, 0}, {1, 1}, {0, 2}, {1, 1}), QPointF(1, 1));
    EXPECT_FALSE(IntersectLines({0, 0}, {1, 0}, {0, 1}, {1, 1}));
    // Two decimals are always written, and -π keeps its sign as -180.00.
    EXPECT_EQ(AngleToDegreesText(M_PI / 2), QStringLiteral("90.00"));
    EXPECT_EQ(AngleToDegreesText(-M_PI), QStringLiteral("-180.00"));
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the result equals the
    // 8-decimal constant: it is rounded, not π/2 exactly. Text that is no number gives 0.
    EXPECT_DOUBLE_EQ(DegreesTextToRadians(QStringLiteral("90")), 1.57079633);
    EXPECT_EQ(DegreesTextToRadians(QStringLiteral("abc")), 0);
    EXPECT_EQ(MidPoint({0, 0}, {2, 4}), QPointF(1, 2));
}

TEST(PaletteTest, IndexesAndBackgroundText)
{
    Palette p;
    EXPECT_EQ(p.rgb(7), qRgb(0, 0, 0));
    EXPECT_EQ(p.rgb(255), qRgb(255, 255, 255));
    // The background text sets index 0 and reads back in the same "(r,g,b)" form. A colour name is
    // refused.
    EXPECT_TRUE(p.setBackgroundText(QStringLiteral("(12,34,56)")));
    EXPECT_EQ(p.rgb(0), qRgb(12, 34, 56));
    EXPECT_EQ(p.backgroundText(), QStringLiteral("(12,34,56)"));
    EXPECT_FALSE(p.setBackgroundText(QStringLiteral("red")));
    // Index 256 and component 256 are both outside the range and refused. Reading index -1 gives
    // black instead of failing.
    EXPECT_FALSE(p.setRgb(256, 1, 1, 1));
    EXPECT_FALSE(p.setRgb(3, 1, 256, 1));
    EXPECT_EQ(p.rgb(-1), qRgb(0, 0, 0));
    FigureColor c;
    // "byblock" sets index 256 and "12" a plain index, while 257 is refused.
    EXPECT_TRUE(c.setText(QStringLiteral("byblock")));
    EXPECT_EQ(c.ColorIndex(), 256);
    EXPECT_TRUE(c.setText(QStringLiteral("12")));
    EXPECT_EQ(c.ColorIndex(), 12);
    EXPECT_FALSE(c.setText(QStringLiteral("257")));
}

TEST(PolylineSegments, TheNearestSegmentMeasuresArcsAsArcs)
{
    PolylineFigure poly;
    // With fewer than two vertices there is no segment, so -1 is returned.
    EXPECT_EQ(poly.NearestSegment({0, 0}), -1) << "no vertices";
    poly.appendVertex({0, 0});
    EXPECT_EQ(poly.NearestSegment({0, 0}), -1) << "one vertex";
    // (0,0) -> (10,0) bulging by a half circle below (bulge 1: clockwise from the left),
    // then (10,0) -> (10,10) straight.
    poly.appendVertex({10, 0});
    poly.appendVertex({10, 10});
    // Bulge 1 on the chord from (0,0) to (10,0) makes a half circle of radius 5 around (5,0).
    poly.SetBulge(0, 1);
    double d = -1;
    // Just outside the half circle, which passes 5 below the chord's middle.
    EXPECT_EQ(poly.NearestSegment({6, -4.9}, &d), 0);
    EXPECT_NEAR(d, std::hypot(1, 4.9) - 5, 1e-9);
    // (9,5) is 1 from the straight segment at x 10.
    EXPECT_EQ(poly.NearestSegment({9, 5}, &d), 1);
    EXPECT_NEAR(d, 1, 1e-9);
    // Above the chord: not on the arc's sweep, so the nearer end counts.
    EXPECT_EQ(poly.NearestSegment({2, 0.5}, &d), 0);
    EXPECT_NEAR(d, std::hypot(2, 0.5), 1e-9);
    // Closing adds segment 2, from (10,10) back to (0,0). (4,6) is |4-6|/√2 ≈ 1.41 from it, nearer
    // than the 6 to segment 1.
    poly.setClosed(true);
    EXPECT_EQ(poly.NearestSegment({4, 6}), 2) << "the closing segment";
}
