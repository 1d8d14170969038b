// The shipped Smart Blocks: readable descriptions under data/smartblocks written as Smart Block
// files through the program's own Smart Block writer.
#pragma once

#include "platform/errorresult.h"

#include <QJsonObject>
#include <QString>

namespace engine {
class Document;
}

// Builds the figures of one description (block coordinates) into an empty document. A symbol
// item naming a "librarySymbol" shows that symbol of our symbol set, drawn from its source in
// `symbolSources` (data/symbols) as the libraries draw it.
ErrorResult BuildShippedSmartBlock(const QJsonObject &description, engine::Document &document,
                                   const QString &symbolSources = QString());

// Writes every description of `sourceFolder` (*.json) as "<folder>/<file>.vdf" into the Smart
// Blocks folder under `outputFolder` (documents/Tarvik Software/Kelvane 4.0/Smart Blocks): the
// panel lists the files one folder down, by kind ("Title Blocks", "Schedules", "Legends").
// The symbol sources lie beside the descriptions, in "../symbols".
ErrorResult GenerateShippedSmartBlocks(const QString &sourceFolder, const QString &outputFolder);

// The folder below a generated tree that holds the Smart Blocks.
QString ShippedSmartBlockFolder(const QString &outputFolder);
