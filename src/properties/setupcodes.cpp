// Setup codes: the working selection (or a tree node, or a symbol being placed) turned into
// the number that names the panel's stack, and the panel record that keeps it.
#include "properties/setupcodes.h"

#include "canvas/figurerecords.h"
#include "canvas/textboxselection.h"
#include "document/projectdocument.h"
#include "platform/helper/klvdll.h"
#include "properties/drawingtoolproperties.h"

#include <array>
#include <bit>
#include <cmath>

namespace {

// Item-type values matched against the front of `ItemTypes`; 254 is the value that wire figures
// are counted under, and it also marks the wire branches below.
constexpr int32_t SmartBlockKind = 10101;
constexpr int32_t GraphicObjectKind = 10201;
constexpr int32_t WireKind = 254;
// The only drawing tool whose code depends on interact types, and only on the floor plan; on a
// page this tool matches no row and yields 0.
constexpr int32_t DimensionToolCode = 10;

bool HasBit(int32_t bits, int32_t n)
{
    // Bounding n to 0..31 keeps the shift defined, and the unsigned cast lets bit 31 be read
    // without sign extension. Example: bits 0x80 with n 7 gives true.
    return n >= 0 && n < 32 && (static_cast<uint32_t>(bits) >> n & 1u) != 0;
}

// The lowest set bit from `first` to `last`, -1 when none.
int32_t LowestBit(int32_t bits, int32_t first, int32_t last)
{
    for (int32_t n = first; n <= last; ++n)
        if (HasBit(bits, n))
            return n;
    return -1;
}

int32_t BitCount(int32_t bits)
{
    // std::popcount accepts only unsigned types, hence the cast; a negative value counts its sign
    // bit too.
    return std::popcount(static_cast<uint32_t>(bits));
}

bool IsCircuitDeviceKind(int32_t kind)
{
    // Kind codes 701 to 799 inclusive form one group that the sub category 4 and 5 branches treat
    // apart from other items.
    return kind >= 701 && kind <= 799;
}

// Figures of one drawing tool: the code for one figure and for several.
int32_t ToolSetupCode(int32_t tool, int32_t n, int32_t interactTypeBits, bool floorPlan)
{
    struct Pair
    {
        int32_t tool, one, several;
    };
    // Tools 8 and 10 have no row: tool 10 is handled below and only on the floor plan, while tool
    // 8 or any other tool falls to 0. Example: tool 3 with two figures gives 110; a count of 0
    // also takes the several column.
    static constexpr std::array<Pair, 9> table{{{1, 103, 104},
                                                {2, 106, 107},
                                                {3, 109, 110},
                                                {4, 112, 113},
                                                {5, 115, 116},
                                                {6, 118, 119},
                                                {7, 121, 122},
                                                {9, 127, 128},
                                                {11, 137, 138}}};
    for (const Pair &p : table)
        if (p.tool == tool)
            return n == 1 ? p.one : p.several;
    if (tool == DimensionToolCode && floorPlan) {
        // Interact type 7 is the adjustable dimension.
        if (n == 1)
            return LowestBit(interactTypeBits, 1, 10) == 7 ? 133 : 130;
        // For several figures, more than one interact type gives 135 whether or not type 7 is
        // among them.
        if (BitCount(interactTypeBits) > 1)
            return 135;
        // A single interact type gives 134 when it is 7; any other type, or no bit at all, gives
        // 131.
        return HasBit(interactTypeBits, 7) ? 134 : 131;
    }
    return 0;
}

int32_t ToolsAloneCode(const SelectionState &state, int32_t n, bool floorPlan)
{
    // With one tool bit, that bit names the tool. When no bit is set LowestBit gives -1, which
    // matches no row and yields 0.
    if (BitCount(state.DrawingToolBits) > 1)
        return MixedToolsSetupCode;
    return ToolSetupCode(LowestBit(state.DrawingToolBits, 0, 31), n, state.InteractTypeBits,
                         floorPlan);
}

// Floor plan with nothing selected: the tree node's sub category or the symbol being placed.
int32_t FloorPlanNodeCode(int32_t sub, int32_t number, int32_t placing)
{
    // Without a sub category the node code is 1001, whatever is being placed.
    if (sub < 1)
        return 1001;
    // A symbol being placed wins over the node number. In sub category 1 only item types 1 to 4
    // have codes, and in sub category 4 circuit-device kinds get 1202 while every other kind gets
    // 1201.
    if (placing != 0) {
        switch (sub) {
        case 1:
            switch (placing) {
            case 1:
                return 1019;
            case 2:
                return 1025;
            case 3:
                return 1022;
            case 4:
                return 1028;
            default:
                return 0;
            }
        case 2:
            return 1035;
        case 3:
            return 1046;
        case 4:
            return IsCircuitDeviceKind(placing) ? 1202 : 1201;
        case 5:
            return 1341;
        default:
            return 0;
        }
    }
    // A negative node number has a code only in sub categories 4 and 5; elsewhere it gives 0.
    if (number < 0)
        return sub == 4 ? 1217 : sub == 5 ? 1353 : 0;
    // Indexed by sub category; entry 0 is never reached because sub < 1 returned above, and sub 6
    // or more gives 0.
    static constexpr std::array<int32_t, 6> bySub{0, 1017, 1036, 1047, 1200, 1340};
    return sub < static_cast<int32_t>(bySub.size()) ? bySub[sub] : 0;
}

// Walls, doors and windows, and other layer items of sub category 1 by item type.
int32_t LayerItemCode(int32_t kind, const std::array<int32_t, 4> &codes)
{
    // Maps item types 1..4 onto codes[0..3]. Example: kind 3 with {1020, 1026, 1023, 1029} gives
    // 1023; any other kind gives 0.
    return kind >= 1 && kind <= 4 ? codes[kind - 1] : 0;
}

int32_t OneFloorPlanItemCode(int32_t s, int32_t kind, int32_t variant)
{
    const bool wireLike = kind == WireKind;
    switch (s) {
    case 0:
        return kind == SmartBlockKind ? 1007 : kind == GraphicObjectKind ? 1009 : 0;
    case 1:
        if (kind == SmartBlockKind)
            return 1031;
        if (kind == GraphicObjectKind)
            return 1033;
        // Wires and circuit devices have no single-item code in sub category 1.
        if (wireLike || IsCircuitDeviceKind(kind))
            return 0;
        return LayerItemCode(kind, {1020, 1026, 1023, 1029});
    case 2:
        return kind == SmartBlockKind ? 1040 : kind == GraphicObjectKind ? 1042 : 1037;
    case 3:
        return kind == SmartBlockKind ? 1051 : kind == GraphicObjectKind ? 1053 : 1048;
    case 4:
    case 5: {
        const bool power = s == 4;
        if (kind == SmartBlockKind)
            return power ? 1219 : 1355;
        if (kind == GraphicObjectKind)
            return power ? 1223 : 1359;
        if (wireLike) {
            // Only wire variants 1 to 3 have codes, added to a base. Example: sub category 4 with
            // variant 2 gives 1204, and sub category 5 with variant 2 gives 1343.
            if (variant < 1 || variant > 3)
                return 0;
            return (power ? 1202 : 1341) + variant;
        }
        if (IsCircuitDeviceKind(kind))
            return power ? 1210 : 1349;
        // In sub category 5, circuit devices and other items share 1349.
        return power ? 1213 : 1349;
    }
    default:
        return 0;
    }
}

int32_t SeveralFloorPlanItemsCode(int32_t s, int32_t kind, const std::vector<int32_t> &variants)
{
    // True only for exactly one distinct variant; an empty list counts as several.
    const bool oneVariant = variants.size() == 1;
    switch (s) {
    case 0:
        return kind == SmartBlockKind ? 1008 : kind == GraphicObjectKind ? 1010 : 0;
    case 1:
        if (kind == SmartBlockKind)
            return 1032;
        if (kind == GraphicObjectKind)
            return 1034;
        if (kind == WireKind || IsCircuitDeviceKind(kind))
            return 0;
        return LayerItemCode(kind, {1021, 1027, 1024, 1030});
    case 2:
        return kind == SmartBlockKind ? 1041 : kind == GraphicObjectKind ? 1043 : 1038;
    case 3:
        return kind == SmartBlockKind ? 1052 : kind == GraphicObjectKind ? 1054 : 1049;
    case 4:
    case 5: {
        const bool power = s == 4;
        const int32_t mixed = power ? 1215 : 1351;
        if (kind == SmartBlockKind)
            return oneVariant ? (power ? 1220 : 1356) : mixed;
        if (kind == GraphicObjectKind)
            return oneVariant ? (power ? 1224 : 1360) : mixed;
        if (kind == WireKind) {
            // Wires of more than one variant get their own code. A single variant v in 1..3 gives
            // the base plus v, e.g. sub category 4 with v 1 gives 1206.
            if (!oneVariant)
                return power ? 1209 : 1348;
            const int32_t v = variants.front();
            return v >= 1 && v <= 3 ? (power ? 1205 : 1344) + v : 0;
        }
        if (IsCircuitDeviceKind(kind))
            return oneVariant ? (power ? 1211 : 1350) : (power ? 1212 : 1351);
        return oneVariant ? (power ? 1214 : 1350) : mixed;
    }
    default:
        return 0;
    }
}

int32_t FloorPlanCode(const SelectionState &state, int32_t n, int32_t sub, int32_t number,
                      int32_t placing)
{
    // Tool figures with no item figures use the tool codes under the floor-plan rules, so the
    // dimension tool gets its interact-type codes here.
    if (state.DrawingToolBits != 0 && state.ItemTypes.empty())
        return ToolsAloneCode(state, n, true);
    // Several sub categories are tested before mixed tools and items, so a selection with both
    // gives 1003, not 1005.
    if (state.MultipleSubCategories)
        return state.MixedToolsAndItems ? 1003 : 1004;
    if (state.MixedToolsAndItems)
        return 1005;
    // Reached with no tool bits and no item types, which happens when nothing is selected, so the
    // tree node decides.
    if (state.ItemTypes.empty())
        return FloorPlanNodeCode(sub, number, placing);
    // Only the lowest sub category bit among 0..20 is used; a higher or missing bit gives -1,
    // which every later branch turns into 0.
    const int32_t s = LowestBit(state.SubCategoryBits, 0, 20);
    // Several item types give one code per sub category; sub category 0 or -1 gives 0.
    if (state.ItemTypes.size() > 1) {
        static constexpr std::array<int32_t, 6> bySub{0, 1018, 1039, 1050, 1216, 1352};
        return s >= 1 && s <= 5 ? bySub[s] : 0;
    }
    const int32_t kind = state.ItemTypes.front();
    if (n == 1)
        return OneFloorPlanItemCode(s, kind,
                                    state.ItemVariants.empty() ? 0 : state.ItemVariants.front());
    // A count of 0 or below with items present gives 0.
    if (n < 2)
        return 0;
    return SeveralFloorPlanItemsCode(s, kind, state.ItemVariants);
}

int32_t PageCode(const SelectionState &state, int32_t n, int32_t category)
{
    // Page codes are the category times 1000 plus an offset, e.g. category 3 gives 3001 to 3006.
    const int32_t base = category * 1000;
    if (state.DrawingToolBits == 0 || !state.ItemTypes.empty()) {
        if (state.MixedToolsAndItems)
            return base + 6;
        // Zero or several item types give base + 1, the form GetCurrentSetupCode reads back as a
        // page category. A single type other than a smart block or graphic object gives 0.
        if (state.ItemTypes.size() != 1)
            return base + 1;
        switch (state.ItemTypes.front()) {
        case SmartBlockKind:
            return base + (n == 1 ? 2 : 3);
        case GraphicObjectKind:
            return base + (n == 1 ? 4 : 5);
        default:
            return 0;
        }
    }
    // Tool figures alone use the non-floor-plan rules, so the dimension tool gives 0 on a page.
    return ToolsAloneCode(state, n, false);
}

int32_t RulerCode(const SelectionState &state)
{
    // Requires the lowest sub category bit to be 1. Item type 0 then gives the page ruler and item
    // type 1 the floor-plan ruler; anything else gives 0.
    if (LowestBit(state.SubCategoryBits, 0, 31) != 1 || state.ItemTypes.empty())
        return 0;
    switch (state.ItemTypes.front()) {
    case 0:
        return PageRulerSetupCode;
    case 1:
        return FloorPlanRulerSetupCode;
    default:
        return 0;
    }
}

} // namespace

int32_t SetupCodeForSelection(const SelectionState &state, int32_t itemCount, int32_t mainCategory,
                              int32_t subCategory, int32_t nodeNumber, int32_t placingItemType)
{
    // A selected ruler belongs to no tree node: whichever node is chosen (the canvas click, the
    // ruler button and every refresh from the tree pass it), the ruler shows its own panel.
    if (state.MainCategoryBits == 1 << KindCode::RulerCategory)
        return RulerCode(state);
    // Only taken when the caller passed no main category. Example: bits for categories 3 and 6
    // pick 6, because 6 comes before 3 in the order.
    if (mainCategory == 0 && state.MainCategoryBits != 0) {
        // The floor plan wins over the pages, the pages over the rulers.
        for (const int32_t c : {1, 6, 2, 3, 5, 4, 7})
            if (HasBit(state.MainCategoryBits, c)) {
                mainCategory = c;
                break;
            }
    }
    if (mainCategory == 1)
        return FloorPlanCode(state, itemCount, subCategory, nodeNumber, placingItemType);
    if (mainCategory >= 2 && mainCategory <= 6)
        return PageCode(state, itemCount, mainCategory);
    if (mainCategory == 7)
        return RulerCode(state);
    // Also reached for category 0 when the record has no main category bits.
    return EmptySetupCode;
}

int32_t SelectionToSetupCode(int32_t mainCategory, int32_t subCategory, int32_t nodeNumber,
                             int32_t placingItemType, const QString &selectionName)
{
    // Only the count is read from the named selection; `CurrentSelection` must already have been
    // gathered from that same selection so that the count and the record agree.
    const int32_t n = CountSelectionItems(ProjectDocument(), selectionName);
    return SetupCodeForSelection(CurrentSelection(), n, mainCategory, subCategory, nodeNumber,
                                 placingItemType);
}

int32_t GetCurrentSetupCode(int32_t &pageCategory)
{
    const double value =
        GETVALUEFROMSTRINGBYPOSITION(PropertiesPanelRecord(), 1, QStringLiteral(","));
    // The field is read as a double, so it is rounded to the nearest integer before the range
    // test.
    const auto code = static_cast<int32_t>(std::lrint(value));
    // Only the k001 form with k from 1 to 6 qualifies. Example: 4001 sets the page category to 4,
    // while 4002 or 7001 leave it unchanged.
    if (code >= 1001 && code <= 6001 && code % 1000 == 1)
        pageCategory = code / 1000;
    return code;
}

double GetPanelSelectionSetId()
{
    return GETVALUEFROMSTRINGBYPOSITION(PropertiesPanelRecord(), 2, QStringLiteral(","));
}

QString MakePanelRecord(int32_t setupCode, double selectionId)
{
    // Fifteen significant digits write an integral id of up to 15 digits without an exponent, so
    // GetPanelSelectionSetId reads it back as written.
    return QString::number(setupCode) + QLatin1Char(',') + QString::number(selectionId, 'g', 15);
}
