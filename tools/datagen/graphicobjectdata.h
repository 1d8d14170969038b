// Our shipped graphic objects: readable JSON sources (real sizes in inches, or paper inches
// for page-scale objects) drawn at the scale they are saved at into graphic object files.
#pragma once

#include "platform/errorresult.h"

#include <QJsonObject>
#include <QString>

namespace engine {
class Document;
}

// The saved scale of the shipped floor-plan objects: 1/8 in to the foot.
constexpr double ShippedGraphicObjectScale = 1.0 / 96.0;

// Draws one object's figures into `document` (a new one) at the saved scale, each with the
// graphic-object Label whose field 12 is its scale reference (1 floor plan, 0 page).
ErrorResult BuildGraphicObjectFigures(const QJsonObject &source, engine::Document &document);

// Reads every "*.json" of `sourceFolder` and writes each object as
// "<output>/documents/Tarvik Software/Kelvane 4.0/Graphic Objects/<folder>/<name>.vdf": the
// panel lists the files one folder down, by kind ("Appliances", "Furniture", "Plan Marks").
ErrorResult GenerateGraphicObjects(const QString &sourceFolder, const QString &outputFolder);
