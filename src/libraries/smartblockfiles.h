// Smart Block files: the property object that marks a drawing as a Smart Block, loading such a
// file into a drawing as one block reference, and the merge routines that loading shares with
// the graphic-object insert (blocks, text styles, the text-box visibility rule, one block of a
// document's figures).
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace engine {
class Block;
class Document;
class Figure;
} // namespace engine

// The Label of the property object that marks a Smart Block file.
inline const QString SmartBlockPropertiesId = QStringLiteral("BUILDINGBLOCKFILEPROPERTIES");

// What a Smart Block file's property object holds.
struct SmartBlockFileInfo
{
    float FileVersion = 0;
    int32_t Type = 0;
    int32_t Style = 0;
    QString Description;
    QString Text;
};

// Appends the hidden property object to the document (layer "PROPERTIES", which the caller has
// added): version 1.0, type 10101, style 1, the description made record-safe (" " when blank).
void WriteSmartBlockFileProperties(engine::Document &document, const QString &description);

// Reads the property object: 0 read; -1 there is none; -2 it cannot be read (a "FILEVERSION"
// that is missing or no finite number). The version is always written back, the other values
// only when it is above 0.
int32_t ReadSmartBlockFileProperties(engine::Document &document, float &fileVersion, int32_t &type,
                                     int32_t &style, QString &description, QString &text);
int32_t ReadSmartBlockFileProperties(engine::Document &document, SmartBlockFileInfo &info);

// A block name from the tick count that no block of the document has.
QString GetUniqueBlockName(const engine::Document &document);

// Loads a Smart Block file into `target` as one block reference, the last figure, its lower-left
// extents corner at (0, 0) with base point mode 1 (the centre with 0). `scratch` holds the opened
// file while it is worked on (a local document when null). With `showDialog` the file dialog
// picks the file (folder and name start it and take the choice); a cancel gives -1 with no text
// and no message. The file is checked before anything merges: a refused file leaves the target
// as it was. Codes: -1 cancelled or not opened, -3 not a Smart Block file, -4 newer version.
// On success `fullPath` is the file's path; on failure `fileName` is emptied. With
// `showMessages` a failure is shown once, naming the file.
ErrorResult LoadSmartBlockFile(engine::Document &target, engine::Document *scratch, QWidget *owner,
                               const QString &caption, QString &folder, QString &fileName,
                               const QString &layerName, int32_t mainCategory, int32_t subCategory,
                               const QString &nodeText, int32_t basePointMode, bool showDialog,
                               QString &fullPath, bool showMessages);

// Writes `document` (the block's figures in block coordinates) as a Smart Block file under
// folder and name (".vdf" added unless the name ends so): the layers "PAPER" and
// "PROPERTIES", the property objects and the Letter page go in for the save and out again on
// every path, so the document is back in its editing state whatever happened.
ErrorResult WriteSmartBlockFile(engine::Document &document, const QString &folder,
                                const QString &name, const QString &description);
// Takes the file additions of a Smart Block out of a document: the two property objects, the
// leading figures on "PAPER" (at most two) and the layers "PAPER" and "PROPERTIES".
void RemoveSmartBlockFileParts(engine::Document &document);

// The file dialog of Smart Block and graphic-object files: caption, save mode, flags, filter,
// the folder and name to start with. False when cancelled or nothing usable was chosen, else
// folder and name hold the choice. The program shows frmLoad; tests put their own in place.
using SmartBlockFileDialogRunner =
    std::function<bool(QWidget *owner, const QString &caption, bool saveMode, int32_t flags,
                       const QString &filter, QString &folder, QString &name)>;
SmartBlockFileDialogRunner &SmartBlockFileDialogOverride();

// The messages of the Smart Block routines (prompt, flags, title) -> the button pressed; the
// program's ShowMessage, replaced in tests.
using SmartBlockMessageRunner =
    std::function<int32_t(const QString &prompt, int32_t flags, const QString &title)>;
SmartBlockMessageRunner &SmartBlockMessageOverride();

// --- Shared with the graphic-object insert -----------------------------------------------------

// Copies every program block of `source` (from the third entry) that `target` lacks by name,
// with the blocks, styles and images it nests; an existing block of that name is used as it is.
void MergeBlocksFrom(engine::Document &target, const engine::Document &source);

// Merges the text styles of `source` into `target`: a style ("STANDARD" skipped) whose font and
// flags match a target style takes that style's name (the source's texts are renamed to it),
// any other is copied under its own name.
void MergeTextStylesFrom(engine::Document &target, engine::Document &source);

// The visibility rule of text boxes copied out of a Smart Block: a frame is hidden, a
// background whose url field 4 is 1 is hidden, every other figure keeps its state.
void ApplyTextBoxVisibilityRule(engine::Figure &figure);

// Makes one new block of `target` from every figure of `source`, in order (the visibility rule
// applied, pictures shared through the engine's image copy), its base point at the lower-left
// corner of its extents (mode 1), their centre (mode 0) or, for any other mode, (0, 0), named
// by GetUniqueBlockName.
// Returns the block; nullptr with `error` set when the figures cannot make one.
engine::Block *MakeBlockFromFigures(engine::Document &target, engine::Document &source,
                                    int32_t basePointMode, ErrorResult *error = nullptr);

// The checks of a Smart Block file opened into `document`, before anything is merged: the
// property object with a usable version below 2, the page-information object and the two page
// rectangles first. Codes -3 and -4 as LoadSmartBlockFile gives them.
ErrorResult CheckSmartBlockDocument(engine::Document &document, SmartBlockFileInfo &info);

// The 18-field Label of an inserted Smart Block.
QString BuildSmartBlockLabel(int32_t mainCategory, int32_t subCategory,
                             const SmartBlockFileInfo &info, double width, double height,
                             const QString &nodeText);
