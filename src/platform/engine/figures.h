// The figure kinds: line, polyline (per-vertex bulge), circle, arc, ellipse, rectangle
// and box, text, image, dimension and block reference.
#pragma once

#include "platform/engine/figure.h"
#include "platform/errorresult.h"

#include <QFont>
#include <QLineF>
#include <concepts>
#include <memory>
#include <type_traits>

namespace engine {

class ImageDefinition;
class TextStyle;

#define ENGINE_FIGURE_KIND_OVERRIDES                                                               \
public:                                                                                            \
    QPainterPath path() const override;                                                            \
    std::vector<QPointF> gripPoints() const override;                                              \
                                                                                                   \
protected:                                                                                         \
    void transformKind(const QTransform &matrix) override;                                         \
    QRectF computeBox() const override;                                                            \
                                                                                                   \
private:                                                                                           \
    friend struct FigureFields;

// "VDLINE". Grips: 0 start, 1 end.
class LineFigure : public Figure
{
    ENGINE_FIGURE_KIND_OVERRIDES
public:
    static constexpr bool IsKind(ObjectKind k) { return k == ObjectKind::Line; }
    LineFigure() : Figure(ObjectKind::Line) {}
    QPointF StartPoint() const { return m_start; }
    void setStartPoint(const QPointF &p);
    QPointF EndPoint() const { return m_end; }
    void setEndPoint(const QPointF &p);
    bool moveGrip(int grip, double dx, double dy) override;

private:
    QPointF m_start, m_end;
};

// One polyline vertex; the bulge belongs to the segment that starts here:
// tan(included angle / 4), positive = counter-clockwise.
struct PolyVertex
{
    QPointF point;
    double bulge = 0;
    friend bool operator==(const PolyVertex &, const PolyVertex &) = default;
};

// "VDPOLYLINE". Grip n = vertex n.
class PolylineFigure : public Figure
{
    ENGINE_FIGURE_KIND_OVERRIDES
public:
    static constexpr bool IsKind(ObjectKind k) { return k == ObjectKind::Polyline; }
    PolylineFigure() : Figure(ObjectKind::Polyline) {}
    int vertexCount() const { return int(m_vertices.size()); }
    QPointF vertex(int i) const; // (0,0) out of range
    bool setVertex(int i, const QPointF &p);
    void appendVertex(const QPointF &p, double bulge = 0);
    bool insertVertex(int i, const QPointF &p, double bulge = 0);
    bool removeVertex(int i);
    const std::vector<PolyVertex> &VertexList() const { return m_vertices; }
    void setVertexList(const std::vector<PolyVertex> &vertices);
    void setVertexList(const QPolygonF &points); // bulges 0
    double GetBulge(int i) const;                // 0 out of range
    bool SetBulge(int i, double bulge);
    bool closed() const { return m_closed; }
    void setClosed(bool closed);
    bool moveGrip(int grip, double dx, double dy) override;
    // The segment (from vertex i to i + 1, the closing one last) nearest the point, arcs
    // measured as arcs; -1 with fewer than two vertices. `distance` gets its distance.
    int NearestSegment(const QPointF &point, double *distance = nullptr) const;

    // The polyline as lines and arcs (detached figures with this one's common members).
    std::vector<std::unique_ptr<Figure>> explodeSegments() const;

private:
    std::vector<PolyVertex> m_vertices;
    bool m_closed = false;
};

// "VDCIRCLE". Grips: 0 centre, 1-4 quadrant points.
class CircleFigure : public Figure
{
    ENGINE_FIGURE_KIND_OVERRIDES
public:
    static constexpr bool IsKind(ObjectKind k) { return k == ObjectKind::Circle; }
    CircleFigure() : Figure(ObjectKind::Circle) {}
    QPointF CenterPoint() const { return m_centre; }
    void setCenterPoint(const QPointF &p);
    double Radius() const { return m_radius; }
    void setRadius(double r);

private:
    QPointF m_centre;
    double m_radius = 0;
};

// "VDARC": counter-clockwise from StartAngle to EndAngle. Grips: 0 centre, 1 start, 2 end.
class ArcFigure : public Figure
{
    ENGINE_FIGURE_KIND_OVERRIDES
public:
    static constexpr bool IsKind(ObjectKind k) { return k == ObjectKind::Arc; }
    ArcFigure() : Figure(ObjectKind::Arc) {}
    QPointF CenterPoint() const { return m_centre; }
    void setCenterPoint(const QPointF &p);
    double Radius() const { return m_radius; }
    void setRadius(double r);
    double StartAngle() const { return m_start; }
    void setStartAngle(double radians);
    double EndAngle() const { return m_end; }
    void setEndAngle(double radians);
    QPointF startPoint() const;
    QPointF endPoint() const;
    // The included angle, 0 < sweep <= 2 pi.
    double sweep() const;

private:
    QPointF m_centre;
    double m_radius = 0, m_start = 0, m_end = 0;
};

// "VDELLIPSE". A full ellipse when StartAngle == EndAngle (mod 2 pi); the angles are
// parameter angles measured from the major axis. Grips: 0 centre, 1 and 3 the ends of
// the major axis, 2 and 4 the ends of the minor axis.
class EllipseFigure : public Figure
{
    ENGINE_FIGURE_KIND_OVERRIDES
public:
    static constexpr bool IsKind(ObjectKind k) { return k == ObjectKind::Ellipse; }
    EllipseFigure() : Figure(ObjectKind::Ellipse) {}
    QPointF CenterPoint() const { return m_centre; }
    void setCenterPoint(const QPointF &p);
    double MajorLength() const { return m_major; } // semi-axis lengths
    void setMajorLength(double length);
    double MinorLength() const { return m_minor; }
    void setMinorLength(double length);
    double MajorAngle() const { return m_majorAngle; }
    void setMajorAngle(double radians);
    double StartAngle() const { return m_start; }
    void setStartAngle(double radians);
    double EndAngle() const { return m_end; }
    void setEndAngle(double radians);
    bool isFull() const;
    // The outline sampled into n segments (n + 1 points; closed for a full ellipse).
    QPolygonF sample(int n = 50) const;
    bool moveGrip(int grip, double dx, double dy) override;

private:
    QPointF m_centre;
    double m_major = 0, m_minor = 0, m_majorAngle = 0, m_start = 0, m_end = 0;
};

// "VDRECT" and "VDBOX". InsertionPoint is corner 0 (lower left before rotation);
// width and height are signed. Grips: 0 insertion corner, 1 opposite corner.
class RectFigure : public Figure
{
    ENGINE_FIGURE_KIND_OVERRIDES
public:
    static constexpr bool IsKind(ObjectKind k)
    {
        return k == ObjectKind::Rect || k == ObjectKind::Box;
    }
    explicit RectFigure(ObjectKind kind = ObjectKind::Rect) : Figure(kind) {}
    QPointF InsertionPoint() const { return m_insertion; }
    void setInsertionPoint(const QPointF &p);
    double width() const { return m_width; }
    void setWidth(double w);
    double height() const { return m_height; }
    void setHeight(double h);
    double Rotation() const { return m_rotation; }
    void setRotation(double radians);
    // Corners 0-3 counter-clockwise from the insertion point (2 is opposite).
    std::vector<QPointF> GetFigureOutline() const;
    bool moveGrip(int grip, double dx, double dy) override;

private:
    QPointF m_insertion;
    double m_width = 0, m_height = 0, m_rotation = 0;
};

// Horizontal justification codes (`HorJustify`).
namespace HorJustify {
constexpr int Left = 0;
constexpr int Right = 2;
constexpr int Center = 6;
} // namespace HorJustify
// Vertical justification codes (`VerJustify`); the program writes 8 on its texts.
namespace VerJustify {
constexpr int Baseline = 0;
constexpr int Bottom = 8; // the lowest point of the font (descent) on the insertion point
constexpr int Middle = 16;
constexpr int Top = 32;
} // namespace VerJustify

// How a text is laid out, for measuring and drawing alike: draw `text` with `font` at
// `origin` (the baseline start, drawing units), scaled by `scale` (drawing units per font
// unit, x stretched by the width factor), turned by `rotation` about the insertion point.
struct TextLayout
{
    QFont font;
    QString text;
    double scale = 1;
    double widthFactor = 1;
    QPointF insertion;
    double rotation = 0;
    QRectF localBox;     // box in font units relative to the baseline start, y down
    QPointF localOrigin; // baseline start relative to the insertion point, unrotated, y up
    // Corners 0-3 (lower left, lower right, upper right, upper left) in drawing units.
    std::vector<QPointF> corners;
};

// "VDTEXT". The height is the font size in inches; `width` is the width factor (1 =
// the font's own). The box comes from the font's metrics (Liberation/installed fonts).
// Grip 0 = insertion point.
class TextFigure : public Figure
{
    ENGINE_FIGURE_KIND_OVERRIDES
public:
    static constexpr bool IsKind(ObjectKind k) { return k == ObjectKind::Text; }
    TextFigure() : Figure(ObjectKind::Text) {}
    const QString &TextString() const { return m_text; }
    void setTextString(const QString &text);
    const QString &StyleName() const { return m_styleName; }
    void setStyleName(const QString &name);
    double height() const { return m_height; }
    void setHeight(double inches);
    double width() const { return m_widthFactor; }
    void setWidth(double factor);
    int HorJustify() const { return m_horJustify; }
    void setHorJustify(int code);
    int VerJustify() const { return m_verJustify; }
    void setVerJustify(int code);
    QPointF InsertionPoint() const { return m_insertion; }
    void setInsertionPoint(const QPointF &p);
    double Rotation() const { return m_rotation; }
    void setRotation(double radians);
    // The style flag word copied per text (bit 1 bold, 2 italic, 3 underline, 4 strikeout).
    int flag() const { return m_flag; }
    void setFlag(int flags);
    // Font face used when the text is outside a document or its style is missing.
    const QString &fontFace() const { return m_fontFace; }
    void setFontFace(const QString &face);

    // Takes a style's name and font face, so that a text outside any document measures
    // with the style's font too.
    void applyStyle(const TextStyle &style);

    // Font face and flags resolve through the document's text style when there is one.
    TextLayout layout() const;
    std::vector<QPointF> cornerPoints() const { return layout().corners; }

    bool hitTest(const QPointF &point, double tolerance) const override;

private:
    QString m_text, m_styleName = QStringLiteral("STANDARD");
    QString m_fontFace = QStringLiteral("Liberation Sans");
    double m_height = 0.2, m_widthFactor = 1, m_rotation = 0;
    int m_horJustify = HorJustify::Left, m_verJustify = VerJustify::Baseline, m_flag = 0;
    QPointF m_insertion;
};

// "VDIMAGE". Setting ImageFileName loads the picture and embeds it in the document
// ("" and "No Image Selected" show nothing). Keeps the bitmap's aspect: setting the
// height sets the width. Display is 25 with a picture, 9 without.
// Grips: 0 insertion corner, 1 opposite corner.
class ImageFigure : public Figure
{
    ENGINE_FIGURE_KIND_OVERRIDES
public:
    static constexpr bool IsKind(ObjectKind k) { return k == ObjectKind::Image; }
    static constexpr int DisplayPicture = 25;
    static constexpr int DisplayNone = 9;
    ImageFigure() : Figure(ObjectKind::Image) {}
    const QString &ImageFileName() const { return m_fileName; }
    // Loads the file (when not already in the document's image table) and embeds it.
    // A file that cannot be read leaves no picture and returns the error.
    ErrorResult setImageFileName(const QString &fileName);
    // The second text attribute: the source file the user chose.
    const QString &SourceFileName() const { return m_sourceName; }
    void setSourceFileName(const QString &name);
    QPointF InsertionPoint() const { return m_insertion; }
    void setInsertionPoint(const QPointF &p);
    double width() const { return m_width; }
    void setWidth(double w);
    double height() const { return m_height; }
    void setHeight(double h); // also sets the width from the picture's aspect
    double Rotation() const { return m_rotation; }
    void setRotation(double radians);
    int Display() const { return m_display; }
    void setDisplay(int value);
    // The picture, shared with the document's image table (nullptr when none).
    std::shared_ptr<ImageDefinition> definition() const { return m_definition; }
    void setDefinition(std::shared_ptr<ImageDefinition> definition);
    std::vector<QPointF> corners() const;
    bool moveGrip(int grip, double dx, double dy) override;

    bool hitTest(const QPointF &point, double tolerance) const override;

private:
    friend class Document;
    friend class BodyReader;
    friend class Figure; // copies and records share the picture
    QString m_fileName, m_sourceName;
    QPointF m_insertion;
    double m_width = 0, m_height = 0, m_rotation = 0;
    int m_display = DisplayNone;
    std::shared_ptr<ImageDefinition> m_definition;
};

// "VDDIMENSION". DimType 0 rotated (measured along Rotation), 1 aligned. Grips:
// 0 DefPoint1, 1 DefPoint2, 2 the text, 3 on the dimension line (moves LinePosition).
class DimensionFigure : public Figure
{
    ENGINE_FIGURE_KIND_OVERRIDES
public:
    static constexpr bool IsKind(ObjectKind k) { return k == ObjectKind::Dimension; }
    DimensionFigure();
    ~DimensionFigure() override;
    int DimType() const { return m_dimType; }
    void setDimType(int type);
    QPointF DefPoint1() const { return m_def1; }
    void setDefPoint1(const QPointF &p);
    QPointF DefPoint2() const { return m_def2; }
    void setDefPoint2(const QPointF &p);
    QPointF LinePosition() const { return m_linePos; }
    void setLinePosition(const QPointF &p);
    double DimLength() const;                            // measured, read only
    const QString &dimText() const { return m_dimText; } // override; "" = measured
    void setDimText(const QString &text);
    const QString &StyleName() const { return m_styleName; }
    void setStyleName(const QString &name);
    double Rotation() const { return m_rotation; }
    void setRotation(double radians);
    bool moveGrip(int grip, double dx, double dy) override;

    // The direction the dimension measures along (radians).
    double measureAngle() const;
    // The shown text: dimText, or the length in inches with two decimals.
    QString shownText() const;
    // Lines (extension and dimension lines, arrows) and the text, as detached simple
    // figures with this one's common members.
    std::vector<std::unique_ptr<Figure>> explodeParts() const;

    // The parts' geometry as drawn: the extension lines, the dimension line and the arrow
    // strokes, and the text laid out with the document's styles. Worked out at the first
    // use and kept: every redraw of a plan draws its dimensions again, so they are built
    // anew only when the dimension, its document or that document's styles change.
    struct Parts
    {
        static constexpr int LineCount = 7;
        QLineF lines[LineCount];
        QString text, textStyle;
        double textHeight = 0, textRotation = 0;
        QPointF textInsertion;
        TextLayout textLayout; // the face of the text style where the document has one
        QRectF textBox;        // the text's box measured outside any document
    };
    const Parts &parts() const;
    // The text of `parts()` as a detached text without this one's common members.
    std::unique_ptr<TextFigure> textPart() const;

private:
    struct PartsCache;
    int m_dimType = 0;
    QPointF m_def1, m_def2, m_linePos;
    QString m_dimText, m_styleName = QStringLiteral("Standard");
    double m_rotation = 0;
    mutable std::unique_ptr<PartsCache> m_parts;
};

// "VDINSERT": a reference to a block, placed by the block's base point.
// Grip 0 = insertion point.
class InsertFigure : public Figure
{
    ENGINE_FIGURE_KIND_OVERRIDES
public:
    static constexpr bool IsKind(ObjectKind k) { return k == ObjectKind::Insert; }
    InsertFigure() : Figure(ObjectKind::Insert) {}
    const QString &BlockName() const { return m_blockName; }
    void setBlockName(const QString &name);
    QPointF InsertionPoint() const { return m_insertion; }
    void setInsertionPoint(const QPointF &p);
    double Xscale() const { return m_xscale; }
    void setXscale(double s);
    double Yscale() const { return m_yscale; }
    void setYscale(double s);
    double Rotation() const { return m_rotation; }
    void setRotation(double radians);
    bool visible() const { return m_visible; }
    void setVisible(bool on);

    // The block this names in the figure's document (nullptr when detached or missing).
    Block *referencedBlock() const;
    // Block coordinates -> drawing coordinates.
    QTransform blockTransform() const;

    bool hitTest(const QPointF &point, double tolerance) const override;

private:
    QString m_blockName;
    QPointF m_insertion;
    double m_xscale = 1, m_yscale = 1, m_rotation = 0;
    bool m_visible = true;
};

#undef ENGINE_FIGURE_KIND_OVERRIDES

// Down-casts by kind; nullptr when the figure is of another kind. A figure's kind is fixed
// when it is made and names its class, so the kind decides without a run-time type lookup
// (figures are cast one by one in every pass over a drawing).
template <class T>
concept KindTaggedFigure = requires(ObjectKind k)
{
    {
        std::remove_const_t<T>::IsKind(k)
        } -> std::same_as<bool>;
};
template <class T> T *figure_cast(Figure *f)
{
    if constexpr (KindTaggedFigure<T>)
        return f && T::IsKind(f->kind()) ? static_cast<T *>(f) : nullptr;
    else
        return dynamic_cast<T *>(f);
}
template <class T> const T *figure_cast(const Figure *f)
{
    if constexpr (KindTaggedFigure<T>)
        return f && std::remove_const_t<T>::IsKind(f->kind()) ? static_cast<const T *>(f) : nullptr;
    else
        return dynamic_cast<const T *>(f);
}

} // namespace engine
