// The command vocabulary: every entry with its place, caption, kind, group and key, and the
// key bindings taken from it.
#include "mainwindow/commandtable.h"

#include <QKeySequence>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

struct Row
{
    int32_t id;
    int32_t parent;
    const char *caption;
    CommandKind kind;
    bool group;
    const char *key; // portable text, "" for none
    bool hidden;
};

constexpr CommandKind B = CommandKind::Button;
constexpr CommandKind S = CommandKind::SubMenu;
constexpr CommandKind M = CommandKind::Menu;

// The whole menu bar in order.
const Row kRows[] = {
    {1, 0, "&File", M, false, "", false},
    {100, 1, "New Project", S, true, "", false},
    {101, 100, "Default New Project", B, true, "Ctrl+N", false},
    {102, 100, "Blank Project", B, true, "Ctrl+Shift+B", false},
    {108, 100, "Browse For New Project Template...", B, true, "Ctrl+Shift+T", false},
    {103, 100, "", B, true, "Ctrl+Shift+N", true},
    {104, 100, "", B, true, "", true},
    {105, 100, "", B, true, "", true},
    {106, 100, "", B, true, "", true},
    {107, 100, "", B, true, "", true},
    {109, 1, "&Open Project...", B, true, "Ctrl+O", false},
    {110, 1, "&Save Project", B, true, "Ctrl+S", false},
    {111, 1, "Save Project &As...", B, false, "", false},
    {112, 1, "Save As New Project Template...", B, false, "", false},
    {113, 1, "Export", S, true, "", false},
    {114, 113, "as PDF (Portable Document Format)...", B, false, "Ctrl+D", false},
    {117, 113, "as Image...", B, false, "", false},
    {118, 1, "Print...", B, true, "Ctrl+P", false},
    {119, 1, "", B, true, "", true},
    {120, 1, "", B, false, "", true},
    {121, 1, "", B, false, "", true},
    {122, 1, "", B, false, "", true},
    {123, 1, "E&xit", B, true, "Ctrl+Q", false},
    {2, 0, "&Edit", M, false, "", false},
    {124, 2, "Undo", B, true, "Ctrl+Z", false},
    {125, 2, "Redo", B, false, "", false},
    {126, 2, "Select All On Current Layer", B, true, "Ctrl+U", false},
    {127, 2, "Select All", B, false, "Ctrl+A", false},
    {137, 2, "Select All By Object Type", CommandKind::ComboBox, false, "Ctrl+E", false},
    {128, 2, "Cu&t", B, true, "Ctrl+X", false},
    {129, 2, "&Copy", B, false, "Ctrl+C", false},
    {130, 2, "&Paste", B, false, "Ctrl+V", false},
    {131, 2, "&Delete", B, true, "", false},
    {132, 2, "Object Alignment", S, true, "", false},
    {133, 132, "Align Left", B, false, "Ctrl+Alt+L", false},
    {134, 132, "Align Right", B, false, "Ctrl+Alt+R", false},
    {135, 132, "Align Top", B, false, "Ctrl+Alt+T", false},
    {136, 132, "Align Bottom", B, false, "Ctrl+Alt+B", false},
    {138, 2, "Insert A Snippet...", B, true, "Ctrl+T", false},
    {140, 2, "Save As Snippet...", B, false, "", false},
    {141, 2, "Insert A Graphic Object...", B, true, "Ctrl+G", false},
    {143, 2, "Save As Graphic Object...", B, false, "", false},
    {142, 2, "Explode Graphic Object", B, false, "", false},
    {144, 2, "Insert A Smart Block...", B, true, "Ctrl+B", false},
    {3, 0, "&Zoom", M, false, "", false},
    {147, 3, "Zoom In", B, true, "F8", false},
    {148, 3, "Zoom Out", B, false, "F9", false},
    {149, 3, "Zoom Extents", B, false, "F10", false},
    {150, 3, "Zoom Currently Selected Items", B, false, "F11", false},
    {151, 3, "Zoom Previous", B, false, "F12", false},
    {152, 3, "Zoom To Page", S, true, "", false},
    {153, 152, "Page 1", B, true, "Ctrl+1", false},
    {154, 152, "Page 2", B, false, "Ctrl+2", false},
    {155, 152, "Page 3", B, false, "Ctrl+3", false},
    {156, 152, "Page 4", B, false, "Ctrl+4", false},
    {157, 152, "Page 5", B, false, "Ctrl+5", false},
    {158, 152, "Page 6", B, false, "Ctrl+6", false},
    {159, 152, "Page 7", B, false, "Ctrl+7", false},
    {160, 152, "Page 8", B, false, "Ctrl+8", false},
    {161, 152, "Page 9", B, false, "Ctrl+9", false},
    {4, 0, "&Reports", M, false, "", false},
    {164, 4, "Project Report...", B, true, "Ctrl+R", false},
    {5, 0, "&Libraries", M, false, "", false},
    {172, 5, "Library Organizer", S, true, "", false},
    {173, 172, "Wall/Window/Doors...", B, false, "", false},
    {174, 172, "Electrical Appliances...", B, false, "", false},
    {175, 172, "Plumbing Fixtures...", B, false, "", false},
    {176, 172, "Power...", B, false, "", false},
    {177, 172, "Structured...", B, false, "", false},
    {178, 5, "Rebuild Symbol Libraries", B, true, "", false},
    {290, 0, "Background Image", M, false, "", false},
    {291, 290, "Set Page 1", B, true, "", false},
    {292, 290, "Set Page 2", B, false, "", false},
    {293, 290, "Set Page 3", B, false, "", false},
    {294, 290, "Set Page 4", B, false, "", false},
    {295, 290, "Set Page 5", B, false, "", false},
    {296, 290, "Set Page 6", B, false, "", false},
    {297, 290, "Set Page 7", B, false, "", false},
    {298, 290, "Set Page 8", B, false, "", false},
    {299, 290, "Set Page 9", B, false, "", false},
    {6, 0, "&Project", M, false, "", false},
    {180, 6, "Owner Information...", B, true, "", false},
    {182, 6, "Access", S, true, "", false},
    {184, 182, "Display/Editing Options...", B, false, "", false},
    {185, 182, "Printing Options...", B, false, "", false},
    {186, 182, "Exporting Options...", B, false, "", false},
    {187, 182, "Set Owner Information Password...", B, false, "", false},
    {188, 182, "Set Display/Editing Password...", B, false, "", false},
    {189, 182, "Set Printing Password...", B, false, "", false},
    {190, 182, "Set Exporting Password...", B, false, "", false},
    {181, 6, "Additional Inventory For This Project...", B, true, "", false},
    {183, 6, "Set The Inventory 'Retail Cost' Calculation Percentage For This Project...", B, true,
     "", false},
    {7, 0, "&Options", M, false, "", false},
    {191, 7, "Measurement Scale", S, true, "", false},
    {192, 191, "US Standard", B, false, "", false},
    {193, 191, "Metric", B, false, "", false},
    {194, 7, "Measurement Display", S, true, "", false},
    {195, 194, "US Standard Display", S, true, "", false},
    {196, 195, "Feet, Inches (10 Feet 6 Inches)", B, false, "", false},
    {197, 195, "Ft. In.(10 Ft. 6 In.)", B, false, "", false},
    {198, 195, "Ft, In (10 Ft 6 In)", B, false, "", false},
    {199, 195, "Feet, Decimal (10.5 Feet)", B, false, "", false},
    {200, 195, "Ft., Decimal (10.5 Ft.)", B, false, "", false},
    {201, 195, "Ft, Decimal (10.5 Ft)", B, false, "", false},
    {202, 195, "Tic Marks (10' 6'')", B, false, "", false},
    {203, 195, "Tic Marks With Dash (10' - 6'')", B, false, "", false},
    {204, 195, "Tic Marks, Decimal (10.5')", B, false, "", false},
    {205, 195, "Inches (126 Inches)", B, false, "", false},
    {206, 195, "In. (126 In.)", B, false, "", false},
    {207, 195, "In (126 In)", B, false, "", false},
    {208, 195, "Tic Inches (126'')", B, false, "", false},
    {209, 195, "Display Partial Inches As A Fraction", B, true, "", false},
    {210, 195, "Display Partial Inches As Decimal", B, false, "", false},
    {211, 194, "Metric Display", S, true, "", false},
    {212, 211, "Meters, Millimeters (10 Meters 500 Millimeters)", B, false, "", false},
    {213, 211, "M, mm (10 M, 500 mm)", B, false, "", false},
    {214, 211, "Meters, Decimal (10.5 Meters)", B, false, "", false},
    {215, 211, "M, Decimal (10.5 Meters)", B, false, "", false},
    {216, 211, "mm (10500 mm)", B, false, "", false},
    {217, 7, "Auto Rotate Objects To Wall", B, true, "", false},
    {218, 7, "Auto Space Objects From Wall", B, false, "", false},
    {219, 7, "Auto Snap Wall To Wall", B, false, "", false},
    {222, 7, "All Walls Are Filled", B, true, "Ctrl+W", false},
    {223, 7, "Set How An Object Snaps And Rotates When Near A Wall...", B, true, "", false},
    {224, 7, "Set Circuit ID Font Options...", B, true, "", false},
    {225, 7, "Add Circuit ID Text Box When Adding New Symbols", B, false, "", false},
    {221, 7, "Load The Last Project When Program Starts", B, true, "", false},
    {231, 7, "Show Drawing Tool Tips", S, true, "", false},
    {232, 231, "Never", B, false, "", false},
    {233, 231, "Only Once For Each New Object", B, false, "", false},
    {234, 231, "All The Time", B, false, "", false},
    {235, 7, "Check For Program Updates When Program Starts", B, true, "", false},
    {8, 0, "&Tools", M, false, "", false},
    {240, 8, "Show Page Ruler", B, true, "", false},
    {241, 8, "Show Floor Plan Ruler", B, false, "", false},
    {242, 8, "Inventory Manager...", B, true, "Ctrl+I", false},
    {9, 0, "&Help", M, false, "", false},
    {260, 9, "Contents...", B, true, "F1", false},
    {279, 9, "Display Shortcut Key Reference...", B, true, "F2", false},
    {264, 9, "Check For Program Updates...", B, true, "", false},
    {265, 9, "Web Sites", S, true, "", false},
    {266, 265, "Kelvane Learning Center...", B, false, "", false},
    {267, 265, "Tarvik Software Home...", B, false, "", false},
    {268, 265, "Kelvane...", B, false, "", false},
    {270, 265, "Email Technical Support (General/Installation)...", B, false, "", false},
    {271, 265, "FAQ...", B, false, "", false},
    {272, 265, "Report A Bug...", B, false, "", false},
    {273, 9, "Trouble Shooting", S, true, "", false},
    {274, 273, "View Library Build Log...", B, false, "", false},
    {275, 273, "Create Inventory Record Id Numbers...", B, true, "", false},
    {277, 273, "Create All Log Files", B, true, "", false},
    {276, 273, "Open Log File Folder...", B, true, "", false},
    {278, 9, "About Kelvane...", B, true, "", false},
    {145, CommandId::ContextMenu, "Align Ruler To The Page's Edge", B, false, "", false},
    {146, CommandId::ContextMenu, "Align Ruler To The Page's Margin", B, false, "", false},
};

QString KeyText(QKeyCombination key)
{
    return key == QKeyCombination() ? QString()
                                    : QKeySequence(key).toString(QKeySequence::PortableText);
}

} // namespace

TEST(CommandTable, EveryEntryInOrderWithCaptionKindGroupAndKey)
{
    const auto &table = CommandCatalogue();
    ASSERT_EQ(table.size(), std::size(kRows));
    for (size_t i = 0; i < table.size(); ++i) {
        const Row &r = kRows[i];
        const CommandDefinition &d = table[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(d.Id, r.id);
        EXPECT_EQ(d.Parent, r.parent);
        EXPECT_EQ(d.Caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(d.Kind, r.kind);
        EXPECT_EQ(d.GroupStart, r.group);
        EXPECT_EQ(KeyText(d.Key), QString::fromLatin1(r.key));
        EXPECT_EQ(d.HiddenAtStart, r.hidden);
        EXPECT_EQ(FindCommandDefinition(r.id), &d);
    }
}

TEST(CommandTable, IdsAreUniqueAndTheUnusedIdsHaveNoEntry)
{
    std::set<int32_t> ids;
    for (const CommandDefinition &d : CommandCatalogue()) {
        EXPECT_TRUE(ids.insert(d.Id).second) << d.Id;
        const bool topLevel = (d.Id >= 1 && d.Id <= 9) || d.Id == 290;
        EXPECT_TRUE(topLevel || (d.Id >= 100 && d.Id <= 299)) << d.Id;
        EXPECT_EQ(d.Parent == 0, topLevel) << d.Id;
    }
    const std::pair<int32_t, int32_t> unusedRanges[] = {
        {115, 116}, {139, 139}, {162, 163}, {165, 171}, {179, 179}, {220, 220},
        {226, 230}, {236, 239}, {243, 259}, {261, 263}, {269, 269}, {280, 289}};
    std::vector<int32_t> unused;
    for (const auto &[first, last] : unusedRanges)
        for (int32_t id = first; id <= last; ++id)
            unused.push_back(id);
    for (int32_t id : unused)
        EXPECT_EQ(FindCommandDefinition(id), nullptr) << id;
    EXPECT_EQ(FindCommandDefinition(400), nullptr);
}

TEST(CommandTable, KeyBindingsMatchTheKeyTable)
{
    // Modifier, key, command.
    const std::pair<const char *, int32_t> expected[] = {
        {"Ctrl+N", 101},     {"Ctrl+Shift+B", 102}, {"Ctrl+Shift+N", 103}, {"Ctrl+Shift+T", 108},
        {"Ctrl+O", 109},     {"Ctrl+S", 110},       {"Ctrl+P", 118},       {"Ctrl+Q", 123},
        {"Ctrl+D", 114},     {"Ctrl+Z", 124},       {"Ctrl+U", 126},       {"Ctrl+A", 127},
        {"Ctrl+E", 137},     {"Ctrl+X", 128},       {"Ctrl+C", 129},       {"Ctrl+V", 130},
        {"Ctrl+Alt+L", 133}, {"Ctrl+Alt+R", 134},   {"Ctrl+Alt+T", 135},   {"Ctrl+Alt+B", 136},
        {"Ctrl+T", 138},     {"Ctrl+G", 141},       {"Ctrl+B", 144},       {"F8", 147},
        {"F9", 148},         {"F10", 149},          {"F11", 150},          {"F12", 151},
        {"Ctrl+1", 153},     {"Ctrl+2", 154},       {"Ctrl+3", 155},       {"Ctrl+4", 156},
        {"Ctrl+5", 157},     {"Ctrl+6", 158},       {"Ctrl+7", 159},       {"Ctrl+8", 160},
        {"Ctrl+9", 161},     {"Ctrl+R", 164},       {"Ctrl+W", 222},       {"Ctrl+I", 242},
        {"F1", 260},         {"F2", 279},
    };
    std::map<QString, int32_t> bound;
    for (const KeyBinding &k : MenuKeyBindings())
        EXPECT_TRUE(bound.emplace(KeyText(k.Key), k.CommandId).second) << "key bound twice";
    ASSERT_EQ(bound.size(), std::size(expected));
    for (const auto &[key, id] : expected)
        EXPECT_EQ(bound[QString::fromLatin1(key)], id) << key;
    // Redo has no key of the menu bar.
    for (const KeyBinding &k : MenuKeyBindings())
        EXPECT_NE(k.CommandId, 125);
}
