// Delimited texts, text sets, Long arrays and record ids of the helper library.
#include "platform/helper/delimitedfieldview.h"
#include "platform/helper/helperstate.h"
#include "platform/helper/klvdll.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Splits at every occurrence of the delimiter; an empty text has no fields and an empty
// delimiter leaves the whole text as its one field.
QStringList splitFields(const QString &text, const QString &delimiter)
{
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return {text};
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

// The number a text starts with (after blanks), read in the C locale: sign, digits, one
// decimal point, an exponent only when digits follow it. 0 when it starts with none.
double leadingNumber(QStringView field)
{
    const QStringView text = field.trimmed();
    const qsizetype n = text.size();
    {
        // The usual field, a short whole number ("254", "-12"), read without a conversion.
        qsizetype i = 0;
        const bool negative = i < n && text[i] == u'-';
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        const qsizetype first = i;
        long long whole = 0;
        while (i < n && i - first < 15 && text[i] >= u'0' && text[i] <= u'9')
            whole = whole * 10 + (text[i++].unicode() - u'0');
        const bool more = i < n && ((text[i] >= u'0' && text[i] <= u'9') || text[i] == u'.' ||
                                    text[i] == u'e' || text[i] == u'E');
        if (i > first && !more)
            return negative ? -double(whole) : double(whole);
    }
    QByteArray digits;
    qsizetype i = 0;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        digits.append(char(text[i++].unicode()));
    bool sawDigit = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        digits.append(char(text[i++].unicode()));
        sawDigit = true;
    }
    if (i < n && text[i] == u'.') {
        digits.append('.');
        ++i;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            digits.append(char(text[i++].unicode()));
            sawDigit = true;
        }
    }
    if (!sawDigit)
        return 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QByteArray exponent("e");
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent.append(char(text[j++].unicode()));
        bool expDigit = false;
        while (j < n && text[j].unicode() >= u'0' && text[j].unicode() <= u'9') {
            exponent.append(char(text[j++].unicode()));
            expDigit = true;
        }
        if (expDigit)
            digits.append(exponent);
    }
    // Qt's conversion is always in the C locale, whatever locale the process runs in.
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace

QString RecordSeparatorCharacters()
{
    return QStringLiteral(",;") + QChar(0x7F) + QChar(0x81) + QChar(0x8D) + QChar(0xFF);
}

double GETVALUEFROMSTRINGBYPOSITION(const QString &text, int32_t position, const QString &delimiter)
{
    // The field is found in place: labels are read field by field for thousands of figures
    // at a time (a selection, an undo step), and splitting each would copy every field.
    const std::optional<QStringView> field = FindDelimitedField(text, position, delimiter);
    return field ? leadingNumber(*field) : 0;
}

QString CREATEDELIMITEDSTRING(const QString &delimiter, const QString &part1, const QString &part2,
                              const QString &part3, const QString &part4, const QString &part5,
                              const QString &part6, const QString &part7, const QString &part8,
                              const QString &part9, const QString &part10)
{
    QString result;
    bool first = true;
    for (const QString *part :
         {&part1, &part2, &part3, &part4, &part5, &part6, &part7, &part8, &part9, &part10}) {
        if (part->isEmpty())
            continue;
        if (!first)
            result += delimiter;
        result += *part;
        first = false;
    }
    return result;
}

QString ADDTODELIMITEDSTRING(const QString &list, const QString &item, const QString &delimiter)
{
    if (list.isEmpty())
        return item;
    return list + delimiter + item;
}

int32_t PARSECOUNTDLL(const QString &text, const QString &delimiter)
{
    if (text.isEmpty())
        return 0;
    if (delimiter.isEmpty())
        return 1;
    // Occurrences do not overlap, as in splitting: "::::" holds "::" twice.
    int32_t count = 1;
    for (qsizetype at = text.indexOf(delimiter); at >= 0;
         at = text.indexOf(delimiter, at + delimiter.size()))
        ++count;
    return count;
}

int32_t ISSTRINGINDELIMITEDSTRING(const QString &list, const QString &text,
                                  const QString &delimiter, int32_t ignoreCase,
                                  int32_t trimElements)
{
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString wanted = trimElements ? text.trimmed() : text;
    const QStringList fields = splitFields(list, delimiter);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString element = trimElements ? fields.at(i).trimmed() : fields.at(i);
        if (element.compare(wanted, cs) == 0)
            return int32_t(i + 1);
    }
    return 0;
}

int32_t STRINGCONTAINSCHARACTERS(const QString &text, const QString &characters)
{
    for (const QChar c : characters) {
        if (text.contains(c))
            return 1;
    }
    return 0;
}

QString STRIPNULL(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

int32_t ACCESSTEMPSTRINGARRAY(int32_t operation, const QString &text)
{
    QSet<QString> &set = helperLibraryState().TempStrings;
    switch (operation) {
    case -1:
        set.clear();
        return 0;
    case 1:
        set.insert(text);
        return 1;
    case 2:
        return set.remove(text) ? 1 : 0;
    case 0:
        return set.contains(text) ? 1 : 0;
    case -2:
        return int32_t(set.size());
    default:
        return 0;
    }
}

int32_t ISVALUEINLONGARRAY(int32_t value, const int32_t *firstElement, int32_t upperBound,
                           int32_t lowestIndex)
{
    if (!firstElement || upperBound < lowestIndex)
        return -1;
    const int64_t count = int64_t(upperBound) - lowestIndex + 1;
    for (int64_t i = 0; i < count; ++i) {
        if (firstElement[i] == value)
            return int32_t(lowestIndex + i);
    }
    return -1;
}

int32_t ISVALUEINLONGARRAY(int32_t value, std::span<const int32_t> values)
{
    const auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? -1 : int32_t(it - values.begin());
}

int32_t GETUNIQUERECORDID(std::span<const int32_t> idsInUse)
{
    int32_t largest = 0;
    for (const int32_t id : idsInUse)
        largest = std::max(largest, id);
    if (largest < std::numeric_limits<int32_t>::max())
        return largest + 1;
    // Every id up to the largest is rarely used: take the smallest free one.
    QSet<int32_t> used(idsInUse.begin(), idsInUse.end());
    int32_t candidate = 1;
    while (used.contains(candidate))
        ++candidate;
    return candidate;
}

int32_t GETUNIQUERECORDID(const int32_t *firstElement, int32_t upperBound)
{
    if (!firstElement || upperBound < 0)
        return 1;
    return GETUNIQUERECORDID(std::span<const int32_t>(firstElement, size_t(upperBound) + 1));
}
