// Small operations on a drawing's named selections beside the working selection: releasing
// them, finding the one that holds a figure, reading values of all their figures, dropping
// figures on locked layers, selecting the previous selection again, and the dash patterns of
// highlight boxes.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace engine {
class Document;
class Selection;
} // namespace engine

// Releases the named selection (nothing when there is none).
void DeleteNamedSelection(engine::Document &document, const QString &selectionName);
// Releases the selection named by the number in decimal; none of that name is no fault.
void DeleteNumberedSelection(engine::Document &document, int32_t number);
// The first selection, in the drawing's list order, holding the figure of that handle.
engine::Selection *FindSelectionHoldingHandle(engine::Document &document, const QString &handle);
// Bit k set for every figure whose Label field 5 (interact type) is k (0..31); 0 when the
// selection is missing or empty.
int32_t GetSelectionInteractTypeBits(engine::Document &document, const QString &selectionName);
// Block references of the selection whose Label kind code is a Smart Block's.
int32_t CountSelectionSmartBlocks(engine::Document &document, const QString &selectionName);
// Fills `angles` (indexes 1 to the figure count; 0 unused) with each figure's Label field 9
// in selection order, 0 for figures on the layer "HIGHLIGHT"; returns 0, or -1 (and leaves
// `angles` empty) when the selection is missing or empty.
int32_t GetSelectionAngles(std::vector<double> &angles, engine::Document &document,
                           const QString &selectionName);
// The distinct upper-case layer names of the selection's figures in the order first met.
QStringList GetSelectionLayerNames(engine::Document &document, const QString &selectionName);
// The largest n of the block names holding "HIGHLIGHTBOX" (any case), n being the text after
// the name's first 12 characters read as a number; 0 when there is none.
int32_t GetHighestHighlightBoxNumber(const engine::Document &document);
// Takes the figures whose category layer (Label fields 1 and 2) is locked out of the
// selection, giving them their resting display; returns the figures left.
int32_t DropFiguresOnLockedLayers(engine::Document &document, engine::Selection *selection);

// One dashed line type of highlight boxes: dash and gap lengths in drawing units.
struct HighlightBoxLineType
{
    int32_t Id = 0; // 100 to 107
    QString Name;   // "HighlightBox0" to "HighlightBox7"
    std::vector<double> Dashes;
};
// The eight line types, whose dashes and gaps are one to four screen pixels long (given as
// the drawing length of one pixel at the current view).
std::vector<HighlightBoxLineType> DefineHighlightBoxLineTypes(double pixelLength);

// Selects again, into the target selection of the canvas drawing, the figures the working
// selection held when it was last cleared (those still in the drawing, text boxes whole).
// Their categories and circuits are turned on and unlocked, and a message says so when one
// had to be. Returns the target.
engine::Selection *ReselectPreviousSelection(const QString &targetName);
