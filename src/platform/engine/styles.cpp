// Text styles, dimension styles and their tables.
#include "platform/engine/styles.h"

#include "platform/engine/document.h"
#include "platform/engine/setters.h"

namespace engine {

ENGINE_CHANGE_SETTER(TextStyle, setFontName, const QString &, m_fontName)
ENGINE_CHANGE_SETTER(TextStyle, setHeight, double, m_height)
ENGINE_CHANGE_SETTER(TextStyle, setFlags, int, m_flags)
ENGINE_CHANGE_SETTER(DimStyle, setTextStyleName, const QString &, m_textStyle)
ENGINE_CHANGE_SETTER(DimStyle, setTextHeight, double, m_textHeight)
ENGINE_CHANGE_SETTER(DimStyle, setArrowSize, double, m_arrowSize)
ENGINE_CHANGE_SETTER(DimStyle, setDimLineColor, QRgb, m_dimLineColor)
ENGINE_CHANGE_SETTER(DimStyle, setExtLineColor, QRgb, m_extLineColor)
ENGINE_CHANGE_SETTER(DimStyle, setTextColor, QRgb, m_textColor)
ENGINE_CHANGE_SETTER(DimStyle, setOptionFlags, int, m_options)
ENGINE_CHANGE_SETTER(DimStyle, setColorIndex, int, m_colorIndex)

void TextStyle::changed()
{
    if (m_document)
        m_document->styleChanged();
}

void DimStyle::changed()
{
    if (m_document)
        m_document->styleChanged();
}

void TextStyle::copyValuesFrom(const TextStyle &o)
{
    m_fontName = o.m_fontName;
    m_height = o.m_height;
    m_flags = o.m_flags;
    changed();
}

void DimStyle::copyValuesFrom(const DimStyle &o)
{
    m_textStyle = o.m_textStyle;
    m_textHeight = o.m_textHeight;
    m_arrowSize = o.m_arrowSize;
    m_dimLineColor = o.m_dimLineColor;
    m_extLineColor = o.m_extLineColor;
    m_textColor = o.m_textColor;
    m_options = o.m_options;
    m_colorIndex = o.m_colorIndex;
    changed();
}

template <class Style>
StyleTable<Style>::StyleTable(Document *document, const QString &defaultName)
    : m_document(document), m_defaultName(defaultName)
{
    clear();
}

template <class Style> Style *StyleTable<Style>::item(int i) const
{
    return i >= 0 && i < count() ? m_items[size_t(i)].get() : nullptr;
}

template <class Style> Style *StyleTable<Style>::FindName(const QString &name) const
{
    return m_byName.value(name.toLower(), nullptr);
}

template <class Style> int StyleTable<Style>::indexOf(const QString &name) const
{
    const Style *style = FindName(name);
    for (int i = 0; style && i < count(); ++i)
        if (m_items[size_t(i)].get() == style)
            return i;
    return -1;
}

template <class Style> Style *StyleTable<Style>::Add(const QString &name, bool *created)
{
    if (created)
        *created = false;
    if (name.isEmpty())
        return nullptr;
    if (Style *existing = FindName(name))
        return existing;
    auto style = std::make_unique<Style>(name);
    style->m_document = m_document;
    Style *raw = style.get();
    m_items.push_back(std::move(style));
    m_byName.insert(name.toLower(), raw);
    if (created)
        *created = true;
    if (m_document)
        m_document->styleChanged();
    return raw;
}

template <class Style> Style *StyleTable<Style>::AddCopy(const Style &source, const QString &name)
{
    Style *style = Add(name);
    if (style && style != &source)
        style->copyValuesFrom(source);
    return style;
}

template <class Style> bool StyleTable<Style>::Remove(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0 || name.compare(m_defaultName, Qt::CaseInsensitive) == 0)
        return false;
    m_byName.remove(name.toLower());
    m_items.erase(m_items.begin() + i);
    if (m_document)
        m_document->styleChanged();
    return true;
}

template <class Style> void StyleTable<Style>::clear()
{
    m_items.clear();
    m_byName.clear();
    auto style = std::make_unique<Style>(m_defaultName);
    style->m_document = m_document;
    m_byName.insert(m_defaultName.toLower(), style.get());
    m_items.push_back(std::move(style));
}

template class StyleTable<TextStyle>;
template class StyleTable<DimStyle>;

} // namespace engine
