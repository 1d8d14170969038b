// The select-by-type list and its command. The list's entries carry their filters as item data
// of the combo box, so an entry's filter never depends on how other names split.
#include "mainwindow/selectbytype.h"

#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "platform/engine/figure.h"
#include "platform/helper/klvdll.h"

#include <QComboBox>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// Figure counts per layer, recounted only when the document changed.
struct LayerCounts
{
    // Revision starts at the largest value, so the first call recounts whatever document it gets.
    const engine::Document *Document = nullptr;
    quint64 Revision = ~quint64(0);
    int32_t FigureCount = -1;
    QHash<QString, int32_t> ByLayer; // upper-case names
};

// A single static cache serves every caller. It is rebuilt when the document object, its revision
// or its figure count differs from the last call, so a second call on an unchanged document skips
// the loop.
const QHash<QString, int32_t> &CountsOf(const engine::Document &document)
{
    static LayerCounts cache;
    const engine::FigureList &figures = document.Figures();
    if (cache.Document != &document || cache.Revision != document.revision() ||
        cache.FigureCount != figures.count()) {
        cache.Document = &document;
        cache.Revision = document.revision();
        cache.FigureCount = figures.count();
        // Keys are upper-cased, so "Floorplan" and "FLOORPLAN" add to the same count.
        cache.ByLayer.clear();
        for (int i = 0; i < figures.count(); ++i)
            ++cache.ByLayer[figures.item(i)->LayerName().toUpper()];
    }
    return cache.ByLayer;
}

// Five comma-joined fields: main category, sub category, item type, the type passed in, then the
// name. For example, main 1, sub 2, item 7, type 0 and "All" give "1,2,7,0,All".
QString Filter(const ObjectKindKey &k, int32_t type, const QString &name)
{
    return QStringList{QString::number(k.MainCategory), QString::number(k.SubCategory),
                       QString::number(k.ItemType), QString::number(type), name}
        .join(QLatin1Char(','));
}

} // namespace

QStringList ListObjectTypesInDocument(int32_t category, int32_t subCategory)
{
    QStringList layers;
    // Category 0 takes the floor-plan layers and every other category's layer. Category 1 takes
    // only the floor-plan ones. For example, category 0 with sub category -1 gives 11 names;
    // category 1 with sub category 3 gives only that sub category's layer.
    const bool floorPlan = category == 0 || category == 1;
    if (floorPlan && (subCategory == -1 || subCategory == 0))
        layers << GetCategoryLayerName(1, 0);
    if (floorPlan)
        for (int32_t k = 1; k <= 5; ++k)
            if (subCategory == -1 || subCategory == k)
                layers << GetCategoryLayerName(1, k);
    // The page categories are listed in this order, not by number.
    for (int32_t c : {2, 4, 3, 6, 5})
        if (category == 0 || category == c)
            layers << GetCategoryLayerName(c, 0);
    return layers;
}

int32_t CountFiguresOnLayers(const QStringList &layerNames)
{
    const QHash<QString, int32_t> &counts = CountsOf(ProjectDocument());
    QSet<QString> seen;
    int32_t n = 0;
    for (const QString &name : layerNames) {
        // A name listed twice, in any case, counts once; names with no figures add 0.
        const QString key = name.toUpper();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        n += counts.value(key, 0);
    }
    return n;
}

QString SelectByTypeList::FilterList() const
{
    QStringList filters;
    for (const SelectByTypeEntry &e : Entries)
        filters << e.Filter;
    // Entries with no filter still add an empty field between the separators.
    return filters.join(QLatin1Char(';'));
}

SelectByTypeList BuildSelectByObjectTypeList(const ObjectKindList &kinds,
                                             const QString &rememberedChoice)
{
    SelectByTypeList list;
    QSet<QString> texts;   // lower case
    QSet<QString> grouped; // item names with a group entry, lower case
    // An entry whose text matches an earlier one, ignoring case, is dropped, so the first filter
    // for a text wins.
    auto add = [&](const QString &text, const QString &filter) {
        const QString key = text.toLower();
        if (texts.contains(key))
            return;
        texts.insert(key);
        list.Entries.push_back({text, filter});
    };
    // How many kinds share each item name.
    QHash<QString, int32_t> nameCount;
    std::vector<QString> itemNames(kinds.size());
    // Entry 0 of the kind list is skipped; itemNames[0] stays empty.
    for (size_t i = 1; i < kinds.size(); ++i) {
        const ObjectKindKey &k = kinds[i];
        itemNames[i] = GETSYMBOLITEMNAMEFROMTYPE(k.MainCategory, k.SubCategory, k.ItemType, 1);
        if (!itemNames[i].isEmpty())
            ++nameCount[itemNames[i].toLower()];
    }
    for (size_t i = 1; i < kinds.size(); ++i) {
        const ObjectKindKey &k = kinds[i];
        const QString &item = itemNames[i];
        if (item.isEmpty())
            continue;
        const QString lower = item.toLower();
        // Only the first kind with a given item name can add the group entry. It does so only when
        // two or more kinds share that name, and its filter has type 0, which matches any wire or
        // tool type.
        if (!grouped.contains(lower)) {
            grouped.insert(lower);
            if (nameCount.value(lower) >= 2)
                add(item + QStringLiteral("(All)"), Filter(k, 0, QStringLiteral("All")));
        }
        // A kind without a name gets the same "(All)" text as the group entry. When the group
        // entry exists, this one is dropped and the group filter is kept. For example, "Outlet"
        // kinds named "" and "GFCI" give "Outlet(All)" with type 0, and "Outlet(GFCI)".
        if (k.Name.isEmpty())
            add(item + QStringLiteral("(All)"), Filter(k, k.SubItemType, QStringLiteral("All")));
        else
            add(item + QLatin1Char('(') + k.Name + QLatin1Char(')'),
                Filter(k, k.SubItemType, k.Name));
    }
    // Ascending by character codes; stable, so equal texts keep their order.
    std::stable_sort(list.Entries.begin(), list.Entries.end(),
                     [](const SelectByTypeEntry &a, const SelectByTypeEntry &b) {
                         // The comparison is case-sensitive by code unit, so upper-case texts sort
                         // before lower-case ones.
                         return QString::compare(a.Text, b.Text, Qt::CaseSensitive) < 0;
                     });
    // Only the remembered text is trimmed. Entry texts must equal it exactly, including case.
    const QString remembered = rememberedChoice.trimmed();
    if (!remembered.isEmpty())
        for (size_t i = 0; i < list.Entries.size(); ++i)
            if (list.Entries[i].Text == remembered) {
                // The index is stored from 1, so 0 still means no match.
                list.SelectedIndex = int32_t(i) + 1;
                break;
            }
    return list;
}

void FillSelectByObjectTypeCombo(QComboBox *combo)
{
    frmMain *w = MainWindowShell().Window;
    // While the main window is disabled, as during a library rebuild, the list is left as it is.
    if (!combo || (w && !w->isEnabled()))
        return;
    ObjectKindList kinds;
    ListVisibleObjectKinds(ProjectDocument(), CurrentTreeSelection().Category, kinds);
    const SelectByTypeList list =
        BuildSelectByObjectTypeList(kinds, Settings().SelectSpecificTypeChoice);
    // Signals are blocked so that filling and choosing the index do not fire the combo's selection
    // handlers.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const SelectByTypeEntry &e : list.Entries)
        combo->addItem(e.Text, e.Filter);
    // With no match this sets index -1. The remembered choice is then cleared, so a text missing
    // from the new list is not kept.
    combo->setCurrentIndex(list.SelectedIndex - 1);
    if (list.SelectedIndex == 0) {
        combo->setEnabled(true);
        combo->setCurrentIndex(-1);
        Settings().SelectSpecificTypeChoice.clear();
    }
}

void SelectByObjectTypeEntry(QComboBox *combo, int32_t index)
{
    // The index is counted from 1, so combo row index - 1 is used; 0 and values past the count do
    // nothing.
    if (!combo || index < 1 || index > combo->count())
        return;
    // The text is stored before selecting, so the next fill or run can find the same entry by its
    // text.
    Settings().SelectSpecificTypeChoice = combo->itemText(index - 1);
    SelectAll(false, combo->itemData(index - 1).toString());
}

void FillSelectByObjectTypeList()
{
    if (frmMain *w = MainWindowShell().Window)
        FillSelectByObjectTypeCombo(w->SelectByObjectTypeCombo);
}

void ExecuteSelectByObjectType()
{
    frmMain *w = MainWindowShell().Window;
    if (!w || !w->SelectByObjectTypeCombo)
        return;
    QComboBox *combo = w->SelectByObjectTypeCombo;
    // The combo's current index is shifted to count from 1, so no current item (-1) gives 0.
    int32_t index = combo->currentIndex() + 1;
    if (index > 0) {
        Settings().SelectSpecificTypeChoice = combo->itemText(index - 1);
    } else if (!Settings().SelectSpecificTypeChoice.isEmpty()) {
        // With nothing chosen, the remembered text is looked up exactly and case-sensitively. A
        // miss returns -1, which gives 0, and nothing is selected.
        index = combo->findText(Settings().SelectSpecificTypeChoice,
                                Qt::MatchExactly | Qt::MatchCaseSensitive) +
                1;
    }
    if (index > 0)
        SelectAll(false, combo->itemData(index - 1).toString());
    // The choice is cleared without firing signals, so the combo shows no entry afterwards. The
    // remembered text stays in the settings for the next run.
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(-1);
}
