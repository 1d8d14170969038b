// Graphic object and snippet files: writing the working selection to either kind of file, and
// inserting them again (a graphic object as one block reference at the project's scale, a
// snippet as separate items through the snippet paste).
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Document;
class Figure;
} // namespace engine

// No point given: the insert centres the object on the category's first page.
constexpr double NoInsertPoint = -9999;

// The kind of a program file read into a document, from its main property object.
enum class GraphicFileKind { GraphicObject, Snippet };

// The one check of a graphic object or snippet file read into `doc`: its main property object,
// type property and version. Failure texts as the insert shows them (codes -4, -5, -6); a
// newer file gives code 0 with `newer` set (the caller shows its own message). On success
// `scaleFactor` (graphic objects) is SCALERATIODECIMAL, 1/96 when missing, not finite, 0 or
// less or above 1.
ErrorResult CheckGraphicFileProperties(const engine::Document &doc, GraphicFileKind kind,
                                       bool *newer = nullptr, double *scaleFactor = nullptr);

// Reads a graphic object file and inserts it into the project as one new block and one block
// reference on the selected category's layer, at (x, y) or, with x = NoInsertPoint, at the
// centre of the category's first page; one undo step. Folder and file come back as read.
// A newer file shows its message and inserts nothing: the result is then a failure with an
// empty text (code 1), so callers never select or move the plan's last figure. The dialog
// cancelled: -1 and an empty text.
ErrorResult LoadGraphicObjectProcedure(QString &folder, QString &fileName, bool showMessages,
                                       bool askForFile, double x, double y);

// Reads a snippet file and checks it; on success its figures go to the snippet paste.
ErrorResult CheckSnippetFile(const QString &path);

// The save commands: the working selection to a file the user names (a graphic object only
// with one common scale reference); cancelled: success, nothing written.
ErrorResult SaveGraphicObjectFile(QString &folder, bool showMessages, bool askForFile);
ErrorResult SaveSnippet(QString &folder, bool showMessages, bool askForFile);
// The insert command: the file the user picks goes to the snippet paste; folder and name come
// back as read.
ErrorResult InsertSnippet(QString &folder, QString &fileName, bool showMessages);

// Write the working selection ("0") to a graphic object or snippet file.
ErrorResult WriteGraphicObjectFile(const QString &folder, const QString &fileName,
                                   const QString &selectionName);
ErrorResult WriteSnippetFile(const QString &folder, const QString &fileName,
                             const QString &selectionName);

// Writes copies of `figures` (with the blocks, styles and pictures they need) to a graphic
// object (every copy on layer "0") or snippet file at `path`, after the main property object
// with the scale factor (graphic objects) or the scale ratio (snippets).
ErrorResult WriteGraphicFile(GraphicFileKind kind,
                             const std::vector<const engine::Figure *> &figures,
                             const QString &path, double scaleFactor,
                             const std::array<int32_t, 2> &scaleRatio);

// The scale reference common to the figures of the selection: Label field 12, 0 Page Scale,
// 1 Floor Plan Scale; -1 when the selection is empty or the figures differ.
int32_t SelectionScaleReference(const engine::Document &doc, const QString &selectionName);

// Routines of higher layers and windows the inserts need; empty slots do nothing.
struct GraphicObjectFileSlots
{
    // The main and sub category and text of the node selected in the project tree.
    std::function<bool(int32_t &main, int32_t &sub, QString &text)> SelectedTreeNode;
};
GraphicObjectFileSlots &GraphicObjectFileSeam();

// Stand-ins a test may put in place of the program's own file dialog and message box.
struct GraphicObjectFileOverrides
{
    // The file dialog: caption, filter, folder and name in and out; false when cancelled.
    std::function<bool(const QString &caption, const QString &filter, bool save, QString &folder,
                       QString &fileName)>
        ChooseFile;
    // Shows a message (by default ShowMessage); returns the button's code.
    std::function<int32_t(const QString &prompt, int32_t flags, const QString &title)> Message;
};
GraphicObjectFileOverrides &GraphicObjectFileOverride();
