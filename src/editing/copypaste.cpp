// Copy and paste through the program's own copy drawing.
#include "editing/copypaste.h"

#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "platform/engine/document.h"

#include <QHash>
#include <algorithm>

engine::Document &CopyDrawing()
{
    static engine::Document copy;
    return copy;
}
int32_t CopySelection(engine::Document &, engine::Document &, const QString &)
{
    return 0;
}
void PasteProcedure(engine::Document &, engine::Document &, int32_t, int32_t) {}
int32_t GetSmartBlockItemInfo(const engine::Figure *, QString &text1, QString &text2)
{
    text1.clear();
    text2.clear();
    return 0;
}
bool HasKindOutsideList(const engine::Document &, const std::vector<int32_t> &)
{
    return true;
}
const std::vector<int32_t> &PageCategoryKinds()
{
    static const std::vector<int32_t> kinds{-3, -11, -4, -5, -6, -1, -2, -7, -9, 10101};
    return kinds;
}
bool IsCircuitCategoryPair(int32_t mainCategory, int32_t subCategory)
{
    return mainCategory == 1 && (subCategory == 4 || subCategory == 5);
}

namespace {

const QString Comma = QStringLiteral(",");
const QString RecordDelimiter = QString(QChar(255));

// Counts by kind for every circuit of one sub category in one pass over the figures on the
// sub category's layer (where the members live), keyed by the upper-case circuit name.
QHash<QString, std::vector<int32_t>> CountAllMembers(const engine::Document &document,
                                                     int32_t subCategory)
{
    QHash<QString, std::vector<int32_t>> counts;
    const QString layer = GetCategoryLayerName(1, subCategory);
    for (const auto &f : document.Figures()) {
        const engine::ObjectKind k = f->kind();
        if (k != engine::ObjectKind::Polyline && k != engine::ObjectKind::Insert)
            continue;
        if (f->LayerName().compare(layer, Qt::CaseInsensitive) != 0)
            continue;
        const int32_t kind = GetDelimitedField(f->Label(), 3, Comma).trimmed().toInt();
        if (kind < 1 || kind > 254)
            continue;
        std::vector<int32_t> &c = counts[GetDelimitedField(f->Label(), 17, Comma).toUpper()];
        if (c.empty())
            c.assign(255, 0);
        ++c[size_t(kind)];
    }
    return counts;
}

int32_t SumKinds(const std::vector<int32_t> &counts, int32_t from, int32_t to)
{
    int32_t sum = 0;
    for (int32_t k = from; k <= to && k < int32_t(counts.size()); ++k)
        sum += counts[size_t(k)];
    return sum;
}

} // namespace

void CountCircuitMembersByKind(const engine::Document &document, int32_t subCategory,
                               const QString &nodeName, std::vector<int32_t> &counts)
{
    if (counts.size() < 255)
        counts.resize(255);
    std::fill(counts.begin(), counts.end(), 0);
    const auto all = CountAllMembers(document, subCategory);
    const auto it = all.find(nodeName.toUpper());
    if (it != all.end())
        counts.assign(it->begin(), it->end());
}

void CountCircuitMembersByKind(int32_t subCategory, const QString &nodeName,
                               std::vector<int32_t> &counts)
{
    CountCircuitMembersByKind(ProjectDocument(), subCategory, nodeName, counts);
}

void RecountTouchedCircuits(const QStringList &circuits)
{
    if (circuits.isEmpty())
        return;
    engine::Document &doc = ProjectDocument();
    QHash<int32_t, QHash<QString, std::vector<int32_t>>> bySub;
    for (const QString &key : circuits) {
        const int32_t sub = GetDelimitedField(key, 1, Comma).toInt();
        const QString name = key.mid(key.indexOf(QLatin1Char(',')) + 1);
        if (!bySub.contains(sub))
            bySub.insert(sub, CountAllMembers(doc, sub));
        engine::Figure *object = GetMainPropertyObject(doc, GetCircuitPropertiesId(sub));
        // Only an existing circuit record is written: a stray name makes no new record.
        if (!object || !GetXpropFromPropertyObject(object, name).isValid())
            continue;
        const std::vector<int32_t> none(255, 0);
        const auto &all = bySub[sub];
        const auto it = all.find(name.toUpper());
        const std::vector<int32_t> &c = it == all.end() ? none : *it;
        SetXpropValue(object, name, QString::number(SumKinds(c, 250, 254)), false, 1,
                      RecordDelimiter);
        SetXpropValue(object, name, QString::number(SumKinds(c, 1, 244)), false, 2,
                      RecordDelimiter);
    }
}

void RecountCircuitsOfHandles(const QStringList &handles)
{
    if (handles.isEmpty())
        return;
    engine::Document &doc = ProjectDocument();
    QStringList all;
    for (int32_t sub : {4, 5}) {
        const engine::Figure *object = GetMainPropertyObject(doc, GetCircuitPropertiesId(sub));
        if (!object)
            continue;
        for (int i = 0; i < object->XProperties().count(); ++i)
            all << QString::number(sub) + QLatin1Char(',') + object->XProperties().item(i)->name();
    }
    RecountTouchedCircuits(all);
}
