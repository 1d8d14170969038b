// The project document of the main canvas.
#include "document/projectdocument.h"

#include "document/project.h"

const std::shared_ptr<engine::Document> &SharedProjectDocument()
{
    return CurrentProject().SharedDocument();
}

engine::Document &ProjectDocument()
{
    return *SharedProjectDocument();
}
