// The open project object and its figure references.
#include "document/project.h"

ProjectFigureRef &ProjectFigureRef::operator=(engine::Figure *figure)
{
    // A null figure stores an empty handle, which get() reads back as null.
    m_handle = figure ? figure->handle() : QString();
    return *this;
}

engine::Figure *ProjectFigureRef::get() const
{
    // The handle is looked up again on every call, so the reference reads as null once the figure
    // has been deleted or Reset has emptied the document.
    return m_handle.isEmpty() ? nullptr : CurrentProject().Document().FindFromHandle(m_handle);
}

Project::Project() : m_document(std::make_shared<engine::Document>()) {}

void Project::Reset()
{
    // The fresh Project brings its own new document, so the old pointer is kept and put back.
    // Views holding the shared pointer keep showing the same object.
    const std::shared_ptr<engine::Document> document = m_document;
    *this = Project();
    m_document = document;
    m_document->New();
    // The just-emptied document is marked unmodified.
    m_document->setModified(false);
}

Project &CurrentProject()
{
    static Project project;
    return project;
}

std::array<ProjectFigureRef, 2> &RulerInserts()
{
    return CurrentProject().RulerInserts;
}

std::array<ProjectFigureRef, 2> &RulerGridInserts()
{
    return CurrentProject().RulerGridInserts;
}

TreeSelection &CurrentTreeSelection()
{
    return CurrentProject().TreeSelected;
}

void InitializeProjectGlobalValues()
{
    Project &project = CurrentProject();
    // The list is reset to exactly one default entry.
    project.PageRects.assign(1, PageRect());
    project.Version.FILEVERSION = 1.2f;
    project.Version.DESIGNPLATFORM = QStringLiteral("2");
}
