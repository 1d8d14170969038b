// Captions of size entries for the sizes list.
#include "libraries/symbolsizecaptions.h"

#include "document/projectinfo.h"
#include "platform/helper/klvdll.h"

#include <QFontMetricsF>
#include <algorithm>

QString PadTextToWidth(const QString &text, int width, int32_t alignment, const QFontMetrics &fm)
{
    // Blanks are added while one more would still end before the width. Their number comes from
    // the measured widths at once (a long caption measured once per blank took seconds), and is
    // checked against the padded text itself, since a text's width need not be the sum of its
    // parts'.
    const QChar blank = QLatin1Char(' ');
    const auto padded = [&](qsizetype count) -> QString {
        qsizetype before = 0, after = 0;
        if (alignment == 0)
            before = count;
        else if (alignment == 1) {
            after = (count + 1) / 2; // alternately after and before, beginning after
            before = count / 2;
        } else
            after = count;
        return QString(before, blank) + text + QString(after, blank);
    };
    const auto roomForOneMore = [&](qsizetype count) {
        return width > fm.horizontalAdvance(padded(count) + blank);
    };
    const QFontMetricsF exact(fm);
    const qreal blankWidth = exact.horizontalAdvance(blank);
    if (blankWidth <= 0 || !roomForOneMore(0))
        return text;
    // The answer is the first count with no room for one more. The fractional widths put the
    // guess within a few blanks; a widening bracket and halving find it in a few measures.
    qsizetype guess =
        std::max<qsizetype>(1, qsizetype((width - exact.horizontalAdvance(text)) / blankWidth));
    qsizetype low = 0, high = guess; // room at low; no room at high once found
    for (qsizetype step = 1; roomForOneMore(high); step *= 2) {
        low = high;
        high += step;
    }
    for (qsizetype step = 1; high - step > low; step *= 2) {
        if (roomForOneMore(high - step)) {
            low = high - step;
            break;
        }
        high -= step;
    }
    while (high - low > 1) {
        const qsizetype mid = low + (high - low) / 2;
        (roomForOneMore(mid) ? low : high) = mid;
    }
    return padded(high);
}

QString GetSizeCaptionText(const SizeEntry &entry, int width, int32_t alignment,
                           const QFontMetrics &fm)
{
    if (entry.Caption.isEmpty())
        return QString();
    return width > 0 ? PadTextToWidth(entry.Caption, width, alignment, fm) : entry.Caption;
}

QString FormatSizeCaption(const SizeEntry &entry, int width, int32_t alignment,
                          const ProjectInfo &info, const QFontMetrics &fm)
{
    QString t1 = entry.FirstText, t2 = entry.SecondText;
    double u1 = entry.FirstValue, u2 = entry.SecondValue;
    if (entry.Order != 0) {
        std::swap(u1, u2);
        std::swap(t1, t2);
    }
    QString m1, m2;
    if (entry.FormatClass >= 0) {
        const int system = info.MEASUREMENTSCALE == 0 ? 0 : 1;
        int format = info.SYMBOLLISTNOFORMAT[system];
        if (entry.FormatClass > 0) {
            const bool small =
                entry.FormatClass == 1 ||
                (entry.FormatClass == 2 && u1 <= entry.SmallLimit && u2 <= entry.SmallLimit);
            format =
                small ? info.SYMBOLLISTSMALLFORMAT[system] : info.SYMBOLLISTLARGEFORMAT[system];
        }
        const int fraction = info.DISPLAYFORMATFRACTION == 0 ? 0 : 1;
        const int accuracy = info.DISPLAYFORMATACCURACY[fraction];
        m1 = GETFORMATEDTEXTFROMINCHES(system, format, info.SYMBOLLISTFORMATFRACTION, u1, accuracy);
        m2 = GETFORMATEDTEXTFROMINCHES(system, format, info.SYMBOLLISTFORMATFRACTION, u2, accuracy);
    }
    QString r;
    if (!entry.Caption.isEmpty())
        r = (width > 0 ? PadTextToWidth(entry.Caption, width, alignment, fm) : entry.Caption) +
            QLatin1Char(' ');
    r += m1;
    if (!t1.isEmpty())
        r += t1;
    if (!t2.isEmpty())
        r += QStringLiteral(" x ") + m2 + t2;
    return r;
}

int WidestSizeCaption(const QString &sizeList, const QFontMetrics &fm)
{
    if (sizeList.trimmed().isEmpty())
        return -1;
    int widest = 0;
    const int32_t n = CountDelimitedRecords(sizeList, 9);
    for (int32_t i = 0; i < n; ++i) {
        SizeEntry e;
        if (ParseSizeEntry(i, sizeList, e) != 0 || e.FirstValue == -1)
            continue;
        if (!e.Caption.isEmpty())
            widest = std::max(widest, fm.horizontalAdvance(e.Caption));
    }
    return widest;
}
