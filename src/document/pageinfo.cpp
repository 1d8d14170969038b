// Reading, writing and creating the page-information property objects.
#include "document/pageinfo.h"

#include "core/activitylog.h"
#include "core/textroutines.h"
#include "document/project.h"
#include "document/propertystore.h"
#include "platform/helper/klvdll.h"

#include <cmath>
#include <optional>

namespace {

using engine::Figure;
using engine::GroupCode::Int32;
using engine::GroupCode::Real;
using engine::GroupCode::Text;

// The properties in table order, with their group code and the value the full set starts with.
struct PageProperty
{
    const char *name;
    int code;
    // Start value used only by CreatePageInfoProperties. AddPageInfoProperties adds blank text or
    // 0 instead.
    QVariant created;
};

// The properties in the order they are added. It describes a Generic Letter sheet of 8.5 by 11
// with 0.5 margins and one page, with orientation 1. PAGESELECTIONBITS and EXPORTSELECTIONBITS are
// not in the table.
const std::vector<PageProperty> &pageProperties()
{
    static const std::vector<PageProperty> table = {
        {"PAGECOLUMNS", Int32, 1},
        {"PAGEROWS", Int32, 1},
        {"PRINTERNAME", Text, QString()},
        {"PRINTERPORT", Text, QString()},
        {"PAPERBINNAME", Text, QString()},
        {"PAPERBININDEX", Int32, 0},
        {"PAPERNAME", Text, QStringLiteral("Generic Letter")},
        {"PAPERINDEX", Int32, 0},
        {"PAPERORIENTATION", Int32, 1},
        {"PAPERWIDTH", Real, 8.5},
        {"PAPERHEIGHT", Real, 11.0},
        {"LEFTMARGIN", Real, 0.5},
        {"RIGHTMARGIN", Real, 0.5},
        {"TOPMARGIN", Real, 0.5},
        {"BOTTOMMARGIN", Real, 0.5},
        {"MINMARGINX", Real, 0.0},
        {"MINMARGINY", Real, 0.0},
    };
    return table;
}

// Fifteen names, built once: EXTRALONG1 to 5, EXTRAREAL1 to 5 and EXTRASTRING1 to 5.
const QStringList &reservedNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const char *kind : {"EXTRALONG", "EXTRAREAL", "EXTRASTRING"})
            for (int i = 1; i <= 5; ++i)
                list << QString::fromLatin1(kind) + QString::number(i);
        return list;
    }();
    return names;
}

const engine::XProperty *find(const Figure *object, const char *name)
{
    return object->XProperties().FindName(QString::fromLatin1(name));
}

// A number property: text read in the C locale, other kinds by value; none for a point, a
// missing property or a value that is no finite number.
std::optional<double> readNumber(const Figure *object, const char *name)
{
    const engine::XProperty *p = find(object, name);
    if (!p || p->groupCode() == engine::GroupCode::Point)
        return std::nullopt;
    bool ok = true;
    // Text is read in the C locale, so "8.5" reads the same whatever the user's locale is. Every
    // other code uses valueReal.
    const double d = p->groupCode() == Text ? QLocale::c().toDouble(p->valueText().trimmed(), &ok)
                                            : p->valueReal();
    // NaN, infinity or unreadable text give no value, and the caller's field is left as it was.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Rounded with RoundToLong; a property with no usable number leaves the field unchanged.
void readLong(const Figure *object, const char *name, int32_t &field)
{
    if (const auto d = readNumber(object, name))
        field = RoundToLong(*d);
}

// Lengths: a value not above 0 (or absurdly large) leaves the field as it was.
void readLength(const Figure *object, const char *name, float &field)
{
    // For example 0, -1 or 2e6 are ignored, and the field keeps the default it had.
    if (const auto d = readNumber(object, name); d && *d > 0 && *d < 1.0e6)
        field = float(*d);
}

// A missing property leaves the field as it was; a present one is stored trimmed.
void readText(const Figure *object, const char *name, QString &field)
{
    if (const engine::XProperty *p = find(object, name))
        field = p->valueText().trimmed();
}

// Only properties that already exist are set, so writing never adds a missing one.
void write(Figure *object, const char *name, const QVariant &value)
{
    if (find(object, name))
        SetXpropValue(object, QString::fromLatin1(name), value);
}

} // namespace

// The live record of the current project, indexed by page category.
PageInfoSet &DocumentPageInfo()
{
    return CurrentProject().PageInformation;
}

// Paper, bin, margins and printer come from the printer settings; the page grid comes from the
// document. A category out of range returns a default PageInfo. PRINTERPORT is not copied from the
// settings.
PageInfo PrinterPageInfo(int32_t category)
{
    PageInfo info;
    if (category < FirstPageCategory || category > LastPageCategory)
        return info;
    const PrinterSettings &p = Settings().PrinterPageInfo[size_t(category)];
    info.PRINTERNAME = p.PrinterName;
    info.PAPERBININDEX = p.BinIndex;
    info.PAPERBINNAME = p.BinName;
    info.PAPERORIENTATION = p.Orientation;
    info.PAPERINDEX = p.PaperIndex;
    info.PAPERNAME = p.PaperName;
    info.PAPERWIDTH = p.PaperWidth;
    info.PAPERHEIGHT = p.PaperHeight;
    info.TOPMARGIN = p.TopMargin;
    info.BOTTOMMARGIN = p.BottomMargin;
    info.LEFTMARGIN = p.LeftMargin;
    info.RIGHTMARGIN = p.RightMargin;
    info.MINMARGINX = p.MinimumMarginX;
    info.MINMARGINY = p.MinimumMarginY;
    const PageInfo &document = DocumentPageInfo()[size_t(category)];
    info.PAGECOLUMNS = document.PAGECOLUMNS;
    info.PAGEROWS = document.PAGEROWS;
    return info;
}

bool IsValidPageGrid(int32_t columns, int32_t rows)
{
    // 0 by 0 means no pages and is valid. A grid with one side 0, such as 0 by 4, is not.
    if (columns == 0 && rows == 0)
        return true;
    // Each side is bounded before the product is tested, so 2 by 3 passes only when
    // MaxPagesPerCategory is at least 6.
    return columns >= 1 && rows >= 1 && columns <= MaxPagesPerCategory &&
           rows <= MaxPagesPerCategory && columns * rows <= MaxPagesPerCategory;
}

void ReadPageInfo(const QString &id, PageInfo &record, engine::Document &document)
{
    // Reset first: a missing object gives a default record, and each missing or unusable property
    // keeps its default.
    record = PageInfo();
    const QString wanted = id.trimmed().toUpper();
    const Figure *object = GetMainPropertyObject(document, wanted);
    if (!object)
        return;
    readLong(object, "PAGECOLUMNS", record.PAGECOLUMNS);
    readLong(object, "PAGEROWS", record.PAGEROWS);
    readText(object, "PRINTERNAME", record.PRINTERNAME);
    readText(object, "PRINTERPORT", record.PRINTERPORT);
    readText(object, "PAPERBINNAME", record.PAPERBINNAME);
    readLong(object, "PAPERBININDEX", record.PAPERBININDEX);
    readText(object, "PAPERNAME", record.PAPERNAME);
    readLong(object, "PAPERINDEX", record.PAPERINDEX);
    readLong(object, "PAPERORIENTATION", record.PAPERORIENTATION);
    readLength(object, "PAPERWIDTH", record.PAPERWIDTH);
    readLength(object, "PAPERHEIGHT", record.PAPERHEIGHT);
    readLength(object, "LEFTMARGIN", record.LEFTMARGIN);
    readLength(object, "RIGHTMARGIN", record.RIGHTMARGIN);
    readLength(object, "TOPMARGIN", record.TOPMARGIN);
    readLength(object, "BOTTOMMARGIN", record.BOTTOMMARGIN);
    readLength(object, "MINMARGINX", record.MINMARGINX);
    readLength(object, "MINMARGINY", record.MINMARGINY);
    readLong(object, "PAGESELECTIONBITS", record.PAGESELECTIONBITS);
    readLong(object, "EXPORTSELECTIONBITS", record.EXPORTSELECTIONBITS);
    // For example, a stored 0 by 4 grid is logged and read as one page, 1 by 1.
    if (!IsValidPageGrid(record.PAGECOLUMNS, record.PAGEROWS)) {
        LogLine(QStringLiteral("Page grid of %1 out of range (%2 x %3): one page kept")
                    .arg(wanted)
                    .arg(record.PAGECOLUMNS)
                    .arg(record.PAGEROWS));
        record.PAGECOLUMNS = 1;
        record.PAGEROWS = 1;
    }
}

void WritePageInfo(const QString &id, const PageInfo &record, engine::Document &document)
{
    Figure *object = GetMainPropertyObject(document, id.trimmed().toUpper());
    if (!object)
        return;
    // Integers are written as int and lengths as double. Each write is skipped when the object
    // lacks that property.
    write(object, "PAGECOLUMNS", int(record.PAGECOLUMNS));
    write(object, "PAGEROWS", int(record.PAGEROWS));
    write(object, "PRINTERNAME", record.PRINTERNAME.trimmed());
    write(object, "PRINTERPORT", record.PRINTERPORT.trimmed());
    write(object, "PAPERBINNAME", record.PAPERBINNAME.trimmed());
    write(object, "PAPERBININDEX", int(record.PAPERBININDEX));
    write(object, "PAPERNAME", record.PAPERNAME.trimmed());
    write(object, "PAPERINDEX", int(record.PAPERINDEX));
    write(object, "PAPERORIENTATION", int(record.PAPERORIENTATION));
    write(object, "PAPERWIDTH", double(record.PAPERWIDTH));
    write(object, "PAPERHEIGHT", double(record.PAPERHEIGHT));
    write(object, "LEFTMARGIN", double(record.LEFTMARGIN));
    write(object, "RIGHTMARGIN", double(record.RIGHTMARGIN));
    write(object, "TOPMARGIN", double(record.TOPMARGIN));
    write(object, "BOTTOMMARGIN", double(record.BOTTOMMARGIN));
    write(object, "MINMARGINX", double(record.MINMARGINX));
    write(object, "MINMARGINY", double(record.MINMARGINY));
    write(object, "PAGESELECTIONBITS", int(record.PAGESELECTIONBITS));
    // Sets made without EXPORTSELECTIONBITS get it now, as a Real 0, so the bits below are not
    // lost.
    if (!find(object, "EXPORTSELECTIONBITS"))
        object->XProperties().Add(QStringLiteral("EXPORTSELECTIONBITS"), Real, 0.0);
    write(object, "EXPORTSELECTIONBITS", int(record.EXPORTSELECTIONBITS));
    // The reserved properties are cleared on each write: text ones to "", others to 0.
    for (const QString &name : reservedNames()) {
        if (engine::XProperty *p = object->XProperties().FindName(name))
            p->setValue(p->groupCode() == Text ? QVariant(QString()) : QVariant(0));
    }
}

// Adds the table's properties with their start values, then the reserved ones. It does not add the
// two selection-bit properties.
Figure *CreatePageInfoProperties(engine::Document &document, const QString &id)
{
    Figure *object = CreatePropertyObject(document, id);
    for (const PageProperty &p : pageProperties())
        object->XProperties().Add(QString::fromLatin1(p.name), p.code, p.created);
    // The type follows the name: EXTRALONG gives Int32, EXTRAREAL gives Real, the rest Text.
    // EXTRASTRING starts as "" and the others as 0.
    for (const QString &name : reservedNames())
        object->XProperties().Add(
            name,
            name.startsWith(QLatin1String("EXTRALONG"))   ? Int32
            : name.startsWith(QLatin1String("EXTRAREAL")) ? Real
                                                          : Text,
            name.startsWith(QLatin1String("EXTRASTRING")) ? QVariant(QString()) : QVariant(0));
    return object;
}

// Adds only what is missing and leaves existing values alone. The added lengths are 0, which
// readLength ignores, so ReadPageInfo keeps its defaults for them.
void AddPageInfoProperties(Figure &figure)
{
    for (const PageProperty &p : pageProperties()) {
        const QString name = QString::fromLatin1(p.name);
        if (!figure.XProperties().FindName(name))
            figure.XProperties().Add(name, p.code,
                                     p.code == Text ? QVariant(QString()) : QVariant(0));
    }
    // Added as Real 0.0, the same form WritePageInfo uses when it adds EXPORTSELECTIONBITS.
    for (const char *bits : {"PAGESELECTIONBITS", "EXPORTSELECTIONBITS"})
        if (!figure.XProperties().FindName(QString::fromLatin1(bits)))
            figure.XProperties().Add(QString::fromLatin1(bits), Real, 0.0);
    for (const QString &name : reservedNames())
        if (!figure.XProperties().FindName(name))
            figure.XProperties().Add(
                name,
                name.startsWith(QLatin1String("EXTRALONG"))   ? Int32
                : name.startsWith(QLatin1String("EXTRAREAL")) ? Real
                                                              : Text,
                name.startsWith(QLatin1String("EXTRASTRING")) ? QVariant(QString()) : QVariant(0));
}

// For each category, clears the print and export bits of every page number above the page count. A
// grid that IsValidPageGrid refuses counts as 0 pages, so all its bits from 1 to
// MaxPagesPerCategory are cleared. If pageCount gives 4, pages 5 and up are cleared.
void ClearUnusedPageBits(PageInfoSet &pages)
{
    for (int32_t category = FirstPageCategory; category <= LastPageCategory; ++category) {
        PageInfo &info = pages[size_t(category)];
        const int32_t count =
            IsValidPageGrid(info.PAGECOLUMNS, info.PAGEROWS) ? info.pageCount() : 0;
        for (int32_t page = 1; page <= MaxPagesPerCategory; ++page) {
            if (page <= count)
                continue;
            CLEARBIT(info.EXPORTSELECTIONBITS, page);
            CLEARBIT(info.PAGESELECTIONBITS, page);
        }
    }
}

// The same clearing, applied to the current project's page information.
void ClearUnusedPageBits()
{
    ClearUnusedPageBits(DocumentPageInfo());
}
