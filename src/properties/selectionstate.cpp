// Gathering the common values of a named selection into `CurrentSelection`. The figures are
// read once into a list of what the gatherers need; each gatherer then walks that list, so a
// whole gathering reads every figure once and a gatherer called alone reads it once too.
#include "properties/selectionstate.h"

#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "core/colortable.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "editing/circuitcount.h"
#include "editing/selection.h"
#include "inventory/figureitems.h"
#include "inventory/itemlists.h"
#include "inventory/labelfields.h"
#include "platform/engine/block.h"
#include "platform/engine/colours.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/selection.h"
#include "platform/engine/styles.h"
#include "platform/helper/klvdll.h"

#include <QLineF>
#include <QLocale>
#include <QVarLengthArray>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

using engine::ObjectKind;

// Item kind codes compared with Label field KindCode. SmartBlockKind and GraphicObjectKind make
// ScaleReferenceOf read the main inventory item and make ScaleValueOf read the insert's X scale.
constexpr int32_t SmartBlockKind = KindCode::SmartBlock;
constexpr int32_t GraphicObjectKind = KindCode::GraphicObject;
constexpr int32_t WireKind = KindCode::Wire;
// Joins the common, quantity and uncommon lists that AdditionalItemsOf returns.
const QString ItemDelimiter = QStringLiteral(";");

// Text-box part codes of a figure's url.
enum Part : int32_t {
    // NoPart is what Collect stores for a figure with an empty url. Gatherers use it to tell a
    // loose figure from a text-box part.
    NoPart = 0,
    PrimaryText = 1,
    SecondaryText = 2,
    Boundary = 3,
    Background = 4
};

// Rounds to the nearest whole number under the current rounding mode. The -1 and -2 markers of the
// walks pass through unchanged: Whole(-2.0) is -2.
int32_t Whole(double v)
{
    return static_cast<int32_t>(std::lrint(v));
}

// What the gatherers read of one figure, its Label split once.
struct GatherFigure
{
    // Taken from the selection as it stood when Collect ran. Gatherers cast it to the engine type
    // its kind or Label names.
    engine::Figure *figure = nullptr;
    ObjectKind kind{};
    int32_t part = NoPart;
    // Views into the figure's Label, split once so no gatherer splits it again. Up to 24 fields
    // fit without a heap allocation.
    QVarLengthArray<QStringView, 24> fields;
    // Label fields 1 to 6 as whole numbers, read once.
    std::array<int32_t, 6> wholeFields{};

    // Fields are numbered from 1. A number outside 1 to size gives an empty view, so a short Label
    // reads as empty trailing fields. For Label "4,7", text(3) is empty.
    QStringView text(int32_t n) const
    {
        return n >= 1 && n <= fields.size() ? fields[n - 1] : QStringView();
    }
    // Parsed on each call; only fields 1 to 6 are cached as whole numbers.
    double number(int32_t n) const { return FieldNumber(text(n)); }
    // Fields 1 to 6 come from the cache filled in Collect. Any other field is parsed again on each
    // call.
    int32_t whole(int32_t n) const
    {
        return n >= 1 && n <= 6 ? wholeFields[size_t(n - 1)] : FieldWholeNumber(text(n));
    }
    // Label field 3 with the wire tools' codes read as wires.
    int32_t itemKind() const
    {
        // The codes -12, -13 and -14 all collapse to WireKind, so KindsOf and VariantsOf group
        // them with wires instead of counting them as drawing tools.
        const int32_t k = whole(LabelField::KindCode);
        return k == -12 || k == -13 || k == -14 ? WireKind : k;
    }
    // Compares the engine kind stored at collection, not the Label's kind code.
    bool is(ObjectKind k) const { return kind == k; }
};
using GatherFigures = std::vector<GatherFigure>;

// The figures of the named selection of the project drawing; nullopt when there is no such
// selection or it is empty.
std::optional<GatherFigures> Collect(const QString &selectionName)
{
    // A missing selection and a selection with no figures both give nullopt. Every gatherer then
    // falls back to its "none" value.
    const engine::Selection *s = ProjectDocument().Selections().FindName(selectionName);
    if (!s || s->count() == 0)
        return std::nullopt;
    GatherFigures out;
    // Reserves for the item count; null items skipped below leave the list shorter.
    out.reserve(size_t(s->count()));
    for (int i = 0; i < s->count(); ++i) {
        engine::Figure *f = s->item(i);
        // Null items are dropped. If all of them are null, the empty check below still returns
        // nullopt.
        if (!f)
            continue;
        GatherFigure g;
        g.figure = f;
        g.kind = f->kind();
        // The url's text-box part code; a figure with no url counts as a loose figure.
        g.part = f->url().isEmpty() ? NoPart : ISOBJECTPARTOFTEXTBOX(f->url());
        // Splits on commas with empty parts kept: "1,2,,4" gives four fields, the third empty.
        // Field numbers therefore stay aligned with the Label's positions.
        for (QStringView field : QStringView(f->Label()).split(u','))
            g.fields.append(field);
        // Caches fields 1 to 6 as whole numbers, because most gatherers read the kind and category
        // fields of every figure.
        for (int32_t n = 1; n <= 6; ++n)
            g.wholeFields[size_t(n - 1)] = FieldWholeNumber(g.text(n));
        out.push_back(std::move(g));
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

// How a gatherer treats a figure.
enum class Visit { Count, Skip, End };

// The common-value walk: the first counted value, -1 when a later one differs, -2 when there
// is none or a figure ends the walk. `same` compares two values.
template <class T, class Classify, class Same>
std::optional<T> CommonValue(const GatherFigures &figures, Classify classify, Same same,
                             bool &mixed)
{
    // The result is the first counted value. Later values are only compared with it, so a mixed
    // walk still returns the first value together with mixed = true.
    std::optional<T> result;
    mixed = false;
    for (const GatherFigure &g : figures) {
        T v{};
        const Visit visit = classify(g, v);
        if (visit == Visit::End) {
            // An ending figure discards everything counted so far. Figures valued 5 then one that
            // ends give nullopt, not 5; `mixed` is cleared so callers see "not set".
            mixed = false;
            return std::nullopt;
        }
        if (visit == Visit::Skip)
            continue;
        // Once `mixed` is set, no further comparisons run, but later figures are still classified,
        // because one of them can still end the walk.
        if (!result)
            result = v;
        else if (!mixed && !same(*result, v))
            mixed = true;
    }
    return result;
}

// Maps the walk to numbers: nothing counted gives NotSetValue, and differing values give
// MixedValue. Values 2, 2, 3 give MixedValue; values 2, 2 give 2.
template <class Classify> double CommonNumber(const GatherFigures &figures, Classify classify)
{
    bool mixed = false;
    const auto r = CommonValue<double>(
        figures, classify, [](double a, double b) { return a == b; }, mixed);
    if (!r)
        return NotSetValue;
    return mixed ? MixedValue : *r;
}

// Lengths compare after rounding both to 3 decimals; the first is kept as measured.
double Round3(double v)
{
    // 1.2344 becomes 1.234 and 1.2346 becomes 1.235. So lengths 1.2341 and 1.2344 count as equal,
    // while 1.2344 and 1.2346 do not.
    return std::round(v * 1000.0) / 1000.0;
}

// Like CommonNumber, except equality is tested on the rounded values. The returned length keeps
// the first figure's unrounded measure.
template <class Classify> double CommonLengthOf(const GatherFigures &figures, Classify classify)
{
    bool mixed = false;
    const auto r = CommonValue<double>(
        figures, classify, [](double a, double b) { return Round3(a) == Round3(b); }, mixed);
    if (!r)
        return NotSetValue;
    return mixed ? MixedValue : *r;
}

// Inserts, images and texts end the fill-type walk and, together with dimensions, the pen walks.
bool IsInsertImageOrText(const GatherFigure &g)
{
    return g.is(ObjectKind::Insert) || g.is(ObjectKind::Image) || g.is(ObjectKind::Text);
}

// Gives the palette index as a double, so colour walks share CommonNumber with the other numeric
// gatherers.
double ColorIndexOf(const engine::FigureColor &c)
{
    return c.ColorIndex();
}

// --- Gatherers over the collected figures ---------------------------------------------

double ArcBulgeOf(const GatherFigures &figures)
{
    // Every figure must be a polyline whose kind code is -6; any other figure makes the whole
    // result NotSetValue. Only the bulge of segment 0 is compared.
    return CommonNumber(figures, [](const GatherFigure &g, double &v) {
        if (!g.is(ObjectKind::Polyline) || g.whole(LabelField::KindCode) != -6)
            return Visit::End;
        v = static_cast<const engine::PolylineFigure *>(g.figure)->GetBulge(0);
        return Visit::Count;
    });
}

double WireBulgeOf(const GatherFigures &figures)
{
    // Needs every figure to be a polyline with the wire kind code and the Sweeping variant. As
    // with arcs, segment 0's bulge stands for the figure.
    return CommonNumber(figures, [](const GatherFigure &g, double &v) {
        if (!g.is(ObjectKind::Polyline) || g.whole(LabelField::KindCode) != WireKind ||
            g.whole(LabelField::WireVariant) != WireVariant::Sweeping)
            return Visit::End;
        v = static_cast<const engine::PolylineFigure *>(g.figure)->GetBulge(0);
        return Visit::Count;
    });
}

// The colour of one figure a colour row shows: `colour` is set for a counted figure.
using ColourPick = Visit (*)(const GatherFigure &g, const engine::FigureColor *&colour);

// An image ends the pen row. A text box is judged only by its background part: its text and
// boundary parts are skipped, and a loose figure counts its pen colour.
Visit PenColourPick(const GatherFigure &g, const engine::FigureColor *&colour)
{
    if (g.is(ObjectKind::Image))
        return Visit::End;
    if (g.part != NoPart && g.part != Background)
        return Visit::Skip;
    colour = &g.figure->PenColor();
    return Visit::Count;
}

// Inserts and images end the fill row. A text box's primary text adds its pen colour here, so the
// text colour and loose figures' fill colours share one row.
Visit FillColourPick(const GatherFigure &g, const engine::FigureColor *&colour)
{
    if (g.is(ObjectKind::Insert) || g.is(ObjectKind::Image))
        return Visit::End;
    if (g.part == PrimaryText) {
        colour = &g.figure->PenColor(); // the text colour
        return Visit::Count;
    }
    if (g.part != NoPart)
        return Visit::Skip;
    colour = &g.figure->FillColor();
    return Visit::Count;
}

Visit FillBkColourPick(const GatherFigure &g, const engine::FigureColor *&colour)
{
    if (g.is(ObjectKind::Insert) || g.is(ObjectKind::Image))
        return Visit::End;
    if (g.part == Background) {
        // The box's back colour: the colour its solid fill paints (the fill back colour when
        // one is set, else the fill colour).
        const engine::FigureColor &bk = g.figure->FillBkColor();
        // A back colour index from 0 to 255 is used as set. Any other index, for example -1, falls
        // back to the fill colour, the colour that the code comment above says a solid fill
        // paints.
        colour = bk.ColorIndex() >= 0 && bk.ColorIndex() < 256 ? &bk : &g.figure->FillColor();
        return Visit::Count;
    }
    if (g.part != NoPart)
        return Visit::Skip;
    // A loose figure always counts its own fill back colour, whatever its index.
    colour = &g.figure->FillBkColor();
    return Visit::Count;
}

// The common palette index of the picked colours.
double CommonColourIndex(const GatherFigures &figures, ColourPick pick)
{
    // Index only, with no resolving. The stand-alone pen and fill getters use this, while a full
    // gathering uses CommonColourRow.
    return CommonNumber(figures, [pick](const GatherFigure &g, double &v) {
        const engine::FigureColor *colour = nullptr;
        const Visit visit = pick(g, colour);
        if (visit == Visit::Count)
            v = ColorIndexOf(*colour);
        return visit;
    });
}

// The common palette index of the picked colours and the one colour the canvas draws them in,
// resolved as the canvas resolves them (unset when they differ or no figure carries one), in
// one walk.
struct ColourRow
{
    double Index = NotSetValue;
    std::optional<QRgb> Shown;
};

// Tracks the index and the drawn colour separately. Two figures with index 3 on layers that
// resolve differently give Index 3 and no Shown. Indices 3 and 5 that resolve to one colour give
// MixedValue and a Shown colour.
ColourRow CommonColourRow(const GatherFigures &figures, ColourPick pick,
                          const engine::ColourResolver &colours)
{
    std::optional<double> index;
    QRgb shown = 0;
    bool indexMixed = false, shownMixed = false;
    for (const GatherFigure &g : figures) {
        const engine::FigureColor *colour = nullptr;
        const Visit visit = pick(g, colour);
        // An ending figure gives the default row: Index NotSetValue and no Shown colour.
        if (visit == Visit::End)
            return {};
        if (visit == Visit::Skip)
            continue;
        const double i = ColorIndexOf(*colour);
        // Resolved with the figure's layer name, so each figure's colour is looked up against its
        // own layer.
        const QRgb rgb = colours.resolve(*colour, g.figure->LayerName());
        if (!index) {
            index = i;
            shown = rgb;
            continue;
        }
        indexMixed = indexMixed || i != *index;
        shownMixed = shownMixed || rgb != shown;
    }
    // Every figure was skipped, for example a selection of text parts only, so nothing is set.
    if (!index)
        return {};
    return {indexMixed ? MixedValue : *index,
            shownMixed ? std::nullopt : std::optional<QRgb>(shown)};
}

double FillColorOf(const GatherFigures &figures)
{
    return CommonColourIndex(figures, FillColourPick);
}

double FillBkColorOf(const GatherFigures &figures)
{
    return CommonColourIndex(figures, FillBkColourPick);
}

// Only polylines, circles, rectangles and ellipses may be selected; anything else, or a polyline
// whose kind code is -6, makes the fill mode NotSetValue.
double FillModeOf(const GatherFigures &figures)
{
    return CommonNumber(figures, [](const GatherFigure &g, double &v) {
        const bool closedKind = g.is(ObjectKind::Polyline) || g.is(ObjectKind::Circle) ||
                                g.is(ObjectKind::Rect) || g.is(ObjectKind::Ellipse);
        if (!closedKind || (g.is(ObjectKind::Polyline) && g.whole(LabelField::KindCode) == -6))
            return Visit::End;
        v = g.figure->FillMode();
        return Visit::Count;
    });
}

// Inserts and texts end the walk. The raw angles are compared before normalising, so the same
// angle written two ways counts as mixed.
double HatchAngleOf(const GatherFigures &figures)
{
    bool mixed = false;
    const auto r = CommonValue<double>(
        figures,
        [](const GatherFigure &g, double &v) {
            if (g.is(ObjectKind::Insert) || g.is(ObjectKind::Text))
                return Visit::End;
            v = g.figure->HatchAngle();
            return Visit::Count;
        },
        [](double a, double b) { return a == b; }, mixed);
    if (!r)
        return NotSetValue;
    if (mixed)
        return MixedValue;
    // Whole degrees, halves to even.
    return std::nearbyint(NormalizeAngle(*r));
}

// Equality ignores case and surrounding spaces, and the result is the first name trimmed and in
// upper case: " solid" and "SOLID " give "SOLID". Nothing set gives NotSupportedFillType, and
// mixed names give MixedFillType.
QString FillTypeOf(const GatherFigures &figures)
{
    bool mixed = false;
    const auto r = CommonValue<QString>(
        figures,
        [](const GatherFigure &g, QString &v) {
            if (IsInsertImageOrText(g))
                return Visit::End;
            v = g.figure->HatchBlock();
            return Visit::Count;
        },
        [](const QString &a, const QString &b) {
            return a == b || a.trimmed().toUpper() == b.trimmed().toUpper();
        },
        mixed);
    if (!r)
        return NotSupportedFillType;
    return mixed ? MixedFillType : r->trimmed().toUpper();
}

// Read from the Label's scale field, not from the figure's hatch, as a whole number.
double HatchScalePositionOf(const GatherFigures &figures)
{
    return CommonNumber(figures, [](const GatherFigure &g, double &v) {
        if (g.is(ObjectKind::Insert) || g.is(ObjectKind::Text))
            return Visit::End;
        v = g.whole(LabelField::BlockScaleOrHatchScale);
        return Visit::Count;
    });
}

double PenColorOf(const GatherFigures &figures)
{
    return CommonColourIndex(figures, PenColourPick);
}

// Ends both pen walks, on style and on width: inserts, images, texts and dimensions carry no pen
// that the panel reads here.
bool EndsPenWalk(const GatherFigure &g)
{
    return IsInsertImageOrText(g) || g.is(ObjectKind::Dimension);
}

double PenStyleOf(const GatherFigures &figures)
{
    const double r = CommonNumber(figures, [](const GatherFigure &g, double &v) {
        if (EndsPenWalk(g))
            return Visit::End;
        v = g.figure->PenStyle();
        return Visit::Count;
    });
    // Only a real common value goes through the style table. The mixed and not-set markers, which
    // are below 0, pass through as they are.
    if (r >= 0)
        return PenStyleRowOfEngineValue(Whole(r));
    return r;
}

double PenWidthOf(const GatherFigures &figures)
{
    return CommonNumber(figures, [](const GatherFigure &g, double &v) {
        if (EndsPenWalk(g))
            return Visit::End;
        v = g.figure->PenWidth();
        return Visit::Count;
    });
}

// Secondary text, boundary and background parts are skipped, so a text box counts once through its
// primary text. Blocks and graphic objects compare their main inventory item in place of the scale
// reference field.
double ScaleReferenceOf(const GatherFigures &figures)
{
    return CommonNumber(figures, [](const GatherFigure &g, double &v) {
        if (g.part == SecondaryText || g.part == Boundary || g.part == Background)
            return Visit::Skip;
        const int32_t k = g.whole(LabelField::KindCode);
        v = g.whole(k == SmartBlockKind || k == GraphicObjectKind ? LabelField::MainInventoryItem
                                                                  : LabelField::ScaleReference);
        return Visit::Count;
    });
}

// Every figure counts, with no kind test. Raw Label angles are compared before NormalizeAngle, so
// 0 and 360 give MixedRotation.
double RotationOf(const GatherFigures &figures)
{
    bool mixed = false;
    const auto r = CommonValue<double>(
        figures,
        [](const GatherFigure &g, double &v) {
            v = g.number(LabelField::Angle);
            return Visit::Count;
        },
        [](double a, double b) { return a == b; }, mixed);
    if (!r)
        return NotSetValue;
    return mixed ? MixedRotation : NormalizeAngle(*r);
}

// Only inserts count. Blocks and graphic objects give their X scale; circuit symbols with a
// positive kind give the percent field over 100, so 150 becomes 1.5. Any other insert ends the
// walk.
double ScaleValueOf(const GatherFigures &figures)
{
    return CommonNumber(figures, [](const GatherFigure &g, double &v) {
        if (!g.is(ObjectKind::Insert))
            return Visit::End;
        const int32_t k = g.whole(LabelField::KindCode);
        if (k == SmartBlockKind || k == GraphicObjectKind) {
            v = static_cast<const engine::InsertFigure *>(g.figure)->Xscale();
            return Visit::Count;
        }
        const int32_t sub = g.whole(LabelField::SubCategory);
        if (IsCircuitCategory(g.whole(LabelField::MainCategory), sub) && k > 0) {
            v = g.number(LabelField::SymbolScalePercent) / 100.0;
            return Visit::Count;
        }
        return Visit::End;
    });
}

// The display option is field 1 of the dimension's url. Any figure that is not a dimension makes
// it NotSetValue.
double DimensionDisplayOf(const GatherFigures &figures)
{
    return CommonNumber(figures, [](const GatherFigure &g, double &v) {
        if (!g.is(ObjectKind::Dimension))
            return Visit::End;
        v = GETVALUEFROMSTRINGBYPOSITION(g.figure->url(), 1, UrlDelimiter);
        return Visit::Count;
    });
}

// Any loose figure ends the walk, and only background parts count. A stored "0" gives 0 and any
// other non-empty option gives 1.
double OpaqueOptionOf(const GatherFigures &figures)
{
    return CommonNumber(figures, [](const GatherFigure &g, double &v) {
        if (g.part == NoPart)
            return Visit::End;
        if (g.part != Background)
            return Visit::Skip;
        // The background's url keeps the option; its display state does not, as a selected box
        // shows a transparent background too. Only a background without the field is judged by
        // whether it is drawn.
        const QString option = GetDelimitedField(g.figure->url(), 4, UrlDelimiter).trimmed();
        if (option.isEmpty())
            v = g.figure->HighLight() == engine::DisplayState::Hidden ? 1 : 0;
        else
            v = option == QLatin1String("0") ? 0 : 1;
        return Visit::Count;
    });
}

// A text status walk: 1 with the common text, -1 with "" when texts differ, -2 not set.
template <class Classify>
int32_t CommonText(const GatherFigures &figures, QString &text, Classify classify)
{
    // On a mixed result the text is emptied. On NotSetValue it is left as the caller passed it.
    bool mixed = false;
    const auto r = CommonValue<QString>(
        figures, classify, [](const QString &a, const QString &b) { return a == b; }, mixed);
    if (!r)
        return NotSetValue;
    text = mixed ? QString() : *r;
    return mixed ? MixedValue : 1;
}

// A text box's text is field 4 of its primary part's url. Any loose figure makes the status
// NotSetValue.
int32_t TextBoxTextOf(const GatherFigures &figures, QString &text)
{
    return CommonText(figures, text, [](const GatherFigure &g, QString &v) {
        if (g.part == NoPart)
            return Visit::End;
        if (g.part != PrimaryText)
            return Visit::Skip;
        v = GetDelimitedField(g.figure->url(), 4, UrlDelimiter);
        return Visit::Count;
    });
}

// A dimension's override text is field 2 of its url. Texts compare exactly, case included.
int32_t DimensionTextOf(const GatherFigures &figures, QString &text)
{
    return CommonText(figures, text, [](const GatherFigure &g, QString &v) {
        if (!g.is(ObjectKind::Dimension))
            return Visit::End;
        v = GetDelimitedField(g.figure->url(), 2, UrlDelimiter);
        return Visit::Count;
    });
}

// Any figure that is not a Smart Block returns NotSetValue at once and leaves `text` untouched.
// Two blank descriptions give MixedValue, because the second one's stored "" differs from the
// placeholder the first produced.
int32_t SmartBlockDescriptionOf(const GatherFigures &figures, QString &text)
{
    // The first block's blank description reads "<No Description Available>"; later blocks
    // compare their stored description with the text so far.
    bool first = true;
    int32_t status = NotSetValue;
    QString result;
    for (const GatherFigure &g : figures) {
        if (g.whole(LabelField::KindCode) != SmartBlockKind)
            return NotSetValue;
        const QString stored = g.text(LabelField::Description).toString();
        if (first) {
            first = false;
            result =
                stored.trimmed().isEmpty() ? QStringLiteral("<No Description Available>") : stored;
            status = 1;
        } else if (status == 1 && stored != result) {
            result.clear();
            status = MixedValue;
        }
    }
    if (status != NotSetValue)
        text = result;
    return status;
}

// Names compare without regard to case, and a blank name reads "<No File Name>". The QVariant
// holds either a marker number or the common name.
QVariant ImageFileNameOf(const GatherFigures &figures)
{
    auto nameOf = [](const GatherFigure &g) {
        const QString name =
            static_cast<const engine::ImageFigure *>(g.figure)->ImageFileName().trimmed();
        return name.isEmpty() ? QStringLiteral("<No File Name>") : name;
    };
    bool mixed = false;
    const auto r = CommonValue<QString>(
        figures,
        [&](const GatherFigure &g, QString &v) {
            if (!g.is(ObjectKind::Image))
                return Visit::End;
            v = nameOf(g);
            return Visit::Count;
        },
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; },
        mixed);
    if (!r)
        return QVariant(NotSetValue);
    return mixed ? QVariant(MixedValue) : QVariant(*r);
}

// FlagBit(6, 1) and FlagBit(6, 2) are 1, and FlagBit(6, 3) is 0.
int32_t FlagBit(int32_t flags, int32_t bit)
{
    return (flags >> bit) & 1;
}

// Later fonts compare field by field: a different name empties the name, any other
// difference marks that field -1.
void MergeFont(FontSettings &common, const FontSettings &next)
{
    // A cleared name stays cleared, and a field set to MixedValue stays MixedValue. Only a next
    // value that is itself MixedValue compares equal to it.
    if (common.FontName != next.FontName)
        common.FontName.clear();
    auto merge = [](int32_t &a, int32_t b) {
        if (a != b)
            a = MixedValue;
    };
    merge(common.FontSize, next.FontSize);
    merge(common.Bold, next.Bold);
    merge(common.Italic, next.Italic);
    merge(common.Underline, next.Underline);
    merge(common.StrikeThru, next.StrikeThru);
    merge(common.HorJustify, next.HorJustify);
    merge(common.VerJustify, next.VerJustify);
}

// Bits 1 to 4 are bold, italic, underline and strike-through; bit 0 is not read. Flags 6 give bold
// and italic. The size converts the height in inches to points, and the justifications are left
// for the caller to set.
FontSettings FontFromStyle(const QString &fontName, int32_t flags, double heightInches)
{
    FontSettings f;
    f.FontName = fontName;
    f.FontSize = InchesToPoints(heightInches);
    f.Bold = FlagBit(flags, 1);
    f.Italic = FlagBit(flags, 2);
    f.Underline = FlagBit(flags, 3);
    f.StrikeThru = FlagBit(flags, 4);
    return f;
}

// An ending figure gives a default FontSettings, as does a walk in which every figure was skipped.
template <class Read> FontSettings CommonFont(const GatherFigures &figures, Read read)
{
    std::optional<FontSettings> common;
    for (const GatherFigure &g : figures) {
        FontSettings next;
        const Visit visit = read(g, next);
        if (visit == Visit::End)
            return FontSettings();
        if (visit == Visit::Skip)
            continue;
        if (!common)
            common = next;
        else
            MergeFont(*common, next);
    }
    return common.value_or(FontSettings());
}

// Only primary text parts that are text figures count; other text-box parts are skipped, and a
// loose figure ends the walk. A named text style supplies the font, otherwise the figure's own
// face and flags do.
FontSettings TextBoxFontOf(const GatherFigures &figures)
{
    const engine::Document &doc = ProjectDocument();
    return CommonFont(figures, [&](const GatherFigure &g, FontSettings &f) {
        if (g.part == NoPart)
            return Visit::End;
        if (g.part != PrimaryText || !g.is(ObjectKind::Text))
            return Visit::Skip;
        const auto *text = static_cast<const engine::TextFigure *>(g.figure);
        const engine::TextStyle *style = doc.TextStyles().FindName(text->StyleName());
        f = style ? FontFromStyle(style->FontName(), style->flags(), text->height())
                  : FontFromStyle(text->fontFace(), text->flag(), text->height());
        f.HorJustify = text->HorJustify();
        // Vertical justification is kept as field 3 of the text's url.
        f.VerJustify = Whole(GETVALUEFROMSTRINGBYPOSITION(text->url(), 3, UrlDelimiter));
        return Visit::Count;
    });
}

// An unknown dimension style falls back to the document's default one. With neither style the
// height is 0 and the font name is empty.
FontSettings DimensionFontOf(const GatherFigures &figures)
{
    const engine::Document &doc = ProjectDocument();
    return CommonFont(figures, [&](const GatherFigure &g, FontSettings &f) {
        if (!g.is(ObjectKind::Dimension))
            return Visit::End;
        const auto *dim = static_cast<const engine::DimensionFigure *>(g.figure);
        const engine::DimStyle *dimStyle = doc.DimStyles().FindName(dim->StyleName());
        if (!dimStyle)
            dimStyle = doc.DimStyles().FindName(doc.DimStyles().defaultName());
        const double height = dimStyle ? dimStyle->TextHeight() : 0;
        const engine::TextStyle *style =
            dimStyle ? doc.TextStyles().FindName(dimStyle->TextStyleName()) : nullptr;
        f = style ? FontFromStyle(style->FontName(), style->flags(), height)
                  : FontFromStyle(QString(), 0, height);
        // Dimension fonts always carry justification 0, so these two fields never turn mixed among
        // dimensions.
        f.HorJustify = 0;
        f.VerJustify = 0;
        return Visit::Count;
    });
}

// The length of an extension line: from the definition point to where the dimension line
// through the line position meets the perpendicular through the definition point.
double ExtensionLineLength(const QPointF &linePosition, double angle, const QPointF &defPoint)
{
    // Passes the dimension angle and that angle turned by a quarter turn. The returned point lies
    // on both lines.
    const QPointF meet = BuildDimensionHelperLines(
        linePosition, angle, defPoint, ROTATERADIANSVALUE(angle, std::numbers::pi / 2), false);
    return QLineF(meet, defPoint).length();
}

// The length is rounded to 3 decimals before the comparison. The angle comes from the Label's
// Angle field.
double ExtensionLine1Of(const GatherFigures &figures)
{
    return CommonLengthOf(figures, [](const GatherFigure &g, double &v) {
        if (!g.is(ObjectKind::Dimension))
            return Visit::End;
        const auto *dim = static_cast<const engine::DimensionFigure *>(g.figure);
        v = Round3(ExtensionLineLength(dim->LinePosition(), g.number(LabelField::Angle),
                                       dim->DefPoint1()));
        return Visit::Count;
    });
}

// The angle comes from the figure's own Rotation(), and the length is kept unrounded.
double ExtensionLine2Of(const GatherFigures &figures)
{
    return CommonLengthOf(figures, [](const GatherFigure &g, double &v) {
        if (!g.is(ObjectKind::Dimension))
            return Visit::End;
        const auto *dim = static_cast<const engine::DimensionFigure *>(g.figure);
        v = ExtensionLineLength(dim->LinePosition(), dim->Rotation(), dim->DefPoint2());
        return Visit::Count;
    });
}

// Size classes of the length and height gatherers.
enum SizeClass : int32_t {
    // The enumerators after NoClass are in the order of GetCommonLength's kind numbers, so
    // LengthKindClass can index them directly: 1 is Wall and 9 is PolylineClass.
    NoClass,
    Wall,
    Rectangle,
    BoxClass,
    Line,
    Circle,
    Dimension,
    TextClass,
    GraphicObject,
    PolylineClass
};

// The wall test comes first: main category 1, sub-category 1 and kind 1. After it only the kind
// code decides; for example -3 is Rectangle and -10 is Dimension.
SizeClass SizeClassOf(const GatherFigure &g)
{
    const int32_t k = g.whole(LabelField::KindCode);
    if (g.whole(LabelField::MainCategory) == 1 && g.whole(LabelField::SubCategory) == 1 && k == 1)
        return Wall;
    switch (k) {
    case -3:
        return Rectangle;
    case -11:
        return BoxClass;
    case -1:
        return Line;
    case -4:
        return Circle;
    case -10:
        return Dimension;
    case -7:
        return TextClass;
    case GraphicObjectKind:
        return GraphicObject;
    case -2:
        return PolylineClass;
    default:
        return NoClass;
    }
}

// The class a kind number names: `GetCommonLength` numbers 1 to 9, `GetCommonHeight` its own.
SizeClass LengthKindClass(int32_t kind)
{
    // Index 0 is never reached through a valid kind because of the range check. It only keeps kind
    // n at position n.
    static constexpr SizeClass byKind[] = {NoClass,       Wall,         Rectangle, BoxClass,
                                           Line,          Circle,       Dimension, TextClass,
                                           GraphicObject, PolylineClass};
    return kind >= 1 && kind <= 9 ? byKind[kind] : NoClass;
}

SizeClass HeightKindClass(int32_t kind)
{
    // Height numbering has no lines, circles or dimensions, and it differs from length numbering:
    // kind 4 is TextClass here but Line for lengths.
    switch (kind) {
    case 1:
        return Wall;
    case 2:
        return Rectangle;
    case 3:
        return BoxClass;
    case 4:
        return TextClass;
    case 5:
        return GraphicObject;
    case 9:
        return PolylineClass;
    default:
        return NoClass;
    }
}

// Width and height of a figure with its own rotation undone.
QSizeF UnrotatedSize(const GatherFigure &g)
{
    // A rectangle gives its absolute width and height. A text gives the length from its first
    // corner to its second, or 0 if it has no four corners, and its absolute height.
    const engine::Figure *f = g.figure;
    if (const auto *r = engine::figure_cast<engine::RectFigure>(f))
        return {std::abs(r->width()), std::abs(r->height())};
    if (const auto *t = engine::figure_cast<engine::TextFigure>(f)) {
        const std::vector<QPointF> c = t->cornerPoints();
        const double w = c.size() == 4 ? QLineF(c[0], c[1]).length() : 0;
        return {w, std::abs(t->height())};
    }
    if (const auto *ins = engine::figure_cast<engine::InsertFigure>(f)) {
        // A copy turned to rotation 0: the block's box scaled.
        const engine::Block *block = ins->referencedBlock();
        const QRectF box = block ? block->GetBoundingBox() : QRectF();
        return {box.width() * std::abs(ins->Xscale()), box.height() * std::abs(ins->Yscale())};
    }
    // Other figures give their bounding box as drawn.
    const QRectF box = f->GetBoundingBox();
    return {box.width(), box.height()};
}

// Kind 0 adopts the class of the first figure that is not skipped. For example, if the first is a
// line and a later one is a circle, the walk ends and gives NotSetValue.
double SizeOf(const GatherFigures &figures, int32_t kind, bool height)
{
    SizeClass wanted = height ? HeightKindClass(kind) : LengthKindClass(kind);
    bool adopt = kind == 0;
    if (!adopt && wanted == NoClass)
        return NotSetValue;
    return CommonLengthOf(figures, [&](const GatherFigure &g, double &v) {
        // Of a text box only the boundary part is measured; its text and background parts are
        // skipped.
        if (g.part != NoPart && g.part != Boundary)
            return Visit::Skip;
        SizeClass c = SizeClassOf(g);
        // For heights, lines, circles and dimensions count as having no class, so any of them ends
        // the walk.
        if (height && (c == Line || c == Circle || c == Dimension))
            c = NoClass;
        if (adopt) {
            wanted = c;
            adopt = false;
        }
        if (c == NoClass || c != wanted)
            return Visit::End;
        switch (c) {
        case Wall:
            // A wall's length is its Label thickness field, and its height is the ScaleReference
            // field.
            v = g.number(height ? LabelField::ScaleReference : LabelField::WallThickness);
            break;
        case Line:
            if (const auto *l = engine::figure_cast<engine::LineFigure>(g.figure))
                v = QLineF(l->StartPoint(), l->EndPoint()).length();
            else
                return Visit::End;
            break;
        case Circle:
            if (const auto *c = engine::figure_cast<engine::CircleFigure>(g.figure))
                v = 2 * c->Radius();
            else
                return Visit::End;
            break;
        case Dimension:
            if (const auto *d = engine::figure_cast<engine::DimensionFigure>(g.figure))
                v = d->DimLength();
            else
                return Visit::End;
            break;
        default: {
            const QSizeF s = UnrotatedSize(g);
            v = height ? s.height() : s.width();
        }
        }
        return Visit::Count;
    });
}

// The additional items every figure carries, their quantities and the uncommon ones.
int32_t AdditionalItemsOf(const GatherFigures &figures, QString &common, QString &quantities,
                          QString &uncommon)
{
    // The first figure seeds the common items and their counts. Each later figure keeps, in its
    // own order, only the items already common, and every item on one side but not the other goes
    // to the uncommon list.
    QStringList c, q, u;
    int32_t status = 1;
    bool first = true;
    auto indexOfUpper = [](const QStringList &list, const QString &item) {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list[i].compare(item, Qt::CaseInsensitive) == 0)
                return i;
        return qsizetype(-1);
    };
    auto addUncommon = [&](const QString &item) {
        if (!u.contains(item))
            u << item;
    };
    // After one full comparison the lists hold no item twice; a figure whose lists read
    // exactly as the common ones then changes nothing, and is passed over cheaply.
    bool compared = false;
    QString commonText, quantitiesText;
    for (const GatherFigure &g : figures) {
        // A figure with an empty inventory category stops the walk with NotSetValue. The lists
        // keep whatever was merged before it.
        if (g.text(LabelField::InventoryCategory).trimmed().isEmpty()) {
            status = NotSetValue;
            break;
        }
        // A figure whose raw lists equal the joined common lists can change nothing, so it is
        // skipped without pairing.
        if (compared && g.text(LabelField::AdditionalItems) == commonText &&
            g.text(LabelField::AdditionalQuantities) == quantitiesText)
            continue;
        QStringList items, counts;
        for (const PairedItem &e : PairItemLists(g.text(LabelField::AdditionalItems),
                                                 g.text(LabelField::AdditionalQuantities))) {
            items << e.IndexText.toString();
            counts << e.Quantity.toString();
        }
        auto countAt = [&](qsizetype i) { return i < counts.size() ? counts[i] : QString(); };
        if (first) {
            first = false;
            c = items;
            q.clear();
            for (qsizetype i = 0; i < items.size(); ++i)
                q << countAt(i);
            continue;
        }
        QStringList nc, nq;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const qsizetype old = indexOfUpper(c, items[i]);
            if (old < 0) {
                addUncommon(items[i]);
                continue;
            }
            if (indexOfUpper(nc, items[i]) >= 0)
                continue;
            nc << items[i];
            const QString oldCount = old < q.size() ? q[old] : QString();
            // A count that differs becomes "-". Figures A;B with counts 1;2 and then B;C with
            // counts 2;1 leave B with count 2, and C and A as uncommon.
            nq << (countAt(i) != oldCount ? QStringLiteral("-") : countAt(i));
        }
        for (const QString &item : std::as_const(c))
            if (indexOfUpper(items, item) < 0)
                addUncommon(item);
        c = nc;
        q = nq;
        compared = true;
        commonText = c.join(ItemDelimiter);
        quantitiesText = q.join(ItemDelimiter);
    }
    // Counts that differed end as a single space.
    for (QString &count : q)
        if (count == QLatin1String("-"))
            count = QStringLiteral(" ");
    common = c.join(ItemDelimiter);
    quantities = q.join(ItemDelimiter);
    uncommon = u.join(ItemDelimiter);
    return status;
}

// Bit sets: bit n for every Label field value n.
int32_t BitsOf(const GatherFigures &figures, int32_t field)
{
    // Reads the field's whole number from each figure. With no figures the set is 0.
    int32_t bits = 0;
    for (const GatherFigure &g : figures)
        SETBIT(bits, g.whole(field));
    return bits;
}

// Negative item kinds are drawing tools: bit -k goes into toolBits, together with the figure's
// interact type bit. Other kinds are listed once each, in first-seen order.
void KindsOf(const GatherFigures &figures, int32_t &toolBits, int32_t &interactBits,
             std::vector<int32_t> &itemTypes)
{
    toolBits = 0;
    interactBits = 0;
    itemTypes.clear();
    for (const GatherFigure &g : figures) {
        const int32_t k = g.itemKind();
        if (k < 0) {
            SETBIT(toolBits, -k);
            SETBIT(interactBits, g.whole(LabelField::InteractType));
        } else if (std::find(itemTypes.begin(), itemTypes.end(), k) == itemTypes.end()) {
            itemTypes.push_back(k);
        }
    }
}

// Lists the distinct wire variant fields of the figures of `itemType`, in first-seen order.
void VariantsOf(const GatherFigures &figures, int32_t itemType, std::vector<int32_t> &variants)
{
    variants.clear();
    for (const GatherFigure &g : figures) {
        if (g.itemKind() != itemType)
            continue;
        const int32_t v = g.whole(LabelField::WireVariant);
        if (std::find(variants.begin(), variants.end(), v) == variants.end())
            variants.push_back(v);
    }
}

// Shared by every gathering and never reset here. As a double it counts exactly far past the int
// range.
double &SelectionCounter()
{
    static double counter = 0;
    return counter;
}

// Runs a gatherer over the named selection, or gives `none` when it is missing or empty.
template <class T, class F> T Gather(const QString &name, T none, F f)
{
    // Each call collects the selection again, so a gatherer run alone reads the figures once.
    const std::optional<GatherFigures> figures = Collect(name);
    return figures ? f(*figures) : none;
}

} // namespace

// Writes the reset values into a record; the fields a gathering reads again stay.
static void ResetValues(SelectionState &s)
{
    // A default record, into which the listed fields are copied back.
    SelectionState fresh;
    // Fields the next gathering reads again keep the last values until then.
    fresh.ArcBulge = s.ArcBulge;
    fresh.WireBulge = s.WireBulge;
    fresh.HatchScalePosition = s.HatchScalePosition;
    fresh.Opaque = s.Opaque;
    fresh.InventoryCategory = s.InventoryCategory;
    fresh.SmartBlockDescription = s.SmartBlockDescription;
    fresh.SmartBlockDescriptionStatus = s.SmartBlockDescriptionStatus;
    s = fresh;
}

// With `clear`, the working selection is also emptied.
void ResetSelectionProperties(bool clear)
{
    SelectionState &s = CurrentSelection();
    ResetValues(s);
    if (clear)
        if (engine::Selection *working = s.WorkingSelection())
            working->RemoveAll();
}

void GatherSelectionPropertiesInto(SelectionState &s, const QString &selectionName)
{
    ResetValues(s);
    const std::optional<GatherFigures> collected = Collect(selectionName);
    const GatherFigures empty;
    // With nothing collected an empty list is used, so BitsOf, KindsOf and AdditionalItemsOf still
    // run and give 0 or empty results.
    const GatherFigures &figures = collected ? *collected : empty;
    const bool any = collected.has_value();

    s.ArcBulge = any ? ArcBulgeOf(figures) : NotSetValue;
    s.WireBulge = any ? WireBulgeOf(figures) : NotSetValue;
    // The swatches show what the canvas and the outputs draw: their resolver and palette.
    const engine::Palette palette = ProgramEnginePalette();
    // Built once per gathering and shared by the three colour rows.
    const engine::ColourResolver colours(ProjectDocument(), palette);
    const auto colourRow = [&](ColourPick pick, int32_t &index, std::optional<QRgb> &shown) {
        const ColourRow row = any ? CommonColourRow(figures, pick, colours) : ColourRow{};
        // The markers pass through Whole unchanged, so a mixed row stores -1.
        index = Whole(row.Index);
        shown = row.Shown;
    };
    colourRow(FillColourPick, s.FillColor, s.FillColorShown);
    colourRow(FillBkColourPick, s.FillBkColor, s.FillBkColorShown);
    s.FillMode = any ? Whole(FillModeOf(figures)) : NotSetValue;
    s.HatchAngle = any ? HatchAngleOf(figures) : NotSetValue;
    s.FillType = any ? FillTypeOf(figures) : NotSupportedFillType;
    s.HatchScalePosition = any ? Whole(HatchScalePositionOf(figures)) : NotSetValue;
    colourRow(PenColourPick, s.PenColor, s.PenColorShown);
    s.PenStyle = any ? Whole(PenStyleOf(figures)) : NotSetValue;
    s.PenWidth = any ? PenWidthOf(figures) : NotSetValue;
    s.TextBoxText.clear();
    s.TextBoxTextStatus = any ? TextBoxTextOf(figures, s.TextBoxText) : NotSetValue;
    s.Opaque = any ? Whole(OpaqueOptionOf(figures)) : NotSetValue;

    s.MainCategoryBits = BitsOf(figures, LabelField::MainCategory);
    s.SubCategoryBits = BitsOf(figures, LabelField::SubCategory);
    // True when GETTOTALBITSSET finds more than one set bit among the sub-category bits.
    s.MultipleSubCategories = GETTOTALBITSSET(s.SubCategoryBits, 20) > 1;

    KindsOf(figures, s.DrawingToolBits, s.InteractTypeBits, s.ItemTypes);
    s.MixedToolsAndItems = s.DrawingToolBits > 0 && !s.ItemTypes.empty();
    s.ItemVariants.clear();
    // Variants are gathered only for a single item type, with no tools mixed in and no second
    // sub-category; otherwise the list stays empty.
    if (!s.MultipleSubCategories && !s.MixedToolsAndItems && s.ItemTypes.size() == 1)
        VariantsOf(figures, s.ItemTypes.front(), s.ItemVariants);

    const bool onlyTools = s.DrawingToolBits > 0 && s.ItemTypes.empty();
    const bool onlyBlocks =
        s.DrawingToolBits == 0 && s.ItemTypes.size() == 1 &&
        (s.ItemTypes.front() == SmartBlockKind || s.ItemTypes.front() == GraphicObjectKind);
    // Set only when every figure is a drawing tool, or all figures share a single Smart Block or
    // graphic-object kind.
    s.ScaleReference =
        any && (onlyTools || onlyBlocks) ? Whole(ScaleReferenceOf(figures)) : NotSetValue;

    s.RotateTypeBits = any ? BitsOf(figures, LabelField::PanelCode6) : 0;
    s.Rotation = any ? RotationOf(figures) : NotSetValue;
    s.ScaleValue = any ? ScaleValueOf(figures) : NotSetValue;

    // The font is read only when the text is common. Otherwise s.Font keeps the default that
    // ResetValues wrote.
    if (s.TextBoxTextStatus == 1)
        s.Font = TextBoxFontOf(figures);

    // True when any tool bit is set or any item type was found, so an empty gathering has no
    // items.
    s.HasItems = s.DrawingToolBits + static_cast<int32_t>(s.ItemTypes.size()) > 0;

    // Otherwise the description and its status keep the values that ResetValues carried over.
    if (s.ItemTypes.size() == 1 && s.ItemTypes.front() == SmartBlockKind)
        s.SmartBlockDescriptionStatus = SmartBlockDescriptionOf(figures, s.SmartBlockDescription);

    // 1024 is bit 10 alone: every figure's item kind is -10, and no item kinds are mixed in.
    if (s.DrawingToolBits == 1024 && s.ItemTypes.empty()) {
        s.ExtensionLine1 = ExtensionLine1Of(figures);
        // Only when the interact type bits are exactly 4; otherwise ExtensionLine2 keeps its reset
        // value.
        if (s.InteractTypeBits == 4)
            s.ExtensionLine2 = ExtensionLine2Of(figures);
        s.DimensionDisplay = Whole(DimensionDisplayOf(figures));
        s.DimensionText.clear();
        s.DimensionTextStatus = DimensionTextOf(figures, s.DimensionText);
        if (s.DimensionTextStatus == 1)
            s.Font = DimensionFontOf(figures);
    } else {
        s.DimensionTextStatus = NotSetValue;
    }

    // Read through the selection's name rather than the collected figures; ResetValues keeps the
    // old category until this call sets it.
    GetSelectionInventoryCategory(selectionName, s.InventoryCategory);
    s.MainInventoryIndex = any ? GetSelectionMainInventoryIndex(selectionName) : NotSetValue;
    // Runs on the empty list too, where all three strings come out empty. Its status is not
    // stored.
    AdditionalItemsOf(figures, s.AdditionalItems, s.AdditionalQuantities,
                      s.UncommonAdditionalItems);

    // Kind 0: the first measured figure sets the class that all the others must share.
    s.Length = any ? SizeOf(figures, 0, false) : NotSetValue;
    s.Height = any ? SizeOf(figures, 0, true) : NotSetValue;
    s.ImageFileName = any ? ImageFileNameOf(figures) : QVariant(NotSetValue);

    // A new id for every gathering that found figures, so the panel never mistakes a new
    // selection for the one it shows.
    s.SelectionId = any ? ++SelectionCounter() : 0;
}

void GatherSelectionProperties(const QString &selectionName)
{
    SelectionState &s = CurrentSelection();
    // Only when the working selection still holds figures are the previous handles cleared, before
    // the new gathering.
    if (const engine::Selection *working = s.WorkingSelection(); working && working->count() > 0)
        PreviousSelectionHandles().clear();
    GatherSelectionPropertiesInto(s, selectionName);
}

bool SelectionValuesEqual(const SelectionState &a, const SelectionState &b)
{
    // SelectionId is left out, so two gatherings of different figures with equal values compare
    // equal. Doubles compare exactly, and Font compares through its own operator==.
    auto tie = [](const SelectionState &s) {
        return std::tie(s.HasItems, s.MainCategoryBits, s.SubCategoryBits, s.DrawingToolBits,
                        s.InteractTypeBits, s.ItemTypes, s.ItemVariants, s.MultipleSubCategories,
                        s.MixedToolsAndItems, s.Rotation, s.RotateTypeBits, s.ScaleReference,
                        s.ScaleValue, s.ArcBulge, s.WireBulge, s.PenColor, s.PenStyle, s.PenWidth,
                        s.FillMode, s.FillColor, s.FillBkColor, s.PenColorShown, s.FillColorShown,
                        s.FillBkColorShown, s.FillType, s.HatchScalePosition, s.HatchAngle,
                        s.TextBoxTextStatus, s.TextBoxText, s.Opaque, s.Font, s.DimensionDisplay,
                        s.DimensionText, s.DimensionTextStatus, s.ExtensionLine1, s.ExtensionLine2,
                        s.InventoryCategory, s.MainInventoryIndex, s.AdditionalItems,
                        s.UncommonAdditionalItems, s.AdditionalQuantities, s.Length, s.Height,
                        s.ImageFileName, s.SmartBlockDescription, s.SmartBlockDescriptionStatus);
    };
    return tie(a) == tie(b);
}

// --- Gatherers called alone ----------------------------------------------------------------

int32_t GetMainCategoryBits(const QString &name)
{
    // Each of these getters collects the named selection on its own; none reads CurrentSelection.
    return Gather(name, 0,
                  [](const GatherFigures &f) { return BitsOf(f, LabelField::MainCategory); });
}

int32_t GetSubCategoryBits(const QString &name)
{
    return Gather(name, 0,
                  [](const GatherFigures &f) { return BitsOf(f, LabelField::SubCategory); });
}

int32_t GetRotateTypeBits(const QString &name)
{
    return Gather(name, 0,
                  [](const GatherFigures &f) { return BitsOf(f, LabelField::PanelCode6); });
}

void GetSelectionKinds(const QString &name, int32_t &drawingToolBits, int32_t &interactTypeBits,
                       std::vector<int32_t> &itemTypes)
{
    const std::optional<GatherFigures> figures = Collect(name);
    KindsOf(figures ? *figures : GatherFigures(), drawingToolBits, interactTypeBits, itemTypes);
}

void GetItemVariants(int32_t itemType, std::vector<int32_t> &variants, const QString &name)
{
    const std::optional<GatherFigures> figures = Collect(name);
    VariantsOf(figures ? *figures : GatherFigures(), itemType, variants);
}

double GetCommonRotation(const QString &name)
{
    return Gather(name, double(NotSetValue), RotationOf);
}

int32_t GetCommonScaleReference(const QString &name)
{
    // Whole turns the double result into an int; the markers stay -1 and -2.
    return Whole(Gather(name, double(NotSetValue), ScaleReferenceOf));
}

double GetCommonScaleValue(const QString &name)
{
    return Gather(name, double(NotSetValue), ScaleValueOf);
}

double GetCommonArcBulge(const QString &name)
{
    return Gather(name, double(NotSetValue), ArcBulgeOf);
}

double GetCommonWireBulge(const QString &name)
{
    return Gather(name, double(NotSetValue), WireBulgeOf);
}

int32_t GetCommonPenColor(const QString &name)
{
    return Whole(Gather(name, double(NotSetValue), PenColorOf));
}

int32_t GetCommonPenStyle(const QString &name)
{
    return Whole(Gather(name, double(NotSetValue), PenStyleOf));
}

double GetCommonPenWidth(const QString &name)
{
    return Gather(name, double(NotSetValue), PenWidthOf);
}

double GetCommonFillMode(const QString &name)
{
    return Gather(name, double(NotSetValue), FillModeOf);
}

double GetCommonFillColor(const QString &name)
{
    return Gather(name, double(NotSetValue), FillColorOf);
}

double GetCommonFillBkColor(const QString &name)
{
    return Gather(name, double(NotSetValue), FillBkColorOf);
}

QString GetCommonFillType(const QString &name)
{
    return Gather(name, NotSupportedFillType, FillTypeOf);
}

int32_t GetCommonHatchScalePosition(const QString &name)
{
    return Whole(Gather(name, double(NotSetValue), HatchScalePositionOf));
}

double GetCommonHatchAngle(const QString &name)
{
    return Gather(name, double(NotSetValue), HatchAngleOf);
}

int32_t GetCommonOpaqueOption(const QString &name)
{
    return Whole(Gather(name, double(NotSetValue), OpaqueOptionOf));
}

double GetCommonDimensionDisplay(const QString &name)
{
    return Gather(name, double(NotSetValue), DimensionDisplayOf);
}

int32_t GetCommonTextBoxText(const QString &name, QString &text)
{
    // A missing selection returns NotSetValue and leaves `text` as the caller passed it.
    return Gather(name, NotSetValue,
                  [&](const GatherFigures &f) { return TextBoxTextOf(f, text); });
}

int32_t GetCommonDimensionText(const QString &name, QString &text)
{
    return Gather(name, NotSetValue,
                  [&](const GatherFigures &f) { return DimensionTextOf(f, text); });
}

int32_t GetCommonSmartBlockDescription(const QString &name, QString &text)
{
    return Gather(name, NotSetValue,
                  [&](const GatherFigures &f) { return SmartBlockDescriptionOf(f, text); });
}

FontSettings GetTextBoxFont(const QString &name)
{
    return Gather(name, FontSettings(), TextBoxFontOf);
}

FontSettings GetDimensionFont(const QString &name)
{
    return Gather(name, FontSettings(), DimensionFontOf);
}

QString GetCommonAdditionalItems(const QString &name, QString &common, QString &quantities,
                                 QString &uncommon)
{
    common.clear();
    quantities.clear();
    uncommon.clear();
    // A missing selection keeps status 1 with three empty strings. The status comes back as text,
    // so NotSetValue reads "-2".
    const int32_t status = Gather(name, 1, [&](const GatherFigures &f) {
        return AdditionalItemsOf(f, common, quantities, uncommon);
    });
    return QString::number(status);
}

// `kind` uses LengthKindClass numbering, and 0 adopts the first figure's class.
double GetCommonLength(int32_t kind, const QString &name)
{
    return Gather(name, double(NotSetValue),
                  [&](const GatherFigures &f) { return SizeOf(f, kind, false); });
}

double GetCommonHeight(int32_t kind, const QString &name)
{
    return Gather(name, double(NotSetValue),
                  [&](const GatherFigures &f) { return SizeOf(f, kind, true); });
}

double GetDimensionExtensionLine1Length(const QString &name)
{
    return Gather(name, double(NotSetValue), ExtensionLine1Of);
}

double GetDimensionExtensionLine2Length(const QString &name)
{
    return Gather(name, double(NotSetValue), ExtensionLine2Of);
}

// A missing selection gives the not-set marker in a QVariant, the same type as a walk that found
// nothing.
QVariant GetCommonImageFileName(const QString &name)
{
    return Gather(name, QVariant(NotSetValue), ImageFileNameOf);
}
