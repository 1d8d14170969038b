// The shipped wall-snap defaults as "owsi_default.dat".
#include "datagen/wallsnapdata.h"

#include "plan/wallsnaptable.h"

#include <QDir>
#include <QFile>

ErrorResult GenerateWallSnapDefaults(const QString &sourceFile, const QString &outputFolder)
{
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly))
        return ErrorResult::failure(53, sourceFile + QStringLiteral(": ") + source.errorString());
    std::vector<WallSnapInfo> table;
    // The whole source is parsed into the table before any folder is made, so a bad source leaves
    // the output untouched.
    const ErrorResult parsed = ParseWallSnapDefaults(source.readAll(), table);
    if (!parsed.ok())
        return ErrorResult::invalidData(sourceFile + QStringLiteral(": ") + parsed.ErrorText);
    const QString folder =
        outputFolder + QStringLiteral("/documents/Tarvik Software/Kelvane 4.0/Program Files/Temp");
    // mkpath makes every missing level of the folder and also succeeds when it already exists.
    if (!QDir().mkpath(folder))
        return ErrorResult::failure(75, QStringLiteral("Cannot create ") + folder);
    // The writer's result is returned as it is.
    return WriteWallSnapRecordFile(folder + QStringLiteral("/owsi_default.dat"), table);
}
