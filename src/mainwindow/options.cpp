// The Options commands. A change of the measurement settings changes the open project, so it
// marks the document changed (the save question then covers it), and every shown length is
// produced again in the new format.
#include "mainwindow/options.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "core/commandids.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "plan/frmcircuitidproperties.h"
#include "plan/frmobjectsnapinfosetup.h"
#include "plan/rulers.h"
#include "plan/walls.h"
#include "properties/drawingtoolproperties.h"
#include "properties/selectionproperties.h"
#include "properties/textedits.h"

#include <QApplication>

namespace {

// Sets the Options menu check marks from the open project's measurement values and the program
// settings, and carries out the Options commands on those values. Each command changes a value
// first and then refreshes: the four measurement groups go through AfterMeasurementChange, which
// marks the document modified, resets the marks through SetOptionsMenu, rebuilds the properties
// panel, reformats dimension texts, rebuilds the rulers after a scale change and redraws the
// canvas. Program toggles flip a setting and update their own mark, or every program mark through
// SetProgramOptionChecks. Marks go to the command bar of the window that MainWindowShell holds,
// and are skipped when there is no window.
CommandBar *Bar()
{
    frmMain *w = MainWindowShell().Window;
    return w ? w->commandbarMainMenu : nullptr;
}

void Check(int32_t id, bool on)
{
    if (CommandBar *bar = Bar())
        bar->SetChecked(id, on);
}

int32_t SelectedRuler()
{
    return GetSelectedRulerIndex();
}

// The steps after every measurement command.
void AfterMeasurementChange(int32_t id)
{
    // The document is marked first, so the save question covers the new format even though lengths
    // are stored unchanged.
    ProjectDocument().setModified(true);
    SetOptionsMenu();
    // Code -1 empties the panel; both branches below fill it again.
    SetupPropertiesWindow(-1, WorkingSelectionName, false);
    DrawingToolState &tool = ActiveDrawingTool();
    if (tool.toolCode != 0) {
        tool.previewDrawn = 0;
        // The emptied panel no longer shows the tool, so its panel is built anew.
        SetupDrawingToolProperties(tool.toolCode, tool);
    } else {
        const TreeSelection &t = CurrentTreeSelection();
        const bool rulerSelected = SelectedRuler() >= 0;
        int32_t code;
        // With a ruler selected, a scale change (192, 193) sets up the ruler with category and
        // subcategory 0, a US format change (196 to 208) keeps the tree's subcategory and node
        // with category 0, and the other measurement commands fall to the tree selection.
        if ((id == 192 || id == 193) && rulerSelected)
            code = SelectionToSetupCode(0, 0, 0, 0, WorkingSelectionName);
        else if (id >= 196 && id <= 208 && rulerSelected)
            code = SelectionToSetupCode(0, t.SubCategory, CurrentTreeNodeNumber(), 0,
                                        WorkingSelectionName);
        else
            code = SelectionToSetupCode(t.Category, t.SubCategory, CurrentTreeNodeNumber(), 0,
                                        WorkingSelectionName);
        SetupPropertiesWindow(code, WorkingSelectionName, false);
    }
    ReformatDimensionTexts(ProjectDocument());
    // Only a scale change rebuilds both rulers, then shows the saved visible ruler again.
    if (id == 192 || id == 193) {
        BuildPageRuler(QString());
        BuildFloorPlanRuler(QString());
        SetVisibleRuler(GetVisibleRulerSetting(), false);
    }
    RedrawCanvas();
}

} // namespace

void SetOptionsMenu()
{
    const ProjectInfo &p = CurrentProjectInfo();
    // A scale of 0 checks 192; any other value checks 193.
    Check(192, p.MEASUREMENTSCALE == 0);
    Check(193, p.MEASUREMENTSCALE != 0);
    for (int32_t id = 196; id <= 208; ++id)
        Check(id, id - 196 == p.DISPLAYFORMAT[0]);
    Check(209, p.DISPLAYFORMATFRACTION == 0);
    Check(210, p.DISPLAYFORMATFRACTION != 0);
    const int32_t us = p.DISPLAYFORMAT[0];
    // Formats 3, 4, 5 and 8 disable both partial-inch entries; their marks still follow
    // DISPLAYFORMATFRACTION.
    const bool decimalFeet = us == 3 || us == 4 || us == 5 || us == 8;
    if (CommandBar *bar = Bar()) {
        bar->SetEnabled(209, !decimalFeet);
        bar->SetEnabled(210, !decimalFeet);
    }
    for (int32_t id = 212; id <= 216; ++id)
        Check(id, id - 212 == p.DISPLAYFORMAT[1]);
    Check(222, VersionInfoGlobals().WallFillType != 0);
    Check(225, Settings().AddCircuitIdTextBox);
    const int32_t tips = Settings().ShowDrawingToolTips;
    // Tip values 0, 1 and 2 check 232, 233 and 234; any other value checks none.
    Check(232, tips == 0);
    Check(233, tips == 1);
    Check(234, tips == 2);
}

void SetProgramOptionChecks()
{
    const ProgramSettings &s = Settings();
    Check(217, s.AutoRotateObjectsToWall);
    // Entry 218 is enabled only while auto rotate is on, and checked only when both settings are
    // on.
    if (CommandBar *bar = Bar())
        bar->SetEnabled(218, s.AutoRotateObjectsToWall);
    Check(218, s.AutoRotateObjectsToWall && s.AutoSpaceObjectsFromWall);
    Check(219, s.AutoSnapWallToWall);
    Check(221, s.LoadLastProject);
    Check(235, s.CheckForUpdatesOnStartUp);
}

void ExecuteOptionsCommand(int32_t id)
{
    ProjectInfo &p = CurrentProjectInfo();
    ProgramSettings &s = Settings();
    if (id == CommandId::UsStandardScale || id == CommandId::MetricScale) {
        // The scale is the id's offset from UsStandardScale; SetOptionsMenu reads any nonzero
        // offset as metric.
        p.MEASUREMENTSCALE = id - CommandId::UsStandardScale;
        AfterMeasurementChange(id);
    } else if (id >= CommandId::UsDisplayFormat1 && id <= CommandId::UsDisplayFormat1 + 12) {
        p.DISPLAYFORMAT[0] = id - CommandId::UsDisplayFormat1;
        AfterMeasurementChange(id);
    } else if (id == CommandId::PartialInchesAsFraction ||
               id == CommandId::PartialInchesAsDecimal) {
        p.DISPLAYFORMATFRACTION = id - CommandId::PartialInchesAsFraction;
        AfterMeasurementChange(id);
    } else if (id >= CommandId::MetricDisplayFormat1 && id <= CommandId::MetricDisplayFormat1 + 4) {
        p.DISPLAYFORMAT[1] = id - CommandId::MetricDisplayFormat1;
        AfterMeasurementChange(id);
    }
    // Measurement ids also reach this switch and fall to default.
    switch (id) {
    case CommandId::AutoRotateToWall:
        s.AutoRotateObjectsToWall = !s.AutoRotateObjectsToWall;
        // Turning auto rotate off also turns auto space off; every program mark and the enabled
        // state of entry 218 are then reset together.
        if (!s.AutoRotateObjectsToWall)
            s.AutoSpaceObjectsFromWall = false;
        SetProgramOptionChecks();
        break;
    case CommandId::AutoSpaceFromWall:
        s.AutoSpaceObjectsFromWall = !s.AutoSpaceObjectsFromWall;
        Check(CommandId::AutoSpaceFromWall, s.AutoSpaceObjectsFromWall);
        break;
    case CommandId::AutoSnapWallToWall:
        s.AutoSnapWallToWall = !s.AutoSnapWallToWall;
        Check(CommandId::AutoSnapWallToWall, s.AutoSnapWallToWall);
        break;
    case CommandId::LoadLastProjectAtStart:
        s.LoadLastProject = !s.LoadLastProject;
        Check(CommandId::LoadLastProjectAtStart, s.LoadLastProject);
        break;
    case CommandId::AllWallsFilled: {
        int32_t &fill = VersionInfoGlobals().WallFillType;
        // Toggles between 0 and 1; any nonzero value becomes 0.
        fill = fill == 0 ? 1 : 0;
        // The fill type is applied to the document's walls, so the document is marked changed.
        ProjectDocument().setModified(true);
        ApplyWallFillType(ProjectDocument(), fill != 0 ? 1 : 0);
        RedrawCanvas();
        break;
    }
    case CommandId::WallSnapSetup:
        ExecuteWallSnapSettingsCommand();
        RedrawCanvas();
        break;
    case CommandId::CircuitIdFontOptions: {
        CircuitIdTextSettings values = s.CircuitIdTextDefaults;
        // The editor works on a copy, so the defaults are replaced only when it returns true.
        if (EditCircuitIdTextDefaults(values)) {
            QApplication::processEvents();
            s.CircuitIdTextDefaults = values;
        }
        break;
    }
    case CommandId::AddCircuitIdTextBox:
        // Its mark follows only when SetOptionsMenu runs.
        s.AddCircuitIdTextBox = !s.AddCircuitIdTextBox;
        break;
    case CommandId::ToolTipsNever:
    case CommandId::ToolTipsOnce:
    case CommandId::ToolTipsAlways:
        // Stored as the offset from ToolTipsNever; the marks follow when SetOptionsMenu runs.
        s.ShowDrawingToolTips = id - CommandId::ToolTipsNever;
        break;
    case CommandId::CheckForUpdatesAtStart:
        s.CheckForUpdatesOnStartUp = !s.CheckForUpdatesOnStartUp;
        Check(CommandId::CheckForUpdatesAtStart, s.CheckForUpdatesOnStartUp);
        break;
    default:
        break;
    }
}
