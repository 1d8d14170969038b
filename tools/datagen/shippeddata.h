// The files the program ships: the blank project, the default new-project template and the
// sample project, built from readable descriptions (JSON) with the engine and the property
// store, and seeded into the user's folders when missing.
#pragma once

#include "platform/engine/document.h"
#include "platform/errorresult.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

// Builds a project document from its description: the standard layers, every property object
// a project holds ("PROJECTINFOPROPERTIES", "VERSIONINFOPROPERTIES", "SYMBOLDBINFOPROPERTIES",
// the six page-information objects, "SUBCATEGORYPROPERTIES_1_1".."_1_5", "CIRCUITPROPERTIES_4"
// and "_5"), the pages of each category and the figures listed; its devices come from the
// libraries GenerateShippedData finds for it (a description with devices fails here without
// them). The document must be new.
ErrorResult BuildShippedProject(const QJsonObject &description, engine::Document &document);

// Reads every "*.json" of `sourceFolder` and writes each project under `outputFolder`, in
// "appdata/Tarvik Software/Kelvane 4.0" or "documents/Tarvik Software/Kelvane 4.0/<subfolder>"
// as its description's "place" says. Devices are placed from the libraries under `outputFolder`
// when the symbols were generated there, else from libraries built once per run from the
// symbol sources beside the descriptions ("../symbols"), which stay out of the output.
ErrorResult GenerateShippedData(const QString &sourceFolder, const QString &outputFolder);

// The code strings of the "All" library organizers by floor-plan sub category, which the
// projects built after this call store for each sub category and circuit, so that their
// keypads show every library at once.
void SetShippedOrganizerCodes(const QMap<int32_t, QString> &codes);

// Copies the files of a generated tree (`sourceFolder` holding "appdata" and "documents") into
// the user's application-data and documents folders, leaving every existing file untouched.
// Symbol drawings and libraries go as SeedShippedSymbols installs them.
// Returns how many files were copied in `copied` when given.
ErrorResult SeedShippedData(const QString &sourceFolder, int32_t *copied = nullptr);
