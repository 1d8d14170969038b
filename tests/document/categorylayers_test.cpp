// Tests of the category layers: names, showing a category and sub-category layer states.
#include "canvas/figurerecords.h"
#include "document/categorylayers.h"
#include "document/propertystore.h"

#include <gtest/gtest.h>

using engine::Document;

namespace {

// Lists the 20 layers the standard set must hold: layer 0, the general and background image
// layers, the main (sub-category 0) and paper layers of each of the six categories, and the five
// floor plan sub-category layers of category 1.
QStringList allCategoryLayers()
{
    QStringList names = {QStringLiteral("0"), GeneralLayerName, BackgroundImageLayerName};
    for (int32_t category = 1; category <= 6; ++category)
        names << GetCategoryLayerName(category, 0) << GetCategoryPaperLayerName(category);
    for (int32_t sub = 1; sub <= 5; ++sub)
        names << GetCategoryLayerName(1, sub);
    return names;
}

// Stores a kept state for floor plan sub-category sub as property "1" of its property object,
// written as the state bits, the circuit delimiter and 0. The SetLayerState cases show that bit
// value 1 thaws the layer and bit value 2 locks it.
void keepSubCategoryState(Document &doc, int32_t sub, int32_t bits)
{
    engine::Figure *object = CreatePropertyObject(doc, GetSubCategoryPropertiesId(1, sub));
    SetXpropValue(object, QStringLiteral("1"),
                  QString(QString::number(bits) + CircuitDelimiter + "0"));
}

// Callers pass only names of layers that exist in the document.
bool frozen(const Document &doc, const QString &name)
{
    return doc.Layers().FindName(name)->Frozen();
}

} // namespace

TEST(CategoryLayers, Names)
{
    EXPECT_EQ(GetCategoryLayerName(1, 0), QStringLiteral("FLOORPLAN"));
    EXPECT_EQ(GetCategoryLayerName(1, 4), QStringLiteral("POWER"));
    EXPECT_EQ(GetCategoryLayerName(3, 4), QStringLiteral("INVOICE"));
    // A sub-category past 5 or a category past 6 has no name and yields an empty string.
    EXPECT_EQ(GetCategoryLayerName(1, 7), QString());
    EXPECT_EQ(GetCategoryLayerName(9, 0), QString());
    EXPECT_EQ(GetCategoryPaperLayerName(6), QStringLiteral("LABEL_PAPER"));
    EXPECT_EQ(GetFloorPlanSubCategory(QStringLiteral("structured")), 5);
    // The filter list matches sub-category names in any case. Two names of different
    // sub-categories give -1, and an empty list gives 0.
    EXPECT_EQ(GetFilterSubCategory({QStringLiteral("Walls")}), 1);
    EXPECT_EQ(GetFilterSubCategory({QStringLiteral("WALLS"), QStringLiteral("POWER")}), -1);
    EXPECT_EQ(GetFilterSubCategory({}), 0);
    EXPECT_TRUE(IsCategoryLayerName(1, QStringLiteral("PLUMBING")));
    EXPECT_FALSE(IsCategoryLayerName(2, QStringLiteral("document")));
}

TEST(CategoryLayers, SetLayerStateByStateBits)
{
    // The resulting states depend only on the bits, never on the states before. For example, bits
    // 3 on a frozen, unlocked layer give thawed and locked, and -1 sets both bits.
    struct Case
    {
        int32_t bits;
        bool frozenBefore, lockedBefore, frozenAfter, lockedAfter;
    } cases[] = {
        {0, false, false, true, false}, {0, true, true, true, false},
        {1, true, false, false, false}, {1, false, true, false, false},
        {2, false, false, true, true},  {3, true, false, false, true},
        {3, false, true, false, true},  {-1, true, false, false, true}, // every bit set
    };
    for (const Case &c : cases) {
        Document doc;
        engine::Layer *layer = doc.Layers().Add(QStringLiteral("WALLS"));
        layer->setFrozen(c.frozenBefore);
        layer->setLocked(c.lockedBefore);
        // Category 1, sub-category 1 is the WALLS layer added above.
        EXPECT_TRUE(SetLayerState(1, 1, c.bits, 0, doc).ok());
        EXPECT_EQ(layer->Frozen(), c.frozenAfter) << c.bits;
        EXPECT_EQ(layer->Locked(), c.lockedAfter) << c.bits;
    }
    Document doc;
    // Sub-category 3 maps to PLUMBING, which this empty document lacks, so the call fails with -1
    // and a message naming the layer.
    const ErrorResult missing = SetLayerState(1, 3, 1, 0, doc);
    EXPECT_EQ(missing.ErrorNumber, -1);
    EXPECT_EQ(missing.ErrorText, QStringLiteral("Layer 'PLUMBING' not found."));
}

TEST(CategoryLayers, DisplayingACategoryShowsOnlyItsLayers)
{
    for (int32_t category = 1; category <= 6; ++category) {
        SCOPED_TRACE(category);
        Document doc;
        CreateStandardLayers(doc);
        for (int32_t sub = 1; sub <= 5; ++sub)
            keepSubCategoryState(doc, sub, 1);
        // Clearing the mark first shows that displaying a category does not set it.
        doc.setModified(false);
        EXPECT_TRUE(DisplayCategoryLayers(category, 0, doc).ok());
        EXPECT_FALSE(doc.modified());
        for (int32_t other = 1; other <= 6; ++other) {
            const bool shown = other == category;
            EXPECT_EQ(frozen(doc, GetCategoryLayerName(other, 0)), !shown) << other;
            EXPECT_EQ(frozen(doc, GetCategoryPaperLayerName(other)), !shown) << other;
        }
        for (int32_t sub = 1; sub <= 5; ++sub)
            EXPECT_EQ(frozen(doc, GetCategoryLayerName(1, sub)), category != 1) << sub;
        EXPECT_EQ(frozen(doc, BackgroundImageLayerName), category != 1);
        EXPECT_FALSE(frozen(doc, QStringLiteral("0")));
        EXPECT_FALSE(frozen(doc, GeneralLayerName));
    }
}

TEST(CategoryLayers, FloorPlanSubCategoriesTakeTheirKeptStates)
{
    Document doc;
    CreateStandardLayers(doc);
    keepSubCategoryState(doc, 1, 1); // walls shown
    keepSubCategoryState(doc, 2, 0); // appliances frozen
    keepSubCategoryState(doc, 4, 3); // power shown and locked
    // plumbing and structured wiring keep no state: their layers stay as they are
    doc.Layers().FindName(QStringLiteral("STRUCTURED"))->setFrozen(false);
    // Here the mark starts set, so the call must also leave an existing mark in place.
    doc.setModified(true);
    EXPECT_TRUE(DisplayCategoryLayers(1, 0, doc).ok());
    EXPECT_TRUE(doc.modified());
    const auto state = [&doc](const char *name) {
        const engine::Layer *l = doc.Layers().FindName(QString::fromLatin1(name));
        return std::pair{l->Frozen(), l->Locked()};
    };
    EXPECT_EQ(state("WALLS"), std::pair(false, false));
    EXPECT_EQ(state("APPLIANCES"), std::pair(true, false));
    EXPECT_EQ(state("POWER"), std::pair(false, true));
    // PLUMBING keeps the frozen state that CreateStandardLayers gives every layer, and STRUCTURED
    // keeps the thawed state set above.
    EXPECT_EQ(state("PLUMBING"), std::pair(true, false));
    EXPECT_EQ(state("STRUCTURED"), std::pair(false, false));
}

TEST(CategoryLayers, AMissingLayerStopsWithItsNameAndKeepsTheModifiedMark)
{
    Document doc;
    CreateStandardLayers(doc);
    doc.Layers().Remove(QStringLiteral("ESTIMATE_PAPER"));
    doc.setModified(false);
    const ErrorResult result = DisplayCategoryLayers(2, 0, doc);
    EXPECT_EQ(result.ErrorNumber, -1);
    EXPECT_EQ(result.ErrorText, QStringLiteral("Layer 'ESTIMATE_PAPER' not found."));
    // The call stops at the missing paper layer. The mark stays clear, and layer 0 and GENERAL,
    // which a successful display thaws, remain frozen.
    EXPECT_FALSE(doc.modified());
    for (const char *name : {"0", "DOCUMENT_PAPER", "DOCUMENT", "GENERAL"})
        EXPECT_TRUE(frozen(doc, QString::fromLatin1(name))) << name;
    // FindLayerIndex matches names in any case and returns -1 for a removed layer.
    EXPECT_EQ(FindLayerIndex(QStringLiteral("estimate"), doc),
              doc.Layers().indexOf(QStringLiteral("ESTIMATE")));
    EXPECT_EQ(FindLayerIndex(QStringLiteral("ESTIMATE_PAPER"), doc), -1);
}

TEST(CategoryLayers, StandardLayerSet)
{
    Document doc;
    CreateStandardLayers(doc);
    const QStringList names = allCategoryLayers();
    for (const QString &name : names) {
        const engine::Layer *layer = doc.Layers().FindName(name);
        ASSERT_NE(layer, nullptr) << name.toStdString();
        EXPECT_TRUE(layer->Frozen());
        // Every standard layer starts frozen with pen colour index 249.
        EXPECT_EQ(layer->PenColor().ColorIndex(), 249);
    }
    EXPECT_TRUE(doc.Layers().FindName(QStringLiteral("INVOICE_PAPER"))->Locked());
    EXPECT_FALSE(doc.Layers().FindName(QStringLiteral("INVOICE"))->Locked());
    // The 20 listed names plus the three other layers give 23.
    EXPECT_EQ(doc.Layers().count(), names.size() + 3); // PROPERTIES, RULERGRID_0, RULERGRID_1
}
