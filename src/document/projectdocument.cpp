// The project document of the main canvas.
#include "document/projectdocument.h"

engine::Document &ProjectDocument()
{
    static engine::Document document;
    return document;
}
