// Drawing the layout plan into the preview document.
#include "reports/reportpreview.h"

#include "core/messagebox.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"

#include <QHash>
#include <memory>

namespace {

// OR-combines the engine's bold and italic style flags; 0 when neither is set.
int TextFlags(int32_t bold, int32_t italic)
{
    return (bold ? engine::TextStyleFlag::Bold : 0) | (italic ? engine::TextStyleFlag::Italic : 0);
}

// A colour setting of 0 is the default: black text on the white paper.
engine::FigureColor ReportColor(int index)
{
    // Any index outside 1..255, including 0 and negative values, falls back to index 1.
    return engine::FigureColor::fromIndex(index <= 0 || index > 255 ? 1 : index);
}

struct FontSpec
{
    QString face;
    double height = 0;
    int flags = 0;
};

// Font sizes in points are divided by 72 to get inches, e.g. 12 pt becomes about 0.1667 in.
FontSpec FontOf(const ReportSettings &s, ReportFont font)
{
    if (font == ReportFont::Header)
        return {s.HeaderFontName, s.HeaderFontSize / 72.0,
                TextFlags(s.HeaderFontBold, s.HeaderFontItalic)};
    return {s.FontName, s.FontSize / 72.0, TextFlags(s.FontBold, s.FontItalic)};
}

} // namespace

ReportTextMeasure EngineReportTextMeasure(const ReportSettings &settings)
{
    // All copies of the returned function share the two fonts, text figures and caches through one
    // shared pointer, so the figures live as long as any copy.
    struct Measurer
    {
        std::array<FontSpec, 2> fonts;
        std::array<std::unique_ptr<engine::TextFigure>, 2> texts;
        std::array<QHash<QString, QSizeF>, 2> cache;
    };
    auto m = std::make_shared<Measurer>();
    // Slot 0 is the header font and slot 1 the item font, the same order the lambda uses to pick a
    // slot.
    for (int i = 0; i < 2; ++i) {
        m->fonts[size_t(i)] = FontOf(settings, i == 0 ? ReportFont::Header : ReportFont::Item);
        auto text = std::make_unique<engine::TextFigure>();
        text->setFontFace(m->fonts[size_t(i)].face);
        text->setHeight(m->fonts[size_t(i)].height);
        text->setFlag(m->fonts[size_t(i)].flags);
        m->texts[size_t(i)] = std::move(text);
    }
    return [m](ReportFont font, const QString &text) {
        const size_t i = font == ReportFont::Header ? 0 : 1;
        // Each text is measured once per font. Later calls with the same string return the cached
        // size.
        auto found = m->cache[i].constFind(text);
        if (found != m->cache[i].constEnd())
            return *found;
        // One text figure per font is reused: its string is replaced and then its bounding box is
        // read.
        m->texts[i]->setTextString(text);
        const QSizeF size = m->texts[i]->GetBoundingBox().size();
        m->cache[i].insert(text, size);
        return size;
    };
}

QString ReportPageLayerName(int32_t page)
{
    return QStringLiteral("Page_") + QString::number(page);
}

void ClearPreviewPages(engine::Document &preview)
{
    preview.Figures().clear();
}

ReportBuildResult BuildReportPages(engine::Document &preview, const ReportLineList &lines,
                                   const ReportSettings &settings, const QString &headerBlock,
                                   bool showMessages)
{
    ReportBuildResult result;
    // The batch lives until the function returns, so every figure added below falls inside it.
    engine::ChangeBatch batch(&preview);
    preview.Figures().clear();

    // The styles get the same face, height and flags the measure uses, so text sizes planned by
    // the layout match the drawn texts.
    const std::array<FontSpec, 2> fonts{FontOf(settings, ReportFont::Header),
                                        FontOf(settings, ReportFont::Item)};
    const std::array<QString, 2> styleNames{ReportHeaderTextStyle, ReportItemTextStyle};
    for (size_t i = 0; i < 2; ++i) {
        engine::TextStyle *style = preview.TextStyles().Add(styleNames[i]);
        style->setFontName(fonts[i].face);
        style->setHeight(fonts[i].height);
        style->setFlags(fonts[i].flags);
    }

    std::optional<QSizeF> headerSize;
    // A blank name gives no block, and so does a name FindName does not find. Either way
    // headerSize stays empty.
    engine::Block *block =
        headerBlock.trimmed().isEmpty() ? nullptr : preview.Blocks().FindName(headerBlock);
    if (block) {
        const QRectF box = block->GetBoundingBox();
        // A box counts when it is valid or has any positive width or height. Otherwise
        // PlanReportPages gets no header size.
        if (box.isValid() || box.width() > 0 || box.height() > 0)
            headerSize = box.size();
    }

    result.Plan = PlanReportPages(lines, settings, EngineReportTextMeasure(settings), headerSize);
    const ReportLayoutPlan &plan = result.Plan;
    result.HeaderTooLarge = plan.HeaderTooLarge;
    result.TooManyPages = plan.TooManyPages;
    result.PageCount = plan.pageCount();
    if (showMessages && plan.HeaderTooLarge)
        ShowMessage(PageBlockTooLargeText(), MsgFlags::Information,
                    QStringLiteral("Page Block Too Large"));

    // With too many pages nothing is drawn, which leaves the preview empty after the clear above.
    if (!plan.TooManyPages) {
        const double W = plan.PageWidth, H = plan.PageHeight;
        for (int32_t n = 1; n <= plan.pageCount(); ++n) {
            const QString layer = ReportPageLayerName(n);
            // Each page layer is thawed while its figures are added; the loop after drawing
            // freezes it again.
            preview.Layers().Add(layer)->setFrozen(false);
            auto paper = std::make_unique<engine::RectFigure>();
            // The paper spans y from -H to 0, with its top edge at y 0. Its PAGE_n label is what
            // Send To uses to skip it.
            paper->setInsertionPoint({0, -H});
            paper->setWidth(W);
            paper->setHeight(H);
            paper->setLayerName(layer);
            paper->setLabel(QStringLiteral("PAGE_") + QString::number(n));
            paper->setFillMode(engine::FillModes::Solid);
            paper->setFillColor(engine::FigureColor::fromIndex(255));
            paper->setPenColor(engine::FigureColor::fromIndex(254));
            paper->setPenStyle(0);
            preview.AddFigure(std::move(paper));

            for (const ReportPrimitive &p : plan.Pages[size_t(n - 1)].items) {
                switch (p.kind) {
                case ReportPrimitive::Kind::Line: {
                    auto line = std::make_unique<engine::LineFigure>();
                    line->setStartPoint(p.p1);
                    line->setEndPoint(p.p2);
                    line->setLayerName(layer);
                    line->setPenColor(engine::FigureColor::fromIndex(1));
                    line->setPenStyle(0);
                    // A pen width of 1/72 in, i.e. one point.
                    line->setPenWidth(1.0 / 72);
                    preview.AddFigure(std::move(line));
                    break;
                }
                case ReportPrimitive::Kind::Box: {
                    auto box = std::make_unique<engine::RectFigure>();
                    box->setInsertionPoint(p.p1);
                    box->setWidth(p.p2.x());
                    box->setHeight(p.p2.y());
                    box->setLayerName(layer);
                    box->setFillMode(engine::FillModes::Solid);
                    box->setFillColor(engine::FigureColor::fromIndex(255));
                    box->setPenColor(engine::FigureColor::fromIndex(1));
                    box->setPenStyle(0);
                    box->setPenWidth(1.0 / 72);
                    preview.AddFigure(std::move(box));
                    break;
                }
                case ReportPrimitive::Kind::Text:
                case ReportPrimitive::Kind::PageNumber: {
                    // An empty text, such as one FitTextToWidth cut to "", draws nothing.
                    if (p.text.isEmpty())
                        break;
                    // Slot 0 is the header font and slot 1 the item font, matching fonts and
                    // styleNames.
                    const size_t f = p.font == ReportFont::Header ? 0 : 1;
                    auto text = std::make_unique<engine::TextFigure>();
                    text->setStyleName(styleNames[f]);
                    text->setFontFace(fonts[f].face);
                    text->setFlag(fonts[f].flags);
                    text->setHeight(fonts[f].height);
                    text->setTextString(p.text);
                    text->setHorJustify(p.justify);
                    // The lowest point of the font on the line, as the program's texts stand:
                    // descenders stay clear of the rule under a row.
                    text->setVerJustify(engine::VerJustify::Bottom);
                    text->setInsertionPoint(p.p1);
                    text->setLayerName(layer);
                    text->setPenColor(ReportColor(p.colorIndex));
                    preview.AddFigure(std::move(text));
                    break;
                }
                case ReportPrimitive::Kind::Header: {
                    // The reference is scaled equally in x and y. Its PAGE_n_HEADER label is how
                    // Send To finds page 1's header and leaves the headers out of its copies.
                    engine::InsertFigure *ref =
                        preview.AddBlockReference(block->name(), p.p1, p.scale, p.scale);
                    // When no reference can be added, the page's slot in HeaderReferences stays
                    // nullptr.
                    if (!ref)
                        break;
                    ref->setLayerName(layer);
                    ref->setLabel(QStringLiteral("PAGE_") + QString::number(n) +
                                  QStringLiteral("_HEADER"));
                    // Slot n is page n; slot 0 is never written.
                    result.HeaderReferences[size_t(n)] = ref;
                    break;
                }
                }
            }
        }
    }
    // Only the first layer stays thawed; the window thaws the page it shows.
    for (int i = 1; i < preview.Layers().count(); ++i)
        preview.Layers().item(i)->setFrozen(true);
    // The too-many-pages message comes after the layers are frozen, on the empty preview.
    if (showMessages && plan.TooManyPages)
        ShowMessage(TooManyPagesText(), MsgFlags::Information, QStringLiteral("Too many pages"));
    return result;
}
