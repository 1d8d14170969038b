// Text styles, dimension styles and their tables.
#include "platform/engine/styles.h"

#include "platform/engine/document.h"
#include "platform/engine/setters.h"

namespace engine {

// Each setter below stores the value and calls changed() only when it differs from the stored one,
// so writing the same value again sends no notice. They use the plain macro, not the geometry one,
// so values are not checked for being finite.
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
    // A style gets its document only from StyleTable::Add or clear; a style made elsewhere has
    // none, and its changes notify nobody.
    if (m_document)
        m_document->styleChanged();
}

void DimStyle::changed()
{
    if (m_document)
        m_document->styleChanged();
}

// Assigns the fields directly instead of through the setters, then calls changed() once, so a copy
// sends exactly one notice even when no value differs.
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

// Calling clear here makes the default entry exist from the start; clear sends no styleChanged
// notice.
template <class Style>
StyleTable<Style>::StyleTable(Document *document, const QString &defaultName)
    : m_document(document), m_defaultName(defaultName)
{
    clear();
}

template <class Style> Style *StyleTable<Style>::item(int i) const
{
    return m_table.at(i);
}

template <class Style> Style *StyleTable<Style>::FindName(const QString &name) const
{
    return m_table.find(name);
}

template <class Style> int StyleTable<Style>::indexOf(const QString &name) const
{
    return m_table.indexOf(name);
}

// `created` is reset first so that it reads false on every early return. An existing name returns
// that entry unchanged and sends no notice.
template <class Style> Style *StyleTable<Style>::Add(const QString &name, bool *created)
{
    if (created)
        *created = false;
    if (name.isEmpty())
        return nullptr;
    if (Style *existing = FindName(name))
        return existing;
    auto style = std::make_unique<Style>(name);
    // The document is set before the style joins the table, so its later setters reach
    // styleChanged.
    style->m_document = m_document;
    Style *raw = m_table.append(std::move(style));
    if (created)
        *created = true;
    if (m_document)
        m_document->styleChanged();
    return raw;
}

template <class Style> Style *StyleTable<Style>::AddCopy(const Style &source, const QString &name)
{
    Style *style = Add(name);
    // When `name` is the source's own name, Add returns the source itself and the copy is skipped.
    // An empty name gives nullptr from Add, and nothing is copied.
    if (style && style != &source)
        style->copyValuesFrom(source);
    return style;
}

template <class Style> bool StyleTable<Style>::Remove(const QString &name)
{
    const int i = indexOf(name);
    // The default name is compared ignoring case, so "standard" cannot remove a default named
    // "STANDARD".
    if (i < 0 || name.compare(m_defaultName, Qt::CaseInsensitive) == 0)
        return false;
    m_table.removeAt(i);
    if (m_document)
        m_document->styleChanged();
    return true;
}

template <class Style> void StyleTable<Style>::clear()
{
    // Drops every entry, the default included, then makes a fresh default with the class's initial
    // values.
    m_table.clear();
    auto style = std::make_unique<Style>(m_defaultName);
    style->m_document = m_document;
    m_table.append(std::move(style));
}

// The member definitions live in this file, so both tables are instantiated here.
template class StyleTable<TextStyle>;
template class StyleTable<DimStyle>;

} // namespace engine
