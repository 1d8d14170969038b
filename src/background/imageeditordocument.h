// The background image editor's own document: the page's paper and work-area rectangles, the
// page's drawing copied from the project as a locked reference, and the page's image reloaded
// at full size from its source file.
#pragma once

#include "background/backgroundimageeditorstate.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// The editor document's layers in the order they are added, with their locked and frozen state.
struct EditorLayerState
{
    QString Name;
    bool Locked = false;
    bool Frozen = false;
};
std::vector<EditorLayerState> EditorDocumentLayers();

// The four texts the document build reports.
QString SourceNotFoundText(const QString &path);
QString PdfSourceErrorText(const QString &path);
extern const QString PdfPageExportErrorText;
extern const QString ImageAddErrorText;

// Adds the page's work-area rectangle ("PAPERWORKRECT", unfilled) and its paper rectangle
// (filled, behind it) on the category's paper layer, both sent to the back.
void AddPageRectangles(engine::Document &editor, int32_t category, const PageRect &page);

// Builds state.Document from the project for state.PageNumber: "" on success, else the message
// to show. The project is only read: its layers, the image's display state and its selections
// are the same afterwards. Fills the source path, PDF page and DPI from the image's record.
QString CreateDocumentPage(BackgroundImageEditorState &state, engine::Document &project);
