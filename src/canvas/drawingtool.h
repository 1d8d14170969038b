// The drawing tools as classes: one per tool code, each handling its own first click,
// preview, commit, right click and end. The canvas hands every event to the active one with a
// context holding the document, the view and the undo recorder.
#pragma once

#include "canvas/drawingtools.h"

#include <QPointF>
#include <QString>
#include <cstdint>

struct DrawnFigureLabel;

namespace engine {
class Document;
class DrawingView;
class Figure;
} // namespace engine

// Where the tools' undo steps go.
class DrawingToolUndo
{
public:
    virtual ~DrawingToolUndo() = default;
    // One half step (kind 1 a new figure, 0 a change); groupId 0 starts a group.
    virtual void Record(const QString &caption, int32_t kind, engine::Figure *figure,
                        int32_t &groupId) = 0;
};

// What a tool works on.
struct DrawingToolContext
{
    engine::Document *document = nullptr; // the canvas's document; null without a canvas
    engine::DrawingView *view = nullptr;
    DrawingToolUndo *undo = nullptr;
    DrawingToolState &state;

    // Both halves of an undo step for one new figure.
    void RecordCreation(const QString &caption, engine::Figure *figure) const;
};

// The canvas's document and view, the program's undo history and the active tool's state.
DrawingToolContext CanvasDrawingToolContext();

// The style that the properties panel's font rows change for a tool.
enum class ToolTextStyle {
    None,
    Text,     // the tool's own text style (text boxes)
    Dimension // the dimension style of the tool's dimension (`PanelDimension`)
};

class DrawingTool
{
public:
    explicit DrawingTool(int32_t code) : m_code(code) {}
    virtual ~DrawingTool() = default;
    int32_t Code() const { return m_code; }

    // The canvas prompt before the first point (`first`) and after it; "" for none.
    virtual QString Prompt(bool first, int32_t interactType) const = 0;
    // The caption of the undo step that adds the tool's figure.
    virtual QString CreationCaption() const { return {}; }
    // The angle step (degrees) the tool snaps to with this interact type; 0 for none.
    virtual double SnapAngle(int32_t interactType) const;

    // The tool's own values in the Label of its figures.
    virtual void Describe(DrawnFigureLabel &values) const;
    // The first click: the figures the preview shows, not yet in the document. False when the
    // tool makes none (it still waits for its second click).
    virtual bool Begin(DrawingToolContext &ctx) const = 0;
    // The figures of `Begin` take the Label, a fresh url and the layer (an empty name leaves
    // the document's current one).
    virtual void Labelled(DrawingToolContext &ctx, const QString &label,
                          const QString &layerName) const;
    // The preview of the figure for the cursor at `p`, on the canvas overlay; it keeps the
    // working points the commit uses. Never touches the document.
    virtual void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const = 0;
    // After every cursor step, with the preview drawn or taken off: the live readout in the
    // status pane (the measurements).
    virtual void Readout(DrawingToolContext &ctx) const;
    // A later click: the figure goes into the document with its undo step, then `End`.
    virtual void Click(DrawingToolContext &ctx) const;
    // The right click on a figure under way, after its preview came off.
    virtual void Finish(DrawingToolContext &ctx) const;
    // After a commit: the next figure waits (the default), the next wall starts, or the tool
    // ends.
    virtual void End(DrawingToolContext &ctx) const;
    // The live captions back to zero when a figure starts or ends.
    virtual void ResetCaptions() const {}

    // What the properties panel shows and edits while the tool is active.
    // The panel's title ("New Line"); "" for none.
    virtual QString PanelTitle(int32_t interactType) const;
    // The tool's value that each colour row of the panel edits (0 pen, 1 fill, 2 fill
    // background), null for none; and what follows when the panel changed row `row`.
    virtual int32_t *PanelColor(DrawingToolState &state, int32_t row) const;
    virtual void PanelColorChanged(DrawingToolState &state, int32_t row) const;
    // The style the font rows change, and the dimension whose style name then follows it.
    virtual ToolTextStyle PanelTextStyle() const { return ToolTextStyle::None; }
    virtual engine::Figure *PanelDimension(DrawingToolState &state) const;
    // Whether the panel's rotation rows act on the tool (never on a symbol cursor or the
    // selection), and whether the tool's preview turns with this interact type (R as well).
    virtual bool PanelRotatesTool() const { return false; }
    virtual bool PreviewTurns(int32_t interactType) const;
    // The tool's bulge that the panel's bulge entry sets; null for none.
    virtual double *PanelBulge(DrawingToolState &state) const;
    // The row of the symbol defaults whose colour the panel's symbol colour row edits (-1:
    // the pending symbol's), and whether a size row of the library sets the tool's size while
    // it stays active (the panel then shows the new size).
    virtual int32_t SymbolDefaultsRow() const { return -1; }
    virtual bool SizedByLibrary() const { return false; }

protected:
    // The commit of `Click`: the figure added (its undo step is recorded for it), or null.
    virtual engine::Figure *Commit(DrawingToolContext &ctx) const;

private:
    int32_t m_code;
};

// The tool of a code (1 to 19); null for 0 and unknown codes.
const DrawingTool *FindDrawingTool(int32_t code);
// The active tool; null while none is. Whether a tool is active at all.
const DrawingTool *ActiveTool();
bool DrawingToolActive();
// The tools' pen (row 0), fill (1) and fill background (2) colours; null for another row.
int32_t *ToolStyleColor(DrawingToolState &state, int32_t row);
