// Text box parts: creation, links and the look-ups from one part to another.
#include "canvas/textboxes.h"

#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/textboxlayout.h"
#include "canvas/textboxselection.h"
#include "canvas/textstyles.h"
#include "core/textroutines.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/styles.h"
#include "platform/helper/klvdll.h"

namespace {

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

void SetUrlField(engine::Figure *figure, int32_t n, const QString &value)
{
    QString url = figure->url();
    SetDelimitedField(url, n, value, Sep);
    figure->setUrl(url);
}

void SetLink(engine::Figure *figure, const QString &linkName)
{
    if (linkName.isEmpty())
        return;
    QString label = figure->Label();
    SetDelimitedField(label, 17, linkName, Comma);
    figure->setLabel(label);
}

} // namespace

engine::Figure *CreateTextBoxParts(engine::Document &document,
                                   std::unique_ptr<engine::RectFigure> frame,
                                   const DrawingToolState &settings, QString &text)
{
    if (!frame)
        return nullptr;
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
    background->setHighLight(settings.backgroundType != 0 ? engine::DisplayState::Hidden
                                                          : engine::DisplayState::Drawn);
    background->setUrl(Record({QStringLiteral("TEXTBOX BACKGROUND"), QString(), QString(),
                               QString::number(settings.backgroundType), QString()}));
    engine::Figure *back = document.AddFigure(std::move(background));
    frame->setUrl(Record({QStringLiteral("TEXTBOX BOUNDRY"), QString(), QString(), QString()}));
    engine::Figure *boundary = document.AddFigure(std::move(frame));

    // One document style per font and flags; the text keeps its own height.
    QString styleName;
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
    QStringList fields = {QStringLiteral("TEXTBOX PRIMARY"), QString(),
                          QString::number(settings.textVerticalAlignment), text,
                          EncodeTextSpaces(text)};
    for (int i = 0; i < 8; ++i)
        fields << QString();
    primary->setUrl(Record(fields));
    engine::Figure *added = document.AddFigure(std::move(primary));
    LinkTextBoxParts(added, boundary, back, QString(), false);
    return added;
}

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

QString GetTextBoxLinkHandle(const engine::Figure *primary, bool background)
{
    if (!primary)
        return {};
    return GetDelimitedField(primary->url(), background ? 7 : 2, Sep);
}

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

engine::Figure *GetTextBoxBackgroundRect(engine::Document &document, engine::Figure *&figure)
{
    if (!figure || ISOBJECTPARTOFTEXTBOX(figure->url()) == 0)
        return nullptr;
    ResolveTextBoxPrimary(document, figure, false);
    if (!figure)
        return nullptr;
    return document.FindFromHandle(GetDelimitedField(figure->url(), 7, Sep));
}
