// The report page layout: the counted lines, the settings and a text measure turned into a plan
// of lines, boxes, texts and header references per page (at most nine), with no window and no
// document, so that the preview, Send To and the tests share one layout.
#pragma once

#include "reports/reportlines.h"
#include "reports/reportsettings.h"
#include "reports/reporttotals.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

constexpr int32_t MaxReportPages = 9;

enum class ReportFont { Header, Item };

// The bounding-box width and height, in inches, of a text in one of the two fonts.
using ReportTextMeasure = std::function<QSizeF(ReportFont font, const QString &text)>;

struct ReportPrimitive
{
    enum class Kind { Line, Box, Text, PageNumber, Header };
    Kind kind = Kind::Line;
    QPointF p1;       // line start, box lower-left corner, text or header insertion point
    QPointF p2;       // line end, box width and height
    double scale = 1; // header
    QString text;
    ReportFont font = ReportFont::Item;
    int justify = 0; // 0 left, 2 right, 6 centred
    int colorIndex = 0;
};

struct ReportPagePlan
{
    std::vector<ReportPrimitive> items;
    bool hasHeader = false;
};

struct ReportLayoutPlan
{
    double PageWidth = 0, PageHeight = 0; // as laid out (landscape swapped)
    std::vector<ReportPagePlan> Pages;    // 1..9; one empty page after too many pages
    bool TooManyPages = false;
    bool HeaderTooLarge = false;
    ReportTotals Totals;
    double MaterialSum = 0;
    int32_t pageCount() const { return int32_t(Pages.size()); }
};

// The page size and margins in use: width and height swapped in landscape, the left margin
// taken from the top one and the top from the left.
struct ReportPageGeometry
{
    double W = 0, H = 0, L = 0, T = 0;
};
ReportPageGeometry GetPageDimension(const PageInfo &paper);

// The text cut to fit `width`: "" for a blank text or when nothing fits, else the longest
// start that fits with "..." after it, or the whole text when it fits.
QString FitTextToWidth(const ReportTextMeasure &measure, ReportFont font, double width,
                       const QString &text);

// Lays the lines out. `headerSize` is the width and height of the page header block when one
// is set (its base point at its lower-left corner).
ReportLayoutPlan PlanReportPages(const ReportLineList &lines, const ReportSettings &settings,
                                 const ReportTextMeasure &measure,
                                 const std::optional<QSizeF> &headerSize);

// Messages the layout gives.
QString PageBlockTooLargeText();
QString TooManyPagesText();
