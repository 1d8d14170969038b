// Reading and writing the Reports window's settings with their defaults and limits.
#include "reports/reportsettings.h"

#include "core/numbertext.h"
#include "core/registry.h"
#include "platform/helper/klvdll.h"

#include <algorithm>
#include <cmath>

namespace {

// Placement is stored in twips while screen sizes arrive in pixels. For example, a 1920-pixel-wide
// screen is 28800 twips.
constexpr int32_t TwipsPerPixel = 15;

// The number a stored text reads as; 0 when it is no number.
double Number(const QString &section, const QString &name, const QVariant &defaultValue)
{
    // The stored text is trimmed before parsing. Text that fails to parse, or that parses to NaN
    // or infinity, gives 0, so later limits only ever see finite numbers.
    bool ok = false;
    const double value = ReadRegistryValue(section, name, defaultValue).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

int32_t Whole(const QString &section, const QString &name, const QVariant &defaultValue)
{
    const double value = Number(section, name, defaultValue);
    // Rounds to a whole number and clamps into the int32_t range before the cast, so the cast
    // stays defined. "3.6" gives 4, and "1e12" gives 2147483647.
    return int32_t(std::clamp(std::nearbyint(value), -2147483648.0, 2147483647.0));
}

int32_t Flag(const QString &name, int32_t defaultValue)
{
    // Any value that rounds to nonzero, negative ones included, counts as 1. "0.4" rounds to 0 and
    // gives 0.
    return Whole(ReportsSection, name, defaultValue) != 0 ? 1 : 0;
}

int32_t ColorIndex(const QString &name)
{
    const int32_t index = Whole(ReportsSection, name, 0);
    // An index outside 0..255 falls back to 0; it is not moved to the nearer bound.
    return index >= 0 && index <= 255 ? index : 0;
}

int32_t FontSize(const QString &name)
{
    const int32_t size = Whole(ReportsSection, name, 8);
    // A size outside 2..72 becomes 8, so 100 reads as 8 rather than 72.
    return size < 2 || size > 72 ? 8 : size;
}

QString FontName(const QString &name)
{
    const QString font = ReadRegistryValue(ReportsSection, name, QStringLiteral("Arial")).trimmed();
    // A blank or all-space stored name reads as Arial.
    return font.isEmpty() ? QStringLiteral("Arial") : font;
}

QString PaperText(const QString &name)
{
    return ReadRegistryValue(ReportsPageSection, name, QString()).trimmed();
}

// A stored size or margin; 0 for one beyond a Single's range (1e39 would read as infinity).
float PaperNumber(const QString &name)
{
    // A value that is finite as a double can still overflow when narrowed to float, so finiteness
    // is checked again after the cast.
    const float value = float(Number(ReportsPageSection, name, 0));
    return std::isfinite(value) ? value : 0.0f;
}

// No paper is larger than this: a size beyond it comes from a damaged or hand-edited value and
// would place the report at no usable point.
constexpr float LargestPaperInches = 200;

bool UsablePaper(const PageInfo &p)
{
    // The loader has already reduced orientation to 0, 1 or 2, so the nonzero test here accepts
    // only 1 or 2.
    return p.PAPERWIDTH >= 1 && p.PAPERHEIGHT >= 1 && p.PAPERWIDTH <= LargestPaperInches &&
           p.PAPERHEIGHT <= LargestPaperInches && p.PAPERINDEX != 0 && p.PAPERORIENTATION != 0;
}

} // namespace

// Copies the cost fields; any nonzero IncludeTax becomes true.
ReportCostSettings ReportSettings::costs() const
{
    ReportCostSettings c;
    c.CostType = CostType;
    c.CostAccuracy = CostAccuracyType;
    c.IncludeTax = IncludeTax != 0;
    c.TaxLocation = TaxLocation;
    c.TaxValue = TaxValue;
    return c;
}

void NormalizeReportPaper(PageInfo &p, bool stored)
{
    // Minimum margins are clamped first so the max calls below use the clamped values. On 8.5 x 11
    // paper, third is about 2.83 and thirdHeight about 3.67. A left margin of 4 drops to 2.83, and
    // a left margin of 0.1 with a minimum of 0.25 rises to 0.25.
    if (stored && UsablePaper(p)) {
        const float third = p.PAPERWIDTH / 3, thirdHeight = p.PAPERHEIGHT / 3;
        p.MINMARGINX = std::clamp(p.MINMARGINX, 0.0f, third);
        p.MINMARGINY = std::clamp(p.MINMARGINY, 0.0f, third);
        p.LEFTMARGIN = std::max(std::min(p.LEFTMARGIN, third), p.MINMARGINX);
        p.RIGHTMARGIN = std::max(std::min(p.RIGHTMARGIN, third), p.MINMARGINX);
        p.TOPMARGIN = std::max(std::min(p.TOPMARGIN, thirdHeight), p.MINMARGINY);
        p.BOTTOMMARGIN = std::max(std::min(p.BOTTOMMARGIN, thirdHeight), p.MINMARGINY);
        return;
    }
    // Otherwise the printer, port and bin are cleared and paper 0 of the paper table is used with
    // its margins. Minimum margins become 0 and orientation becomes 1, which ReportPaperInfoText
    // shows as Portrait.
    p.PRINTERNAME.clear();
    p.PRINTERPORT.clear();
    p.PAPERBINNAME.clear();
    p.PAPERBININDEX = 0;
    p.PAPERNAME = GETPAPERINFONAME(0);
    p.PAPERWIDTH = float(GETPAPERINFOWIDTH(0, 1));
    p.PAPERHEIGHT = float(GETPAPERINFOHEIGHT(0, 1));
    p.LEFTMARGIN = float(GETPAPERINFOLEFTMARGIN(0));
    p.RIGHTMARGIN = float(GETPAPERINFORIGHTMARGIN(0));
    p.TOPMARGIN = float(GETPAPERINFOTOPMARGIN(0));
    p.BOTTOMMARGIN = float(GETPAPERINFOBOTTOMMARGIN(0));
    p.MINMARGINX = p.MINMARGINY = 0;
    p.PAPERORIENTATION = 1;
}

ReportSettings LoadReportSettings(const ReportScreen &screen)
{
    ReportSettings s;
    const QString &r = ReportsSection;
    // The screen size in twips; every placement limit below is in these units.
    const int32_t sw = screen.Width * TwipsPerPixel, sh = screen.Height * TwipsPerPixel;

    // The default width is 75% of the screen, capped at the screen width. The 500-pixel minimum is
    // applied after the cap, so it wins on narrow screens: a 400-pixel screen gives 7500 twips,
    // wider than the screen.
    s.FormWidth = Whole(r, QStringLiteral("Form Width"), int32_t(0.75 * sw));
    if (s.FormWidth > sw)
        s.FormWidth = sw;
    if (s.FormWidth < 500 * TwipsPerPixel)
        s.FormWidth = 500 * TwipsPerPixel;
    // For height the order is reversed: the minimum comes first and the screen cap last, so a
    // short screen wins. A 1080-pixel screen caps height at 16200 twips.
    s.FormHeight = Whole(r, QStringLiteral("Form Height"), int32_t(0.75 * sh));
    if (s.FormHeight < 625 * TwipsPerPixel)
        s.FormHeight = 625 * TwipsPerPixel;
    if (s.FormHeight > sh)
        s.FormHeight = sh;
    // The default centres the window. The limits keep at least 1800 twips (120 pixels) of it on
    // screen. With a 28800-twip screen and a width of 21600, Left stays within -19800..27000.
    s.FormLeft = Whole(r, QStringLiteral("Form Left"), (sw - s.FormWidth) / 2);
    if (s.FormLeft > sw - 1800)
        s.FormLeft = sw - 1800;
    if (s.FormLeft < 1800 - s.FormWidth)
        s.FormLeft = 1800 - s.FormWidth;
    s.FormTop = Whole(r, QStringLiteral("Form Top"), (sh - s.FormHeight) / 2);
    if (s.FormTop > sh - 1800)
        s.FormTop = sh - 1800;
    if (s.FormTop < 1800 - s.FormHeight)
        s.FormTop = 1800 - s.FormHeight;
    s.FormMaximized = Whole(r, QStringLiteral("Form Maximized"), 0) != 0;
    // The divider is in pixels. On a 1920-pixel screen it defaults to 1520 and is limited to
    // 1320..1820.
    s.VerticalDivider1 =
        std::clamp(Whole(r, QStringLiteral("Vertical Divider 1"), screen.Width - 400),
                   screen.Width - 600, screen.Width - 100);

    // Only a stored 1 gives itemized; every other value reads as 0.
    s.ReportType = Whole(r, QStringLiteral("Report Type"), 0) == 1 ? 1 : 0;
    s.HeaderBlockPath =
        ReadRegistryValue(r, QStringLiteral("Header Block Path"), QString()).trimmed();
    s.IncludePageNumbers = Flag(QStringLiteral("Include Page Numbers"), 1);
    s.TextColor = ColorIndex(QStringLiteral("Text Color"));
    s.TotalsColor = ColorIndex(QStringLiteral("Totals Color"));
    s.ShowBorder = Flag(QStringLiteral("Show Border"), 1);
    s.HeaderFirstPage = Flag(QStringLiteral("Header First Page"), 1);
    // Only a stored 1 keeps My Cost; anything else reads as 2.
    s.CostType = Whole(r, QStringLiteral("Cost Type"), 2) == 1 ? 1 : 2;
    s.Columns[0] = Flag(QStringLiteral("Quantity Column"), 1);
    s.Columns[1] = Flag(QStringLiteral("Manufacturer Column"), 0);
    s.Columns[2] = Flag(QStringLiteral("Model Number Column"), 0);
    s.Columns[3] = Flag(QStringLiteral("Description Column"), 1);
    s.Columns[4] = Flag(QStringLiteral("Type Column"), 0);
    // Slot 5 is always 0 and has no stored value.
    s.Columns[5] = 0;
    s.Columns[6] = Flag(QStringLiteral("Unit Price Column"), 1);
    s.Columns[7] = Flag(QStringLiteral("Total Price Column"), 1);
    // Read through Flag, so any nonzero value becomes 1, which selects three decimals.
    s.CostAccuracyType = Flag(QStringLiteral("Cost Accuracy Type"), 0);
    s.IncludeTax = Flag(QStringLiteral("Include Tax"), 0);
    s.TaxLocation = ReadRegistryValue(r, QStringLiteral("Tax Location"), QString());
    // A location longer than 20 characters is dropped entirely rather than shortened.
    if (s.TaxLocation.size() > 20)
        s.TaxLocation.clear();
    s.TaxValue = float(Number(r, QStringLiteral("Tax Value"), 0));
    // A rate outside ±99.999 reads as 0.
    if (s.TaxValue < -99.999f || s.TaxValue > 99.999f)
        s.TaxValue = 0;
    s.FontName = FontName(QStringLiteral("Font Name"));
    s.FontBold = Flag(QStringLiteral("Font Bold"), 0);
    s.FontItalic = Flag(QStringLiteral("Font Italic"), 0);
    s.FontSize = FontSize(QStringLiteral("Font Size"));
    s.HeaderTextColor = ColorIndex(QStringLiteral("Header Text Color"));
    s.HeaderFontName = FontName(QStringLiteral("Header Font Name"));
    s.HeaderFontBold = Flag(QStringLiteral("Header Font Bold"), 0);
    s.HeaderFontItalic = Flag(QStringLiteral("Header Font Italic"), 0);
    s.HeaderFontSize = FontSize(QStringLiteral("Header Font Size"));

    PageInfo &p = s.Paper;
    p.PAPERNAME = PaperText(QStringLiteral("Paper Name"));
    // The paper fields are read only when a paper name is stored; otherwise they keep PageInfo's
    // defaults.
    if (!p.PAPERNAME.isEmpty()) {
        p.PAPERWIDTH = PaperNumber(QStringLiteral("Paper Width"));
        p.PAPERHEIGHT = PaperNumber(QStringLiteral("Paper Height"));
        p.PAPERORIENTATION = Whole(ReportsPageSection, QStringLiteral("Orientation"), 0);
        p.PAPERINDEX = Whole(ReportsPageSection, QStringLiteral("Paper Index"), 0);
        p.PRINTERNAME = PaperText(QStringLiteral("Printer Name"));
        p.PRINTERPORT = PaperText(QStringLiteral("Port"));
        p.PAPERBININDEX = Whole(ReportsPageSection, QStringLiteral("Bin Index"), 0);
        p.PAPERBINNAME = PaperText(QStringLiteral("Bin Name"));
        // Any orientation other than 1 or 2 becomes 0, which UsablePaper rejects, so the table's
        // default paper is used instead.
        if (p.PAPERORIENTATION != 1 && p.PAPERORIENTATION != 2)
            p.PAPERORIENTATION = 0;
    }
    // Stored margins are read only for usable paper. Otherwise NormalizeReportPaper replaces every
    // margin with the table's margins.
    const bool stored = UsablePaper(p);
    if (stored) {
        p.LEFTMARGIN = PaperNumber(QStringLiteral("Margin Left"));
        p.RIGHTMARGIN = PaperNumber(QStringLiteral("Margin Right"));
        p.TOPMARGIN = PaperNumber(QStringLiteral("Margin Top"));
        p.BOTTOMMARGIN = PaperNumber(QStringLiteral("Margin Bottom"));
        p.MINMARGINX = PaperNumber(QStringLiteral("Margin Minimum X"));
        p.MINMARGINY = PaperNumber(QStringLiteral("Margin Minimum Y"));
    }
    NormalizeReportPaper(p, stored);
    return s;
}

ErrorResult SaveReportSettings(const ReportSettings &s)
{
    // Every write below passes through this batch; the result of Commit is the function's result.
    RegistryBatch batch;
    const QString &r = ReportsSection;
    // Whole numbers are written as decimal text, which LoadReportSettings reads back through Whole
    // and its limits.
    const auto whole = [&](const QString &name, int32_t v) {
        WriteRegistryValue(r, name, QString::number(v));
    };
    whole(QStringLiteral("Form Width"), s.FormWidth);
    whole(QStringLiteral("Form Height"), s.FormHeight);
    whole(QStringLiteral("Form Left"), s.FormLeft);
    whole(QStringLiteral("Form Top"), s.FormTop);
    whole(QStringLiteral("Form Maximized"), s.FormMaximized ? 1 : 0);
    whole(QStringLiteral("Report Type"), s.ReportType);
    WriteRegistryValue(r, QStringLiteral("Header Block Path"), s.HeaderBlockPath);
    whole(QStringLiteral("Include Page Numbers"), s.IncludePageNumbers);
    whole(QStringLiteral("Text Color"), s.TextColor);
    whole(QStringLiteral("Totals Color"), s.TotalsColor);
    whole(QStringLiteral("Show Border"), s.ShowBorder);
    whole(QStringLiteral("Header First Page"), s.HeaderFirstPage);
    whole(QStringLiteral("Cost Type"), s.CostType);
    whole(QStringLiteral("Quantity Column"), s.Columns[0]);
    whole(QStringLiteral("Manufacturer Column"), s.Columns[1]);
    whole(QStringLiteral("Model Number Column"), s.Columns[2]);
    whole(QStringLiteral("Description Column"), s.Columns[3]);
    whole(QStringLiteral("Type Column"), s.Columns[4]);
    // Slot 5 is not written, matching the loader, which forces it to 0.
    whole(QStringLiteral("Unit Price Column"), s.Columns[6]);
    whole(QStringLiteral("Total Price Column"), s.Columns[7]);
    whole(QStringLiteral("Cost Accuracy Type"), s.CostAccuracyType);
    whole(QStringLiteral("Include Tax"), s.IncludeTax);
    WriteRegistryValue(r, QStringLiteral("Tax Location"), s.TaxLocation);
    // Singles are written through SingleText, the same text ReportPaperInfoText shows.
    WriteRegistryValue(r, QStringLiteral("Tax Value"), SingleText(s.TaxValue));
    WriteRegistryValue(r, QStringLiteral("Font Name"), s.FontName.trimmed());
    whole(QStringLiteral("Font Bold"), s.FontBold);
    whole(QStringLiteral("Font Italic"), s.FontItalic);
    whole(QStringLiteral("Font Size"), s.FontSize);
    whole(QStringLiteral("Header Text Color"), s.HeaderTextColor);
    WriteRegistryValue(r, QStringLiteral("Header Font Name"), s.HeaderFontName.trimmed());
    whole(QStringLiteral("Header Font Bold"), s.HeaderFontBold);
    whole(QStringLiteral("Header Font Italic"), s.HeaderFontItalic);
    whole(QStringLiteral("Header Font Size"), s.HeaderFontSize);

    // The paper is written even when it came from the table default; the next load checks it again
    // with UsablePaper.
    const PageInfo &p = s.Paper;
    const QString &ps = ReportsPageSection;
    WriteRegistryValue(ps, QStringLiteral("Paper Name"), p.PAPERNAME);
    WriteRegistryValue(ps, QStringLiteral("Paper Width"), SingleText(p.PAPERWIDTH));
    WriteRegistryValue(ps, QStringLiteral("Paper Height"), SingleText(p.PAPERHEIGHT));
    WriteRegistryValue(ps, QStringLiteral("Orientation"), QString::number(p.PAPERORIENTATION));
    WriteRegistryValue(ps, QStringLiteral("Paper Index"), QString::number(p.PAPERINDEX));
    WriteRegistryValue(ps, QStringLiteral("Printer Name"), p.PRINTERNAME);
    WriteRegistryValue(ps, QStringLiteral("Port"), p.PRINTERPORT);
    WriteRegistryValue(ps, QStringLiteral("Bin Index"), QString::number(p.PAPERBININDEX));
    WriteRegistryValue(ps, QStringLiteral("Bin Name"), p.PAPERBINNAME);
    WriteRegistryValue(ps, QStringLiteral("Margin Left"), SingleText(p.LEFTMARGIN));
    WriteRegistryValue(ps, QStringLiteral("Margin Right"), SingleText(p.RIGHTMARGIN));
    WriteRegistryValue(ps, QStringLiteral("Margin Top"), SingleText(p.TOPMARGIN));
    WriteRegistryValue(ps, QStringLiteral("Margin Bottom"), SingleText(p.BOTTOMMARGIN));
    WriteRegistryValue(ps, QStringLiteral("Margin Minimum X"), SingleText(p.MINMARGINX));
    WriteRegistryValue(ps, QStringLiteral("Margin Minimum Y"), SingleText(p.MINMARGINY));
    return batch.Commit();
}

QString ReportPaperInfoText(const PageInfo &paper)
{
    // A name that is blank after trimming shows "(Not Selected)" whatever the stored size.
    if (paper.PAPERNAME.trimmed().isEmpty())
        return QStringLiteral("(Not Selected)");
    // Orientation 2 shows Landscape; every other value, 0 included, shows Portrait.
    return u'(' + paper.PAPERNAME.trimmed() + QStringLiteral(", ") + SingleText(paper.PAPERWIDTH) +
           QStringLiteral(" x ") + SingleText(paper.PAPERHEIGHT) +
           (paper.PAPERORIENTATION == 2 ? QStringLiteral(", Landscape)")
                                        : QStringLiteral(", Portrait)"));
}
