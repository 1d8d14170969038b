// The project document of the main canvas.
#include "document/projectdocument.h"

const std::shared_ptr<engine::Document> &SharedProjectDocument()
{
    static const std::shared_ptr<engine::Document> document = std::make_shared<engine::Document>();
    return document;
}

engine::Document &ProjectDocument()
{
    return *SharedProjectDocument();
}
