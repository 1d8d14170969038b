// Generates the shipped project files: datagen <descriptions folder> <output folder>.
#include "datagen/shippeddata.h"
#include "datagen/wallsnapdata.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: datagen <descriptions folder> <output folder>\n");
        return 2;
    }
    ErrorResult r = GenerateShippedData(args.at(1), args.at(2));
    if (r.ok()) // the wall-snap table's source lies beside the project descriptions
        r = GenerateWallSnapDefaults(args.at(1) + QStringLiteral("/../wallsnap/defaults.json"),
                                     args.at(2));
    if (!r.ok()) {
        std::fprintf(stderr, "datagen: %s\n", qPrintable(r.ErrorText));
        return 1;
    }
    return 0;
}
