// A compact one-page PDF writer: a content stream of drawing operators (written only when the
// pen, fill, dash or font changes), numbers in short form, streams deflated by libdeflate,
// TrueType fonts embedded as subsets (harfbuzz) or referenced by name, images, and the six
// document information entries.
#pragma once

#include "platform/errorresult.h"

#include <QByteArray>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QString>
#include <memory>
#include <vector>

struct libdeflate_compressor;

namespace pdf {

// Document information entries, numbered as the export settings number them.
namespace InfoField {
constexpr int Author = 1;
constexpr int Title = 2;
constexpr int Subject = 3;
constexpr int Keywords = 4;
constexpr int Creator = 5;
constexpr int Producer = 6;
} // namespace InfoField

// Shape options: outline only, fill only, or fill and outline.
namespace ShapeOption {
constexpr int Outline = 0;
constexpr int Fill = 1;
constexpr int FillAndOutline = 2;
} // namespace ShapeOption

// How streams are compressed (the benchmark compares them; the program uses Fast).
enum class Compression { None, Zlib, Fast };

// "Face", or "Face [Bold]", "Face [Italic]", "Face [BoldItalic]".
QString PdfFontName(const QString &face, bool bold, bool italic);
// The face and flags of such a name.
void SplitPdfFontName(const QString &name, QString *face, bool *bold, bool *italic);
// The font file that the system's font configuration gives for a face (the same match the
// screen's text uses); "" when none.
QString FindFontFile(const QString &face, bool bold, bool italic, int *faceIndex = nullptr);

class PdfWriter
{
public:
    PdfWriter();
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    void setCompression(Compression compression) { m_compression = compression; }

    // Page size in points (72 per inch); y runs up from the lower-left corner.
    void SetPageDimensions(double width, double height);
    double pageWidth() const { return m_pageWidth; }
    double pageHeight() const { return m_pageHeight; }

    // --- Fonts: a font id above 0, or 0 when no font file is found --------------------------
    // Embedded fonts carry only the glyphs used; a font that is not embedded is named with
    // its widths, and characters outside Windows-1252 show as "?".
    int AddTrueTypeFont(const QString &pdfFontName, bool embed);
    void SelectFont(int fontId);
    void SetTextSize(double points);
    void SetTextColor(double red, double green, double blue);
    // 0 left, 1 centre, 2 right of the point.
    void SetTextAlign(int alignment);
    // Text on its baseline at (x, y), turned by `angle` degrees about that point, aligned by
    // the text alignment, stretched across by `widthFactor`.
    void DrawRotatedText(double x, double y, double angle, const QString &text,
                         double widthFactor = 1.0);
    // Advance of a text in the selected font and size (points, before any stretching).
    double TextWidth(const QString &text) const;

    // --- Pen and fill -------------------------------------------------------------------------
    void SetLineWidth(double points);
    void SetLineColor(double red, double green, double blue);
    void SetFillColor(double red, double green, double blue);
    // Dash and gap lengths in points ("36 18"); an empty or unusable pattern gives a solid line.
    void SetLineDash(const QString &pattern);
    void SetLineDash(const std::vector<double> &pattern);
    void SetSolidLine();
    // 0 butt, 1 round.
    void SetLineCap(int cap);

    // --- Shapes -------------------------------------------------------------------------------
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawCircle(double x, double y, double radius, int option);
    // Corner at (x, y), turned by `angle` degrees about it.
    void DrawRotatedBox(double x, double y, double width, double height, double angle, int option);
    // Counter-clockwise from `startAngle` to `endAngle` (degrees from the x axis); equal angles
    // draw the full circle. An angle that is not a finite number draws nothing and makes the
    // save fail with the reason.
    void DrawArc(double x, double y, double radius, double startAngle, double endAngle);

    // A path of lines and curves (closed subpaths stay closed), filled and/or outlined.
    void DrawPath(const QPainterPath &path, int option);
    // Many separate lines stroked as one path with the current pen.
    void DrawLines(const std::vector<QLineF> &lines);

    // Until EndClip, drawing shows only inside `path` (its own fill rule); the pen and fill
    // set inside are forgotten at EndClip. Clips nest.
    void BeginClip(const QPainterPath &path);
    void EndClip();

    // --- Images ------------------------------------------------------------------------------
    // An image id above 0; 0 for a null image.
    int AddImage(const QImage &image);
    int AddImageFromFile(const QString &path);
    void SelectImage(int imageId);
    // The selected image with its lower-left corner at (x, y), turned by `angle` degrees.
    void DrawRotatedImage(double x, double y, double width, double height, double angle);

    // --- Document -----------------------------------------------------------------------------
    void SetInformation(int field, const QString &text);
    QString information(int field) const;
    // The whole file.
    QByteArray document();
    // The whole file as pieces, in order: the deflated pieces of the page's operators are
    // handed on as they are, not copied into one array.
    std::vector<QByteArray> documentPieces();
    // Writes through a temporary file renamed over `path`; an old file stays on failure.
    ErrorResult SaveToFile(const QString &path);

    // Operators written to the content stream so far, when uncompressed (for tests of the
    // state caching).
    const QByteArray &contentStream() const { return m_content; }

private:
    struct Font;
    struct Image;
    struct State
    {
        double lineWidth = 1, lineR = 0, lineG = 0, lineB = 0, fillR = 0, fillG = 0, fillB = 0;
        int cap = 0;
        std::vector<double> dash;
        friend bool operator==(const State &, const State &) = default;
    };

    struct Saved
    {
        State have;
        bool strokeColorSet, fillColorSet, widthSet;
    };
    void pathElements(const QPainterPath &path);
    void flushStrokeState();
    void flushFillState();
    void num(double value);
    void op(const char *text);
    void point(double x, double y);
    void rotatedCorners(double x, double y, double width, double height, double angle);
    void paint(int option);
    void arcSegments(double cx, double cy, double r, double a0, double a1, bool moveFirst,
                     bool closePath = false);
    QByteArray compress(const QByteArray &data) const;
    // libdeflate's compressor at the fast level, made once for the writer's streams.
    libdeflate_compressor *fastCompressor() const;

    Compression m_compression = Compression::Fast;
    double m_pageWidth = 612, m_pageHeight = 792;
    QByteArray m_content; // operators not yet deflated
    QString m_error;      // the first drawing call that was refused; the save reports it
    std::vector<QByteArray> m_packedContent; // earlier operators, deflated piece by piece
    State m_want, m_have;
    bool m_strokeColorSet = false, m_fillColorSet = false, m_widthSet = false;
    std::vector<Saved> m_clips; // the state written before each open clip
    std::vector<std::unique_ptr<Font>> m_fonts;
    std::vector<std::unique_ptr<Image>> m_images;
    int m_font = 0, m_image = 0, m_align = 0;
    double m_textSize = 12;
    double m_textR = 0, m_textG = 0, m_textB = 0;
    QString m_info[7];
    mutable libdeflate_compressor *m_compressor = nullptr;
};

} // namespace pdf
