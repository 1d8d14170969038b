// The target order, the undo captions and the one-step edit of the working selection.
#include "properties/editprotocol.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtools.h"
#include "canvas/textboxselection.h"
#include "document/projectdocument.h"
#include "editing/undohistory.h"
#include "plan/symbolplacement.h"
#include "platform/engine/document.h"

engine::Selection *NamedSelection(const QString &selectionName)
{
    // Looked up by name on every call rather than kept, so callers always get the selection the
    // document holds under that name now.
    return ProjectDocument().Selections().FindName(selectionName);
}

engine::Selection *WorkingSelection()
{
    return NamedSelection(WorkingSelectionName);
}

bool SelectionHasItems()
{
    const engine::Selection *s = WorkingSelection();
    // A missing selection counts the same as an empty one.
    return s && s->count() > 0;
}

EditTarget CurrentEditTarget(bool symbolEditor)
{
    // The checks run in priority order: an active tool takes every edit even when figures are
    // selected, and the symbol cursor is considered only when the caller passes symbolEditor.
    if (ActiveDrawingTool().toolCode != 0)
        return EditTarget::DrawingTool;
    if (symbolEditor && SymbolCursor())
        return EditTarget::SymbolCursor;
    if (SelectionHasItems())
        return EditTarget::Selection;
    return EditTarget::Nothing;
}

QString EditUndoCaption(EditCaption editor, engine::Document &document,
                        const QString &selectionName)
{
    const engine::Selection *s = document.Selections().FindName(selectionName);
    // One item is judged by CountSelectionItems' count; `kind` is the kind text of the selection's
    // last figure, empty when there is none.
    const bool one = CountSelectionItems(document, selectionName) == 1;
    const QString kind = s && s->last() ? GetObjectKindText(s->last()) : QString();
    // byKind puts the kind in front for one item ("<kind> Color Change") and uses the fixed group
    // words for several; fixed ignores the kind altogether.
    auto byKind = [&](const char *words, const char *group) {
        return one ? QString(kind + QLatin1String(words)) : QString::fromLatin1(group);
    };
    auto fixed = [&](const char *single, const char *group) {
        return QString::fromLatin1(one ? single : group);
    };
    switch (editor) {
    case EditCaption::Color:
        return byKind(" Color Change", "Group Color Change");
    case EditCaption::LineStyle:
        return byKind(" Line Style Change", "Group Line Style Change");
    case EditCaption::PointSize:
        return byKind(" Point Size Change", "Group Point Size Change");
    case EditCaption::Opaque:
        return byKind(" Opaque Change", "Group Opaque Change");
    case EditCaption::ScaleType:
        return byKind(" Scale Type Change", "Group Scale Type Change");
    case EditCaption::Bulge:
        // Unlike byKind, the bulge caption keeps the kind for several items too: "Group <kind>
        // Bulge Change" versus "<kind> Bulge Change".
        return QString(one ? QString() : QStringLiteral("Group ")) + kind +
               QStringLiteral(" Bulge Change");
    case EditCaption::Scale:
        return QStringLiteral("Scale");
    case EditCaption::FontName:
        return fixed("Text Style Change", "Group Text style Change");
    case EditCaption::FontSize:
        return fixed("Text Size Change", "Group Text Size Change");
    case EditCaption::FontOptions:
        return fixed("Text Font Option Change", "Group Font Option Change");
    case EditCaption::HorizontalAlignment:
        return fixed("Text Horizontal Alignment Change", "Group Text Horizontal Alignment Change");
    case EditCaption::VerticalAlignment:
        return fixed("Text Vertical Alignment Change", "Group Text Vetical Alignment Change");
    case EditCaption::Text:
        return fixed("Text Change", "Group Text Change");
    case EditCaption::Fill:
        return byKind(" Fill Change", "Group Fill Change");
    case EditCaption::HatchStyle:
        return fixed("Hatch Style Change", "Group Hatch Style Change");
    case EditCaption::HatchScale:
        return fixed("Hatch Scale Change", "Group Hatch Scale Change");
    case EditCaption::HatchAngle:
        return fixed("Hatch Angle Change", "Group Hatch Angle Change");
    }
    // A value outside the listed editors gives an empty caption.
    return QString();
}

int32_t EditWorkingSelection(EditCaption editor,
                             const std::function<int32_t(engine::Selection *)> &apply)
{
    return EditWorkingSelection(editor, UndoKind::Changed, apply);
}

int32_t EditWorkingSelection(EditCaption editor, int32_t undoKind,
                             const std::function<int32_t(engine::Selection *)> &apply)
{
    engine::Document &doc = ProjectDocument();
    // Taken before apply so the first half records the figures as they were; with no selection a
    // step is still recorded but apply is never called and 0 is returned.
    engine::Selection *selection = WorkingSelection();
    AddSelectionUndoStep(EditUndoCaption(editor, doc, WorkingSelectionName), undoKind, selection);
    int32_t changed = 0;
    {
        // The batch covers only apply; leaving this scope ends it before the canvas is redrawn.
        engine::ChangeBatch batch(&doc);
        changed = selection ? apply(selection) : 0;
    }
    RedrawCanvas();
    // The selection may have gained figures (a text box's new lines): they belong to the step.
    AddSelectionUndoStep(EditUndoCaption(editor, doc, WorkingSelectionName), undoKind,
                         WorkingSelection());
    return changed;
}

void RedrawDrawingToolPreview()
{
    const DrawingToolState &t = ActiveDrawingTool();
    // No preview without an active tool, or while the last cursor x is at or below -9999999, the
    // state before the first move.
    if (!DrawingToolActive() || t.lastCursorPoint.x() <= -9999999)
        return;
    UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                             t.lastCursorPoint.y(), false);
}
