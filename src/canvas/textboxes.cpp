// Text box parts: creation, links and the look-ups from one part to another.
#include "canvas/textboxes.h"

#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxlayout.h"
#include "canvas/textboxselection.h"
#include "canvas/textstyles.h"
#include "core/hooks.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/styles.h"
#include "platform/helper/klvdll.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

// `Sep` separates the fields of a part's url record. `Comma` separates label fields and the list
// of line handles.
const QString Sep = QString(QChar(TextBoxFieldSeparator));
const QString Comma = QStringLiteral(",");

// Each field followed by the separator.
QString Record(const QStringList &fields)
{
    QString out;
    for (const QString &f : fields)
        out += f + Sep;
    return out;
}

// Reads the url, replaces field n (1-based, as the primary's layout shows) and writes the url
// back.
void SetUrlField(engine::Figure *figure, int32_t n, const QString &value)
{
    QString url = figure->url();
    SetDelimitedField(url, n, value, Sep);
    figure->setUrl(url);
}

// An empty name leaves label field 17 as it was, so relinking without a name keeps the existing
// link.
void SetLink(engine::Figure *figure, const QString &linkName)
{
    if (linkName.isEmpty())
        return;
    QString label = figure->Label();
    SetDelimitedField(label, 17, linkName, Comma);
    figure->setLabel(label);
}

} // namespace

// Adds the background (a copy of the frame), then the frame, then the primary text, and links the
// three. Returns the primary, or null without a frame. `text` is in/out: it receives the cleaned
// text, or "Text Box" when that text is blank.
engine::Figure *CreateTextBoxParts(engine::Document &document,
                                   std::unique_ptr<engine::RectFigure> frame,
                                   const DrawingToolState &settings, QString &text)
{
    if (!frame)
        return nullptr;
    // The frame is hidden and ungripped before it is copied, so the background starts from these
    // values and then takes its own pen and fill.
    frame->setPenStyle(0);
    frame->setHighLight(engine::DisplayState::Hidden);
    frame->setShowGrips(false);
    const QString layer = frame->LayerName();
    const QString label = frame->Label();

    std::unique_ptr<engine::Figure> background = frame->Copy();
    background->setPenColor(engine::FigureColor::fromIndex(settings.penColor));
    background->setPenStyle(PenStyleEngineValue(settings.penStyle));
    background->setFillMode(engine::FillModes::Solid);
    background->setFillBkColor(engine::FigureColor::fromIndex(settings.textBackgroundColor));
    // A nonzero backgroundType leaves the background hidden.
    background->setHighLight(settings.backgroundType != 0 ? engine::DisplayState::Hidden
                                                          : engine::DisplayState::Drawn);
    // Fields: 1 the tag, 2 the primary's handle, 3 the frame's handle (both filled by
    // `LinkTextBoxParts`), and 4 the backgroundType.
    background->setUrl(Record({QStringLiteral("TEXTBOX BACKGROUND"), QString(), QString(),
                               QString::number(settings.backgroundType), QString()}));
    engine::Figure *back = document.AddFigure(std::move(background));
    frame->setUrl(Record({QStringLiteral("TEXTBOX BOUNDRY"), QString(), QString(), QString()}));
    engine::Figure *boundary = document.AddFigure(std::move(frame));

    // One document style per font and flags; the text keeps its own height.
    QString styleName;
    // Without a style, the height is 0.2. With one, a document style with the same font is reused,
    // or a copy under a unique name is added; either way the text takes the style's own height.
    double height = 0.2;
    if (settings.textStyle) {
        height = settings.textStyle->height();
        styleName = FindTextStyleByFont(document, settings.textStyle.get());
        if (styleName.isEmpty()) {
            engine::TextStyle style(GetUniqueTextStyleName(document));
            style.copyValuesFrom(*settings.textStyle);
            AddTextStyleToDocument(document, style);
            styleName = style.name();
        }
    }

    text = CleanTextBoxText(text);
    if (text.trimmed().isEmpty())
        text = QStringLiteral("Text Box");
    auto primary = std::make_unique<engine::TextFigure>();
    if (!styleName.isEmpty())
        primary->setStyleName(styleName);
    primary->setHeight(height);
    primary->setFlag(settings.textFlags);
    primary->setPenColor(engine::FigureColor::fromIndex(settings.fillColor));
    primary->setTextString(QString(500, QLatin1Char(' ')));
    primary->setHorJustify(settings.textHorizontalAlignment);
    primary->setVerJustify(8);
    primary->setLayerName(layer);
    primary->setLabel(label);
    // Fields: 1 tag, 2 frame handle, 3 vertical alignment, 4 text, 5 encoded text (the text that
    // layout breaks), 6 line handles, 7 background handle, 8 the primary's handle. The loop pads
    // the record to 13 fields.
    QStringList fields = {QStringLiteral("TEXTBOX PRIMARY"), QString(),
                          QString::number(settings.textVerticalAlignment), text,
                          EncodeTextSpaces(text)};
    for (int i = 0; i < 8; ++i)
        fields << QString();
    primary->setUrl(Record(fields));
    engine::Figure *added = document.AddFigure(std::move(primary));
    // Called with no link name and `clearLines` false, so field 6 stays empty as built.
    LinkTextBoxParts(added, boundary, back, QString(), false);
    return added;
}

// Cross-links the parts. The primary holds the frame (2), the background (7) and itself (8); the
// background holds the primary (2) and the frame (3); the frame holds the primary (2) and the
// background (3). If any part is null, nothing changes.
void LinkTextBoxParts(engine::Figure *primary, engine::Figure *boundary, engine::Figure *background,
                      const QString &linkName, bool clearLines)
{
    if (!primary || !boundary || !background)
        return;
    SetUrlField(primary, 2, boundary->handle());
    if (clearLines)
        SetUrlField(primary, 6, QString());
    SetUrlField(primary, 7, background->handle());
    SetUrlField(primary, 8, primary->handle());
    SetLink(primary, linkName);
    SetUrlField(background, 2, primary->handle());
    SetUrlField(background, 3, boundary->handle());
    SetLink(background, linkName);
    SetUrlField(boundary, 2, primary->handle());
    SetUrlField(boundary, 3, background->handle());
    SetLink(boundary, linkName);
}

// Reads field 7 for the background, otherwise field 2 for the frame. A null primary gives an empty
// string.
QString GetTextBoxLinkHandle(const engine::Figure *primary, bool background)
{
    if (!primary)
        return {};
    return GetDelimitedField(primary->url(), background ? 7 : 2, Sep);
}

// `figure` is in/out: `ResolveTextBoxPrimary` may replace it with the primary or with null. With
// `byId`, the frame is found from the primary's field 8 by `FindTextBoxPartById` instead of by the
// handle in field 2.
engine::Figure *GetTextBoxFrameRect(engine::Document &document, engine::Figure *&figure, bool byId)
{
    if (!figure || ISOBJECTPARTOFTEXTBOX(figure->url()) == 0)
        return nullptr;
    ResolveTextBoxPrimary(document, figure, byId);
    if (!figure)
        return nullptr;
    if (byId)
        return FindTextBoxPartById(document, 3, GetDelimitedField(figure->url(), 8, Sep));
    return document.FindFromHandle(GetDelimitedField(figure->url(), 2, Sep));
}

// There is no `byId` form here: the background is always found by the handle in field 7.
engine::Figure *GetTextBoxBackgroundRect(engine::Document &document, engine::Figure *&figure)
{
    if (!figure || ISOBJECTPARTOFTEXTBOX(figure->url()) == 0)
        return nullptr;
    ResolveTextBoxPrimary(document, figure, false);
    if (!figure)
        return nullptr;
    return document.FindFromHandle(GetDelimitedField(figure->url(), 7, Sep));
}

namespace {

// An unparsable or non-finite angle reads as 0, so the box is treated as unturned.
double LabelAngle(const engine::Figure *f)
{
    const double a = GetDelimitedField(f->Label(), LabelField::Angle, Comma).toDouble();
    return std::isfinite(a) ? a : 0.0;
}

void SetLabelAngleZero(engine::Figure *f)
{
    QString label = f->Label();
    SetDelimitedField(label, 9, QStringLiteral("0"), Comma);
    f->setLabel(label);
}

} // namespace

// Lays the text out again in nine steps: turn the frame straight, delete the old line figures,
// measure a line's height, break the text, put the first line in the primary, add a secondary
// figure per further line, stack them down from the frame's top, record their handles in field 6,
// and turn everything back.
void LayoutTextBox(engine::Document &document, engine::Figure *&figure, bool byId)
{
    if (!figure || ISOBJECTPARTOFTEXTBOX(figure->url()) == 0)
        return;
    ResolveTextBoxPrimary(document, figure, byId);
    auto *primary = engine::figure_cast<engine::TextFigure>(figure);
    if (!primary)
        return;
    const QString url = primary->url();
    const int32_t alignment = GetDelimitedField(url, 3, Sep).toInt();
    engine::Figure *boundary =
        byId ? FindTextBoxPartById(document, 3, GetDelimitedField(url, 8, Sep))
             : document.FindFromHandle(GetDelimitedField(url, 2, Sep));
    // The part found must report 3 (a frame) to `ISOBJECTPARTOFTEXTBOX`; anything else stops the
    // layout before changes.
    if (!boundary || ISOBJECTPARTOFTEXTBOX(boundary->url()) != 3)
        return;
    engine::ChangeBatch batch(&document);

    // A turned box is laid out straight about its frame's centre and turned back after.
    const double angle = LabelAngle(primary);
    const QPointF centre = boundary->GetBoundingBox().center();
    // The centre is taken before unturning and reused for turning back, so the frame returns to
    // the same place.
    if (angle != 0) {
        boundary->Rotate(-angle, centre);
        SetLabelAngleZero(boundary);
        primary->setRotation(0);
        SetLabelAngleZero(primary);
    }
    const QRectF box = boundary->GetBoundingBox(); // y up: top() is the lower edge
    const double left = box.left(), top = box.bottom();
    double width = box.width(), height = box.height();
    // A rectangle's own width and height are used, made positive.
    if (auto *rect = engine::figure_cast<engine::RectFigure>(boundary)) {
        width = std::abs(rect->width());
        height = std::abs(rect->height());
    }

    // The old lines of this box only: a field naming another figure leaves it alone.
    const QString primaryId = byId ? GetDelimitedField(url, 8, Sep) : primary->handle();
    const QStringList listed = GetDelimitedField(url, 6, Sep).split(Comma, Qt::SkipEmptyParts);
    const auto isOwnLine = [&](const engine::Figure *line) {
        return line && line != primary && ISOBJECTPARTOFTEXTBOX(line->url()) == 2 &&
               GetDelimitedField(line->url(), 2, Sep).trimmed().toUpper() == primaryId.toUpper();
    };
    std::vector<engine::Figure *> oldLines;
    // With `byId`, the list's handles are not looked up. Instead, at most as many matching lines
    // as the list names are taken, in document order.
    if (byId) {
        // Copied lines carry the old primary's handle: as many of them as the list names.
        for (const auto &f : document.Figures())
            if (qsizetype(oldLines.size()) < listed.size() && isOwnLine(f.get()))
                oldLines.push_back(f.get());
    } else {
        // By handle, each listed line is taken once even if listed twice.
        for (const QString &h : listed) {
            engine::Figure *line = document.FindFromHandle(h.trimmed());
            if (isOwnLine(line) &&
                std::find(oldLines.begin(), oldLines.end(), line) == oldLines.end())
                oldLines.push_back(line);
        }
    }
    document.DeleteFigures(oldLines);

    // The height of text reaching both low and high characters becomes the line pitch `v`; the
    // primary is then emptied.
    primary->setTextString(QStringLiteral("_^"));
    const double v = primary->GetBoundingBox().height();
    primary->setTextString(QString());
    // Widths measured on a detached copy in the primary's resolved font: the primary, its box
    // and the document stay as they are while measuring (the engine keeps the widths of texts
    // it measured, so repeated words cost nothing).
    std::unique_ptr<engine::Figure> probeCopy = primary->Copy();
    auto *probe = engine::figure_cast<engine::TextFigure>(probeCopy.get());
    if (const engine::Document *owner = primary->document())
        if (const engine::TextStyle *style = owner->TextStyles().FindName(primary->StyleName()))
            probe->setFontFace(style->FontName());
    // Each call changes only the probe copy's text and reads its width.
    const TextWidthMeasure measure = [probe](const QString &s) {
        probe->setTextString(s);
        return probe->GetBoundingBox().width();
    };
    const TextBoxLayoutResult lines =
        BreakTextBoxLines(GetDelimitedField(url, 5, Sep), width, height, v, measure);

    QString newUrl = url;
    SetDelimitedField(newUrl, 6, QString(), Sep);
    std::vector<engine::Figure *> placed;
    if (!lines.FitsOne) {
        // Not even one line fits: the primary stays empty and marked.
        primary->setTextString(QString());
        primary->setHighLight(engine::DisplayState::Hidden);
    } else {
        primary->setHighLight(engine::DisplayState::Drawn);
        primary->setTextString(lines.Lines.value(0));
        // The template is copied once the primary holds the first line. Its url becomes "TEXTBOX
        // SECONDARY" plus the primary's handle, which is what `isOwnLine` matches on the next
        // layout.
        std::unique_ptr<engine::Figure> lineTemplate = primary->Copy();
        lineTemplate->setUrl(QStringLiteral("TEXTBOX SECONDARY") + Sep + primary->handle());
        QStringList handles;
        for (qsizetype k = 1; k < lines.Lines.size(); ++k) {
            std::unique_ptr<engine::Figure> copy = lineTemplate->Copy();
            engine::figure_cast<engine::TextFigure>(copy.get())->setTextString(lines.Lines[k]);
            engine::Figure *added = document.AddFigure(std::move(copy));
            handles << added->handle();
            placed.push_back(added);
        }
        SetDelimitedField(newUrl, 6, handles.join(Comma), Sep);
        const int32_t n = int32_t(placed.size());
        // Example: top 10, vertical shift 0, v 0.2 and two extra lines put the primary at 9.8 and
        // the lines at 9.6 and 9.4.
        const double x = TextBoxLineX(primary->HorJustify(), left, width);
        const double f = top - TextBoxVerticalShift(alignment, n, v, height);
        primary->setInsertionPoint({x, f - v});
        for (int32_t k = 1; k <= n; ++k)
            engine::figure_cast<engine::TextFigure>(placed[size_t(k - 1)])
                ->setInsertionPoint({x, f - v - v * k});
    }
    // The url is written even when nothing fits, so field 6 ends empty then.
    primary->setUrl(newUrl);

    // Turns the frame, the primary and every new line back by the angle. The frame and primary
    // labels get the angle with 17 significant digits, so it reads back unchanged; the secondaries
    // keep the 0 copied from the primary.
    if (angle != 0) {
        boundary->Rotate(angle, centre);
        primary->Rotate(angle, centre);
        for (engine::Figure *line : placed)
            line->Rotate(angle, centre);
        for (engine::Figure *f :
             {static_cast<engine::Figure *>(boundary), static_cast<engine::Figure *>(primary)}) {
            QString label = f->Label();
            SetDelimitedField(label, 9, QString::number(angle, 'g', 17), Comma);
            f->setLabel(label);
        }
    }
}

// The slots are one function-local static, made on first use.
TextBoxSlots &TextBoxSeam()
{
    static TextBoxSlots hooks;
    return hooks;
}

// Builds a style from the circuit-id text settings and sizes a frame to the text. The frame sits
// just left of the symbol, top-aligned. The parts are then created, undo steps recorded and the
// box laid out.
engine::Figure *AddTextBox(const QRectF &symbolBox, const QString &text, int32_t subCategory,
                           const QString &linkName)
{
    const CircuitIdTextSettings &font = Settings().CircuitIdTextDefaults;
    const double height = PointsToInches(font.FontSize);
    auto style = std::make_shared<engine::TextStyle>(QStringLiteral("circuit id"));
    style->setFontName(font.FontName);
    style->setHeight(height);
    // The bits are combined with ProgramStyle: bold 2, italic 4, underline 8, strikeout 16.
    style->setFlags(engine::TextStyleFlag::ProgramStyle | (font.Bold ? 2 : 0) |
                    (font.Italic ? 4 : 0) | (font.Underline ? 8 : 0) | (font.Strikeout ? 16 : 0));

    DrawingToolState settings;
    settings.textStyle = style; // its height is the text's; the document's copy has none
    settings.penColor = font.BorderColor;
    settings.fillColor = font.TextColor;
    settings.penStyle = 2; // "Dash-Dot"
    settings.backgroundType = font.BackgroundType;
    settings.textBackgroundColor = font.BackgroundColor;
    settings.textFlags = style->flags(); // drawn as measured: bold stays bold

    // The frame fits the text as the style draws it, standing left of the symbol.
    QString shown = CleanTextBoxText(text);
    if (shown.trimmed().isEmpty())
        shown = QStringLiteral("Text Box");
    engine::TextFigure measure;
    measure.applyStyle(*style);
    measure.setFlag(style->flags());
    measure.setTextString(shown);
    measure.setVerJustify(8);
    measure.setHorJustify(0);
    measure.setHeight(height);
    const std::vector<QPointF> corners = measure.cornerPoints();
    // Width and height are taken from the measured corners, each 0.001 larger than the text.
    const double w = corners[1].x() - corners[0].x() + 0.001;
    const double h = corners[2].y() - corners[0].y() + 0.001;

    auto frame = std::make_unique<engine::RectFigure>();
    frame->setLabel(
        QStringLiteral("1,%1,-7,0,1,1,1,0,0,1,0,0,,,0,,%2,1,").arg(subCategory).arg(linkName));
    frame->setWidth(w);
    frame->setHeight(h);
    // The frame's right edge sits 0.0078125 left of the symbol's left edge.
    frame->setInsertionPoint({symbolBox.left() - w - 0.0078125, symbolBox.top()});
    frame->setLayerName(GetCategoryLayerName(1, subCategory));

    engine::Document &document = ProjectDocument();
    // A copy is passed because `CreateTextBoxParts` overwrites its text argument.
    QString boxText = text;
    engine::Figure *primary = CreateTextBoxParts(document, std::move(frame), settings, boxText);
    if (!primary)
        return nullptr;
    for (int half = 0; half < 2; ++half)
        CallHook(TextBoxSeam().AddUndoStep, QStringLiteral("Add Text Box"), 1, primary);
    // The layout runs by handle, now that all three parts are in the document and linked.
    LayoutTextBox(document, primary, false);
    return primary;
}
