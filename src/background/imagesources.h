// The sources of a background image: a picture file, or a page of a PDF file rendered to a
// temporary bitmap at the chosen DPI, loaded into the editor's document as the page's image.
#pragma once

#include "background/backgroundimageeditorstate.h"

#include <QString>
#include <cstdint>
#include <functional>

class frmPDFPageSelect;

// Renders page `page` (from 1) of a PDF file as a bitmap file at `dpi`: 0 written, 2 the page
// could not be rendered or saved, 1 the file could not be opened as a PDF. Shows no message.
int32_t RenderPdfPageToImage(const QString &pdfPath, int32_t page, int32_t dpi,
                             const QString &outputPath);

// What BrowseImage asks of the user; tests replace them. Empty slots use the program's file
// chooser and the PDF Page Selection dialog shown modally.
struct ImageSourceDialogs
{
    // (current file, start folder, filter pattern, filter name in and out) -> chosen file or "".
    std::function<QString(const QString &, const QString &, const QString &, QString &)> ChooseFile;
    std::function<void(frmPDFPageSelect &)> ShowPdfPageDialog;
    // The editor's progress label ("Loading Image..."); hidden with an empty text.
    std::function<void(const QString &)> ShowProgress;
};

// The dialogs BrowseImage uses when it is given none: the program's own, unless a test put
// others in.
ImageSourceDialogs &ImageSourceDialogOverride();

// The Browse button of the background image editor: lets the user choose a picture or a PDF
// (and its page), and makes it the editor document's image of the state's page, fitted to the
// page's height less the top margins at the page's upper-left margin corner. The source path,
// its PDF page and the "Background Image Path" folder change only once the new image loaded;
// a failure shows its message and leaves the previous image. True when a new image loaded.
bool BrowseImage(BackgroundImageEditorState &state,
                 const ImageSourceDialogs &dialogs = ImageSourceDialogOverride());
