// Counting the project's items into report lines.
#include "reports/reportlines.h"

#include "core/activitylog.h"
#include "core/settingsconvert.h"
#include "core/textroutines.h"
#include "core/versionrecord.h"
#include "document/categorylayers.h"
#include "document/versioninfo.h"
#include "inventory/fieldvalues.h"
#include "inventory/projectinventory.h"
#include "platform/engine/figure.h"
#include "platform/helper/klvdll.h"

#include <QStringList>
#include <cmath>

namespace {

const QString Comma = QStringLiteral(",");
constexpr int32_t SmartBlockKind = 10101;
constexpr int32_t GraphicObjectKind = 10201;

struct LineKey
{
    QString Name, Manufacturer, Model, Type;
    float MyCost = 0, RetailCost = 0;
};

QString Text(const ProjectItem &item, int32_t code)
{
    return GetInventoryFieldValue(item, item.ItemType, code).toString().trimmed();
}

LineKey KeyOf(const ProjectItem &item)
{
    LineKey key;
    key.Name = Text(item, 1);
    key.Manufacturer = Text(item, 2);
    if (key.Manufacturer.compare(QLatin1String("VARIOUS"), Qt::CaseInsensitive) == 0)
        key.Manufacturer.clear();
    key.Model = Text(item, 3);
    key.Type = Text(item, 5);
    key.MyCost = GetInventoryFieldValue(item, item.ItemType, 14).toFloat();
    key.RetailCost = GetInventoryFieldValue(item, item.ItemType, 15).toFloat();
    return key;
}

// The line of a project item, found or added, with the item's current costs.
ReportLine &LineOf(ReportLineList &lines, const ProjectItem &item)
{
    int32_t n = FindReportLine(lines, item);
    if (n < 0)
        n = AddReportLine(lines, item);
    const LineKey key = KeyOf(item);
    ReportLine &line = lines[size_t(n)];
    line.MyCost = key.MyCost;
    line.RetailCost = key.RetailCost;
    return line;
}

bool IsProjectIndex(int32_t index)
{
    return index >= 1 && index <= ProjectInventoryCount();
}

// Additional items (or the project-level list): indexes paired with quantities by position.
void CountList(ReportLineList &lines, const QString &indexes, const QString &quantities,
               const QString &where)
{
    const QStringList items = indexes.trimmed().split(u';', Qt::SkipEmptyParts);
    const QStringList counts = quantities.trimmed().split(u';');
    for (qsizetype k = 0; k < items.size(); ++k) {
        const int32_t index = int32_t(std::lround(LeadingNumber(items.at(k).trimmed())));
        if (!IsProjectIndex(index))
            continue;
        bool number = false;
        const double quantity = k < counts.size() ? counts.at(k).trimmed().toDouble(&number) : 0;
        if (!number)
            WriteActivityLog(std::abs(LoggingLevel()),
                             QStringLiteral("Report count: no quantity for item ") +
                                 QString::number(index) + QStringLiteral(" of ") + where +
                                 QStringLiteral("; counted 0"));
        ReportLine &line = LineOf(lines, ProjectInventory()[size_t(index)]);
        line.Quantity = int32_t(std::nearbyint(double(line.Quantity) + (number ? quantity : 0)));
    }
}

bool IsCounted(const engine::Figure &figure)
{
    const QString label = figure.Label();
    if (figure.Type() != QLatin1String("VDINSERT") && ISOBJECTAWIRE(label) == 0)
        return false;
    const int32_t kind = int32_t(std::lround(GETVALUEFROMSTRINGBYPOSITION(label, 3, Comma)));
    return kind >= 1 && kind != SmartBlockKind && kind != GraphicObjectKind;
}

} // namespace

int32_t FindReportLine(const ReportLineList &lines, const ProjectItem &item)
{
    const LineKey key = KeyOf(item);
    for (size_t n = 1; n < lines.size(); ++n) {
        const ReportLine &l = lines[n];
        if (l.Name == key.Name && l.Manufacturer == key.Manufacturer && l.Model == key.Model &&
            l.Type == key.Type && l.MyCost == key.MyCost && l.RetailCost == key.RetailCost)
            return int32_t(n);
    }
    return -1;
}

int32_t AddReportLine(ReportLineList &lines, const ProjectItem &item)
{
    const LineKey key = KeyOf(item);
    if (lines.empty())
        lines.emplace_back();
    lines.push_back(
        {key.Name, key.Manufacturer, key.Model, key.Type, key.MyCost, key.RetailCost, 0});
    return int32_t(lines.size()) - 1;
}

void CountProjectInventory(engine::Document &document, ReportLineList &lines)
{
    lines.assign(1, ReportLine());
    // The layers of the shown Power, Structured and Appliances sub categories, in that order
    // of precedence; a figure on any other layer is not counted.
    QStringList layers;
    for (int32_t sub : {4, 5, 2}) {
        const int32_t state = ReadSubCategoryLayerState(sub, 0, document);
        if (state > 0 && (state & (1 << LayerStateBit::Shown)))
            layers << GetCategoryLayerName(1, sub);
    }
    const engine::FigureList &figures = document.Figures();
    for (int i = figures.count() - 1; i >= 0; --i) {
        const engine::Figure &figure = *figures.item(i);
        if (!layers.contains(figure.LayerName(), Qt::CaseInsensitive) || !IsCounted(figure))
            continue;
        const QString label = figure.Label();
        const int32_t main = int32_t(std::lround(GETVALUEFROMSTRINGBYPOSITION(label, 15, Comma)));
        if (IsProjectIndex(main))
            ++LineOf(lines, ProjectInventory()[size_t(main)]).Quantity;
        CountList(lines, GetDelimitedField(label, 19, Comma), GetDelimitedField(label, 20, Comma),
                  QStringLiteral("figure ") + figure.handle());
    }
    const VersionInfo &version = CurrentVersionInfo();
    CountList(lines, version.INVENTORYINDEXSTRING, version.INVENTORYQUANTITYSTRING,
              QStringLiteral("the project"));
}
