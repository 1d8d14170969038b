// The document property store: property objects (figures on the layer "PROPERTIES" whose
// Label is a property id) and the typed extended properties that hold the program's data.
#pragma once

#include "platform/engine/document.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// The layer of the property objects.
inline const QString PropertiesLayerName = QStringLiteral("PROPERTIES");

// The first figure on the layer "PROPERTIES" whose Label, trimmed and upper-cased, equals
// the trimmed, upper-cased id; nullptr when there is none. A log index above 0 writes the
// lookup's detail lines to that log slot.
engine::Figure *GetMainPropertyObject(engine::Document &document, const QString &id,
                                      int32_t logIndex = 0);

// The value of the named extended property: the stored value for field 0, else that field
// (from 1) of the value read as delimited text, as text. Empty (invalid QVariant for field 0,
// "" for a field) when the object is null or the property is missing.
QVariant GetXpropFromPropertyObject(const engine::Figure *object, const QString &name,
                                    int32_t field = 0,
                                    const QString &delimiter = QStringLiteral(","),
                                    int32_t logIndex = 0);

// Writes one value, creating the property when missing: text (1000) when field > 0 or the value
// is a text, else 1071 for an int, 1040 for a double, 1070 for a 16-bit integer, 1010 for a
// point or a list of up to three numbers. A property keeps the code it was made with. With
// `add` the value is added to the old one (to field `field` of a text value when field > 0).
// Nothing happens for a null figure.
void SetXpropValue(engine::Figure *figure, const QString &name, const QVariant &value,
                   bool add = false, int32_t field = 0,
                   const QString &delimiter = QStringLiteral(","));

// "SUBCATEGORYPROPERTIES_<main>_<sub>".
QString GetSubCategoryPropertiesId(int32_t mainCategory, int32_t subCategory);
// The page-information id of a page category 1 to 6 ("FLOORPLANPROPERTIES" ...), else "".
QString GetCategoryPropertiesId(int32_t category);
// "CIRCUITPROPERTIES_" + the sub category: the property object of its circuits.
QString GetCircuitPropertiesId(int32_t subCategory);

// The number held by the figure of a block on layer "PROPERTIES" labelled "VERSION NUMBER"
// (both compared in upper case); 0 when there is none.
float ReadBlockVersionNumber(const engine::Block &block);

// A new property object: a rectangle on the layer "PROPERTIES" with the id as its Label,
// appended to the document (used for the objects the program makes itself, and by the
// template generator). Returns the figure.
engine::Figure *CreatePropertyObject(engine::Document &document, const QString &id);
