// The figure: common members of every drawing figure (records, pen, fill, display
// state, extended properties) and the operations every kind has.
#pragma once

#include "platform/engine/enginetypes.h"
#include "platform/engine/figurerecord.h"
#include "platform/engine/xproperty.h"
#include "platform/errorresult.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVariant>
#include <memory>
#include <vector>

namespace engine {

class Document;
class Block;
class BinaryWriter;
class BinaryReader;

class Figure
{
public:
    virtual ~Figure();
    Figure(const Figure &) = delete;
    Figure &operator=(const Figure &) = delete;

    ObjectKind kind() const { return m_kind; }
    // Upper-case type name: "VDLINE", "VDPOLYLINE", "VDRECT", "VDINSERT", ...
    QString Type() const;
    static QString typeNameOf(ObjectKind kind);
    // Rectangles, boxes, circles, ellipses, polylines and arcs can be filled.
    bool isFillable() const;

    // --- Records ---------------------------------------------------------------------
    // Unique within a document, kept through save and open; "" while outside a document.
    // The usual handle (upper-case hex) is kept as its number, any other as its text.
    QString handle() const;
    bool hasHandle() const { return m_handle != 0 || (m_rare && !m_rare->handleText.isEmpty()); }
    // The usual handle's number (0 for none or a handle kept as text).
    quint64 handleNumber() const { return m_handle; }
    const QString &Label() const { return m_label; }
    void setLabel(const QString &text);
    const QString &url() const { return m_url; }
    void setUrl(const QString &text);
    const QString &ToolTip() const { return rare().toolTip; }
    void setToolTip(const QString &text);
    const QString &LayerName() const { return *m_layerName; }
    void setLayerName(const QString &name);

    // --- Pen ---------------------------------------------------------------------------
    const FigureColor &PenColor() const { return m_penColor; }
    void setPenColor(const FigureColor &color);
    int PenStyle() const { return m_penStyle; }
    void setPenStyle(int style);
    double PenWidth() const { return m_penWidth; } // inches, 0 = thinnest
    void setPenWidth(double inches);
    // Line weight in hundredths of a millimetre, derived from the pen width (read only).
    int LineWeight() const;

    // --- Fill and hatch (kept for every kind, used by the fillable ones) ----------------
    int FillMode() const { return m_fillMode; }
    void setFillMode(int mode);
    const FigureColor &FillColor() const { return m_fillColor; }
    void setFillColor(const FigureColor &color);
    const FigureColor &FillBkColor() const { return rare().fillBkColor; }
    void setFillBkColor(const FigureColor &color);
    const QString &HatchBlock() const { return rare().hatchBlock; }
    void setHatchBlock(const QString &pattern);
    double HatchScale() const { return rare().hatchScale; }
    void setHatchScale(double scale);
    double HatchAngle() const { return rare().hatchAngle; } // radians, absolute
    void setHatchAngle(double radians);

    // --- Display (never sets the modified flag) ----------------------------------------
    int HighLight() const { return m_highLight; } // DisplayState
    void setHighLight(int state);
    bool ShowGrips() const { return m_showGrips; }
    void setShowGrips(bool on);
    bool isDrawn() const { return m_highLight != DisplayState::Hidden; }

    // --- Extended properties -----------------------------------------------------------
    XPropertyList &XProperties() { return rareForWrite().xprops; }
    const XPropertyList &XProperties() const { return rare().xprops; }

    // --- Members by name (case-insensitive), for the Parts that address them by name ----
    // Points are QPointF, colours FigureColor, "PenColor.ColorIndex" an int. An unknown
    // name gives an invalid QVariant; a write of an unknown or read-only member, or of a
    // value that does not convert, returns false and changes nothing.
    QVariant GetMember(const QString &name) const;
    bool SetMember(const QString &name, const QVariant &value);
    // The member names of this kind (common ones first).
    QStringList memberNames() const;

    // --- Geometry ----------------------------------------------------------------------
    // Bounding box (xmin, ymin, xmax, ymax), rotation included, pen width excluded.
    QRectF GetBoundingBox() const;
    // Outline in drawing units (y up). Texts give their rotated box, images their frame,
    // inserts the outlines of the block's figures; closed subpaths for fillable kinds.
    virtual QPainterPath path() const = 0;
    // True when the point lies within `tolerance` of the outline, or inside a filled one.
    virtual bool hitTest(const QPointF &point, double tolerance) const;
    // Grip points in the numbering the callers rely on.
    virtual std::vector<QPointF> gripPoints() const = 0;
    // The grip within `tolerance` of the point (the nearest), -1 when none.
    int gripAt(const QPointF &point, double tolerance) const;
    // Moves grip `grip` by (dx, dy); false for an unknown grip.
    virtual bool moveGrip(int grip, double dx, double dy);

    // Recomputes the geometry and bounding box after changes (setters already do this;
    // kept for callers that call it after a change).
    void Update();
    // The document this figure is in (nullptr while detached).
    Document *document() const { return m_document; }
    // The block holding this figure, nullptr when it is in the figure list or detached.
    Block *block() const { return m_block; }

    // --- Operations --------------------------------------------------------------------
    // A detached copy with every member and extended property, no handle.
    std::unique_ptr<Figure> Copy() const;
    void Move(const QPointF &from, const QPointF &to);
    void Rotate(double radians, const QPointF &centre); // keeps HatchAngle and Label
    void Scale(const QPointF &base, double sx, double sy);
    // Similarity transforms (move, rotate, uniform scale, mirror) are exact for every
    // kind; a shear is applied to the defining points.
    void Transform(const QTransform &matrix);
    // Intersection points with another figure; extend = true treats lines as infinite.
    std::vector<QPointF> IntersectWith(const Figure &other, bool extend = false) const;
    // Takes every common member and extended property of another figure (not the handle).
    void copyCommonFrom(const Figure &other);

    // Figures come from size-class pools rather than one heap block each: a drawing of many
    // small figures then holds no per-block overhead and touches fewer pages when opened.
    static void *operator new(std::size_t size);
    static void operator delete(void *p, std::size_t size);
    // Bytes of figures in the pools' large chunks, which the system maps beside the heap.
    static std::size_t poolBytesOutsideHeap();

    // --- Records -----------------------------------------------------------------------
    // The complete record: kind, handle, block, draw-order place, every member and
    // extended property. Equal records mean nothing changed.
    FigureRecord record() const;
    // Takes back the members and extended properties of a record of this kind (the
    // handle and place stay), notifying once. Refused, changing nothing, for a record of
    // another kind, damaged data, or a block reference that would make its block
    // contain itself.
    ErrorResult restore(const FigureRecord &record);

protected:
    explicit Figure(ObjectKind kind);
    // Marks a content change: sets the document's modified flag and re-indexes.
    void changed();
    // Marks a display-only change: redraw only.
    void displayChanged();

    // The kind's part of a transform (member access, copies and the file go through
    // the kind's field table).
    virtual void transformKind(const QTransform &matrix) = 0;
    // The bounding box, computed without building the path where a kind can.
    virtual QRectF computeBox() const;

private:
    // Members most figures leave at their defaults, kept apart so that a plain figure does
    // not carry them; allocated at the first write of a value. (Label and url are not among
    // them: nearly every figure of a plan carries both.)
    struct Rare
    {
        explicit Rare(Figure *owner) : xprops(owner) {}
        QString toolTip, hatchBlock;
        QString handleText; // a handle that is not the usual upper-case hex
        XPropertyList xprops;
        FigureColor fillBkColor = FigureColor::byLayer();
        double hatchScale = 1;
        double hatchAngle = 0;
        // From the figures' pools too: most figures of a plan carry a label.
        static void *operator new(std::size_t size);
        static void operator delete(void *p, std::size_t size);
    };
    static const Rare &defaultRare();
    const Rare &rare() const { return m_rare ? *m_rare : defaultRare(); }
    Rare &rareForWrite();

    friend class Document;
    friend class DimensionFigure; // measures its text parts with the document's styles
    friend class Block;
    friend class FigureList;
    friend class DocumentFile;
    friend class BodyReader;
    friend class BodyWriter;
    friend class XPropertyList;
    friend class XProperty;
    friend class SpatialIndex;
    friend class Selection;
    friend class SelectionList;
    friend struct FigureFields;
    friend struct FigureCodec;

    // The handle as text to the file and the handle table; "" for none.
    void setHandle(const QString &text);

    // Laid out small: a plain figure carries no texts of its own, and its layer name is
    // shared with every figure on that layer.
    ObjectKind m_kind;
    int m_penStyle = 0;
    quint64 m_handle = 0; // the usual handle's number; 0 = none or kept as text
    const QString *m_layerName;
    FigureColor m_penColor = FigureColor::byLayer();
    FigureColor m_fillColor = FigureColor::byLayer();
    double m_penWidth = 0;
    int m_fillMode = 0;
    int m_highLight = DisplayState::Drawn;
    QString m_label, m_url;
    std::unique_ptr<Rare> m_rare;

    Document *m_document = nullptr;
    Block *m_block = nullptr;
    mutable QRectF m_box;
    // Spatial index bookkeeping (owned by the document): where the figure sits in the index.
    quint64 m_indexCell = 0;
    int m_order = 0;        // position in the figure list, kept by FigureList
    int m_inSelections = 0; // how many named selections hold it (cheap removal)
    int8_t m_indexLevel = 0;
    bool m_showGrips = false;
    mutable bool m_boxValid = false;
    bool m_indexed = false;
    bool m_indexDirty = false;
};

// The one shared copy of a layer name, kept for the life of the process (layer names are
// few, figures many).
const QString *sharedLayerName(const QString &name);
// The usual handle's text of a number, and the number of a text (0 when it is not the
// usual upper-case hex).
QString handleText(quint64 number);
quint64 handleNumberOf(const QString &handle);

// Makes a detached figure of a factory kind (2, 3, 5, 6, 8, 9, 10, 11, 17, 30, 31);
// nullptr for any other code.
std::unique_ptr<Figure> CreateFigure(int kind);
std::unique_ptr<Figure> CreateFigure(ObjectKind kind);
// The kind of a type name ("VDRECT" -> Rect), compared upper-cased; nullopt if unknown.
std::optional<ObjectKind> kindFromTypeName(const QString &typeName);

} // namespace engine
