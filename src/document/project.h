// The open project as one object: its document, file name, version and project information,
// pages, page rectangles, rulers' inserts, undo position and tree selection. The program's
// long-standing accessors (ProjectDocument, CurrentProjectFile, CurrentVersionInfo, ...) read
// and write its members.
#pragma once

#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/pagerects.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "platform/engine/document.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

// A figure of the project document remembered by its handle, so that it never points into a
// document that was replaced (a reopened project is a new set of figures): it reads as null
// once the figure is gone.
class ProjectFigureRef
{
public:
    ProjectFigureRef() = default;
    ProjectFigureRef(engine::Figure *figure) { *this = figure; }
    ProjectFigureRef &operator=(engine::Figure *figure);
    engine::Figure *get() const;
    operator engine::Figure *() const { return get(); }
    engine::Figure *operator->() const { return get(); }
    const QString &handle() const { return m_handle; }

private:
    QString m_handle;
};

// The page category and sub category chosen in the project tree.
struct TreeSelection
{
    int32_t Category = 1;
    int32_t SubCategory = 0;
};

// The inserts of the two rulers and of their grids, by handle; null when not in the drawing.
std::array<ProjectFigureRef, 2> &RulerInserts();
std::array<ProjectFigureRef, 2> &RulerGridInserts();

// The tree selection of the open project.
TreeSelection &CurrentTreeSelection();

class Project
{
public:
    Project();
    // Everything back to a fresh program's state; the document stays the same object (views
    // keep showing it) and is emptied.
    void Reset();

    const std::shared_ptr<engine::Document> &SharedDocument() const { return m_document; }
    engine::Document &Document() { return *m_document; }

    QString File; // the project's file name; empty for a new project
    VersionInfo Version;
    VersionInfoState VersionState;
    ProjectInfo Info;
    PageInfoSet PageInformation;
    PageModelState Pages;
    std::vector<PageRect> PageRects{1};
    std::array<ProjectFigureRef, 2> RulerInserts;     // page ruler 0, floor-plan ruler 1
    std::array<ProjectFigureRef, 2> RulerGridInserts; // their grids
    int32_t UndoStepPosition = 0;
    TreeSelection TreeSelected;

private:
    std::shared_ptr<engine::Document> m_document;
};

// The open project.
Project &CurrentProject();

// The project-wide values start-up sets: one page rectangle entry, version 1.2 on platform "2".
void InitializeProjectGlobalValues();
