// Routines of areas still being built (selection, rulers, inventory, libraries, properties
// panel, project tree, page selectors, text boxes) as opening, saving and the reset call them.
// They do nothing harmful until their areas take them over (docs/pending.md).
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "platform/helper/klvdll.h"

void ResetUndoHistory() {}
void AddObjectToSelectionSet(engine::Figure *figure, const QString &selectionName)
{
    // When no selection carries that name the figure is dropped without any report.
    if (engine::Selection *s = ProjectDocument().Selections().FindName(selectionName))
        s->AddItem(figure);
}
void ChangeDrawOrder(engine::Document &, int32_t, const QString &) {}

// Slot 0 and slot 1 hold one ruler each; being a function-local static, the same two pointers are
// seen by DeleteRuler, GetPreviousNonRulerEntity and the save path, and both start as null.
std::array<engine::Figure *, 2> &RulerInserts()
{
    static std::array<engine::Figure *, 2> inserts{};
    return inserts;
}
std::array<engine::Figure *, 2> &RulerGridInserts()
{
    static std::array<engine::Figure *, 2> inserts{};
    return inserts;
}
QString LoadRulerSettings(int32_t)
{
    return {};
}
void BuildPageRuler(const QString &) {}
void BuildFloorPlanRuler(const QString &) {}
void StoreRulerPositions(int32_t) {}
void SaveRulerSettings(int32_t) {}
void DeleteRuler(int32_t ruler)
{
    // Masking with 1 folds any ruler number onto slot 0 or 1, so ruler 3 clears slot 1; only the
    // stored pointers are cleared, and the document's figure list is not touched here.
    RulerInserts()[size_t(ruler & 1)] = nullptr;
    RulerGridInserts()[size_t(ruler & 1)] = nullptr;
}
int32_t GetVisibleRulerSetting()
{
    return -1;
}
void SetVisibleRuler(int32_t, bool) {}
void UpdateRulerMenuChecks() {}
void SetRulerSnap(int32_t) {}

// Walks the figures in draw order and remembers the last one that is not a ruler insert, returning
// it when the target is reached. Grid inserts are not skipped, so one can be returned. Null comes
// back when the figure is first, has only rulers before it, or is not in the list.
engine::Figure *GetPreviousNonRulerEntity(engine::Figure *figure)
{
    const engine::FigureList &figures = ProjectDocument().Figures();
    engine::Figure *previous = nullptr;
    for (const auto &f : figures) {
        if (f.get() == figure)
            return previous;
        if (f.get() != RulerInserts()[0] && f.get() != RulerInserts()[1])
            previous = f.get();
    }
    return nullptr;
}

QString GetCircuitPropertiesId(int32_t subCategory)
{
    // Subcategory 4, for example, gives "CIRCUITPROPERTIES_4".
    return QStringLiteral("CIRCUITPROPERTIES_") + QString::number(subCategory);
}

ErrorResult LoadProjectInventory()
{
    return ErrorResult::success();
}
void RemoveInvalidSymboldbInfoArrayIndexs(int32_t) {}
void PruneProjectInventory() {}
void SaveProjectInventory() {}
void ClearProjectInventory() {}

void ClearSubLibrarySymbols() {}
void ClearMainLibrary() {}
void LoadLibraryOrganizerList(int32_t, int32_t) {}

void ResetSelectionProperties(int32_t) {}
int32_t SelectionToSetupCode(int32_t, int32_t, int32_t, int32_t, const QString &)
{
    return -1;
}
void SetupPropertiesWindow(int32_t, const QString &, bool) {}
void RefreshPropertiesPanel() {}

void BuildTreeFromDocument() {}
void AddCategoryTreeNodes() {}
void SelectFloorPlanTreeNode() {}
void EnableDocumentCommands(bool) {}
void ShowScaleRatioStatus() {}
void FillSelectByObjectTypeList() {}

void DrawPageOutline(int32_t, int32_t) {}
void PlacePageSelectThumbnails() {}

int32_t CleanProjectFigures(engine::Document &document, QStringList *removed)
{
    // Figures are collected first and deleted after the walk, so the list is never changed while
    // it is being iterated.
    std::vector<engine::Figure *> doomed;
    const engine::FigureList &figures = document.Figures();
    // The walk runs from the last figure to the first, so doomed and the removed report list
    // figures in reverse draw order.
    for (auto it = figures.end(); it != figures.begin();) {
        engine::Figure *f = (--it)->get();
        if (f->kind() == engine::ObjectKind::Text)
            continue; // texts follow the text boxes' own rule
        const QString label = f->Label();
        if (PARSECOUNTDLL(label, QStringLiteral(",")) <= 2 && !label.trimmed().isEmpty())
            continue;
        // A blank label is always doomed; otherwise fields 1 to 3 must each be non-blank after
        // trimming, and the check stops at the first blank field, so a label whose second field is
        // empty is removed.
        bool complete = !label.trimmed().isEmpty();
        for (int32_t field = 1; complete && field <= 3; ++field)
            complete = !GetDelimitedField(label, field, QStringLiteral(",")).trimmed().isEmpty();
        if (!complete)
            doomed.push_back(f);
    }
    for (engine::Figure *f : doomed) {
        // Each entry is the handle, a space and the quoted label, read before DeleteFigure while
        // the figure is still valid.
        if (removed)
            removed->append(f->handle() + QStringLiteral(" \"") + f->Label() +
                            QStringLiteral("\""));
        document.DeleteFigure(f);
    }
    // The count matches the number of entries appended to removed when a list is given.
    return int32_t(doomed.size());
}
void RefreshSelectionTextBoxes(const QString &, bool) {}
