// The shipped doors and windows built at the sizes offered: jambs as deep as the wall, leaves,
// swings and frames as wide as the opening; the stairways fill the size chosen.
#include "datagen/symboldata.h"
#include "plan/symbolsizes.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "support/testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Checks that the shipped wall-opening symbols resize to every offered size. Each symbol is read
// from the walls JSON folder, built into a block from its layer "0" figures, and passed to
// BuildResizedSymbolBlock. Doors and windows get each wall thickness and opening width; stairways
// get the two values of each "us" and "metric" size row. Parts of the resized block are found by
// the number that leads each figure's url, so symbolBlock must run before part or lineOf can look
// anything up.
QJsonObject wallSource()
{
    QFile f(testsupport::dataPath(QStringLiteral("../../data/symbols/02-floorplan-walls.json")));
    // If the file cannot be opened, readAll yields no bytes and the parsed object is empty, so
    // symbolBlock finds no "symbols" array and its ASSERT_NE reports the name.
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The symbol's drawing made a block, as the library build takes it.
void symbolBlock(const QJsonObject &folder, const QString &name, engine::Document &doc,
                 engine::Block *&block)
{
    // Reset first so that a name matching no symbol leaves nullptr behind, which the final
    // ASSERT_NE catches.
    block = nullptr;
    for (const QJsonValue &v : folder.value("symbols").toArray()) {
        const QJsonObject symbol = v.toObject();
        if (symbol.value("name").toString() != name)
            continue;
        engine::Document drawing;
        // Fatal gtest assertions need a void function, which is why the block comes back through a
        // reference parameter. A failure returns only from this helper, so callers also check
        // block for null.
        ASSERT_TRUE(BuildSymbolDrawing(folder, symbol, drawing).ok()) << name.toStdString();
        block = doc.Blocks().Add(name);
        // Only figures on layer "0" of the built drawing are copied into the block; figures on any
        // other layer are left out.
        for (const auto &f : drawing.Figures())
            if (f->LayerName() == "0")
                block->Figures().Add(f->Copy());
    }
    ASSERT_NE(block, nullptr) << name.toStdString();
}

// Returns the first figure whose url has the given number before its first comma, so url "3,..."
// matches code 3, or nullptr if none does. A url with no number there converts to 0, so code 0
// would also match such figures.
const engine::Figure *part(const engine::Block &b, int code)
{
    for (const auto &f : b.Figures())
        if (f->url().section(',', 0, 0).toInt() == code)
            return f.get();
    return nullptr;
}

QLineF lineOf(const engine::Block &b, int code)
{
    // figure_cast gives null when the part is missing or is not a line. The default QLineF then
    // puts both ends at the origin, so the point checks fail with a message instead of crashing.
    const auto *l = engine::figure_cast<engine::LineFigure>(part(b, code));
    return l ? QLineF(l->StartPoint(), l->EndPoint()) : QLineF();
}

void expectPoint(const QPointF &got, const QPointF &want, const std::string &what)
{
    // A tolerance of 1e-9 absorbs rounding from scaling, since the expected points are exact
    // multiples of t and w.
    EXPECT_NEAR(got.x(), want.x(), 1e-9) << what;
    EXPECT_NEAR(got.y(), want.y(), 1e-9) << what;
}

} // namespace

TEST(ShippedDoors, DoorsAndWindowsTakeEveryOfferedSize)
{
    const QJsonObject folder = wallSource();
    // A name that is missing from the folder is reported by symbolBlock and then skipped by the
    // loop below.
    const QStringList names{"Single Door",   "Double Door",   "Pocket Door",     "Bifold Door",
                            "Hung Window",   "Slider Window", "Casement Window", "Picture Window",
                            "Awning Window", "Cased Opening"};
    for (const QString &name : names) {
        engine::Document source;
        engine::Block *block = nullptr;
        symbolBlock(folder, name, source, block);
        if (!block)
            continue;
        // Four widths times two thicknesses gives eight resized blocks per symbol, each built in
        // its own scratch document.
        for (double w : {24.0, 30.0, 32.0, 36.0}) {
            for (double t : {4.5, 6.5}) {
                const std::string what =
                    name.toStdString() + " " + std::to_string(w) + " x " + std::to_string(t);
                engine::Document scratch;
                // Thickness goes before width here, the reverse of the order in the what label.
                engine::Block *b = BuildResizedSymbolBlock(scratch, *block, t, w);
                ASSERT_NE(b, nullptr) << what;
                // Jambs: the wall's depth at both sides of the opening.
                EXPECT_EQ(lineOf(*b, 1), QLineF(0, 0, 0, -t)) << what;
                // The second jamb stands at x = w. For example, w = 30 and t = 4.5 give the line
                // from (30, 0) to (30, -4.5).
                expectPoint(lineOf(*b, 2).p1(), {w, 0}, what);
                expectPoint(lineOf(*b, 2).p2(), {w, -t}, what);
                const QRectF box = b->GetBoundingBox();
                if (name == "Single Door") {
                    // The leaf hangs from the top of the left jamb and is as long as the opening.
                    // With w = 36 and t = 6.5 its tip is at (0, -42.5).
                    expectPoint(lineOf(*b, 3).p1(), {0, -t}, what); // the leaf
                    expectPoint(lineOf(*b, 3).p2(), {0, -t - w}, what);
                    const auto *swing = engine::figure_cast<engine::PolylineFigure>(part(*b, 4));
                    ASSERT_NE(swing, nullptr) << what;
                    // The swing runs from the top of the far jamb to the leaf tip. A bulge of
                    // -tan(pi/8) is the bulge of a quarter circle, tan(90°/4), with the sign
                    // giving its direction.
                    expectPoint(swing->vertex(0), {w, -t}, what);
                    expectPoint(swing->vertex(1), {0, -t - w}, what);
                    EXPECT_NEAR(swing->GetBulge(0), -std::tan(M_PI / 8), 1e-12) << what;
                    EXPECT_NEAR(box.width(), w, 1e-9) << what;
                    // The height is the leaf length plus the wall depth. For example, w = 32 and t
                    // = 4.5 give 36.5.
                    EXPECT_NEAR(box.height(), w + t, 1e-9) << what;
                } else if (name == "Double Door") {
                    // Each leaf is half the opening. With w = 36 the left leaf (code 3) and the
                    // right leaf (code 5) both end at y = -t - 18.
                    expectPoint(lineOf(*b, 3).p2(), {0, -t - w / 2}, what);
                    expectPoint(lineOf(*b, 5).p2(), {w, -t - w / 2}, what);
                    const auto *left = engine::figure_cast<engine::PolylineFigure>(part(*b, 4));
                    const auto *right = engine::figure_cast<engine::PolylineFigure>(part(*b, 6));
                    ASSERT_TRUE(left && right) << what;
                    // The left swing starts at the midpoint (w/2, -t), and the right swing ends at
                    // the tip of the right leaf.
                    expectPoint(left->vertex(0), {w / 2, -t}, what);
                    expectPoint(right->vertex(1), {w, -t - w / 2}, what);
                } else if (name == "Pocket Door") {
                    expectPoint(lineOf(*b, 5).p1(), {-w, 0}, what);
                    expectPoint(lineOf(*b, 6).p2(), {-w, -t}, what);
                    // The slab (code 3) must be as wide as the opening and centred in the wall's
                    // depth, so its box centre sits at y = -t/2.
                    const QRectF slab = part(*b, 3)->GetBoundingBox();
                    EXPECT_NEAR(slab.width(), w, 1e-9) << what;
                    EXPECT_NEAR(slab.center().y(), -t / 2, 1e-9) << what;
                } else if (name == "Bifold Door") {
                    const auto *p = engine::figure_cast<engine::PolylineFigure>(part(*b, 4));
                    ASSERT_NE(p, nullptr) << what;
                    expectPoint(p->vertex(0), {w, -t}, what);
                    // The fifth vertex of the bifold outline returns to the opening's midpoint on
                    // the wall face.
                    expectPoint(p->vertex(4), {w / 2, -t}, what);
                } else if (name.endsWith("Window")) {
                    expectPoint(lineOf(*b, 3).p2(), {w, 0}, what); // the frame's two faces
                    expectPoint(lineOf(*b, 4).p1(), {0, -t}, what);
                    expectPoint(lineOf(*b, 4).p2(), {w, -t}, what);
                    // The box must span exactly 0 to w across, so no window part sticks out past
                    // the jambs.
                    EXPECT_NEAR(box.left(), 0, 1e-9) << what;
                    EXPECT_NEAR(box.right(), w, 1e-9) << what;
                }
            }
        }
    }
}

TEST(ShippedDoors, StairwaysFillEveryOfferedSize)
{
    const QJsonObject folder = wallSource();
    int stairways = 0;
    for (const QJsonValue &v : folder.value("symbols").toArray()) {
        const QJsonObject symbol = v.toObject();
        // itemType 4 selects the stairways. They are counted before symbolBlock runs, so the final
        // count holds even when one fails to build.
        if (symbol.value("itemType").toInt() != 4)
            continue;
        ++stairways;
        const QString name = symbol.value("name").toString();
        engine::Document source;
        engine::Block *block = nullptr;
        symbolBlock(folder, name, source, block);
        if (!block)
            continue;
        const QJsonObject sizes = symbol.value("sizes").toObject();
        for (const char *system : {"us", "metric"}) {
            for (const QJsonValue &row : sizes.value(system).toArray()) {
                // Columns 2 and 3 of each size row hold the two values. The first is the stair's
                // length and the second its width.
                const double first = row.toArray().at(2).toDouble();
                const double second = row.toArray().at(3).toDouble();
                if (first < 0)
                    continue; // the custom entries
                const std::string what = name.toStdString() + " " + system + " " +
                                         std::to_string(first) + " x " + std::to_string(second);
                engine::Document scratch;
                // The first value goes where doors pass the thickness, and the second where doors
                // pass the width.
                engine::Block *b = BuildResizedSymbolBlock(scratch, *block, first, second);
                ASSERT_NE(b, nullptr) << what;
                // Length along x, width down from the top edge, nothing outside.
                const QRectF box = b->GetBoundingBox();
                // Together these checks place the stair at x from 0 to second and y from -first to
                // 0.
                EXPECT_NEAR(box.left(), 0, 1e-6) << what;
                EXPECT_NEAR(box.width(), second, 1e-6) << what;
                EXPECT_NEAR(box.bottom(), 0, 1e-6) << what; // y up: bottom() is the top edge
                EXPECT_NEAR(box.height(), first, 1e-6) << what;
                // The "UP" mark stays inside the stair.
                bool up = false;
                // Every text figure must lie inside the box. up keeps only the result for the last
                // text figure met, so the last text figure must read "UP".
                for (const auto &f : b->Figures())
                    if (const auto *t = engine::figure_cast<engine::TextFigure>(f.get())) {
                        up = t->TextString() == "UP";
                        EXPECT_TRUE(box.contains(t->InsertionPoint())) << what;
                    }
                EXPECT_TRUE(up) << what;
            }
        }
    }
    // The folder must hold exactly four symbols of itemType 4.
    EXPECT_EQ(stairways, 4);
}
