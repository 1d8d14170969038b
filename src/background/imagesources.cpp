// Picture and PDF page sources of background images.
#include "background/imagesources.h"

#include "background/backgroundimages.h"
#include "background/backgroundrecord.h"
#include "background/clippedimage.h"
#include "background/frmpdfpageselect.h"
#include "core/activitylog.h"
#include "core/filefilters.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "platform/engine/figures.h"
#include "platform/engine/imagetable.h"
#include "platform/pdf/pdfreader.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int32_t RenderPdfPageToImage(const QString &pdfPath, int32_t page, int32_t dpi,
                             const QString &outputPath)
{
    pdf::PdfReader reader;
    if (ErrorResult opened = reader.Open(pdfPath); !opened) {
        LogLine(QStringLiteral("  - ") + opened.ErrorText);
        return 1;
    }
    if (ErrorResult rendered = reader.RenderPageToFile(page, dpi, outputPath); !rendered) {
        LogLine(QStringLiteral("  - ") + rendered.ErrorText);
        return 2;
    }
    return 0;
}

// A function-local static, so every caller shares one ImageSourceDialogs, built empty on first
// use; whatever a caller assigns into it stays in force for later BrowseImage calls that take the
// default argument.
ImageSourceDialogs &ImageSourceDialogOverride()
{
    static ImageSourceDialogs dialogs;
    return dialogs;
}

namespace {

// Falls back to the system temporary folder when the program's temp folder is unset or is not an
// existing directory, so the rendered bitmap always has a folder to go to.
QString tempFolder()
{
    QString folder = Globals().TempFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder;
}

// The progress slot is optional; with none set, progress is simply not shown.
void showProgress(const ImageSourceDialogs &dialogs, const QString &text)
{
    if (dialogs.ShowProgress)
        dialogs.ShowProgress(text);
}

const QString LoadFailure =
    QStringLiteral("There was a problem loading the image file. The image could not be loaded.");

} // namespace

// The steps run inside a do/while(false), so each failure breaks out to one shared tail. That tail
// hides the progress label, shows the message and deletes the temporary bitmap. State and settings
// change there only when `loaded` is true.
bool BrowseImage(BackgroundImageEditorState &state, const ImageSourceDialogs &dialogs)
{
    QApplication::processEvents();
    engine::Document &document = *state.Document;
    engine::ImageFigure *current =
        GetBackgroundImageObject(document, state.PageRow, state.PageColumn);

    const QString filter = GetPictureFileFilter(true);
    // The chooser may change `filterName` through its reference; it is saved back only when it is
    // non-empty after a file was chosen.
    QString filterName = Settings().ImageBrowseFilter;
    const QString pattern = GetFilterPattern(GetFilterIndexByName(filterName, filter), filter);
    QString initial;
    // With an image already on the page, the chooser starts at the source path kept in that
    // image's url record, the same record this function writes below.
    if (current) {
        BackgroundImageRecord record;
        ParseBackgroundImageRecord(current->url(), record);
        initial = record.SourceImagePath;
    }
    const QString chosen =
        dialogs.ChooseFile
            ? dialogs.ChooseFile(initial, Settings().BackgroundImageFolder, pattern, filterName)
            : ChooseImageFile(initial, Settings().BackgroundImageFolder, true, pattern, filterName,
                              QApplication::activeWindow());
    if (chosen.isEmpty())
        return false;
    if (!filterName.isEmpty())
        Settings().ImageBrowseFilter = filterName;
    QApplication::processEvents();

    QString message, title = QStringLiteral("Image File Error");
    int32_t icon = MsgFlags::Information;
    QString bitmap = chosen, temporary;
    // Starts from the state's previous PDF page, so a picture file keeps it; only a PDF choice
    // replaces it with the page picked in the dialog.
    int32_t pdfPage = state.PRV_RetSourceImagePDFPageNumber;
    bool loaded = false;
    do {
        // A pipe or a device could block or never end: only regular files are read.
        if (!pdf::IsRegularFile(chosen)) {
            if (IsPdfPath(chosen)) {
                message = QStringLiteral("There was a problem loading this PDF file.");
                title = QStringLiteral("Error Loading File");
                icon = MsgFlags::Exclamation;
            } else {
                message = LoadFailure;
            }
            break;
        }
        if (IsPdfPath(chosen)) {
            // ChoosePdfPage fills `page`; the DPI it hands back is not used, and the render takes
            // the state's DPI instead.
            int32_t page = 1, unusedDpi = 0;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            showProgress(dialogs, QString());
            // The callback lifts the wait cursor while the modal page dialog is up and sets it
            // again afterwards. Choice 1 is a load error with its own message and icon; choice 2
            // ends with no message and no change.
            const int32_t choice =
                ChoosePdfPage(chosen, false, page, unusedDpi, [&dialogs](frmPDFPageSelect &dialog) {
                    QApplication::restoreOverrideCursor();
                    if (dialogs.ShowPdfPageDialog)
                        dialogs.ShowPdfPageDialog(dialog);
                    else
                        dialog.exec();
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                });
            QApplication::restoreOverrideCursor();
            if (choice == 1) {
                message = QStringLiteral("There was a problem loading this PDF file.");
                title = QStringLiteral("Error Loading File");
                icon = MsgFlags::Exclamation;
                break;
            }
            if (choice == 2)
                break;
            pdfPage = page;
            showProgress(dialogs, QStringLiteral("Loading Image..."));
            const QString folder = tempFolder();
            // A unique .bmp name in the temp folder, so an earlier render is not overwritten; the
            // tail deletes it whether or not the load succeeded.
            temporary = JoinPath(folder, UniqueFileName(folder, QStringLiteral(".bmp")));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Any nonzero code, whether 1 (open) or 2 (render/save), gives the same message; the
            // DPI passed here is the value stored in the record below.
            const int32_t rendered = RenderPdfPageToImage(
                chosen, page, NearestDpiOption(state.PRV_RetSourceImageDPI), temporary);
            QApplication::restoreOverrideCursor();
            if (rendered != 0) {
                message = QStringLiteral("There was a problem saving the image from the PDF "
                                         "file. The PDF file was not loaded as the background "
                                         "image.\r\n\r\nYou may need to reduce the DPI setting "
                                         "to a lower value.");
                break;
            }
            bitmap = temporary;
        }

        // The new picture is read before the old image goes, so a file that is no picture
        // leaves the editor as it was.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ErrorResult error;
        std::shared_ptr<engine::ImageDefinition> picture =
            engine::ImageDefinition::fromFile(bitmap, &error);
        QApplication::restoreOverrideCursor();
        // Decoded here too: a picture whose pixels cannot be decoded would show nothing and
        // save a blank bitmap, and the old image would already be gone.
        if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0 ||
            picture->image().isNull()) {
            if (!error.ok())
                LogLine(QStringLiteral("  - ") + error.ErrorText);
            message = LoadFailure;
            break;
        }
        // Only now, with the new picture decoded, is the old figure deleted and the IMAGES table
        // purged.
        if (current) {
            document.DeleteFigure(current);
            document.Purge(QStringLiteral("IMAGES"));
            current = nullptr;
        }
        // The layer is unfrozen and unlocked so the new figure can be shown and edited on it.
        engine::Layer *layer = document.Layers().Add(BackgroundImageLayerName);
        layer->setFrozen(false);
        layer->setLocked(false);
        auto *image = static_cast<engine::ImageFigure *>(
            document.AddFigure(engine::CreateFigure(engine::ObjectKind::Image)));
        image->setDefinition(picture);
        const PageInfo &info = state.FloorPlanInfo;
        // Landscape (orientation 2) takes the paper width as the page height. The image height is
        // that less twice the top margin: for example, an 11-unit portrait page with a 0.5 top
        // margin gives 10.
        const double pageHeight = info.PAPERORIENTATION == 2 ? info.PAPERWIDTH : info.PAPERHEIGHT;
        image->setLabel(BackgroundImageLabel(state.PageRow, state.PageColumn, state.PageNumber));
        image->setPenColor(engine::FigureColor::fromRgb(qRgb(255, 255, 255)));
        image->setPenStyle(5);
        image->setLayerName(BackgroundImageLayerName);
        image->setHeight(pageHeight - 2 * info.TOPMARGIN);
        image->setInsertionPoint(QPointF(state.PageRectangle.x1 + info.LEFTMARGIN,
                                         state.PageRectangle.y1 + info.TOPMARGIN));
        image->setRotation(0);
        // The record keeps the source path, the placement, the PDF page and the DPI in the image's
        // url; a later Browse reads the path back from it.
        BackgroundImageRecord record;
        record.SourceImagePath = chosen;
        record.SourceImageX = image->InsertionPoint().x();
        record.SourceImageY = image->InsertionPoint().y();
        record.SourceImageWidth = image->width();
        record.SourceImageRotation = image->Rotation();
        record.SourceImagePDFPageNumber = pdfPage;
        record.SourceImageDPI = NearestDpiOption(state.PRV_RetSourceImageDPI);
        image->setUrl(FormatBackgroundImageRecord(record));
        image->setHighLight(engine::DisplayState::Selected);
        OrderPageLayers(document);
        loaded = true;
    } while (false);

    showProgress(dialogs, QString());
    // The state and the remembered folder change only after a successful load, so a failure leaves
    // the previous source in place.
    if (loaded) {
        state.PRV_RetSourceImagePath = chosen;
        state.PRV_RetSourceImagePDFPageNumber = pdfPage;
        Settings().BackgroundImageFolder = QFileInfo(chosen).absolutePath();
    }
    if (!message.isEmpty())
        ShowMessage(message, icon, title);
    if (!temporary.isEmpty() && QFileInfo::exists(temporary))
        DeleteFileProcedure(temporary);
    return loaded;
}
