#!/bin/bash
# Gives the seams one naming scheme: a table of slots is `struct XSlots`, reached through
# `XSlots &XSeam()`; a single slot is reached through `XSlot()`. A stand-in a test may put in
# place of the program's own dialog or system call (empty: the program's own) is an override:
# `XOverride()`, a table of them `struct XOverrides` reached through `XOverride()`. Whole-word renames over src/,
# tests/, bench/, docs/ and tools/ (this script aside). No new name is an old one, so running it again changes nothing and
# it can be run after merging code that still uses the old names.
set -euo pipefail
cd "$(dirname "$0")/.."

# old -> new, one pair a line: the tables' structs, their accessors, then the single slots.
renames='
StartupStepRoutines StartupSlots
StartupSteps StartupSeam
StartupServices StartupEnvironmentOverrides
StartupEnvironment StartupEnvironmentOverride
StartupEnvironmentSlots StartupEnvironmentOverrides
StartupEnvironmentSeam StartupEnvironmentOverride
ProjectHooks ProjectLifecycleSlots
ProjectLifecycle ProjectLifecycleSeam
PageSettingsHooks PageSettingsSlots
PageSettingsServices PageSettingsSeam
PageSelectorHooks PageSelectorSlots
PageSelectorServices PageSelectorSeam
CanvasInputServices CanvasInputSlots
CanvasInput CanvasInputSeam
DrawingToolHookSlots DrawingToolSlots
DrawingToolHooks DrawingToolSeam
TextBoxHooks TextBoxSlots
TextBoxServices TextBoxSeam
CanvasDropHooks CanvasDropSlots
CanvasDropServices CanvasDropSeam
CanvasViewHooks CanvasViewSlots
CanvasViewServices CanvasViewSeam
CanvasOverlayHooks CanvasOverlaySlots
CanvasOverlayServices CanvasOverlaySeam
EditingSteps EditingSlots
EditingHooks EditingSeam
RotateSteps RotateSlots
RotateHooks RotateSeam
SelectionChangeSteps SelectionChangeSlots
SelectionChangeHooks SelectionChangeSeam
UndoHooks UndoRestoreSlots
UndoRestoreHooks UndoRestoreSeam
GraphicObjectSteps GraphicObjectInsertSlots
GraphicObjectHooks GraphicObjectInsertSeam
SnippetPasteSteps SnippetSlots
SnippetHooks SnippetSeam
RulerHooks RulerSlots
RulerHooksSlots RulerSeam
RulerSectionHooks RulerSectionSlots
RulerSectionHookSlots RulerSectionSeam
PropertiesPanelHooks PropertiesPanelSlots
PropertiesPanelHookSlots PropertiesPanelSeam
SymbolPlacementHooks SymbolPlacementSlots
SymbolPlacementServices SymbolPlacementSeam
CircuitTreeHooks CircuitTreeSlots
CircuitTree CircuitTreeSeam
NewCircuitDialogHooks NewCircuitDialogSlots
NewCircuitDialog NewCircuitDialogSeam
LibraryPanelServices LibraryPanelSlots
LibraryPanels LibraryPanelSeam
GraphicObjectFileHooks GraphicObjectFileSlots
GraphicObjectServices GraphicObjectFileSeam
ScaleRatioHooks ScaleRatioSeam
InventorySectionHooks InventorySectionSlots
InventorySectionHookSlots InventorySectionSeam
ProjectLengthSettingsHook ProjectLengthSettingsSlot
SubLibraryPanelDocumentHook SubLibraryPanelDocumentSlot
BuildCurvedWireHook BuildCurvedWireSlot
CircuitIdColorPicker CircuitIdColorPickerSlot
TileDragMainCategory TileDragMainCategorySlot
BackgroundImageEditorRunner BackgroundImageEditorRunnerSlot
ProjectFileDialog ProjectFileDialogOverride
ProjectFileDialogSlot ProjectFileDialogOverride
ReportPaperDialog ReportPaperDialogSlot
OpenUrl OpenUrlOverride
ChooseLogoFile ChooseLogoFileOverride
ContextMenuRunner ContextMenuOverride
ExportOpenFolder ExportOpenFolderOverride
TileFileOfKind TileFileOfKindOverride
WidgetUnderPointer WidgetUnderPointerOverride
ReportColorPicker ReportColorPickerOverride
ReportCsvFileDialog ReportCsvFileDialogOverride
SmartBlockFileDialog SmartBlockFileDialogOverride
SmartBlockMessages SmartBlockMessageOverride
BackgroundImageEditorMeasurementAsk BackgroundImageEditorMeasurementOverride
BackgroundImageSourceDialogs ImageSourceDialogOverride
'

# No new name may be an old one: that would make a second run rename it again.
olds=$(echo "$renames" | awk 'NF == 2 { print $1 }' | sort)
news=$(echo "$renames" | awk 'NF == 2 { print $2 }' | sort)
if [ -n "$(comm -12 <(echo "$olds") <(echo "$news"))" ]; then
    echo "rename-seams: a new name is also an old one" >&2
    exit 1
fi

script=$(echo "$renames" | awk 'NF == 2 { printf "s/\\<%s\\>/%s/g;", $1, $2 }')
files=$(grep -rlwE "$(echo "$olds" | paste -sd '|')" src tests bench docs tools 2>/dev/null | grep -v '^tools/rename-seams.sh$' || true)
for f in $files; do
    sed -i "$script" "$f"
done
echo "rename-seams: $(echo "$files" | grep -c . || true) files"
