// Sized symbol blocks: their names, and the block the library build takes for a dynamic symbol.
#include "plan/symbolsizes.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <gtest/gtest.h>

TEST(SymbolSizes, SizedNamesReplaceDotsAndAddBothSizes)
{
    EXPECT_EQ(SizedSymbolBlockName("DOOR.A", 36, 6.5), "DOOR_A(36x6_5)");
    EXPECT_EQ(SizedSymbolBlockName("DOOR.A", 0, 6.5), "DOOR_A");
    EXPECT_EQ(SizedSymbolBlockName("Door", -2, 30), "Door");
}

TEST(SymbolSizes, SizedBlockDropsConstructionPartsAndKeepsOtherLayersAsDrawn)
{
    engine::Document source;
    engine::Block *block = source.Blocks().Add("Door.1");
    auto part = [&](const QString &layer, const QString &url) {
        auto l = std::make_unique<engine::LineFigure>();
        l->setEndPoint({30, 0});
        l->setLayerName(layer);
        l->setUrl(url);
        block->Figures().Add(std::move(l));
    };
    part("0", "1");
    part("0", "-1,1,2,3,4"); // construction
    part("1", "2");
    part("0", "");
    engine::Document scratch;
    engine::Block *sized = BuildResizedSymbolBlock(scratch, *block, 4.5, 30);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->name(), "Door_1(4_5x30)");
    ASSERT_EQ(sized->Figures().count(), 3); // the reference rectangle is gone too
    EXPECT_TRUE(sized->Figures().item(0)->PenColor().isByBlock());
    EXPECT_EQ(sized->Figures().item(1)->LayerName(), "1");
    EXPECT_EQ(block->Figures().count(), 4); // the library block is left as it was
}
