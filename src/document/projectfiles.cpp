// Opening, saving and resetting a project: placeholders until project files are built.
#include "document/projectfiles.h"

QString &CurrentProjectFile()
{
    static QString name;
    return name;
}

ErrorResult LoadFileProcedure(bool, QString &, QString &, bool, bool)
{
    return ErrorResult::badInput(QStringLiteral("Opening projects is not available yet."));
}

ErrorResult SaveProjectFile(bool, QString &, QString &, bool, bool)
{
    return ErrorResult::badInput(QStringLiteral("Saving projects is not available yet."));
}

void ResetProjectState() {}

void LoadDefaultNewProject() {}

bool CanvasDocumentModified()
{
    return false;
}
