// The setters of the properties panel's sections. Each follows one protocol: code 0 hides the
// section and -1 shows it as it was (both return 0), -2 (where a setter has it) changes values
// or enabled states in place, and any other code fills the section, writes its tag, moves it
// to (Left, Top) when given (Left -1 keeps its left edge), shows it per `visible` and returns
// its bottom. Without a panel (tests of lower layers) every setter does nothing and returns 0.
#pragma once

#include "editing/selectionstate.h"

#include <QColor>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <optional>

using OptPixel = std::optional<int32_t>;

// What the line-style sample needs to know of the selection (style index -2) and the tool (-1).
struct LineStyleSampleSource
{
    bool SelectionLineToolOnly = false; // the selection holds line-tool figures only
    int32_t SelectionFillMode = 0;
    int32_t SelectionPenStyle = -1;             // a row of the pen style table; below 0 mixed
    std::optional<QRgb> SelectionPenColorShown; // what the canvas draws the pen colour in
};
// What the sample reads of a gathered selection.
LineStyleSampleSource LineStyleSampleSourceOf(const SelectionState &selection);

int32_t SetScaleSection(int32_t code, double scale, int32_t sliderMaximum, bool visible,
                        OptPixel left = {}, OptPixel top = {});
double SetScaleSliderAndCaption(double scale, bool updateCaption, bool updateSlider);
void SetScaleCaption(double scale);
void SetScaleSlider(double scale);
int32_t SetPositionSection(int32_t code, int32_t distanceType, int32_t distanceReference,
                           bool visible, OptPixel left = {}, OptPixel top = {});
int32_t SetRotationSection(int32_t code, double angle, bool visible, OptPixel left = {},
                           OptPixel top = {}, int32_t toolBarMode = 0);
int32_t SetArcBulgeSection(int32_t code, double bulge, bool visible, OptPixel left = {},
                           OptPixel top = {});
int32_t SetPenSizeSection(int32_t code, bool visible, OptPixel left = {}, OptPixel top = {});
int32_t SetScaleReferenceSection(int32_t code, int32_t reference, bool visible, OptPixel left = {},
                                 OptPixel top = {});
int32_t SetScaleRatioSection(int32_t code, bool visible, OptPixel left = {}, OptPixel top = {});

// What a swatch shows: `shown` when given (what the canvas draws the figures' colour in), else
// what the canvas and the outputs draw palette index `colorIndex` in, through their colour
// resolver; entry 254 for an index of 0 or less (a mixed or unset colour).
QColor SwatchColour(int32_t colorIndex, std::optional<QRgb> shown = std::nullopt);
// The swatch shows SwatchColour(colorIndex, shown).
int32_t SetColorPaletteSection(int32_t row, int32_t code, const QString &caption,
                               int32_t colorIndex, bool visible, OptPixel left = {},
                               OptPixel top = {}, int32_t buttonTag = 0,
                               std::optional<QRgb> shown = std::nullopt);
int32_t SetLineStyleSection(int32_t code, const QString &caption, bool visible, OptPixel left = {},
                            OptPixel top = {});
// The sample line and the style name; -1 the active drawing tool, -2 the selection (`source`).
// The line is drawn in the colour the canvas draws (SwatchColour).
void ShowLineStyleSample(int32_t styleIndex, int32_t colorIndex, double penWidth, int32_t fillMode,
                         const LineStyleSampleSource &source = {});
int32_t SetLineWidthSection(int32_t code, double penWidth, bool visible, OptPixel left = {},
                            OptPixel top = {});
int32_t SetFilledSection(int32_t code, int32_t filled, bool visible, OptPixel left = {},
                         OptPixel top = {});
int32_t SetFillTypeSection(int32_t code, bool visible, OptPixel left = {}, OptPixel top = {});
int32_t SetFillAngleSection(int32_t code, int32_t angle, bool visible, OptPixel left = {},
                            OptPixel top = {});
int32_t SetFillScaleSection(int32_t code, int32_t position, bool visible, OptPixel left = {},
                            OptPixel top = {});
int32_t SetTextOpaqueSection(int32_t code, int32_t opaque, bool visible, OptPixel left = {},
                             OptPixel top = {});
int32_t SetFontSection(int32_t code, const FontSettings &font, bool visible, OptPixel left = {},
                       OptPixel top = {});
int32_t SetDimensionTextSection(int32_t code, bool visible, OptPixel left = {}, OptPixel top = {},
                                int32_t display = -1);
void SetDimensionTextBoxText(int32_t index, const QString &text);
int32_t SetIncludeWallDimensionSection(int32_t code, int32_t option, bool visible,
                                       OptPixel left = {}, OptPixel top = {});
// Shows or hides colour row 1 and the Font section with the wall tool's dimension option.
void ShowWallDimensionOptions(bool show);

// Label rows 0 to 2. Left and Top -99999 mean: do not move.
constexpr int32_t LabelKeepPlace = -99999;
int32_t SetLabelSection(int32_t row, int32_t code, const QString &caption, const QString &valueText,
                        const QString &buttonCaption, int32_t buttonTag, int32_t buttonLeft,
                        int32_t buttonWidth, bool visible, int32_t left = LabelKeepPlace,
                        int32_t top = LabelKeepPlace, int32_t extraCount = 0,
                        int32_t extraWidth = 0, const QString &extraCommand = QString(),
                        const QString &extraCaptions = QString(),
                        const QString &extraValues = QString());
// The value of a label row, shortened with an ellipsis to the panel's width; "UPDATE" shows
// the kept full text again.
void SetPropertiesLabelText(int32_t row, const QString &text);

int32_t SetPageInfoSection(int32_t code, const QString &printerName, const QString &printerPort,
                           const QString &paperName, int32_t orientation, const QString &binName,
                           float paperWidth, float paperHeight, int32_t columns, int32_t rows,
                           bool visible, OptPixel left = {}, OptPixel top = {});
// Writes the page information of a page category (1 to 6) in place: the document's paper,
// and the printer it names or, when it names none, the printer its pages print on.
void ShowCategoryPageInfo(int32_t category);
// The paper size as the Page Info section shows it.
QString PaperSizeText(float widthInches, float heightInches, bool metric);

// Sections whose values others fill (inventory, Smart Block, library organizer, layer
// control, command button): hide (0), show (-1) and place.
int32_t SetInventorySection(int32_t code, bool visible, int32_t left, int32_t top);
int32_t SetSmartBlockSection(int32_t code, bool visible, OptPixel left = {}, OptPixel top = {});
int32_t SetLibraryOrganizerSection(int32_t code, bool visible, OptPixel left = {},
                                   OptPixel top = {});
int32_t SetLayerControlSection(int32_t code, bool visible, OptPixel left = {}, OptPixel top = {});
int32_t SetCommandButtonSection(int32_t code, bool visible, OptPixel left = {}, OptPixel top = {});
