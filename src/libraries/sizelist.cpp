// Size lists of library symbols: building one system's list and reading its entries.
#include "libraries/sizelist.h"

#include "document/projectinfo.h"
#include "platform/helper/klvdll.h"

#include <QStringList>

namespace {

// Hands the whole field to the helper library and takes its number at position 1, with a comma as
// the separator.
double leadingNumber(const QString &field)
{
    return GETVALUEFROMSTRINGBYPOSITION(field, 1, QStringLiteral(","));
}

// A blank text gives no fields at all instead of one empty field, so callers can tell "nothing"
// from a bad field count; empty fields between commas are kept.
QStringList fieldsOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    return t.split(u',');
}

} // namespace

int32_t BuildSizeList(const QString &dimensionSizeString, QString &list, int32_t system)
{
    const QStringList f = fieldsOf(dimensionSizeString);
    if (f.isEmpty())
        return -1;
    // The layout is four leading fields, then nine fields per entry: 22 fields gives (22 - 4) / 9
    // = 2 entries, while 21 fields is refused.
    if (f.size() < 4 || (f.size() - 4) % 9 != 0)
        return -2;
    const int32_t entries = int32_t((f.size() - 4) / 9);
    const double usCount = leadingNumber(f.at(0));
    // The negated test also refuses a NaN count; the count may be a fraction, and the conversion
    // below drops it.
    if (!(usCount >= 0) || usCount > entries)
        return -2;
    const int32_t n = int32_t(usCount);
    // -1 asks for the project's own system, so the rows listed are the entries a click places.
    if (system == -1)
        system = CurrentProjectInfo().MEASUREMENTSCALE == 0 ? 0 : 1;
    QString out = f.at(2);
    // US entries fill fields 4 to 9n + 3 and metric entries the rest. With 22 fields and n = 1, US
    // is 4..12 and metric is 13..21. The result is the header plus 9k fields, the shape that
    // ParseSizeEntry checks.
    const int first = system == 0 ? 4 : 9 * n + 4;
    const int last = system == 0 ? 9 * n + 3 : int(f.size()) - 1;
    for (int i = first; i <= last; ++i)
        out += u',' + f.at(i);
    list = out;
    return 0;
}

int32_t ParseSizeEntry(int32_t n, const QString &list, SizeEntry &entry)
{
    const QStringList f = fieldsOf(list);
    if (f.isEmpty())
        return -1;
    if ((f.size() - 1) % 9 != 0)
        return -2;
    // Entry n fills fields 9n + 1 to 9n + 9 after the header at 0. For n = 1, k = 10, so at least
    // 19 fields are needed. The 64-bit product keeps a huge n from overflowing.
    const qint64 k = 9 * qint64(n) + 1;
    if (n < 0 || f.size() - 1 < k + 8)
        return -3;
    SizeEntry e;
    e.Header = leadingNumber(f.at(0));
    e.Order = leadingNumber(f.at(k));
    if (!f.at(k + 1).isEmpty())
        e.Caption = f.at(k + 1);
    e.FirstValue = leadingNumber(f.at(k + 2));
    e.SecondValue = leadingNumber(f.at(k + 3));
    e.FirstText = f.at(k + 4);
    e.SecondText = f.at(k + 5);
    e.FormatClass = leadingNumber(f.at(k + 6));
    e.SmallLimit = leadingNumber(f.at(k + 7));
    e.CustomMode = leadingNumber(f.at(k + 8));
    entry = e;
    return 0;
}

int32_t FindSizeEntryByCaption(const QString &caption, const QString &list)
{
    const QStringList f = fieldsOf(list);
    if (f.isEmpty())
        return -2;
    if ((f.size() - 1) % 9 != 0)
        return -3;
    const QString wanted = caption.trimmed().toUpper();
    // The caption is the second field of each entry, at 9i + 2 (field 2 for entry 0).
    for (int i = 0; 9 * i + 2 < f.size(); ++i) {
        if (f.at(9 * i + 2).trimmed().toUpper() == wanted)
            return i;
    }
    return -1;
}

int32_t CountDelimitedRecords(const QString &text, int32_t fieldsPerRecord)
{
    if (fieldsPerRecord <= 0 || text.isEmpty())
        return 0;
    // The first field is not counted as part of a record: "h,a,b,c" with 3 fields per record has 4
    // fields and gives 1.
    const int32_t fields = int32_t(text.count(u',')) + 1;
    return (fields - 1) / fieldsPerRecord;
}
