// The command vocabulary table and the key bindings taken from it.
#include "mainwindow/commandtable.h"

#include <unordered_map>

namespace {

constexpr QKeyCombination NoKey{};

QKeyCombination Ctrl(Qt::Key key)
{
    return QKeyCombination(Qt::ControlModifier, key);
}
QKeyCombination CtrlShift(Qt::Key key)
{
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key);
}
QKeyCombination CtrlAlt(Qt::Key key)
{
    return QKeyCombination(Qt::ControlModifier | Qt::AltModifier, key);
}
QKeyCombination Plain(Qt::Key key)
{
    return QKeyCombination(key);
}

std::vector<CommandDefinition> BuildCatalogue()
{
    using K = CommandKind;
    std::vector<CommandDefinition> t;
    auto menu = [&](int32_t id, const char *caption) {
        t.push_back({id, 0, QString::fromUtf8(caption), K::Menu, false, NoKey, false});
    };
    auto add = [&](int32_t id, int32_t parent, const char *caption, K kind, bool group,
                   QKeyCombination key = NoKey, bool hidden = false) {
        t.push_back({id, parent, QString::fromUtf8(caption), kind, group, key, hidden});
    };
    const K B = K::Button;
    const K S = K::SubMenu;

    menu(1, "&File");
    add(100, 1, "New Project", S, true);
    add(101, 100, "Default New Project", B, true, Ctrl(Qt::Key_N));
    add(102, 100, "Blank Project", B, true, CtrlShift(Qt::Key_B));
    add(108, 100, "Browse For New Project Template...", B, true, CtrlShift(Qt::Key_T));
    add(103, 100, "", B, true, CtrlShift(Qt::Key_N), true); // recent templates 1 to 5
    for (int32_t id = 104; id <= 107; ++id)
        add(id, 100, "", B, true, NoKey, true);
    add(109, 1, "&Open Project...", B, true, Ctrl(Qt::Key_O));
    add(110, 1, "&Save Project", B, true, Ctrl(Qt::Key_S));
    add(111, 1, "Save Project &As...", B, false);
    add(112, 1, "Save As New Project Template...", B, false);
    add(113, 1, "Export", S, true);
    add(114, 113, "as PDF (Portable Document Format)...", B, false, Ctrl(Qt::Key_D));
    add(117, 113, "as Image...", B, false);
    add(118, 1, "Print...", B, true, Ctrl(Qt::Key_P));
    add(119, 1, "", B, true, NoKey, true); // recent projects 1 to 4
    for (int32_t id = 120; id <= 122; ++id)
        add(id, 1, "", B, false, NoKey, true);
    add(123, 1, "E&xit", B, true, Ctrl(Qt::Key_Q));

    menu(2, "&Edit");
    add(124, 2, "Undo", B, true, Ctrl(Qt::Key_Z));
    add(125, 2, "Redo", B, false, Ctrl(Qt::Key_Y));
    add(126, 2, "Select All On Current Layer", B, true, Ctrl(Qt::Key_U));
    add(127, 2, "Select All", B, false, Ctrl(Qt::Key_A));
    add(137, 2, "Select All By Object Type", K::ComboBox, false, Ctrl(Qt::Key_E));
    add(128, 2, "Cu&t", B, true, Ctrl(Qt::Key_X));
    add(129, 2, "&Copy", B, false, Ctrl(Qt::Key_C));
    add(130, 2, "&Paste", B, false, Ctrl(Qt::Key_V));
    add(131, 2, "&Delete", B, true);
    add(132, 2, "Object Alignment", S, true);
    add(133, 132, "Align Left", B, false, CtrlAlt(Qt::Key_L));
    add(134, 132, "Align Right", B, false, CtrlAlt(Qt::Key_R));
    add(135, 132, "Align Top", B, false, CtrlAlt(Qt::Key_T));
    add(136, 132, "Align Bottom", B, false, CtrlAlt(Qt::Key_B));
    add(138, 2, "Insert A Snippet...", B, true, Ctrl(Qt::Key_T));
    add(140, 2, "Save As Snippet...", B, false);
    add(141, 2, "Insert A Graphic Object...", B, true, Ctrl(Qt::Key_G));
    add(143, 2, "Save As Graphic Object...", B, false);
    add(142, 2, "Explode Graphic Object", B, false);
    add(144, 2, "Insert A Smart Block...", B, true, Ctrl(Qt::Key_B));

    menu(3, "&Zoom");
    add(147, 3, "Zoom In", B, true, Plain(Qt::Key_F8));
    add(148, 3, "Zoom Out", B, false, Plain(Qt::Key_F9));
    add(149, 3, "Zoom Extents", B, false, Plain(Qt::Key_F10));
    add(150, 3, "Zoom Currently Selected Items", B, false, Plain(Qt::Key_F11));
    add(151, 3, "Zoom Previous", B, false, Plain(Qt::Key_F12));
    add(152, 3, "Zoom To Page", S, true);
    for (int page = 1; page <= 9; ++page) {
        const QByteArray caption = "Page " + QByteArray::number(page);
        add(152 + page, 152, caption.constData(), B, page == 1,
            Ctrl(static_cast<Qt::Key>(Qt::Key_0 + page)));
    }

    menu(4, "&Reports");
    add(164, 4, "Project Report...", B, true, Ctrl(Qt::Key_R));

    menu(5, "&Libraries");
    add(172, 5, "Library Organizer", S, true);
    add(173, 172, "Wall/Window/Doors...", B, false);
    add(174, 172, "Electrical Appliances...", B, false);
    add(175, 172, "Plumbing Fixtures...", B, false);
    add(176, 172, "Power...", B, false);
    add(177, 172, "Structured...", B, false);
    add(178, 5, "Rebuild Symbol Libraries", B, true);

    menu(290, "Background Image");
    for (int page = 1; page <= 9; ++page) {
        const QByteArray caption = "Set Page " + QByteArray::number(page);
        add(290 + page, 290, caption.constData(), B, page == 1);
    }

    menu(6, "&Project");
    add(180, 6, "Owner Information...", B, true);
    add(182, 6, "Access", S, true);
    add(184, 182, "Display/Editing Options...", B, false);
    add(185, 182, "Printing Options...", B, false);
    add(186, 182, "Exporting Options...", B, false);
    add(187, 182, "Set Owner Information Password...", B, false);
    add(188, 182, "Set Display/Editing Password...", B, false);
    add(189, 182, "Set Printing Password...", B, false);
    add(190, 182, "Set Exporting Password...", B, false);
    add(181, 6, "Additional Inventory For This Project...", B, true);
    add(183, 6, "Set The Inventory 'Retail Cost' Calculation Percentage For This Project...", B,
        true);

    menu(7, "&Options");
    add(191, 7, "Measurement Scale", S, true);
    add(192, 191, "US Standard", B, false);
    add(193, 191, "Metric", B, false);
    add(194, 7, "Measurement Display", S, true);
    add(195, 194, "US Standard Display", S, true);
    static const char *const usFormats[] = {
        "Feet, Inches (10 Feet 6 Inches)",
        "Ft. In.(10 Ft. 6 In.)",
        "Ft, In (10 Ft 6 In)",
        "Feet, Decimal (10.5 Feet)",
        "Ft., Decimal (10.5 Ft.)",
        "Ft, Decimal (10.5 Ft)",
        "Tic Marks (10' 6'')",
        "Tic Marks With Dash (10' - 6'')",
        "Tic Marks, Decimal (10.5')",
        "Inches (126 Inches)",
        "In. (126 In.)",
        "In (126 In)",
        "Tic Inches (126'')",
    };
    for (int i = 0; i < 13; ++i)
        add(196 + i, 195, usFormats[i], B, false);
    add(209, 195, "Display Partial Inches As A Fraction", B, true);
    add(210, 195, "Display Partial Inches As Decimal", B, false);
    add(211, 194, "Metric Display", S, true);
    static const char *const metricFormats[] = {
        "Meters, Millimeters (10 Meters 500 Millimeters)",
        "M, mm (10 M, 500 mm)",
        "Meters, Decimal (10.5 Meters)",
        "M, Decimal (10.5 Meters)",
        "mm (10500 mm)",
    };
    for (int i = 0; i < 5; ++i)
        add(212 + i, 211, metricFormats[i], B, false);
    add(217, 7, "Auto Rotate Objects To Wall", B, true);
    add(218, 7, "Auto Space Objects From Wall", B, false);
    add(219, 7, "Auto Snap Wall To Wall", B, false);
    add(222, 7, "All Walls Are Filled", B, true, Ctrl(Qt::Key_W));
    add(223, 7, "Set How An Object Snaps And Rotates When Near A Wall...", B, true);
    add(224, 7, "Set Circuit ID Font Options...", B, true);
    add(225, 7, "Add Circuit ID Text Box When Adding New Symbols", B, false);
    add(221, 7, "Load The Last Project When Program Starts", B, true);
    add(231, 7, "Show Drawing Tool Tips", S, true);
    add(232, 231, "Never", B, false);
    add(233, 231, "Only Once For Each New Object", B, false);
    add(234, 231, "All The Time", B, false);
    add(235, 7, "Check For Program Updates When Program Starts", B, true);

    menu(8, "&Tools");
    add(240, 8, "Show Page Ruler", B, true);
    add(241, 8, "Show Floor Plan Ruler", B, false);
    add(242, 8, "Inventory Manager...", B, true, Ctrl(Qt::Key_I));

    menu(9, "&Help");
    add(260, 9, "Contents...", B, true, Plain(Qt::Key_F1));
    add(279, 9, "Display Shortcut Key Reference...", B, true, Plain(Qt::Key_F2));
    add(264, 9, "Check For Program Updates...", B, true);
    add(265, 9, "Web Sites", S, true);
    add(266, 265, "Kelvane Learning Center...", B, false);
    add(267, 265, "Tarvik Software Home...", B, false);
    add(268, 265, "Kelvane...", B, false);
    add(270, 265, "Email Technical Support (General/Installation)...", B, false);
    add(271, 265, "FAQ...", B, false);
    add(272, 265, "Report A Bug...", B, false);
    add(273, 9, "Trouble Shooting", S, true);
    add(274, 273, "View Library Build Log...", B, false);
    add(275, 273, "Create Inventory Record Id Numbers...", B, true);
    add(277, 273, "Create All Log Files", B, true);
    add(276, 273, "Open Log File Folder...", B, true);
    add(278, 9, "About Kelvane...", B, true);

    // Only in the canvas context menu.
    add(145, CommandId::ContextMenu, "Align Ruler To The Page's Edge", B, false);
    add(146, CommandId::ContextMenu, "Align Ruler To The Page's Margin", B, false);
    return t;
}

} // namespace

const std::vector<CommandDefinition> &CommandCatalogue()
{
    static const std::vector<CommandDefinition> table = BuildCatalogue();
    return table;
}

const CommandDefinition *FindCommandDefinition(int32_t id)
{
    static const std::unordered_map<int32_t, size_t> index = [] {
        std::unordered_map<int32_t, size_t> m;
        const auto &t = CommandCatalogue();
        for (size_t i = 0; i < t.size(); ++i)
            m.emplace(t[i].Id, i);
        return m;
    }();
    const auto it = index.find(id);
    return it == index.end() ? nullptr : &CommandCatalogue()[it->second];
}

bool IsMenuBarCommand(const CommandDefinition &definition)
{
    return definition.Parent != CommandId::ContextMenu;
}

std::vector<KeyBinding> MenuKeyBindings()
{
    std::vector<KeyBinding> keys;
    for (const CommandDefinition &d : CommandCatalogue())
        if (IsMenuBarCommand(d) && d.Key != QKeyCombination())
            keys.push_back({d.Key, d.Id});
    return keys;
}
