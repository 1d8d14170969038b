// Item types and fields: the name tables and the category-path rule.
#include "inventory/itemtypes.h"

#include <QHash>

namespace {

// Field code n reads entry n-1, so the 65 names here stand for codes 1 to 65.
// GetInventoryFieldName also supplies them as the item list's column captions.
const std::array<QString, InventoryFieldCodeCount> FieldNames = {
    QStringLiteral("Name"),
    QStringLiteral("Manufacturer"),
    QStringLiteral("Model"),
    QStringLiteral("Color"),
    QStringLiteral("Type"),
    QStringLiteral("SEER Rating"),
    QStringLiteral("BTU's"),
    QStringLiteral("Volts"),
    QStringLiteral("Amps"),
    QStringLiteral("Watts"),
    QStringLiteral("Height"),
    QStringLiteral("Width"),
    QStringLiteral("Length"),
    QStringLiteral("My Cost"),
    QStringLiteral("Retail Cost"),
    QStringLiteral("Description"),
    QStringLiteral("Size"),
    QStringLiteral("Decibels"),
    QStringLiteral("Display Type"),
    QStringLiteral("Sensitivity"),
    QStringLiteral("Output"),
    QStringLiteral("Diameter"),
    QStringLiteral("VA"),
    QStringLiteral("Resolution"),
    QStringLiteral("Capacity"),
    QStringLiteral("Poles"),
    QStringLiteral("Interrupting Capacity"),
    QStringLiteral("Material"),
    QStringLiteral("Rating"),
    QStringLiteral("HP"),
    QStringLiteral("Gas Type"),
    QStringLiteral("Flow Rate"),
    QStringLiteral("Speed"),
    QStringLiteral("KVA"),
    QStringLiteral("Gallons"),
    QStringLiteral("# Of Nozzles"),
    QStringLiteral("Phase"),
    QStringLiteral("Range"),
    QStringLiteral("RPM"),
    QStringLiteral("Frame"),
    QStringLiteral("Number Of Ports"),
    QStringLiteral("Baud Rate"),
    QStringLiteral("Cubic Volume"),
    QStringLiteral("Number Of Holes"),
    QStringLiteral("Number Of Lines"),
    QStringLiteral("# Of Terminals"),
    QStringLiteral("# Of Rows"),
    QStringLiteral("# Of Pairs"),
    QStringLiteral("Temperature Range"),
    QStringLiteral("Number Of Conductors"),
    QStringLiteral("Conductor Type"),
    QStringLiteral("Conductor Material"),
    QStringLiteral("Insulation Color"),
    QStringLiteral("Depth"),
    QStringLiteral("Number Of Phones"),
    QStringLiteral("Thickness"),
    QStringLiteral("Noise"),
    QStringLiteral("Coil Volts"),
    QStringLiteral("Issue Date"),
    QStringLiteral("Expiration Date"),
    QStringLiteral("Number"),
    QStringLiteral("Status"),
    QStringLiteral("Contact Name"),
    QStringLiteral("Contact Phone"),
    QStringLiteral("Location"),
};

// Entry t-1 lists the field codes of item type t, in order. Every list starts with 1 (Name) and
// ends with 14, 15, 16 (My Cost, Retail Cost, Description). Each code indexes FieldNames.
const std::array<const char *, InventoryItemTypeCount> FieldLists = {
    "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16",            // 1
    "1,2,3,4,5,8,9,10,11,12,13,14,15,16",                // 2
    "1,2,3,4,5,11,12,13,14,15,16",                       // 3
    "1,2,3,4,5,7,31,8,9,10,11,12,13,14,15,16",           // 4
    "1,2,3,4,5,25,11,12,13,14,15,16",                    // 5
    "1,2,3,4,5,25,8,9,10,11,12,13,14,15,16",             // 6
    "1,2,3,4,5,25,7,31,8,9,10,11,12,13,14,15,16",        // 7
    "1,2,3,4,5,7,11,12,13,14,15,16",                     // 8
    "1,2,3,4,5,7,8,9,10,11,12,13,14,15,16",              // 9
    "1,2,3,4,25,8,9,10,11,12,13,14,15,16",               // 10
    "1,2,3,4,5,19,17,8,9,10,11,12,13,14,15,16",          // 11
    "1,2,3,4,5,10,11,12,13,14,15,16",                    // 12
    "1,2,3,4,5,17,14,15,16",                             // 13
    "1,2,3,5,26,27,8,9,14,15,16",                        // 14
    "1,2,3,4,5,28,17,14,15,16",                          // 15
    "1,2,3,4,5,29,8,9,14,15,16",                         // 16
    "1,2,3,4,5,32,33,8,9,10,11,12,13,14,15,16",          // 17
    "1,2,3,5,17,14,15,16",                               // 18
    "1,2,3,5,28,17,13,14,15,16",                         // 19
    "1,2,3,5,14,15,16",                                  // 20
    "1,2,3,5,28,17,13,14,15,16",                         // 21
    "1,2,3,4,5,28,17,43,14,15,16",                       // 22
    "1,2,3,4,5,28,17,11,12,13,14,15,16",                 // 23
    "1,14,15,16",                                        // 24
    "1,2,3,4,5,8,9,10,14,15,16",                         // 25
    "1,2,3,4,5,17,37,27,8,9,11,12,13,14,15,16",          // 26
    "1,2,3,5,28,17,14,15,16",                            // 27
    "1,2,3,4,5,30,39,40,37,8,9,11,12,13,14,15,16",       // 28
    "1,2,3,4,5,17,18,8,9,10,14,15,16",                   // 29
    "1,2,3,5,17,32,8,9,10,14,15,16",                     // 30
    "1,2,3,5,23,8,9,14,15,16",                           // 31
    "1,2,3,4,5,8,9,10,14,15,16",                         // 32
    "1,2,3,4,5,41,8,9,10,14,15,16",                      // 33
    "1,2,3,4,5,23,8,9,10,14,15,16",                      // 34
    "1,2,3,5,17,32,29,8,9,14,15,16",                     // 35
    "1,2,3,4,5,8,9,14,15,16",                            // 36
    "1,2,3,4,5,17,8,9,10,14,15,16",                      // 37
    "1,2,3,4,5,24,8,9,14,15,16",                         // 38
    "1,2,3,4,5,28,30,25,35,36,8,9,10,54,12,13,14,15,16", // 39
    "1,2,3,5,28,17,8,9,10,11,12,13,14,15,16",            // 40
    "1,2,3,5,8,9,10,11,12,13,14,15,16",                  // 41
    "1,2,3,5,28,17,44,14,15,16",                         // 42
    "1,2,3,4,5,17,8,9,10,54,12,13,14,15,16",             // 43
    "1,2,3,4,5,26,8,9,10,14,15,16",                      // 44
    "1,2,3,4,5,26,49,8,9,10,14,15,16",                   // 45
    "1,2,3,4,5,28,17,8,9,10,54,12,13,14,15,16",          // 46
    "1,2,3,4,5,45,14,15,16",                             // 47
    "1,2,3,5,19,45,55,8,9,10,14,15,16",                  // 48
    "1,2,3,5,19,45,8,9,10,14,15,16",                     // 49
    "1,2,3,5,14,15,16",                                  // 50
    "1,2,3,4,5,19,24,17,8,9,10,54,12,13,14,15,16",       // 51
    "1,2,3,4,5,28,14,15,16",                             // 52
    "1,2,3,53,5,29,17,50,51,52,8,9,14,15,16",            // 53
    "1,2,3,4,5,28,54,12,13,56,14,15,16",                 // 54
    "1,2,3,4,5,30,8,9,10,14,15,16",                      // 55
    "1,2,3,4,5,42,8,9,10,14,15,16",                      // 56
    "1,2,3,4,5,46,47,48,54,12,13,14,15,16",              // 57
    "1,2,3,4,5,20,21,57,8,9,54,12,13,14,15,16",          // 58
    "1,2,3,5,34,8,9,14,15,16",                           // 59
    "1,2,3,4,5,38,8,9,10,14,15,16",                      // 60
    "1,2,3,5,17,29,26,8,9,10,14,15,16",                  // 61
    "1,2,3,4,5,29,8,9,14,15,16",                         // 62
    "1,2,3,5,26,58,8,9,10,14,15,16",                     // 63
    "1,5,61,59,60,65,63,64,62,14,15,16",                 // 64
};

} // namespace

std::array<QString, InventoryCategoryCount + 1> &InventoryCategoryNames()
{
    // A function-local static that stays empty until SetInventoryCategoryNames fills it. Slot 0
    // stays empty, so a category number indexes the array directly.
    static std::array<QString, InventoryCategoryCount + 1> names;
    return names;
}

void SetInventoryCategoryNames()
{
    // Assigning the whole array replaces every name at once. Entry 56 is empty, and
    // GetInventoryCategoryNumber returns 0 for an empty name before it searches, so no name
    // resolves to 56.
    InventoryCategoryNames() = {
        QString(),
        QStringLiteral("Air Conditioning Units"), // 1
        QStringLiteral("Cameras"),                // 2
        QStringLiteral("Audio"),                  // 3
        QStringLiteral("Cable"),                  // 4
        QStringLiteral("Circuit Breakers"),       // 5
        QStringLiteral("Conduit"),                // 6
        QStringLiteral("Conduit Fittings"),       // 7
        QStringLiteral("Control Systems"),        // 8
        QStringLiteral("Detectors"),              // 9
        QStringLiteral("Fans"),                   // 10
        QStringLiteral("Grounding"),              // 11
        QStringLiteral("Hardware"),               // 12
        QStringLiteral("Heat Pumps"),             // 13
        QStringLiteral("Heaters"),                // 14
        QStringLiteral("Intercoms"),              // 15
        QStringLiteral("Junction Boxes"),         // 16
        QStringLiteral("Junction Box Hardware"),  // 17
        QStringLiteral("Labor"),                  // 18
        QStringLiteral("Lights"),                 // 19
        QStringLiteral("Load Centers"),           // 20
        QStringLiteral("Load Center Hardware"),   // 21
        QStringLiteral("Alarms"),                 // 22
        QStringLiteral("Miscellaneous"),          // 23
        QStringLiteral("Network"),                // 24
        QStringLiteral("Outlet Boxes"),           // 25
        QStringLiteral("Pumps"),                  // 26
        QStringLiteral("Receptacles"),            // 27
        QStringLiteral("Security"),               // 28
        QStringLiteral("Service Entrance"),       // 29
        QStringLiteral("Battery Backups (UPS)"),  // 30
        QStringLiteral("Switches"),               // 31
        QStringLiteral("Telephone"),              // 32
        QStringLiteral("Tools"),                  // 33
        QStringLiteral("Video"),                  // 34
        QStringLiteral("Wall Plates"),            // 35
        QStringLiteral("Wire"),                   // 36
        QStringLiteral("Hot Tubs"),               // 37
        QStringLiteral("Thermostats"),            // 38
        QStringLiteral("Ranges"),                 // 39
        QStringLiteral("Refrigerators"),          // 40
        QStringLiteral("Dryers"),                 // 41
        QStringLiteral("Washers"),                // 42
        QStringLiteral("Hot Water Heaters"),      // 43
        QStringLiteral("Furnaces"),               // 44
        QStringLiteral("Dish Washers"),           // 45
        QStringLiteral("Trash Compactors"),       // 46
        QStringLiteral("Garbage Disposals"),      // 47
        QStringLiteral("Central Vacuums"),        // 48
        QStringLiteral("Motors"),                 // 49
        QStringLiteral("Doors"),                  // 50
        QStringLiteral("Surge Protectors"),       // 51
        QStringLiteral("Sensors"),                // 52
        QStringLiteral("Transformers"),           // 53
        QStringLiteral("Generators"),             // 54
        QStringLiteral("Meters"),                 // 55
        QStringLiteral(""),                       // 56
        QStringLiteral("Relays"),                 // 57
        QStringLiteral("Motor Starters"),         // 58
        QStringLiteral("Permits"),                // 59
    };
}

int32_t GetInventoryCategoryNumber(const QString &name)
{
    // Category 1 doubles as a loaded flag: the table is filled on the first lookup if
    // SetInventoryCategoryNames has not run yet.
    if (InventoryCategoryNames()[1].isEmpty())
        SetInventoryCategoryNames();
    // The name is trimmed and compared without regard to case, and the first match wins. For
    // example, " lights " gives 19, and an unknown name gives 0.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return 0;
    for (int32_t i = 1; i <= InventoryCategoryCount; ++i)
        if (InventoryCategoryNames()[size_t(i)].compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

QString GetInventoryFieldName(int32_t code)
{
    // Codes outside 1 to the field count give a null QString instead of reading outside the table.
    return code >= 1 && code <= InventoryFieldCodeCount ? FieldNames[size_t(code - 1)] : QString();
}

int32_t GetInventoryFieldCode(const QString &name)
{
    // The comparison is trimmed and case-insensitive, so "my cost " gives 14. Any name not in the
    // table gives 0.
    for (int32_t code = 1; code <= InventoryFieldCodeCount; ++code)
        if (FieldNames[size_t(code - 1)].compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return code;
    return 0;
}

QString GetItemTypeFieldCodes(int32_t itemType)
{
    // The lists hold only ASCII digits and commas, so the Latin-1 conversion is exact. A type
    // outside the table gives an empty string.
    return itemType >= 1 && itemType <= InventoryItemTypeCount
               ? QString::fromLatin1(FieldLists[size_t(itemType - 1)])
               : QString();
}

QList<int32_t> ItemTypeFieldCodeList(int32_t itemType)
{
    QList<int32_t> codes;
    const QString list = GetItemTypeFieldCodes(itemType);
    // An unknown type's empty text is not split, so the list stays empty. Splitting it would give
    // a single element that toInt turns into 0. Type 24 gives 1, 14, 15, 16.
    if (!list.isEmpty())
        for (const QString &code : list.split(u','))
            codes.append(code.toInt());
    return codes;
}

namespace {

// The type by first sub category: the listed names, else `otherwise`.
struct SubRule
{
    // Any of Names maps the sub-category to Type. The lists are written in braces in each call to
    // BySub and live for that call.
    std::initializer_list<const char *> Names;
    int32_t Type;
};

int32_t BySub(const QString &sub, std::initializer_list<SubRule> rules, int32_t otherwise)
{
    // A null sub, meaning the path had no such level, goes straight to the default. The comparison
    // is exact, which is why the caller trims and upper-cases the names first.
    if (!sub.isNull())
        for (const SubRule &rule : rules)
            for (const char *name : rule.Names)
                if (sub == QLatin1String(name))
                    return rule.Type;
    return otherwise;
}

} // namespace

int32_t GetItemTypeForCategoryPath(const QStringList &path)
{
    // An empty path has no main category and gives type 0.
    if (path.isEmpty())
        return 0;
    // The main category is matched by name through GetInventoryCategoryNumber. An unknown name
    // gives 0 and falls to the default case.
    const int32_t main = GetInventoryCategoryNumber(path.at(0));
    // Sub-category names as data keeps them, typos included ("PBX SYSEMS", "LIGHTENING
    // ARRESTERS"); a name typed in another case is the same category.
    const QString sub1 = path.size() > 1 ? path.at(1).trimmed().toUpper() : QString();
    // Only the Doors case reads sub2. Like sub1, it stays null when the path is too short, and a
    // null QString equals none of the names it is compared with.
    const QString sub2 = path.size() > 2 ? path.at(2).trimmed().toUpper() : QString();
    // Several main categories share one item type, and some choose it by the first sub-category.
    // For example, {"Ranges", "Gas"} gives 4, while {"Ranges"} or {"Ranges", "Induction"} gives 3.
    switch (main) {
    case 1:
    case 13:
        return 1;
    case 39:
    case 40:
    case 41:
        // Ranges, Refrigerators and Dryers share this rule: ELECTRIC gives 2, GAS gives 4, and any
        // other sub-category or none gives 3.
        return BySub(sub1, {{{"ELECTRIC"}, 2}, {{"GAS"}, 4}}, 3);
    case 43:
        return BySub(sub1, {{{"ELECTRIC"}, 6}, {{"GAS"}, 7}}, 5);
    case 44:
        return BySub(sub1, {{{"ELECTRIC"}, 9}, {{"GAS"}, 4}}, 8);
    case 42:
    case 45:
    case 46:
    case 47:
    case 48:
        return 10;
    case 3:
        // Audio: jacks and connectors share type 13, speakers get 12 and microphones 58, and every
        // other sub-category gets 11.
        return BySub(
            sub1, {{{"JACKS", "CONNECTORS"}, 13}, {{"SPEAKERS"}, 12}, {{"MICROPHONES"}, 58}}, 11);
    case 4:
        return 13;
    case 5:
        return 14;
    case 6:
    case 7:
    case 23:
        return 15;
    case 8:
        // Control Systems: only pump controls get type 37, and everything else gets 11.
        return BySub(sub1, {{{"PUMP CONTROLS"}, 37}}, 11);
    case 9:
        return 16;
    case 10:
        return 17;
    case 11:
        return BySub(sub1, {{{"RODS"}, 19}, {{"CHEMICALS"}, 20}}, 18);
    case 12:
        return 21;
    case 14:
        // Heaters always give 9, the same type that Furnaces give for an ELECTRIC sub-category.
        return 9;
    case 15:
        return BySub(sub1, {{{"JACKS"}, 13}, {{"CONNECTORS"}, 23}}, 11);
    case 16:
    case 17:
        return 23;
    case 18:
        // Labor gives 24, whose field list holds only the name and the three closing fields.
        return 24;
    case 19:
        return 25;
    case 20:
        return 26;
    case 21:
        // Load Center Hardware: handle attachments give 13, filler plates and ground bar kits 18,
        // hubs 27, and the rest 26.
        return BySub(sub1,
                     {{{"HANDLE ATTACHMENTS"}, 13},
                      {{"FILLER PLATES", "GROUND BAR KITS"}, 18},
                      {{"HUBS"}, 27}},
                     26);
    case 53:
        return 31;
    case 24:
        // Network: jacks and connectors give 13, switches, hubs and routers 33, modems 56, and the
        // rest 32.
        return BySub(sub1,
                     {{{"JACKS", "CONNECTORS"}, 13},
                      {{"SWITCHES", "HUBS", "ROUTERS"}, 33},
                      {{"MODEMS"}, 56}},
                     32);
    case 25:
        return 22;
    case 26:
        return 35;
    case 27:
        return 36;
    case 2:
        return 38;
    case 22:
        return 29;
    case 30:
    case 51:
        return 34;
    case 28:
        return BySub(sub1, {{{"ALARM CONTROL PANELS"}, 11}, {{"KEYPADS"}, 13}}, 37);
    case 29:
        // Service Entrance: meter bases give 41, weather heads 42, roof flashing 15, and the rest
        // 40.
        return BySub(sub1,
                     {{{"METER BASES"}, 41}, {{"WEATHER HEADS"}, 42}, {{"ROOF FLASHING"}, 15}}, 40);
    case 31:
        return 44;
    case 32:
        // Telephone has the longest rule: nine sub-categories each choose their own type, and any
        // other or none gives 46. Each name must match the upper-cased sub-category exactly,
        // letter for letter.
        return BySub(sub1,
                     {{{"JACKS", "CONNECTORS"}, 13},
                      {{"JUNCTION BOXES"}, 23},
                      {{"CLAMPS"}, 18},
                      {{"STAPLES"}, 21},
                      {{"TELEPHONES"}, 47},
                      {{"PBX SYSEMS"}, 48},
                      {{"ANSWERING SYSTEMS"}, 49},
                      {{"LIGHTENING ARRESTERS"}, 34},
                      {{"TERMINALS"}, 57}},
                     46);
    case 38:
        return 45;
    case 33:
        // Tools: glues give 23, chemicals 20 (the same type as Grounding's chemicals), and the
        // rest 27.
        return BySub(sub1, {{{"GLUES"}, 23}, {{"CHEMICALS"}, 20}}, 27);
    case 34:
        return BySub(sub1, {{{"JACKS", "CONNECTORS"}, 13}, {{"TELEVISION", "MONITORS"}, 51}}, 11);
    case 35:
        return 52;
    case 36:
        return 53;
    case 37:
        return 39;
    case 49:
        return 28;
    case 50:
        // Doors: a door under either electrical sub-category is type 55 only when its second
        // sub-category is DOOR OPENERS, and 32 otherwise. Any other door is 54.
        if (sub1 == QLatin1String("LINE VOLTAGE ELECTRICAL") ||
            sub1 == QLatin1String("LOW VOLTAGE ELECTRICAL"))
            return sub2 == QLatin1String("DOOR OPENERS") ? 55 : 32;
        return 54;
    case 55:
        return 60;
    case 54:
        return 59;
    case 58:
        return 61;
    case 52:
        return 62;
    case 57:
        return 63;
    case 59:
        return 64;
    // Categories without a case, including the 0 of an unknown name, give 0.
    default:
        return 0;
    }
}
