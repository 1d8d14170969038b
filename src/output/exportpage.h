// Building one export page (a copy of a project page in the export dialog's own drawing) and
// writing it as a PDF page or an image; the PDF page and figure writers. No widgets: the dialog
// passes its state and its preview drawing in.
#pragma once

#include "core/colortable.h"
#include "platform/engine/document.h"
#include "platform/engine/palette.h"
#include "platform/errorresult.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace pdf {
class PdfWriter;
}
namespace engine {
class ColourResolver;
}

// The result of building and writing one page.
namespace ExportResultCode {
constexpr int32_t Written = 0;
constexpr int32_t NothingOnPage = -1;
constexpr int32_t FailedWithText = -6;
constexpr int32_t ImageNotWritten = -7;
constexpr int32_t UnexpectedFailure = -8;
constexpr int32_t Cancelled = -10;
constexpr int32_t SeveralFailed = -99; // the export run: more than one page failed
} // namespace ExportResultCode

// The export dialog's members that building and writing read and write.
struct ExportState
{
    int32_t ExportType = 1; // 1 PDF, 4 image
    int32_t ImageHeight = 2000;
    int32_t ImageQuality = 75;
    bool EscapeKeyPressed = false;
    bool PageBuildBusy = false;
    // Colours of the export drawing's palette indexes: the program's, as on the canvas.
    engine::Palette palette = ProgramEnginePalette();

    // The dialog's services; empty ones do nothing.
    std::function<void()> ProcessEvents; // pending window events (Escape)
    std::function<void()> ShowPreview;   // zoom the preview to extents and show it
    std::function<void(const QString &caption, double step)> InitExportProgress;
    std::function<void(double value)> ShowExportProgress; // 0-100
    double ExportProgressValue = 0;
    double ExportProgressStep = 0;

    void StepExportProgress();
    double SetExportProgress(double value, double addition, const QString &caption);
};

// Builds page (category 1-6, page) of the open project into `drawing`, the dialog's own
// drawing, and writes it to folder/fileName when `write`. A PDF page that is written is not
// shown: it goes straight from the project into the file, and `drawing` keeps the preview it
// holds. Returns an ExportResultCode; the failure text is set with -6. The project's layers
// get their frozen and locked states back and its "temp_print" selection is emptied on every
// path.
int32_t BuildExportPage(ExportState &state, engine::Document &drawing, bool write, int32_t category,
                        int32_t page, const QString &folder, const QString &fileName,
                        QString &failureText);

// The category's page width (which 1) or height (which 2) in inches as oriented; 0 otherwise.
double GetOrientedPaperValue(int32_t category, int32_t which);
// "VDRECT", "VDCIRCLE", "VDARC", "VDELLIPSE" or "VDPOLYLINE".
bool IsFillableFigure(const engine::Figure &figure);

// Writes `drawing` (points, paper corner at the origin) as a one-page PDF at `path`. Code 0
// with an empty text when saved, 0 with the save failure text when the file could not be
// written, -10 when Escape was pressed before the figures were written.
ErrorResult WritePdfPage(ExportState &state, engine::Document &drawing, int32_t category,
                         double offsetX, double offsetY, const QString &path);

// Told of each part a broken-up figure of the drawing becomes, and the figure it came from.
using PartMade = std::function<void(const engine::Figure &from, const engine::Figure &part)>;

// A page written straight from the project's figures, without a copy of each in the drawing:
// `walk` hands every figure of the page to its argument in draw order, its own prepared
// figures and the drawing's (those that are broken up, written in their place), and is told
// through `partMade` which figure each part of the drawing stands for. `count` is how many
// figures the walk writes beside the drawing's, for the progress.
struct PdfPageFigures
{
    int count = 0;
    std::function<void(const std::function<void(engine::Figure &)> &write)> walk;
    PartMade partMade;
};
ErrorResult WritePdfPage(ExportState &state, engine::Document &drawing, int32_t category,
                         double offsetX, double offsetY, const QString &path,
                         const PdfPageFigures *straight);

// The fonts added to the PDF being written, by PDF font name (compared ignoring case).
struct PdfFontList
{
    std::vector<std::pair<int, QString>> entries;
    int FindCachedPdfFont(const QString &name) const;
    // The last name found, so that texts of one font in a row compare once.
    mutable QString lastName;
    mutable int lastId = 0;
    void CachePdfFont(const QString &name, int id) { entries.emplace_back(id, name); }
};

// Writes one simple figure (line, circle, rectangle, arc, text, image) onto the page.
void WritePdfEntity(pdf::PdfWriter &writer, PdfFontList &fonts, const engine::Document &drawing,
                    const engine::Palette &palette, engine::Figure &figure, double offsetX,
                    double offsetY, bool embedFonts);
// The same with the page's one colour resolver (of `drawing` and its palette), which keeps
// the layers it has looked up from figure to figure.
void WritePdfEntity(pdf::PdfWriter &writer, PdfFontList &fonts, const engine::Document &drawing,
                    const engine::ColourResolver &colours, engine::Figure &figure, double offsetX,
                    double offsetY, bool embedFonts);

// Helpers of the figure writer.
QString PdfDashPattern(int penStyle);
// Red, green and blue of an engine colour value (red in the low byte) as fractions of 1.
void PdfColorFractions(uint32_t colour, double &red, double &green, double &blue);
// Radians to degrees with two decimals; 360 or more gives 0; the sign of the input is kept.
double EngineAngleToDegrees(double radians);
// 6 gives 1 (centre), 2 gives 2 (right), others 0 (left).
int GetPDFTextHorizontalAlignFromVDAlign(int horJustify);
