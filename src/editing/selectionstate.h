// The common values of the working selection that the properties panel shows and edits
// (`CurrentSelection`), with the markers for values that are not set or differ.
#pragma once

#include <QRgb>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Selection;
} // namespace engine

// Markers shared by every value of the record.
constexpr int32_t NotSetValue = -2;     // empty selection, or a figure that cannot carry it
constexpr int32_t MixedValue = -1;      // the figures that carry it disagree
constexpr int32_t MixedRotation = -999; // the rotation's own mixed marker
// `FillType` markers.
inline const QString MixedFillType = QStringLiteral("_MIXED_BLOCKS_");
inline const QString NotSupportedFillType = QStringLiteral("_NOT_SUPPORTED_");

// The common font of text boxes or dimensions; "" and -1 where the figures differ.
struct FontSettings
{
    QString FontName;
    int32_t FontSize = -1; // points
    int32_t Bold = -1;
    int32_t Italic = -1;
    int32_t Underline = -1;
    int32_t StrikeThru = -1;
    int32_t HorJustify = -1; // 0 left, 6 centre, 2 right
    int32_t VerJustify = -1; // 0 top, 1 centre, 2 bottom
    bool operator==(const FontSettings &) const = default;
};

// Values hold NotSetValue (-2) when not set and MixedValue (-1) when mixed unless a field says
// otherwise. Fields marked "kept" are not touched by a reset.
struct SelectionState
{
    bool HasItems = false;
    // The document's named selection "0", looked up each time so that it never points into a
    // replaced document.
    engine::Selection *WorkingSelection() const;
    // A counter raised by every gathering that found figures; 0 for an empty selection.
    double SelectionId = 0;
    int32_t MainCategoryBits = 0;
    int32_t SubCategoryBits = 0;
    int32_t DrawingToolBits = 0; // bit t: figures of drawing tool t (1024 alone: dimensions)
    int32_t InteractTypeBits = 0;
    std::vector<int32_t> ItemTypes;    // distinct kinds in the order first met; wires as 254
    std::vector<int32_t> ItemVariants; // distinct Label field 4 of the single item type
    bool MultipleSubCategories = false;
    bool MixedToolsAndItems = false;
    double Rotation = 0;         // degrees; MixedRotation, NotSetValue
    int32_t RotateTypeBits = -2; // 2 when every figure has rotate type 1
    int32_t ScaleReference = -2; // 0 page scale, 1 floor-plan scale
    double ScaleValue = 0;       // 1 = 100 %
    double ArcBulge = 0;         // kept
    double WireBulge = 0;        // kept
    int32_t PenColor = -2;       // colour index
    int32_t PenStyle = -2;       // row of the pen style table, 0 when not in it
    double PenWidth = -2;
    int32_t FillMode = -2;
    int32_t FillColor = -2;
    int32_t FillBkColor = -2;
    // What the canvas draws those three colours in (a colour "by layer" in its layer's colour),
    // where every figure that carries the colour is drawn in the same one; unset otherwise.
    // A colour index alone cannot tell "by layer" from mixed: both are MixedValue.
    std::optional<QRgb> PenColorShown;
    std::optional<QRgb> FillColorShown;
    std::optional<QRgb> FillBkColorShown;
    QString FillType;               // "", "SOLID", a pattern, MixedFillType, NotSupportedFillType
    int32_t HatchScalePosition = 0; // kept; 1 to 100
    double HatchAngle = -2;         // whole degrees
    int32_t TextBoxTextStatus = -2; // 1 common text, -1 different texts
    QString TextBoxText;
    int32_t Opaque = 0; // kept; 0 opaque, 1 transparent
    FontSettings Font;
    int32_t DimensionDisplay = -2; // 0 measurement, 1 own text
    QString DimensionText;
    int32_t DimensionTextStatus = -2;
    double ExtensionLine1 = -2; // inches
    double ExtensionLine2 = -2;
    QString InventoryCategory; // kept
    int32_t MainInventoryIndex = -2;
    QString AdditionalItems;         // ";" list carried by every figure
    QString UncommonAdditionalItems; // ";" list carried by some figures only
    QString AdditionalQuantities;    // parallel to AdditionalItems; blank where they differ
    double Length = -2;              // inches
    double Height = -2;
    QVariant ImageFileName = -2;              // the common name, -1 mixed, -2 not only images
    QString SmartBlockDescription;            // kept
    int32_t SmartBlockDescriptionStatus = -2; // kept; 1 common, -1 mixed, -2 not only blocks
};
SelectionState &CurrentSelection();
