// Counting the project's items into report lines.
#include "reports/reportlines.h"

#include "core/activitylog.h"
#include "core/settingsconvert.h"
#include "core/textroutines.h"
#include "core/versionrecord.h"
#include "document/categorylayers.h"
#include "document/versioninfo.h"
#include "inventory/fieldvalues.h"
#include "inventory/itemlists.h"
#include "inventory/projectinventory.h"
#include "platform/engine/figure.h"
#include "platform/helper/klvdll.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace {

const QString Comma = QStringLiteral(",");
// Label kinds of Smart Blocks and graphic objects; IsCounted leaves figures of either kind out of
// the count.
constexpr int32_t SmartBlockKind = 10101;
constexpr int32_t GraphicObjectKind = 10201;

// The six values that decide whether two project items share one report line.
struct LineKey
{
    QString Name, Manufacturer, Model, Type;
    float MyCost = 0, RetailCost = 0;
};

// The field value is trimmed, so leading or trailing spaces do not give an item a line of its own.
QString Text(const ProjectItem &item, int32_t code)
{
    return GetInventoryFieldValue(item, item.ItemType, code).toString().trimmed();
}

// Field codes 1, 2, 3 and 5 give the texts and 14 and 15 the two costs. A manufacturer of
// "VARIOUS", in any letter case, is stored empty, so it matches an item whose manufacturer is
// blank.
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

bool IsProjectIndex(int32_t index);

// The count of one run: the line of each project item found once (by its texts and costs
// through a table) and remembered by its index, so a plan of many thousand references does not
// search the lines for every one.
class Counter
{
public:
    explicit Counter(ReportLineList &lines)
        : m_lines(lines), m_lineOf(size_t(ProjectInventoryCount()) + 1, 0)
    {
    }

    // The line of project item `index` (1..N), found or added, with the item's current costs.
    ReportLine &LineOf(int32_t index)
    {
        // A reference into the cache, so the line found or added below is remembered for this
        // index.
        int32_t &n = m_lineOf[size_t(index)];
        if (n == 0) {
            const ProjectItem &item = ProjectInventory()[size_t(index)];
            const LineKey key = KeyOf(item);
            const QString text = KeyText(key);
            // A second index whose key equals an earlier one's gets the earlier line, not a new
            // one.
            n = m_byKey.value(text, 0);
            if (n == 0) {
                n = AddReportLine(m_lines, item);
                m_byKey.insert(text, n);
            }
            m_lines[size_t(n)].MyCost = key.MyCost;
            m_lines[size_t(n)].RetailCost = key.RetailCost;
        }
        // The reference points into m_lines, and a later AddReportLine may move the vector, so
        // callers use it before the next LineOf.
        return m_lines[size_t(n)];
    }

    // Additional items (or the project-level list): indexes paired with quantities by
    // position.
    void CountList(QStringView indexes, QStringView quantities, const engine::Figure *figure)
    {
        // Each index is paired with the quantity at the same position in the other list.
        for (const PairedItem &entry : PairItemLists(indexes, quantities)) {
            // Indexes outside 1..ProjectInventoryCount() are skipped without a log entry.
            if (!IsProjectIndex(entry.Index))
                continue;
            const std::optional<double> quantity = entry.QuantityNumber();
            if (!quantity)
                WriteActivityLog(std::abs(LoggingLevel()),
                                 QStringLiteral("Report count: no quantity for item ") +
                                     QString::number(entry.Index) + QStringLiteral(" of ") +
                                     (figure ? QStringLiteral("figure ") + figure->handle()
                                             : QStringLiteral("the project")) +
                                     QStringLiteral("; counted 0"));
            // The line is still found or added when the quantity is missing, so the item shows
            // with quantity 0.
            ReportLine &line = LineOf(entry.Index);
            // The sum is rounded to an integer in the default rounding mode, e.g. 1 plus 1.5 gives
            // 2.5 and then 2, while 3 plus 2.5 gives 6.
            line.Quantity = int32_t(std::nearbyint(double(line.Quantity) + quantity.value_or(0)));
        }
    }

private:
    static QString KeyText(const LineKey &key)
    {
        // A control character joins the fields, so name "AB" with manufacturer "C" and name "A"
        // with manufacturer "BC" give different keys. Nine significant digits tell any two floats
        // apart.
        const QChar sep(1);
        return key.Name + sep + key.Manufacturer + sep + key.Model + sep + key.Type + sep +
               QString::number(key.MyCost, 'g', 9) + sep + QString::number(key.RetailCost, 'g', 9);
    }

    ReportLineList &m_lines;
    std::vector<int32_t> m_lineOf;
    QHash<QString, int32_t> m_byKey;
};

bool IsProjectIndex(int32_t index)
{
    return index >= 1 && index <= ProjectInventoryCount();
}

// Positions are 1-based. A position past the last field gives 0, so an empty or short Label reads
// as 0.
double FieldNumber(const QList<QStringView> &fields, int32_t position)
{
    return position <= fields.size()
               ? GETVALUEFROMSTRINGBYPOSITION(fields.at(position - 1).toString(), 1, Comma)
               : 0;
}

// An empty view when the Label has fewer fields than `position`.
QStringView FieldView(const QList<QStringView> &fields, int32_t position)
{
    return position <= fields.size() ? fields.at(position - 1) : QStringView();
}

// Only inserts, or figures ISOBJECTAWIRE reports as wires, are counted, and only when field 3 is
// at least 1 and is neither excluded kind. For example, a missing field 3 reads 0 and is not
// counted.
bool IsCounted(const engine::Figure &figure, const QString &label, const QList<QStringView> &fields)
{
    if (figure.Type() != QLatin1String("VDINSERT") && ISOBJECTAWIRE(label) == 0)
        return false;
    const int32_t kind = int32_t(std::lround(FieldNumber(fields, 3)));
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

// An empty list first gets its placeholder, so the first real line is index 1.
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
    // Drops every earlier line, leaving only the placeholder.
    lines.assign(1, ReportLine());
    Counter counter(lines);
    // The layers of the shown Power, Structured and Appliances sub categories; a figure on any
    // other layer is not counted.
    QStringList layers;
    // Sub categories 4, 5 and 2 of category 1. A state of 0 or below is skipped before the shown
    // bit is tested.
    for (int32_t sub : {4, 5, 2}) {
        const int32_t state = ReadSubCategoryLayerState(sub, 0, document);
        if (state > 0 && (state & (1 << LayerStateBit::Shown)))
            layers << GetCategoryLayerName(1, sub);
    }
    const engine::FigureList &figures = document.Figures();
    // The figures are walked from the last one, so line order follows first sight from the end of
    // the list.
    for (int i = figures.count() - 1; i >= 0; --i) {
        const engine::Figure &figure = *figures.item(i);
        if (!layers.contains(figure.LayerName(), Qt::CaseInsensitive))
            continue;
        const QString label = figure.Label();
        const QList<QStringView> fields = QStringView(label).split(u',');
        if (!IsCounted(figure, label, fields))
            continue;
        // Field 15 names the figure's main item, which counts one per figure.
        const int32_t main = int32_t(std::lround(FieldNumber(fields, 15)));
        if (IsProjectIndex(main))
            ++counter.LineOf(main).Quantity;
        // Fields 19 and 20 hold the additional items' indexes and quantities.
        counter.CountList(FieldView(fields, 19), FieldView(fields, 20), &figure);
    }
    const VersionInfo &version = CurrentVersionInfo();
    // The project-level list is counted after every figure, with no figure to name in the log.
    counter.CountList(version.INVENTORYINDEXSTRING, version.INVENTORYQUANTITYSTRING, nullptr);
}
