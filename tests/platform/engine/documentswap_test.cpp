// Exchanging two documents' contents: everything a drawing holds changes sides, figures know
// their new document, handles go on from each side's own counter, and listeners hear it.
#include "platform/engine/block.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Figure *addLine(Document &doc, const QString &layer)
{
    auto line = std::make_unique<LineFigure>();
    line->setEndPoint({1, 1});
    line->setLayerName(layer);
    doc.Layers().Add(layer);
    return doc.AddFigure(std::move(line));
}

TEST(DocumentSwap, ContentsHandlesAndTablesChangeSidesAndListenersHearIt)
{
    Document a, b;
    Figure *inA = addLine(a, QStringLiteral("POWER"));
    addLine(a, QStringLiteral("POWER"));
    a.Blocks().Add(QStringLiteral("Receptacle"));
    a.defaults().activeLayer = QStringLiteral("POWER");
    Figure *inB = addLine(b, QStringLiteral("WALLS"));
    const QString handleA = inA->handle(), handleB = inB->handle();
    a.Selections().Add(QStringLiteral("temp"));
    int heardA = 0, heardB = 0;
    ChangeConnection ca = a.connectChange([&](const DocumentChange &) { ++heardA; });
    ChangeConnection cb = b.connectChange([&](const DocumentChange &) { ++heardB; });

    a.SwapContentsWith(b);

    EXPECT_EQ(a.Figures().count(), 1);
    EXPECT_EQ(b.Figures().count(), 2);
    EXPECT_EQ(inA->document(), &b);
    EXPECT_EQ(inB->document(), &a);
    EXPECT_EQ(b.FindFromHandle(handleA), inA);
    EXPECT_EQ(a.FindFromHandle(handleB), inB);
    EXPECT_TRUE(b.Layers().FindName(QStringLiteral("POWER")));
    EXPECT_FALSE(a.Layers().FindName(QStringLiteral("POWER")));
    EXPECT_NE(b.Blocks().FindName(QStringLiteral("Receptacle")), nullptr);
    EXPECT_EQ(a.Blocks().FindName(QStringLiteral("Receptacle")), nullptr);
    EXPECT_EQ(b.defaults().activeLayer, QStringLiteral("POWER"));
    EXPECT_EQ(a.Selections().count(), 0);
    EXPECT_GE(heardA, 1);
    EXPECT_GE(heardB, 1);
    // Each side's next handle follows its own figures: no handle is given twice.
    Figure *next = addLine(b, QStringLiteral("POWER"));
    EXPECT_NE(next->handle(), handleA);
    EXPECT_EQ(b.FindFromHandle(next->handle()), next);

    // Swapping back gives each its own again; swapping with itself changes nothing.
    a.SwapContentsWith(b);
    EXPECT_EQ(a.Figures().count(), 3);
    EXPECT_EQ(inA->document(), &a);
    a.SwapContentsWith(a);
    EXPECT_EQ(a.Figures().count(), 3);
}

} // namespace
