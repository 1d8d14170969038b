// Generates the shipped files: datagen <descriptions folder> <output folder> (the symbol
// sources lie beside the descriptions, in "../symbols"); datagen --install <generated folder>
// installs a generated tree into the user's folders.
#include "datagen/graphicobjectdata.h"
#include "datagen/inventorydata.h"
#include "datagen/shippeddata.h"
#include "datagen/smartblockdata.h"
#include "datagen/symboldata.h"
#include "datagen/wallsnapdata.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // text metrics of the symbols need fonts
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: datagen <descriptions folder> <output folder>\n"
                             "       datagen --install <generated folder>\n");
        return 2;
    }
    if (args.at(1) == QLatin1String("--install")) {
        const ErrorResult r = SeedShippedData(QFileInfo(args.at(2)).absoluteFilePath());
        if (!r.ok()) {
            std::fprintf(stderr, "datagen: %s\n", qPrintable(r.ErrorText));
            return 1;
        }
        return 0;
    }
    const QString symbolSources = QDir(args.at(1)).filePath(QStringLiteral("../symbols"));
    if (QFileInfo(symbolSources).isDir()) {
        OrganizerCodes codes;
        if (const ErrorResult r = GenerateShippedSymbols(symbolSources, args.at(2), &codes);
            !r.ok()) {
            std::fprintf(stderr, "datagen: %s\n", qPrintable(r.ErrorText));
            return 1;
        }
        SetShippedOrganizerCodes(codes);
    }
    // The inventory first: the sample's devices carry its default items.
    ErrorResult r =
        GenerateShippedInventory(args.at(1) + QStringLiteral("/../inventory"), args.at(2));
    if (r.ok())
        r = GenerateShippedData(args.at(1), args.at(2));
    if (r.ok()) // the wall-snap table's source lies beside the project descriptions
        r = GenerateWallSnapDefaults(args.at(1) + QStringLiteral("/../wallsnap/defaults.json"),
                                     args.at(2));
    if (r.ok())
        r = GenerateShippedSmartBlocks(args.at(1) + QStringLiteral("/../smartblocks"), args.at(2));
    if (r.ok())
        r = GenerateGraphicObjects(args.at(1) + QStringLiteral("/../graphicobjects"), args.at(2));
    if (!r.ok()) {
        std::fprintf(stderr, "datagen: %s\n", qPrintable(r.ErrorText));
        return 1;
    }
    return 0;
}
