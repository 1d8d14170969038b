// Item types: the category-path rule over every path it names, the field names and the ordered
// field list of every type.
#include "inventory/itemtypes.h"

#include <gtest/gtest.h>

// Each case pairs a category path, main category first, with the type GetItemTypeForCategoryPath
// must return. Letter case does not matter: "ranges"/"Electric" gives 2, the same as
// "RANGES"/"ELECTRIC". A named sub category can override its main category: FURNACES alone is 8,
// but FURNACES/GAS is 4. An unnamed sub category falls back to the main one: AUDIO/AMPLIFIERS
// gives 11, like AUDIO. An unknown, blank or empty path gives 0.
TEST(ItemTypes, CategoryPathRule)
{
    // The category name table is set before any lookup. The next test reads the same table back by
    // index.
    SetInventoryCategoryNames();
    // One row of the rule: a path of any depth and the type expected for it, where 0 means no
    // type.
    struct Case
    {
        QStringList path;
        int32_t type;
    };
    // A third level counts only where the rule names it. DOORS/LOW VOLTAGE ELECTRICAL/DOOR OPENERS
    // gives 55 in either case, but DOORS/GARAGE/DOOR OPENERS keeps DOORS' 54, and
    // WIRE/ELECTRIC/GAS/X keeps WIRE's 53. The misspelt "PBX SYSEMS" is the name that maps to 48.
    // The correctly spelt one is not named, so it falls back to TELEPHONE's 46.
    const Case cases[] = {
        {{"AIR CONDITIONING UNITS"}, 1},
        {{"Heat Pumps", "Any"}, 1},
        {{"RANGES", "ELECTRIC"}, 2},
        {{"ranges", "Electric"}, 2},
        {{"REFRIGERATORS", "GAS"}, 4},
        {{"DRYERS"}, 3},
        {{"DRYERS", "STACKED"}, 3},
        {{"HOT WATER HEATERS", "ELECTRIC"}, 6},
        {{"HOT WATER HEATERS", "GAS"}, 7},
        {{"HOT WATER HEATERS", "TANKLESS"}, 5},
        {{"FURNACES", "ELECTRIC"}, 9},
        {{"FURNACES", "GAS"}, 4},
        {{"FURNACES"}, 8},
        {{"WASHERS"}, 10},
        {{"DISH WASHERS"}, 10},
        {{"TRASH COMPACTORS"}, 10},
        {{"GARBAGE DISPOSALS"}, 10},
        {{"CENTRAL VACUUMS"}, 10},
        {{"AUDIO", "JACKS"}, 13},
        {{"AUDIO", "CONNECTORS"}, 13},
        {{"AUDIO", "SPEAKERS"}, 12},
        {{"AUDIO", "MICROPHONES"}, 58},
        {{"AUDIO"}, 11},
        {{"AUDIO", "AMPLIFIERS"}, 11},
        {{"CABLE", "COAX"}, 13},
        {{"CIRCUIT BREAKERS"}, 14},
        {{"CONDUIT"}, 15},
        {{"CONDUIT FITTINGS"}, 15},
        {{"MISCELLANEOUS"}, 15},
        {{"CONTROL SYSTEMS", "PUMP CONTROLS"}, 37},
        {{"CONTROL SYSTEMS"}, 11},
        {{"DETECTORS"}, 16},
        {{"FANS"}, 17},
        {{"GROUNDING", "RODS"}, 19},
        {{"GROUNDING", "CHEMICALS"}, 20},
        {{"GROUNDING"}, 18},
        {{"HARDWARE"}, 21},
        {{"HEATERS"}, 9},
        {{"INTERCOMS", "JACKS"}, 13},
        {{"INTERCOMS", "CONNECTORS"}, 23},
        {{"INTERCOMS"}, 11},
        {{"JUNCTION BOXES"}, 23},
        {{"JUNCTION BOX HARDWARE"}, 23},
        {{"LABOR"}, 24},
        {{"LIGHTS"}, 25},
        {{"LOAD CENTERS"}, 26},
        {{"LOAD CENTER HARDWARE", "HANDLE ATTACHMENTS"}, 13},
        {{"LOAD CENTER HARDWARE", "FILLER PLATES"}, 18},
        {{"LOAD CENTER HARDWARE", "GROUND BAR KITS"}, 18},
        {{"LOAD CENTER HARDWARE", "HUBS"}, 27},
        {{"LOAD CENTER HARDWARE"}, 26},
        {{"TRANSFORMERS"}, 31},
        {{"NETWORK", "JACKS"}, 13},
        {{"NETWORK", "CONNECTORS"}, 13},
        {{"NETWORK", "SWITCHES"}, 33},
        {{"NETWORK", "HUBS"}, 33},
        {{"NETWORK", "ROUTERS"}, 33},
        {{"NETWORK", "MODEMS"}, 56},
        {{"NETWORK"}, 32},
        {{"OUTLET BOXES"}, 22},
        {{"PUMPS"}, 35},
        {{"RECEPTACLES"}, 36},
        {{"CAMERAS"}, 38},
        {{"ALARMS"}, 29},
        {{"BATTERY BACKUPS (UPS)"}, 34},
        {{"SURGE PROTECTORS"}, 34},
        {{"SECURITY", "ALARM CONTROL PANELS"}, 11},
        {{"SECURITY", "KEYPADS"}, 13},
        {{"SECURITY"}, 37},
        {{"SERVICE ENTRANCE", "METER BASES"}, 41},
        {{"SERVICE ENTRANCE", "WEATHER HEADS"}, 42},
        {{"SERVICE ENTRANCE", "ROOF FLASHING"}, 15},
        {{"SERVICE ENTRANCE"}, 40},
        {{"SWITCHES"}, 44},
        {{"TELEPHONE", "JACKS"}, 13},
        {{"TELEPHONE", "CONNECTORS"}, 13},
        {{"TELEPHONE", "JUNCTION BOXES"}, 23},
        {{"TELEPHONE", "CLAMPS"}, 18},
        {{"TELEPHONE", "STAPLES"}, 21},
        {{"TELEPHONE", "TELEPHONES"}, 47},
        {{"TELEPHONE", "PBX SYSEMS"}, 48},
        {{"TELEPHONE", "PBX SYSTEMS"}, 46}, // the data's typo
        {{"TELEPHONE", "ANSWERING SYSTEMS"}, 49},
        {{"TELEPHONE", "LIGHTENING ARRESTERS"}, 34},
        {{"TELEPHONE", "TERMINALS"}, 57},
        {{"TELEPHONE"}, 46},
        {{"THERMOSTATS"}, 45},
        {{"TOOLS", "GLUES"}, 23},
        {{"TOOLS", "CHEMICALS"}, 20},
        {{"TOOLS"}, 27},
        {{"VIDEO", "JACKS"}, 13},
        {{"VIDEO", "CONNECTORS"}, 13},
        {{"VIDEO", "TELEVISION"}, 51},
        {{"VIDEO", "MONITORS"}, 51},
        {{"VIDEO"}, 11},
        {{"WALL PLATES"}, 52},
        {{"WIRE"}, 53},
        {{"WIRE", "ELECTRIC", "GAS", "X"}, 53},
        {{"HOT TUBS"}, 39},
        {{"MOTORS"}, 28},
        {{"DOORS"}, 54},
        {{"DOORS", "LOW VOLTAGE ELECTRICAL"}, 32},
        {{"DOORS", "LINE VOLTAGE ELECTRICAL"}, 32},
        {{"DOORS", "LOW VOLTAGE ELECTRICAL", "DOOR OPENERS"}, 55},
        {{"Doors", "Line Voltage Electrical", "Door Openers"}, 55},
        {{"DOORS", "GARAGE", "DOOR OPENERS"}, 54},
        {{"METERS"}, 60},
        {{"GENERATORS"}, 59},
        {{"MOTOR STARTERS"}, 61},
        {{"SENSORS"}, 62},
        {{"RELAYS"}, 63},
        {{"PERMITS"}, 64},
        {{"WIDGETS"}, 0},
        {{""}, 0},
        {{}, 0},
    };
    // The failure message joins the path with '/', so a wrong case reports as, for example, "HOT
    // WATER HEATERS/GAS".
    for (const Case &c : cases)
        EXPECT_EQ(GetItemTypeForCategoryPath(c.path), c.type) << qPrintable(c.path.join(u'/'));
}

// Reads the category name table by index, counts its filled slots, and maps field codes to names
// and back.
TEST(ItemTypes, CategoryAndFieldNames)
{
    SetInventoryCategoryNames();
    // The table is read from index 1 and holds mixed-case names, while the rule above matches
    // upper-case paths without regard to case.
    EXPECT_EQ(InventoryCategoryNames()[1], QStringLiteral("Air Conditioning Units"));
    // A category index is not an item type. "Battery Backups (UPS)" sits at index 30, yet its path
    // maps to type 34 in the rule above.
    EXPECT_EQ(InventoryCategoryNames()[30], QStringLiteral("Battery Backups (UPS)"));
    // Index 56 is an empty slot inside the table. Empty slots are skipped by the count below.
    EXPECT_EQ(InventoryCategoryNames()[56], QString());
    EXPECT_EQ(InventoryCategoryNames()[59], QStringLiteral("Permits"));
    int named = 0;
    for (const QString &name : InventoryCategoryNames())
        named += name.isEmpty() ? 0 : 1;
    // 58 non-empty names, although the table reaches at least index 59.
    EXPECT_EQ(named, 58);
    // Field codes run from 1 to 65. Code 1 is the name that opens every type's list in the next
    // test.
    EXPECT_EQ(GetInventoryFieldName(1), QStringLiteral("Name"));
    EXPECT_EQ(GetInventoryFieldName(7), QStringLiteral("BTU's"));
    EXPECT_EQ(GetInventoryFieldName(46), QStringLiteral("# Of Terminals"));
    EXPECT_EQ(GetInventoryFieldName(65), QStringLiteral("Location"));
    // Codes outside 1..65, here 0 and 66, give an empty name rather than failing.
    EXPECT_EQ(GetInventoryFieldName(0), QString());
    EXPECT_EQ(GetInventoryFieldName(66), QString());
    // The reverse lookup matches a lower-case "retail cost" and gives 15, the middle code of the
    // "14,15,16" that closes every list below.
    EXPECT_EQ(GetInventoryFieldCode(QStringLiteral("retail cost")), 15);
}

// Each type's field list is "1," followed by that type's own codes and then "14,15,16". The table
// holds only the middle part, with entry t-1 for type t. The lists are not sorted: type 53 places
// 53 before 5, and type 64 starts at 5 without 2 and 3. The comparison is therefore of exact text,
// in order.
TEST(ItemTypes, FieldListOfEveryType)
{
    // The codes between Name and My Cost, Retail Cost, Description.
    const char *between[64] = {
        "2,3,4,5,6,7,8,9,10,11,12,13",            // 1
        "2,3,4,5,8,9,10,11,12,13",                // 2
        "2,3,4,5,11,12,13",                       // 3
        "2,3,4,5,7,31,8,9,10,11,12,13",           // 4
        "2,3,4,5,25,11,12,13",                    // 5
        "2,3,4,5,25,8,9,10,11,12,13",             // 6
        "2,3,4,5,25,7,31,8,9,10,11,12,13",        // 7
        "2,3,4,5,7,11,12,13",                     // 8
        "2,3,4,5,7,8,9,10,11,12,13",              // 9
        "2,3,4,25,8,9,10,11,12,13",               // 10
        "2,3,4,5,19,17,8,9,10,11,12,13",          // 11
        "2,3,4,5,10,11,12,13",                    // 12
        "2,3,4,5,17",                             // 13
        "2,3,5,26,27,8,9",                        // 14
        "2,3,4,5,28,17",                          // 15
        "2,3,4,5,29,8,9",                         // 16
        "2,3,4,5,32,33,8,9,10,11,12,13",          // 17
        "2,3,5,17",                               // 18
        "2,3,5,28,17,13",                         // 19
        "2,3,5",                                  // 20
        "2,3,5,28,17,13",                         // 21
        "2,3,4,5,28,17,43",                       // 22
        "2,3,4,5,28,17,11,12,13",                 // 23
        "",                                       // 24
        "2,3,4,5,8,9,10",                         // 25
        "2,3,4,5,17,37,27,8,9,11,12,13",          // 26
        "2,3,5,28,17",                            // 27
        "2,3,4,5,30,39,40,37,8,9,11,12,13",       // 28
        "2,3,4,5,17,18,8,9,10",                   // 29
        "2,3,5,17,32,8,9,10",                     // 30
        "2,3,5,23,8,9",                           // 31
        "2,3,4,5,8,9,10",                         // 32
        "2,3,4,5,41,8,9,10",                      // 33
        "2,3,4,5,23,8,9,10",                      // 34
        "2,3,5,17,32,29,8,9",                     // 35
        "2,3,4,5,8,9",                            // 36
        "2,3,4,5,17,8,9,10",                      // 37
        "2,3,4,5,24,8,9",                         // 38
        "2,3,4,5,28,30,25,35,36,8,9,10,54,12,13", // 39
        "2,3,5,28,17,8,9,10,11,12,13",            // 40
        "2,3,5,8,9,10,11,12,13",                  // 41
        "2,3,5,28,17,44",                         // 42
        "2,3,4,5,17,8,9,10,54,12,13",             // 43
        "2,3,4,5,26,8,9,10",                      // 44
        "2,3,4,5,26,49,8,9,10",                   // 45
        "2,3,4,5,28,17,8,9,10,54,12,13",          // 46
        "2,3,4,5,45",                             // 47
        "2,3,5,19,45,55,8,9,10",                  // 48
        "2,3,5,19,45,8,9,10",                     // 49
        "2,3,5",                                  // 50
        "2,3,4,5,19,24,17,8,9,10,54,12,13",       // 51
        "2,3,4,5,28",                             // 52
        "2,3,53,5,29,17,50,51,52,8,9",            // 53
        "2,3,4,5,28,54,12,13,56",                 // 54
        "2,3,4,5,30,8,9,10",                      // 55
        "2,3,4,5,42,8,9,10",                      // 56
        "2,3,4,5,46,47,48,54,12,13",              // 57
        "2,3,4,5,20,21,57,8,9,54,12,13",          // 58
        "2,3,5,34,8,9",                           // 59
        "2,3,4,5,38,8,9,10",                      // 60
        "2,3,5,17,29,26,8,9,10",                  // 61
        "2,3,4,5,29,8,9",                         // 62
        "2,3,5,26,58,8,9,10",                     // 63
        "5,61,59,60,65,63,64,62",                 // 64
    };
    // Traced for type 20: the middle is "2,3,5", so the expected text is "1,2,3,5,14,15,16".
    for (int t = 1; t <= 64; ++t) {
        const QString mid = QString::fromLatin1(between[t - 1]);
        // The isEmpty test keeps an empty middle from adding a second comma. Type 24 must give
        // "1,14,15,16", not "1,,14,15,16".
        EXPECT_EQ(GetItemTypeFieldCodes(t), QStringLiteral("1,") +
                                                (mid.isEmpty() ? QString() : mid + u',') +
                                                QStringLiteral("14,15,16"))
            << t;
    }
    // Type 24 is checked again as a literal, so the expectation does not rest only on the string
    // built above.
    EXPECT_EQ(GetItemTypeFieldCodes(24), QStringLiteral("1,14,15,16"));
    // Types outside 1..64 give an empty list.
    EXPECT_EQ(GetItemTypeFieldCodes(0), QString());
    EXPECT_EQ(GetItemTypeFieldCodes(65), QString());
    // Checked through the numeric list form, one type at a time, so a failure names the type.
    for (int t = 1; t <= 64; ++t)
        EXPECT_FALSE(ItemTypeFieldCodeList(t).contains(22)) << t; // Diameter is in no list
}
