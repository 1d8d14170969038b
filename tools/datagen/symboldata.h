// Our own electrical symbol set: readable JSON sources (one per symbols folder) turned into
// symbol drawings, built into the shipped libraries, with the shipped library organizers; and
// the install of drawings and libraries into a user's folders.
#pragma once

#include "platform/engine/document.h"
#include "platform/errorresult.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <cstdint>

// Builds one symbol drawing from its description: the figures on their layers and the two
// information figures on layer "PROPERTIES". `folderSource` holds the folder's main and sub
// category and the keypad layout. The text names the symbol and the fault.
ErrorResult BuildSymbolDrawing(const QJsonObject &folderSource, const QJsonObject &symbol,
                               engine::Document &document);

// The code strings of the "All" organizers, by floor-plan sub category.
using OrganizerCodes = QMap<int32_t, QString>;

// Reads every "*.json" of `sourceFolder`, writes each symbol drawing as
// "<output>/appdata/Tarvik Software/Kelvane 4.0/Symbols/<folder>/<name>.vdf" (the Symbols tree
// is made anew), builds the libraries into ".../Program Files/Libraries" of the documents tree
// and writes ".../Program Files/Library Organizer.dat". A source fault or any build error fails,
// naming the source and the fault. `codes` receives the "All" code strings.
ErrorResult GenerateShippedSymbols(const QString &sourceFolder, const QString &outputFolder,
                                   OrganizerCodes *codes = nullptr);

// Installs the symbol drawings and libraries of a generated tree into the user's folders:
// each drawing that is missing (never replacing one); the library files only as a whole set and
// only into a libraries folder that holds none. When drawings were added beside libraries that
// were kept, or when the shipped libraries arrive beside drawings that differ from the shipped
// ones, "Rebuild Libraries Flag" is set so that the next start rebuilds them.
struct SymbolInstallReport
{
    int32_t DrawingsCopied = 0;
    int32_t LibraryFilesCopied = 0;
    bool RebuildFlagSet = false;
};
ErrorResult SeedShippedSymbols(const QString &generatedFolder,
                               SymbolInstallReport *report = nullptr);
