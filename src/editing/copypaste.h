// Cut, copy and paste through the program's own copy drawing (an engine document without a
// view that outlives New and Open, never saved).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Document;
class Figure;
class Selection;
} // namespace engine

// The copy drawing: emptied and refilled by each copy that passes its check.
engine::Document &CopyDrawing();

// Copies the figures of `selectionName` in `source` into `copy` with the styles and blocks
// they need and the source's scale ratio; returns how many were copied (0 when refused).
int32_t CopySelection(engine::Document &source, engine::Document &copy,
                      const QString &selectionName);
// Pastes the copy drawing's figures into `target` on (main category, sub category):
// checked, styles and blocks merged, text boxes relinked, circuits recounted, rescaled,
// placed at the cursor and selected, as one undo step.
void PasteProcedure(engine::Document &copy, engine::Document &target, int32_t mainCategory,
                    int32_t subCategory);

// For a Smart Block reference: its Label field 8, and fields 13 and 14 in the two texts;
// for anything else 0 and two empty texts.
int32_t GetSmartBlockItemInfo(const engine::Figure *figure, QString &text1, QString &text2);
// True when `kinds` is empty or a figure with at least three Label fields has a kind code
// outside it.
bool HasKindOutsideList(const engine::Document &document, const std::vector<int32_t> &kinds);
// The message of a paste refused for a page category.
void ShowUnsupportedKindsMessage();
// The kinds a page category (not floor plans) accepts.
const std::vector<int32_t> &PageCategoryKinds();
// Counts, per kind code 1..254, the polylines and block references on the sub category's
// circuit layer whose Label field 17 is the circuit name (upper case compared). The
// vector is cleared and sized to 255 when smaller.
void CountCircuitMembersByKind(int32_t subCategory, const QString &nodeName,
                               std::vector<int32_t> &counts);
// The same on a given document.
void CountCircuitMembersByKind(const engine::Document &document, int32_t subCategory,
                               const QString &nodeName, std::vector<int32_t> &counts);

// --- Steps of paste that other pastes share ---------------------------------------------
// The name of the target's text style for the source's style `name`: the first target style
// of the same font and flags, else a copy of the source's style added to the target (under a
// new name when the target has another style of that name). "" when the source lacks it.
QString MatchTextStyleByFont(const engine::Document &source, engine::Document &target,
                             const QString &name);
// The same for a dimension style: its text style is matched first, then a target dimension
// style with that text style and the same sizes, options and colour is taken, else a copy
// is added. "" when the source lacks it.
QString MatchDimensionStyle(const engine::Document &source, engine::Document &target,
                            const QString &name);
// Appends a copy of a source figure to the target; a text box's texts and a dimension name
// the target's matching styles. The source figure is left as it is.
engine::Figure *CopyFigureWithMatchedStyles(engine::Document &target, const engine::Figure &figure);
// Copies into the target the text styles that the text-box texts of a Smart Block's block
// (in the source) use and the target lacks.
void CopySmartBlockTextStyles(const engine::Document &source, engine::Document &target,
                              const engine::Figure &reference);
// Whether figures can go as they are to the category or circuit (main category, sub
// category, tree node name): shown, unlocked and, when a wire is among them, showing wires.
bool IsPasteTargetUsable(engine::Document &target, int32_t mainCategory, int32_t subCategory,
                         const QString &nodeName, bool wire);
// Turns that target on (request bits: 0 shown, 1 unlocked, 2 wires shown); true when a state
// had to change.
bool TurnPasteTargetOn(engine::Document &target, int32_t mainCategory, int32_t subCategory,
                       const QString &nodeName, int32_t request);
// Pieces of paste that the snippet paste shares.
// The figures of a copy or snippet drawing that paste whole, in order: the property object
// and anything else on the property layer left out, and so are the parts of a text box whose
// frame, background or primary is missing and references whose block is missing (their
// handles go to `skipped`).
std::vector<engine::Figure *> PasteableFigures(engine::Document &source,
                                               QStringList *skipped = nullptr);
// Rewrites the links of pasted text-box parts from the source's handles to the pasted ones
// (`handles`: source handle to new handle); a part that did not come along is unlinked.
void RelinkPastedTextBoxes(const std::vector<engine::Figure *> &parts,
                           const QHash<QString, QString> &handles);
// Label fields 1, 2 and 17 of a pasted figure name the target's category and node; a Label
// without a category (fewer than three fields) stays as it is.
void RetargetPastedLabel(engine::Figure &figure, int32_t mainCategory, int32_t subCategory,
                         const QString &node);
// What a paste has put into the target so far.
struct PastedFigures
{
    QHash<QString, QString> Handles; // the source's handle to the pasted one
    std::vector<engine::Figure *> Figures, TextBoxParts;
    // `pasted`, the copy of `from`, joins the lists; it goes on `layer` (added to the target
    // when missing) unless that is empty.
    void Add(engine::Document &target, const engine::Figure &from, engine::Figure &pasted,
             const QString &layer);
};
// Sizes the selection from the scale ratio a copy or snippet was made at (its "SCALERATIO"
// value) to the project's scale; nothing when they agree or either is 0.
void RescaleFromScaleRatio(engine::Document &target, engine::Selection *selection,
                           const QVariant &ratio);
// Selects the pasted figures (a text box by its first line, which brings its parts) and sizes
// them from the ratio they were made at. The paste's undo step recounts the circuits they joined.
engine::Selection *SelectPastedFigures(engine::Document &target,
                                       const std::vector<engine::Figure *> &pasted,
                                       const QVariant &ratio);
