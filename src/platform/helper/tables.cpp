// Name tables of the helper library: categories, symbol kinds, wires, drawing tools, library
// names, kind code lists, the wall-snap index, refused name characters and figure kind tests.
// Every text and index here is stored in documents, settings and "owsi.dat": append, never
// reorder.
#include "platform/helper/klvdll.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>

namespace {

// Joins the code lists built below; each code string is numbers separated by this U+00FF
// character.
const QChar RecordSeparator255(0x00FF);

// Sub 0 names the main category itself; lookups need both numbers to match.
struct CategoryName
{
    int32_t Main;
    int32_t Sub;
    const char *Name;
};

// Names are unique (the project tree is searched by text), take a plural "s" well, and the
// main names also name the registry sections "<name> Printer Settings".
constexpr CategoryName CategoryNames[] = {
    {1, 0, "Floor Plan"},
    {1, 1, "Walls"},
    {1, 2, "Electrical Appliances"},
    {1, 3, "Plumbing Fixtures"},
    {1, 4, "Power"},
    {1, 5, "Structured"},
    {2, 0, "Document"},
    {3, 0, "Invoice"},
    {4, 0, "Estimate"},
    {5, 0, "Inventory List"},
    {6, 0, "Label"},
    {7, 0, "Ruler"},
    {11, 0, "Smart Block Designer"},
};

// One floor-plan kind keyed by the (Sub, Item) pair; Item numbers repeat across sub categories, so
// neither number alone finds a row.
struct SymbolKind
{
    int32_t Sub;
    int32_t Item;
    int32_t SubItems; // sub item types 1..SubItems
    const char *Plural;
    const char *Singular;
};

// The floor-plan symbol kinds (main category 1). Their order gives the wall-snap indexes kept
// in "owsi.dat" and the order of a sub category's kinds in lists (doors before windows, as on
// the keypad); a new kind goes at the end.
constexpr SymbolKind SymbolKinds[] = {
    {1, 1, 1, "Walls", "Wall"},
    {1, 3, 5, "Doors", "Door"},
    {1, 2, 5, "Windows", "Window"},
    {2, 1, 4, "Ranges", "Range"},
    {2, 2, 3, "Refrigerators", "Refrigerator"},
    {2, 3, 2, "Washers", "Washer"},
    {2, 4, 2, "Dryers", "Dryer"},
    {2, 5, 1, "Dishwashers", "Dishwasher"},
    {2, 6, 1, "Microwave Ovens", "Microwave Oven"},
    {2, 7, 1, "Water Heaters", "Water Heater"},
    {2, 8, 1, "Furnaces", "Furnace"},
    {2, 9, 1, "Air Conditioners", "Air Conditioner"},
    {2, 10, 1, "Garbage Disposals", "Garbage Disposal"},
    {2, 11, 1, "Range Hoods", "Range Hood"},
    {2, 12, 1, "Freezers", "Freezer"},
    {2, 13, 1, "Wall Ovens", "Wall Oven"},
    {2, 14, 1, "Trash Compactors", "Trash Compactor"},
    {3, 1, 1, "Sinks", "Sink"},
    {3, 2, 1, "Toilets", "Toilet"},
    {3, 3, 1, "Bathtubs", "Bathtub"},
    {3, 4, 1, "Showers", "Shower"},
    {4, 1, 1, "Service Panels", "Service Panel"},
    {4, 2, 1, "Receptacles", "Receptacle"},
    {4, 3, 1, "Switches", "Switch"},
    {4, 4, 1, "Ceiling Lights", "Ceiling Light"},
    {4, 5, 1, "Wall Lights", "Wall Light"},
    {4, 6, 1, "Exterior Lights", "Exterior Light"},
    {4, 7, 1, "Floodlights", "Floodlight"},
    {4, 8, 1, "Ceiling Fans", "Ceiling Fan"},
    {4, 9, 1, "Recessed Lights", "Recessed Light"},
    {4, 10, 1, "Junction Boxes", "Junction Box"},
    {4, 11, 1, "GFCI Receptacles", "GFCI Receptacle"},
    {4, 12, 1, "Special Purpose Receptacles", "Special Purpose Receptacle"},
    {4, 13, 1, "Dimmers", "Dimmer"},
    {4, 14, 1, "Three-Way Switches", "Three-Way Switch"},
    {4, 15, 1, "Four-Way Switches", "Four-Way Switch"},
    {4, 16, 1, "Occupancy Sensors", "Occupancy Sensor"},
    {4, 17, 1, "Smoke Detectors", "Smoke Detector"},
    {4, 18, 1, "Carbon Monoxide Detectors", "Carbon Monoxide Detector"},
    {4, 19, 1, "Exhaust Fans", "Exhaust Fan"},
    {4, 20, 1, "Heaters", "Heater"},
    {4, 21, 1, "Thermostats", "Thermostat"},
    {4, 22, 1, "Doorbells", "Doorbell"},
    {4, 23, 1, "Chimes", "Chime"},
    {4, 24, 1, "Track Lights", "Track Light"},
    {4, 25, 1, "Fluorescent Lights", "Fluorescent Light"},
    {4, 26, 1, "Emergency Lights", "Emergency Light"},
    {4, 27, 1, "Exit Signs", "Exit Sign"},
    {4, 28, 1, "Transformers", "Transformer"},
    {4, 29, 1, "Disconnects", "Disconnect"},
    {4, 30, 1, "Meters", "Meter"},
    {5, 1, 1, "Telephone Outlets", "Telephone Outlet"},
    {5, 2, 1, "Data Outlets", "Data Outlet"},
    {5, 3, 1, "Cable TV Outlets", "Cable TV Outlet"},
    {5, 4, 1, "Combination Outlets", "Combination Outlet"},
    {5, 5, 1, "Speakers", "Speaker"},
    {5, 6, 1, "Volume Controls", "Volume Control"},
    {5, 7, 1, "Intercoms", "Intercom"},
    {5, 8, 1, "Cameras", "Camera"},
    {5, 9, 1, "Security Keypads", "Security Keypad"},
    {5, 10, 1, "Motion Detectors", "Motion Detector"},
    {5, 11, 1, "Door Contacts", "Door Contact"},
    {5, 12, 1, "Window Contacts", "Window Contact"},
    {5, 13, 1, "Glass Break Detectors", "Glass Break Detector"},
    {5, 14, 1, "Sirens", "Siren"},
    {5, 15, 1, "Distribution Panels", "Distribution Panel"},
    {5, 16, 1, "Network Switches", "Network Switch"},
    {5, 17, 1, "Wireless Access Points", "Wireless Access Point"},
    {5, 18, 1, "Routers", "Router"},
    {5, 19, 1, "Modems", "Modem"},
    {5, 20, 1, "Satellite Outlets", "Satellite Outlet"},
    {5, 21, 1, "Antennas", "Antenna"},
    {5, 22, 1, "Audio Outlets", "Audio Outlet"},
    {5, 23, 1, "Video Outlets", "Video Outlet"},
    {5, 24, 1, "HDMI Outlets", "HDMI Outlet"},
    {5, 25, 1, "USB Outlets", "USB Outlet"},
    {5, 26, 1, "Fiber Outlets", "Fiber Outlet"},
    {5, 27, 1, "Touch Panels", "Touch Panel"},
    {5, 28, 1, "Lighting Controls", "Lighting Control"},
    {5, 29, 1, "Shade Controls", "Shade Control"},
    {5, 30, 1, "Video Doorbells", "Video Doorbell"},
    {5, 31, 1, "Door Stations", "Door Station"},
    {5, 32, 1, "Automation Hubs", "Automation Hub"},
    {5, 33, 1, "Sensors", "Sensor"},
    {5, 34, 1, "Water Sensors", "Water Sensor"},
    {5, 35, 1, "Temperature Sensors", "Temperature Sensor"},
    {5, 36, 1, "Fire Alarm Panels", "Fire Alarm Panel"},
    {5, 37, 1, "Pull Stations", "Pull Station"},
    {5, 38, 1, "Horn Strobes", "Horn Strobe"},
    {5, 39, 1, "Control Panels", "Control Panel"},
    {1, 4, 4, "Stairways", "Stairway"},
};

// Sub item types that a kind of SymbolKinds gained after its first ones (First is one above the
// kind's SubItems). Their wall-snap indexes follow every index of SymbolKinds, in this order, so
// no record kept in "owsi.dat" moves; a later gain goes at the end.
struct AddedSubItems
{
    int32_t Sub;
    int32_t Item;
    // First and Last bound an inclusive range, so a row adds Last - First + 1 wall-snap indexes:
    // the receptacle row 2..7 adds six.
    int32_t First;
    int32_t Last;
};

// Each range continues right after the kind's SubItems in SymbolKinds, so receptacles (4, 2) list
// sub item types 1 to 7.
constexpr AddedSubItems LaterSubItems[] = {
    {4, 1, 2, 2},  // subpanel
    {4, 2, 2, 7},  // duplex 20 A, quad, floor, weatherproof, USB, switched
    {4, 3, 2, 4},  // fan speed control, low voltage, timer
    {4, 4, 2, 2},  // pendant
    {4, 12, 2, 4}, // dryer, air conditioner, EV charger
    {4, 25, 2, 2}, // LED strip
};

// Looked up by Item alone, for any main category, after the floor-plan kinds.
struct ItemName
{
    int32_t Item;
    const char *Plural;
    const char *Singular;
};

// Kinds of every category: the drawing-tool libraries, wires, Smart Blocks, graphic objects.
constexpr ItemName GeneralItems[] = {
    {249, "Drawing Tools", "Drawing Tool"},
    {248, "Title Blocks", "Title Block"},
    {247, "Borders", "Border"},
    {246, "Notes", "Note"},
    {245, "Arrows", "Arrow"},
    {244, "Legends", "Legend"},
    {243, "Details", "Detail"},
    {242, "Logos", "Logo"},
    {241, "Stamps", "Stamp"},
    {240, "Miscellaneous", "Miscellaneous"},
    {254, "Wires", "Wire"},
    {10101, "Smart Blocks", "Smart Block"},
    {10201, "Graphic Objects", "Graphic Object"},
};

// Indexed by wire variant minus one: 1 Curved, 2 Straight, 3 Sweeping.
constexpr const char *WireNames[] = {"Curved Wire", "Straight Wire", "Sweeping Wire"};

// Indexed by tool code minus one, codes 1 to 19; the wire names repeat here as tools 12 to 14.
constexpr const char *DrawingToolNames[] = {"Line",
                                            "Polyline",
                                            "Rectangle",
                                            "Circle",
                                            "Ellipse",
                                            "Arc",
                                            "Text Box",
                                            "Label",
                                            "Image Box",
                                            "Dimension",
                                            "Box",
                                            "Curved Wire",
                                            "Straight Wire",
                                            "Sweeping Wire",
                                            "Stud Wall",
                                            "Scale Ratio Calculator",
                                            "Distance Measurement",
                                            "Area Measurement",
                                            "Dynamic Symbol Size"};

// Indexed by category minus one (1 Floorplan to 6 Label); GETEXPORTFILENAME uses Page for any
// other category.
constexpr const char *ExportWords[] = {"Floorplan", "Document",  "Invoice",
                                       "Estimate",  "Inventory", "Label"};

// Linear search on the (sub, item) pair; the first row wins and nullptr means no such kind.
const SymbolKind *findKind(int32_t sub, int32_t item)
{
    for (const SymbolKind &kind : SymbolKinds) {
        if (kind.Sub == sub && kind.Item == item)
            return &kind;
    }
    return nullptr;
}

// An empty list gives an empty string; {1, 3} gives 1, U+00FF, 3 with no separator at either end.
QString joinCodes(const QList<int32_t> &codes)
{
    QStringList parts;
    for (const int32_t code : codes)
        parts.append(QString::number(code));
    return parts.join(RecordSeparator255);
}

QString baseInvalidCharacters()
{
    // Record separators first (figure records, lists, url, circuit records), then the
    // characters no file or folder name may hold, then character 0.
    return RecordSeparatorCharacters() + QStringLiteral("/\\:*?\"<>|") + QChar(0);
}

// The label is read as comma-separated values; field numbers pass straight to
// GETVALUEFROMSTRINGBYPOSITION.
double labelField(const QString &label, int32_t field)
{
    static const QString comma = QStringLiteral(",");
    return GETVALUEFROMSTRINGBYPOSITION(label, field, comma);
}

} // namespace

// Both numbers must match a row: (1, 2) gives Electrical Appliances, (2, 0) Document, and an
// unknown pair an empty string.
QString GETDESCRIPTIONFORCATEGORYTYPE(int32_t mainCategory, int32_t subCategory)
{
    for (const CategoryName &entry : CategoryNames) {
        if (entry.Main == mainCategory && entry.Sub == subCategory)
            return QString::fromLatin1(entry.Name);
    }
    return {};
}

QString GETDESCRIPTIONFORWIRETYPE(int32_t wireVariant)
{
    // Bounds use the array size, so a name appended to WireNames widens the accepted range without
    // other changes.
    if (wireVariant < 1 || wireVariant > int32_t(std::size(WireNames)))
        return {};
    return QString::fromLatin1(WireNames[wireVariant - 1]);
}

QString GETDESCRIPTIONFORDRAWINGTOOLTYPE(int32_t toolCode)
{
    if (toolCode < 1 || toolCode > int32_t(std::size(DrawingToolNames)))
        return {};
    return QString::fromLatin1(DrawingToolNames[toolCode - 1]);
}

// Main category 1 first tries the (sub, item) kind, e.g. (1, 2, 1) gives Range or Ranges. If none
// matches, and for every other main category from 1 up, GeneralItems is searched by itemType
// alone, so (1, 9, 254, 1) gives Wires. A main category below 1 gives an empty string, and any
// nonzero plural picks the plural.
QString GETSYMBOLITEMNAMEFROMTYPE(int32_t mainCategory, int32_t subCategory, int32_t itemType,
                                  int32_t plural)
{
    if (mainCategory < 1)
        return {};
    if (mainCategory == 1) {
        if (const SymbolKind *kind = findKind(subCategory, itemType))
            return QString::fromLatin1(plural ? kind->Plural : kind->Singular);
    }
    for (const ItemName &entry : GeneralItems) {
        if (entry.Item == itemType)
            return QString::fromLatin1(plural ? entry.Plural : entry.Singular);
    }
    return {};
}

QString GETLIBRARYNAMEFROMCATEGORIES(int32_t mainCategory, int32_t subCategory, int32_t itemType)
{
    // The bounds equal what GETCATEGORIESFROMLIBRARYNAME parses back: up to two digits for the
    // categories and four for the item type. Every built name therefore reads back to its triple.
    if (mainCategory < 1 || mainCategory > 99 || subCategory < 0 || subCategory > 99 ||
        itemType < 0 || itemType > 9999)
        return {};
    // (1, 2, 5) gives Lib_1_2_5 and (3, 0, 0) gives Lib_3_0: item type 0 is left out.
    QString name = QStringLiteral("Lib_%1_%2").arg(mainCategory).arg(subCategory);
    if (itemType > 0)
        name += u'_' + QString::number(itemType);
    return name;
}

int32_t GETCATEGORIESFROMLIBRARYNAME(const QString &fileName, int32_t &mainCategory,
                                     int32_t &subCategory, int32_t &itemType)
{
    // Outputs are zeroed first, so a name that fails to parse leaves all three at 0.
    mainCategory = 0;
    subCategory = 0;
    itemType = 0;
    // Numbers without leading zeros, so that every name parses back to exactly one triple.
    static const QRegularExpression pattern(
        QStringLiteral("^lib_([1-9][0-9]?)_(0|[1-9][0-9]?)(?:_([1-9][0-9]{0,3}))?"
                       "(?:_lib\\.vdf|\\.vdf|\\.dat)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored and case-insensitive, and accepts no suffix or one of _lib.vdf, .vdf
    // and .dat: lib_1_2_5.vdf parses to 1, 2, 5, while Lib_01_2 and Lib_1_2_0 fail.
    const QRegularExpressionMatch match = pattern.match(GETFILENAMEFROMPATH(fileName.trimmed()));
    if (!match.hasMatch())
        return -1;
    mainCategory = match.captured(1).toInt();
    subCategory = match.captured(2).toInt();
    itemType = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    return 0;
}

int32_t ISVALIDLIBRARYNAME(const QString &fileName)
{
    int32_t main = 0, sub = 0, item = 0;
    return GETCATEGORIESFROMLIBRARYNAME(fileName, main, sub, item) == 0 ? 1 : 0;
}

// Distinct sub categories in order of first appearance in SymbolKinds, which gives 1 to 5; any
// main category but 1 gives an empty string.
QString GETSUBCATEGORIESCODESTRING(int32_t mainCategory)
{
    QList<int32_t> codes;
    if (mainCategory == 1) {
        for (const SymbolKind &kind : SymbolKinds) {
            if (!codes.contains(kind.Sub))
                codes.append(kind.Sub);
        }
    }
    return joinCodes(codes);
}

// Item codes in table order, not sorted: sub category 1 gives 1, 3, 2, 4 (walls, doors, windows,
// stairways).
QString GETITEMTYPESCODESTRING(int32_t mainCategory, int32_t subCategory)
{
    QList<int32_t> codes;
    if (mainCategory == 1) {
        for (const SymbolKind &kind : SymbolKinds) {
            if (kind.Sub == subCategory)
                codes.append(kind.Item);
        }
    }
    return joinCodes(codes);
}

// The kind's own 1..SubItems are followed by any LaterSubItems ranges for the same pair.
// Receptacles (1, 4, 2) give 1 to 7, ranges (1, 2, 1) give 1 to 4, and an unknown kind or main
// category gives an empty string.
QString GETSUBITEMTYPESCODESTRING(int32_t mainCategory, int32_t subCategory, int32_t itemType)
{
    QList<int32_t> codes;
    if (mainCategory == 1) {
        if (const SymbolKind *kind = findKind(subCategory, itemType)) {
            for (int32_t subItem = 1; subItem <= kind->SubItems; ++subItem)
                codes.append(subItem);
            for (const AddedSubItems &added : LaterSubItems)
                if (added.Sub == subCategory && added.Item == itemType)
                    for (int32_t subItem = added.First; subItem <= added.Last; ++subItem)
                        codes.append(subItem);
        }
    }
    return joinCodes(codes);
}

QString GETEXPORTFILENAME(const QString &baseName, int32_t category, int32_t page)
{
    // Trimmed before cleaning, so surrounding spaces go but inner ones stay.
    QString base = baseName.trimmed();
    const QString refused = baseInvalidCharacters();
    // Each refused or control character (below 32) becomes _ in place through the QChar reference.
    for (QChar &c : base) {
        if (refused.contains(c) || c.unicode() < 32)
            c = u'_';
    }
    // Leading dots are removed one at a time, so ..plan becomes plan.
    while (base.startsWith(u'.'))
        base.remove(0, 1); // no hidden files, no ".."
    // (My plan, 1, 2) gives My plan_Floorplan2; a category outside 1..6 uses Page; a base left
    // empty after cleaning gives only the word and page, e.g. Floorplan2.
    const QString word = category >= 1 && category <= int32_t(std::size(ExportWords))
                             ? QString::fromLatin1(ExportWords[category - 1])
                             : QStringLiteral("Page");
    const QString name = word + QString::number(page);
    return base.isEmpty() ? name : base + u'_' + name;
}

int32_t ISOBJECTPARTOFTEXTBOX(const QString &url)
{
    // Read in place: every figure of a selection is asked, most with no url at all.
    if (url.isEmpty())
        return 0;
    // The first field ends at the first U+007F or at the string's end. It is trimmed and compared
    // case-sensitively, each text giving its code 1 to 4 and anything else 0.
    const qsizetype end = url.indexOf(QChar(0x7F));
    const QStringView first = QStringView(url).left(end < 0 ? url.size() : end).trimmed();
    if (first == QLatin1String("TEXTBOX PRIMARY"))
        return 1;
    if (first == QLatin1String("TEXTBOX SECONDARY"))
        return 2;
    if (first == QLatin1String("TEXTBOX BOUNDRY"))
        return 3;
    if (first == QLatin1String("TEXTBOX BACKGROUND"))
        return 4;
    return 0;
}

int32_t ISOBJECTAWALL(const QString &label)
{
    // Fields 1, 2 and 3 must all read exactly 1; they are compared as doubles.
    return labelField(label, 1) == 1 && labelField(label, 2) == 1 && labelField(label, 3) == 1 ? 1
                                                                                               : 0;
}

int32_t ISOBJECTAWIRE(const QString &label)
{
    // Field 3 equal to 254, the Wires code in GeneralItems, or to -12, -13 or -14 marks a wire.
    const double kind = labelField(label, 3);
    return kind == 254 || kind == -12 || kind == -13 || kind == -14 ? 1 : 0;
}

int32_t GETOBJECTWALLSNAPINDEXFROMCATEGORIES(int32_t mainCategory, int32_t subCategory,
                                             int32_t itemType, int32_t subItemType)
{
    // Wall-snap indexes run from 1 and exist only for main category 1; 0 means no index.
    if (mainCategory != 1)
        return 0;
    int32_t index = 0;
    // The index is the count of sub item types in all earlier rows plus the position within this
    // row. Walls (1, 1, 1) give 1, doors (1, 3, 2) give 1 + 2 = 3, and windows (1, 2, 1) give 1 +
    // 5 + 1 = 7.
    for (const SymbolKind &kind : SymbolKinds) {
        if (kind.Sub == subCategory && kind.Item == itemType && subItemType >= 1 &&
            subItemType <= kind.SubItems)
            return index + subItemType;
        index += kind.SubItems;
    }
    // Later ranges follow all 109 SymbolKinds indexes, so a subpanel (4, 1, 2) gives 109 + 1 = 110
    // and receptacle sub item type 2 (4, 2, 2) gives 111.
    for (const AddedSubItems &added : LaterSubItems) {
        if (added.Sub == subCategory && added.Item == itemType && subItemType >= added.First &&
            subItemType <= added.Last)
            return index + subItemType - added.First + 1;
        index += added.Last - added.First + 1;
    }
    return 0;
}

int32_t GETHIGHESTOBJECTWALLSNAPINFOARRAYINDEX()
{
    // The count of every index handed out above, 109 plus 15, so 124 with the present tables;
    // indexes run 1 to this value.
    int32_t highest = 0;
    for (const SymbolKind &kind : SymbolKinds)
        highest += kind.SubItems;
    for (const AddedSubItems &added : LaterSubItems)
        highest += added.Last - added.First + 1;
    return highest;
}

// Folder, circuit and symbol names refuse the same base set; category names also refuse _.
QString GETFOLDERNAMEINVALIDCHARACTERS()
{
    return baseInvalidCharacters();
}

QString GETCIRCUITNAMEINVALIDCHARACTERS()
{
    return baseInvalidCharacters();
}

QString GETCATEGORYNAMEINVALIDCHARACTERS()
{
    // Item file names are split at "_" into category and name.
    return QStringLiteral("_") + baseInvalidCharacters();
}

QString GETSYMBOLNAMEINVALIDCHARACTERS()
{
    return baseInvalidCharacters();
}
