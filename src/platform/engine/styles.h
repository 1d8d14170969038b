// Text styles and dimension styles of a drawing, found by name ignoring case.
#pragma once

#include "platform/engine/enginetypes.h"
#include "platform/engine/namedtable.h"

#include <QHash>
#include <QRgb>
#include <QString>
#include <memory>
#include <vector>

namespace engine {

class Document;

// Flag word bits of a text style (bits counted from 0).
namespace TextStyleFlag {
constexpr int Bold = 1 << 1;
constexpr int Italic = 1 << 2;
constexpr int Underline = 1 << 3;
constexpr int StrikeOut = 1 << 4;
constexpr int ProgramStyle = 1024;
} // namespace TextStyleFlag

class TextStyle
{
public:
    explicit TextStyle(const QString &name) : m_name(name) {}
    const QString &name() const { return m_name; }
    const QString &FontName() const { return m_fontName; }
    void setFontName(const QString &face);
    // Inches; 0 = every text keeps its own height.
    double height() const { return m_height; }
    void setHeight(double inches);
    int flags() const { return m_flags; } // 16-bit flag word
    void setFlags(int flags);
    bool bold() const { return m_flags & TextStyleFlag::Bold; }
    bool italic() const { return m_flags & TextStyleFlag::Italic; }
    void copyValuesFrom(const TextStyle &other); // all but the name

private:
    template <class> friend class StyleTable;
    friend class Document;
    friend class DocumentFile;
    friend class BodyReader;
    friend class BodyWriter;
    void changed();
    QString m_name, m_fontName = QStringLiteral("Liberation Sans");
    double m_height = 0;
    int m_flags = 0;
    Document *m_document = nullptr;
};

class DimStyle
{
public:
    explicit DimStyle(const QString &name) : m_name(name) {}
    const QString &name() const { return m_name; }
    const QString &TextStyleName() const { return m_textStyle; }
    void setTextStyleName(const QString &name);
    double TextHeight() const { return m_textHeight; }
    void setTextHeight(double inches);
    double ArrowSize() const { return m_arrowSize; }
    void setArrowSize(double inches);
    QRgb DimLineColor() const { return m_dimLineColor; }
    void setDimLineColor(QRgb rgb);
    QRgb ExtLineColor() const { return m_extLineColor; }
    void setExtLineColor(QRgb rgb);
    QRgb TextColor() const { return m_textColor; }
    void setTextColor(QRgb rgb);
    int OptionFlags() const { return m_options; }
    void setOptionFlags(int flags);
    int ColorIndex() const { return m_colorIndex; }
    void setColorIndex(int index);
    void copyValuesFrom(const DimStyle &other); // all but the name

private:
    template <class> friend class StyleTable;
    friend class Document;
    friend class DocumentFile;
    friend class BodyReader;
    void changed();
    QString m_name, m_textStyle = QStringLiteral("STANDARD");
    double m_textHeight = 0.125, m_arrowSize = 0.125;
    QRgb m_dimLineColor = 0xff000000, m_extLineColor = 0xff000000, m_textColor = 0xff000000;
    int m_options = 0, m_colorIndex = 7;
    Document *m_document = nullptr;
};

// A name-keyed table; the entry `defaultName` always exists and cannot be removed.
template <class Style> class StyleTable
{
public:
    StyleTable(Document *document, const QString &defaultName);
    int count() const { return m_table.count(); }
    Style *item(int i) const;
    Style *FindName(const QString &name) const; // ignoring case
    int indexOf(const QString &name) const;     // -1 when absent
    // A new style, or the existing one of that name (`created` false). nullptr for "".
    Style *Add(const QString &name, bool *created = nullptr);
    // A copy of `source`'s values under `name` (an existing entry takes the values).
    Style *AddCopy(const Style &source, const QString &name);
    bool Remove(const QString &name);
    void clear(); // back to the default entry only
    const QString &defaultName() const { return m_defaultName; }
    auto begin() const { return m_table.begin(); }
    auto end() const { return m_table.end(); }

private:
    friend class DocumentFile;
    friend class Document;
    Document *m_document;
    QString m_defaultName;
    NamedTable<std::unique_ptr<Style>> m_table;
};

using TextStyleTable = StyleTable<TextStyle>; // default "STANDARD"
using DimStyleTable = StyleTable<DimStyle>;   // default "Standard"

} // namespace engine
