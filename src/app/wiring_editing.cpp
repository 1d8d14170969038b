// Connects the editing of the selection (move, turn, delete, circuit recounts) to the canvas's
// input and to the rulers of the plan.
#include "canvas/canvasinput.h"
#include "document/projectdocument.h"
#include "editing/copypaste.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/gripedit.h"
#include "editing/moveselection.h"
#include "editing/rotateselection.h"
#include "editing/undohistory.h"
#include "plan/categorystates.h"
#include "plan/objectkinds.h"
#include "plan/rulers.h"
#include "platform/helper/klvdll.h"

void InstallSelectionEditHooks()
{
    CanvasInputSlots &io = CanvasInputSeam();
    io.MoveSelectionWithMouse = [](const QPointF &press) { MoveSelectionWithMouse(press, -1); };
    io.RotateSelectionWithMouse = [] { RotateSelectionWithMouse(WorkingSelectionName); };
    io.MoveSelectionWithKey = MoveSelectionWithKey;
    io.DragGrip = DragGrip;
    io.RotateWithKey = [](double step) { RotateProcedure(step, 82, -1, -1); };

    EditingSlots &steps = EditingSeam();
    steps.SelectionSpansCategories = [](engine::Document &document, const QString &name) {
        return SelectionSpansCategories(document, name, -1) != 0;
    };
    steps.GetSelectedRulerIndex = GetSelectedRulerIndex;
    steps.IsRulerLocked = [](int32_t ruler) { return GetRulerSetting(ruler, 2).toInt() != 0; };

    // Custom sizes of the selected ruler: its settings take the typed size and it is built
    // again from them.
    steps.GetRulerSetting = [](int32_t ruler, int32_t option) {
        return GetRulerSetting(ruler, option);
    };
    steps.SetRulerSizeText = [](int32_t ruler, int32_t row, const QString &text) {
        SetRulerSetting(ruler, row == 0 ? 6 : 10, text);
        RebuildRuler(ruler, QString());
        SetVisibleRuler(ruler, false);
    };
}

// Paste asks about hidden or locked targets and turns them on through the plan's category
// and circuit states.
void InstallPasteTargetHooks()
{
    EditingSlots &steps = EditingSeam();
    auto key = [](int32_t main, int32_t sub, const QString &name) {
        ObjectKindKey k;
        k.MainCategory = main;
        k.SubCategory = sub;
        k.Name = name;
        return k;
    };
    steps.IsCategoryVisible = [key](engine::Document &doc, int32_t main, int32_t sub,
                                    const QString &name) {
        return IsCategoryVisible(doc, key(main, sub, name));
    };
    steps.IsCategoryLocked = [key](engine::Document &doc, int32_t main, int32_t sub,
                                   const QString &name) {
        return IsCategoryLocked(doc, key(main, sub, name));
    };
    steps.IsCircuitShowingWires = [key](engine::Document &doc, int32_t main, int32_t sub,
                                        const QString &name) {
        return IsCircuitShowingWires(doc, key(main, sub, name));
    };
    steps.ApplyLayerStateBits = [key](engine::Document &doc, int32_t main, int32_t sub,
                                      const QString &name, int32_t request) {
        // Only a circuit has wires to show: asked of a category, the wires bit would report a
        // change that never happens.
        if (!IsCircuitCategory(main, sub) || FindCircuitName(doc, sub, name).isEmpty())
            CLEARBIT(request, CategoryStateBit::ShowWires);
        return ApplyLayerStateBits(doc, key(main, sub, name), request);
    };
}
