// Fuzz target: any bytes as the settings file read by the Reports window. The settings read lie
// within their limits, the paper is one a report can be laid out on (every point of the layout
// finite), and what was read, saved and read again is the same (its Singles to the seven digits
// the file keeps, and exactly from the second save on).
#include "fuzzsupport.h"
#include "platform/registry/settingsstore.h"
#include "reports/reportlayout.h"
#include "reports/reportsettings.h"

#include <cmath>

using fuzzsupport::Require;

namespace {

bool Finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The settings file keeps a Single to seven significant digits, as the program has always
// written it: a value that needs more (a margin cut to a third of the paper width) reads back
// within them.
bool SameSingle(float read, float again)
{
    return read == again || std::fabs(read - again) <= 1e-6f * std::fabs(read);
}

// `again` with each Single that reads back within the file's precision taken from `read`.
ReportSettings WithinPrecision(const ReportSettings &read, ReportSettings again)
{
    const auto take = [](float from, float &to) {
        if (SameSingle(from, to))
            to = from;
    };
    take(read.TaxValue, again.TaxValue);
    const PageInfo &r = read.Paper;
    PageInfo &a = again.Paper;
    take(r.PAPERWIDTH, a.PAPERWIDTH);
    take(r.PAPERHEIGHT, a.PAPERHEIGHT);
    take(r.LEFTMARGIN, a.LEFTMARGIN);
    take(r.RIGHTMARGIN, a.RIGHTMARGIN);
    take(r.TOPMARGIN, a.TOPMARGIN);
    take(r.BOTTOMMARGIN, a.BOTTOMMARGIN);
    take(r.MINMARGINX, a.MINMARGINX);
    take(r.MINMARGINY, a.MINMARGINY);
    return again;
}

QSizeF Measure(ReportFont, const QString &text)
{
    return QSizeF(0.08 * double(text.size()), 0.18);
}

// QSettings keeps files it read by name and time; a fresh name a run reads each input anew.
QString NextPath(const char *what)
{
    static int run = 0;
    return fuzzsupport::Home() + QStringLiteral("/settings-%1-%2.ini").arg(what).arg(++run);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = NextPath("read");
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly) &&
                file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
            "the input is written");
    file.close();
    SettingsStore::setFilePathOverride(path);
    const ReportScreen screen{1280, 1024};
    ReportSettings read = LoadReportSettings(screen);

    const PageInfo &p = read.Paper;
    Require(std::isfinite(p.PAPERWIDTH) && std::isfinite(p.PAPERHEIGHT) && p.PAPERWIDTH >= 1 &&
                p.PAPERHEIGHT >= 1 && p.PAPERWIDTH <= 200 && p.PAPERHEIGHT <= 200,
            "the paper has a size a paper can have");
    for (const float margin :
         {p.LEFTMARGIN, p.RIGHTMARGIN, p.TOPMARGIN, p.BOTTOMMARGIN, p.MINMARGINX, p.MINMARGINY})
        Require(std::isfinite(margin) && margin >= 0, "margins are finite and not negative");
    Require(read.FontSize >= 2 && read.FontSize <= 72 && read.HeaderFontSize >= 2 &&
                read.HeaderFontSize <= 72,
            "font sizes within 2..72");
    Require(read.TextColor >= 0 && read.TextColor <= 255 && read.TotalsColor >= 0 &&
                read.TotalsColor <= 255 && read.HeaderTextColor >= 0 && read.HeaderTextColor <= 255,
            "colours are palette indexes");

    const ReportLineList lines{{},
                               {QStringLiteral("Duplex receptacle"), QStringLiteral("Leviton"),
                                QStringLiteral("5320"), QStringLiteral("Device"), 0.89f, 1.25f, 24},
                               {QStringLiteral("NM-B 14/2"), QString(), QString(),
                                QStringLiteral("Wire"), 0.31f, 0.45f, 250}};
    const ReportLayoutPlan plan = PlanReportPages(lines, read, Measure, QSizeF(2.0, 0.75));
    Require(std::isfinite(plan.PageWidth) && std::isfinite(plan.PageHeight),
            "the page has a finite size");
    for (const ReportPagePlan &page : plan.Pages)
        for (const ReportPrimitive &item : page.items)
            Require(Finite(item.p1) && Finite(item.p2), "everything is laid out at finite points");

    // What was read is what a save keeps ("Vertical Divider 1" is the window's to write), its
    // Singles to seven digits; saved once more it reads back exactly.
    const QString saved = NextPath("saved");
    SettingsStore::setFilePathOverride(saved);
    // A save that fails (a full disk) reads back the defaults: said as what it is.
    Require(bool(SaveReportSettings(read)), "the settings are saved");
    ReportSettings again = LoadReportSettings(screen);
    again.VerticalDivider1 = read.VerticalDivider1;
    Require(WithinPrecision(read, again) == read, "what was read saves and reads back the same");
    SettingsStore::setFilePathOverride(NextPath("saved again"));
    Require(bool(SaveReportSettings(again)), "the settings are saved again");
    ReportSettings third = LoadReportSettings(screen);
    third.VerticalDivider1 = again.VerticalDivider1;
    Require(third == again, "a second save reads back exactly");
    QFile::remove(SettingsStore::filePath());
    QFile::remove(saved);
    QFile::remove(path);
    SettingsStore::setFilePathOverride(QString());
    return 0;
}
