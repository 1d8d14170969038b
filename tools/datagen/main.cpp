// Generates the shipped project files: datagen <descriptions folder> <output folder>.
#include "datagen/shippeddata.h"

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
    const ErrorResult r = GenerateShippedData(args.at(1), args.at(2));
    if (!r.ok()) {
        std::fprintf(stderr, "datagen: %s\n", qPrintable(r.ErrorText));
        return 1;
    }
    return 0;
}
