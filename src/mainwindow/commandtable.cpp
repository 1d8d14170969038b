// The command vocabulary table and the key bindings taken from it.
#include "mainwindow/commandtable.h"

#include <unordered_map>

namespace {

// The empty combination; MenuKeyBindings skips entries whose key equals it, so commands added with
// it get no binding.
constexpr QKeyCombination NoKey{};

// Small builders for the modifier combinations the table uses; Plain gives a key with no modifier,
// as for F1 and F8 to F12.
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

// Builds the table once for CommandCatalogue; the push order is the catalogue order, so moving a
// line moves the entry in that order.
std::vector<CommandDefinition> BuildCatalogue()
{
    using K = CommandKind;
    using namespace CommandId;
    std::vector<CommandDefinition> t;
    // A top-level menu: parent 0, no group start, no key, shown at start.
    auto menu = [&](int32_t id, const char *caption) {
        t.push_back({id, 0, QString::fromUtf8(caption), K::Menu, false, NoKey, false});
    };
    // Captions are converted from UTF-8 into a new QString, so the caller's buffer need only live
    // for the call.
    auto add = [&](int32_t id, int32_t parent, const char *caption, K kind, bool group,
                   QKeyCombination key = NoKey, bool hidden = false) {
        t.push_back({id, parent, QString::fromUtf8(caption), kind, group, key, hidden});
    };
    const K B = K::Button;
    const K S = K::SubMenu;

    // Menus are added in menu-bar order: File, Edit, Zoom, Reports, Libraries, Background Image,
    // Project, Options, Tools, Help, each followed by its own entries and sub-menus.
    menu(FileMenu, "&File");
    add(NewProjectMenu, FileMenu, "New Project", S, true);
    add(DefaultNewProject, NewProjectMenu, "Default New Project", B, true, Ctrl(Qt::Key_N));
    add(BlankProject, NewProjectMenu, "Blank Project", B, true, CtrlShift(Qt::Key_B));
    add(BrowseForTemplate, NewProjectMenu, "Browse For New Project Template...", B, true,
        CtrlShift(Qt::Key_T));
    // The first recent-template slot alone carries Ctrl+Shift+N; all five slots start hidden with
    // empty captions.
    add(RecentTemplate1, NewProjectMenu, "", B, true, CtrlShift(Qt::Key_N),
        true); // recent templates 1 to 5
    // Relies on the four ids after RecentTemplate1 being the other slots; each of them gets a
    // group start like the first.
    for (int32_t id = RecentTemplate1 + 1; id <= RecentTemplate1 + 4; ++id)
        add(id, NewProjectMenu, "", B, true, NoKey, true);
    add(OpenProject, FileMenu, "&Open Project...", B, true, Ctrl(Qt::Key_O));
    add(SaveProject, FileMenu, "&Save Project", B, true, Ctrl(Qt::Key_S));
    add(SaveProjectAs, FileMenu, "Save Project &As...", B, false);
    add(SaveAsTemplate, FileMenu, "Save As New Project Template...", B, false);
    // A sub-menu's entries follow it directly and take it as parent, so ExportPdf and ExportImage
    // sit inside Export while Print, after them, goes back to the File menu.
    add(ExportMenu, FileMenu, "Export", S, true);
    add(ExportPdf, ExportMenu, "as PDF (Portable Document Format)...", B, false, Ctrl(Qt::Key_D));
    add(ExportImage, ExportMenu, "as Image...", B, false);
    add(Print, FileMenu, "Print...", B, true, Ctrl(Qt::Key_P));
    // The same pattern for the four recent-project slots, but only the first starts a group, so
    // the four sit together after one separator.
    add(RecentProject1, FileMenu, "", B, true, NoKey, true); // recent projects 1 to 4
    for (int32_t id = RecentProject1 + 1; id <= RecentProject1 + 3; ++id)
        add(id, FileMenu, "", B, false, NoKey, true);
    add(Exit, FileMenu, "E&xit", B, true, Ctrl(Qt::Key_Q));

    menu(EditMenu, "&Edit");
    add(Undo, EditMenu, "Undo", B, true, Ctrl(Qt::Key_Z));
    add(Redo, EditMenu, "Redo", B, false, Ctrl(Qt::Key_Y));
    add(SelectAllOnLayer, EditMenu, "Select All On Current Layer", B, true, Ctrl(Qt::Key_U));
    add(SelectAll, EditMenu, "Select All", B, false, Ctrl(Qt::Key_A));
    // The only entry of the ComboBox kind in the table.
    add(SelectAllByType, EditMenu, "Select All By Object Type", K::ComboBox, false,
        Ctrl(Qt::Key_E));
    add(Cut, EditMenu, "Cu&t", B, true, Ctrl(Qt::Key_X));
    add(Copy, EditMenu, "&Copy", B, false, Ctrl(Qt::Key_C));
    add(Paste, EditMenu, "&Paste", B, false, Ctrl(Qt::Key_V));
    add(Delete, EditMenu, "&Delete", B, true);
    // The four alignment buttons use Ctrl+Alt with the initial letter of their direction: L, R, T,
    // B.
    add(AlignmentMenu, EditMenu, "Object Alignment", S, true);
    add(AlignLeft, AlignmentMenu, "Align Left", B, false, CtrlAlt(Qt::Key_L));
    add(AlignRight, AlignmentMenu, "Align Right", B, false, CtrlAlt(Qt::Key_R));
    add(AlignTop, AlignmentMenu, "Align Top", B, false, CtrlAlt(Qt::Key_T));
    add(AlignBottom, AlignmentMenu, "Align Bottom", B, false, CtrlAlt(Qt::Key_B));
    add(InsertSnippet, EditMenu, "Insert A Snippet...", B, true, Ctrl(Qt::Key_T));
    add(SaveAsSnippet, EditMenu, "Save As Snippet...", B, false);
    add(InsertGraphicObject, EditMenu, "Insert A Graphic Object...", B, true, Ctrl(Qt::Key_G));
    add(SaveAsGraphicObject, EditMenu, "Save As Graphic Object...", B, false);
    add(ExplodeGraphicObject, EditMenu, "Explode Graphic Object", B, false);
    add(InsertSmartBlock, EditMenu, "Insert A Smart Block...", B, true, Ctrl(Qt::Key_B));

    menu(ZoomMenu, "&Zoom");
    // Zoom commands use function keys without modifiers, F8 to F12 in menu order.
    add(ZoomIn, ZoomMenu, "Zoom In", B, true, Plain(Qt::Key_F8));
    add(ZoomOut, ZoomMenu, "Zoom Out", B, false, Plain(Qt::Key_F9));
    add(ZoomExtents, ZoomMenu, "Zoom Extents", B, false, Plain(Qt::Key_F10));
    add(ZoomSelection, ZoomMenu, "Zoom Currently Selected Items", B, false, Plain(Qt::Key_F11));
    add(ZoomPrevious, ZoomMenu, "Zoom Previous", B, false, Plain(Qt::Key_F12));
    add(ZoomToPageMenu, ZoomMenu, "Zoom To Page", S, true);
    // Page n takes id ZoomToPageMenu + n and key Ctrl+n: Qt::Key_0 + 3 is Qt::Key_3, because Qt's
    // digit keys are consecutive. Only page 1 starts a group, so the nine pages follow one
    // separator.
    for (int page = 1; page <= 9; ++page) {
        // The byte array lives until the end of the loop body, past the add call that copies its
        // text.
        const QByteArray caption = "Page " + QByteArray::number(page);
        add(ZoomToPageMenu + page, ZoomToPageMenu, caption.constData(), B, page == 1,
            Ctrl(static_cast<Qt::Key>(Qt::Key_0 + page)));
    }

    menu(ReportsMenu, "&Reports");
    add(ProjectReport, ReportsMenu, "Project Report...", B, true, Ctrl(Qt::Key_R));

    menu(LibrariesMenu, "&Libraries");
    add(LibraryOrganizerMenu, LibrariesMenu, "Library Organizer", S, true);
    add(OrganizeWallsWindowsDoors, LibraryOrganizerMenu, "Wall/Window/Doors...", B, false);
    add(OrganizeAppliances, LibraryOrganizerMenu, "Electrical Appliances...", B, false);
    add(OrganizePlumbing, LibraryOrganizerMenu, "Plumbing Fixtures...", B, false);
    add(OrganizePower, LibraryOrganizerMenu, "Power...", B, false);
    add(OrganizeStructured, LibraryOrganizerMenu, "Structured...", B, false);
    add(RebuildLibraries, LibrariesMenu, "Rebuild Symbol Libraries", B, true);

    menu(BackgroundImageMenu, "Background Image");
    // The same id scheme as the zoom pages: page n is BackgroundImageMenu + n, with no key.
    for (int page = 1; page <= 9; ++page) {
        const QByteArray caption = "Set Page " + QByteArray::number(page);
        add(BackgroundImageMenu + page, BackgroundImageMenu, caption.constData(), B, page == 1);
    }

    menu(ProjectMenu, "&Project");
    add(OwnerInformation, ProjectMenu, "Owner Information...", B, true);
    add(AccessMenu, ProjectMenu, "Access", S, true);
    add(DisplayEditingOptions, AccessMenu, "Display/Editing Options...", B, false);
    add(PrintingOptions, AccessMenu, "Printing Options...", B, false);
    add(ExportingOptions, AccessMenu, "Exporting Options...", B, false);
    add(SetOwnerPassword, AccessMenu, "Set Owner Information Password...", B, false);
    add(SetDisplayEditingPassword, AccessMenu, "Set Display/Editing Password...", B, false);
    add(SetPrintingPassword, AccessMenu, "Set Printing Password...", B, false);
    add(SetExportingPassword, AccessMenu, "Set Exporting Password...", B, false);
    add(AdditionalInventory, ProjectMenu, "Additional Inventory For This Project...", B, true);
    add(RetailCostPercentage, ProjectMenu,
        "Set The Inventory 'Retail Cost' Calculation Percentage For This Project...", B, true);

    menu(OptionsMenu, "&Options");
    add(MeasurementScaleMenu, OptionsMenu, "Measurement Scale", S, true);
    add(UsStandardScale, MeasurementScaleMenu, "US Standard", B, false);
    add(MetricScale, MeasurementScaleMenu, "Metric", B, false);
    // Nested sub-menus: the display sub-menu holds two more sub-menus, each with its own format
    // buttons.
    add(MeasurementDisplayMenu, OptionsMenu, "Measurement Display", S, true);
    add(UsDisplayMenu, MeasurementDisplayMenu, "US Standard Display", S, true);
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
    // The count must match usFormats, which has 13 captions; format i takes id UsDisplayFormat1 +
    // i, so the ids run in caption order.
    for (int i = 0; i < 13; ++i)
        add(UsDisplayFormat1 + i, UsDisplayMenu, usFormats[i], B, false);
    add(PartialInchesAsFraction, UsDisplayMenu, "Display Partial Inches As A Fraction", B, true);
    add(PartialInchesAsDecimal, UsDisplayMenu, "Display Partial Inches As Decimal", B, false);
    add(MetricDisplayMenu, MeasurementDisplayMenu, "Metric Display", S, true);
    static const char *const metricFormats[] = {
        "Meters, Millimeters (10 Meters 500 Millimeters)",
        "M, mm (10 M, 500 mm)",
        "Meters, Decimal (10.5 Meters)",
        "M, Decimal (10.5 Meters)",
        "mm (10500 mm)",
    };
    // Likewise, five metric captions for the five ids from MetricDisplayFormat1.
    for (int i = 0; i < 5; ++i)
        add(MetricDisplayFormat1 + i, MetricDisplayMenu, metricFormats[i], B, false);
    add(AutoRotateToWall, OptionsMenu, "Auto Rotate Objects To Wall", B, true);
    add(AutoSpaceFromWall, OptionsMenu, "Auto Space Objects From Wall", B, false);
    add(AutoSnapWallToWall, OptionsMenu, "Auto Snap Wall To Wall", B, false);
    add(AllWallsFilled, OptionsMenu, "All Walls Are Filled", B, true, Ctrl(Qt::Key_W));
    add(WallSnapSetup, OptionsMenu, "Set How An Object Snaps And Rotates When Near A Wall...", B,
        true);
    add(CircuitIdFontOptions, OptionsMenu, "Set Circuit ID Font Options...", B, true);
    add(AddCircuitIdTextBox, OptionsMenu, "Add Circuit ID Text Box When Adding New Symbols", B,
        false);
    add(LoadLastProjectAtStart, OptionsMenu, "Load The Last Project When Program Starts", B, true);
    add(DrawingToolTipsMenu, OptionsMenu, "Show Drawing Tool Tips", S, true);
    add(ToolTipsNever, DrawingToolTipsMenu, "Never", B, false);
    add(ToolTipsOnce, DrawingToolTipsMenu, "Only Once For Each New Object", B, false);
    add(ToolTipsAlways, DrawingToolTipsMenu, "All The Time", B, false);
    add(CheckForUpdatesAtStart, OptionsMenu, "Check For Program Updates When Program Starts", B,
        true);

    menu(ToolsMenu, "&Tools");
    add(ShowPageRuler, ToolsMenu, "Show Page Ruler", B, true);
    add(ShowFloorPlanRuler, ToolsMenu, "Show Floor Plan Ruler", B, false);
    add(InventoryManager, ToolsMenu, "Inventory Manager...", B, true, Ctrl(Qt::Key_I));

    menu(HelpMenu, "&Help");
    add(HelpContents, HelpMenu, "Contents...", B, true, Plain(Qt::Key_F1));
    add(ShortcutKeyReference, HelpMenu, "Display Shortcut Key Reference...", B, true,
        Plain(Qt::Key_F2));
    add(CheckForUpdates, HelpMenu, "Check For Program Updates...", B, true);
    add(WebSitesMenu, HelpMenu, "Web Sites", S, true);
    add(LearningCenterSite, WebSitesMenu, "Kelvane Learning Center...", B, false);
    add(CompanySite, WebSitesMenu, "Tarvik Software Home...", B, false);
    add(ProductSite, WebSitesMenu, "Kelvane...", B, false);
    add(EmailSupport, WebSitesMenu, "Email Technical Support (General/Installation)...", B, false);
    add(FaqSite, WebSitesMenu, "FAQ...", B, false);
    add(ReportBug, WebSitesMenu, "Report A Bug...", B, false);
    add(TroubleShootingMenu, HelpMenu, "Trouble Shooting", S, true);
    add(ViewLibraryBuildLog, TroubleShootingMenu, "View Library Build Log...", B, false);
    add(CreateInventoryRecordIds, TroubleShootingMenu, "Create Inventory Record Id Numbers...", B,
        true);
    add(CreateAllLogFiles, TroubleShootingMenu, "Create All Log Files", B, true);
    add(OpenLogFolder, TroubleShootingMenu, "Open Log File Folder...", B, true);
    add(About, HelpMenu, "About Kelvane...", B, true);

    // Only in the canvas context menu.
    add(AlignRulerToPageEdge, ContextMenu, "Align Ruler To The Page's Edge", B, false);
    // Both context-menu-only entries take ContextMenu as parent, which IsMenuBarCommand uses to
    // keep them out of the menu bar and its key bindings.
    add(AlignRulerToPageMargin, ContextMenu, "Align Ruler To The Page's Margin", B, false);
    return t;
}

} // namespace

// The table is built on the first call and kept for the program's life, so references and pointers
// into it stay valid.
const std::vector<CommandDefinition> &CommandCatalogue()
{
    static const std::vector<CommandDefinition> table = BuildCatalogue();
    return table;
}

const CommandDefinition *FindCommandDefinition(int32_t id)
{
    // The id index is built once on the first lookup; emplace keeps the first position if an id
    // appeared twice.
    static const std::unordered_map<int32_t, size_t> index = [] {
        std::unordered_map<int32_t, size_t> m;
        const auto &t = CommandCatalogue();
        for (size_t i = 0; i < t.size(); ++i)
            m.emplace(t[i].Id, i);
        return m;
    }();
    const auto it = index.find(id);
    // Lookup is by hash instead of a scan; the returned pointer addresses the static table, and
    // unknown ids give null.
    return it == index.end() ? nullptr : &CommandCatalogue()[it->second];
}

bool IsMenuBarCommand(const CommandDefinition &definition)
{
    // Only the parent decides: an entry whose parent is ContextMenu is excluded, and everything
    // else counts, menus included.
    return definition.Parent != CommandId::ContextMenu;
}

std::vector<KeyBinding> MenuKeyBindings()
{
    std::vector<KeyBinding> keys;
    // Menus and sub-menus carry NoKey, so only entries with a key set contribute; for example
    // Default New Project yields (Ctrl+N, DefaultNewProject).
    for (const CommandDefinition &d : CommandCatalogue())
        if (IsMenuBarCommand(d) && d.Key != QKeyCombination())
            keys.push_back({d.Key, d.Id});
    return keys;
}
