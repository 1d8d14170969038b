// Category and sub-category layers of the project document.
#include "document/categorylayers.h"

#include "canvas/figurerecords.h"
#include "core/activitylog.h"
#include "core/textroutines.h"
#include "document/propertystore.h"
#include "platform/helper/klvdll.h"

namespace {

// A logIndex below 1 silences logging, and every function here passes its logIndex on, so 0 turns
// off all of these lines.
void logTo(int32_t logIndex, const QString &text)
{
    if (logIndex >= 1)
        WriteActivityLog(logIndex, text);
}

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

ErrorResult notFound(const QString &name)
{
    return ErrorResult::badInput(QStringLiteral("Layer '") + name + QStringLiteral("' not found."));
}

// Looks a layer up and sets its frozen state when it differs, with the log lines of the
// per-category steps.
ErrorResult setFrozen(engine::Document &document, const QString &name, bool frozen,
                      int32_t logIndex)
{
    logTo(logIndex, QStringLiteral("      - Get Layer: ") + name);
    engine::Layer *layer = document.Layers().FindName(name);
    logTo(logIndex, QStringLiteral("          Results: ") + trueFalse(layer != nullptr));
    if (!layer)
        return notFound(name);
    logTo(logIndex, QStringLiteral("      - Comparing values "));
    // The layer is written only when its state differs from the wanted one.
    if (layer->Frozen() != frozen) {
        logTo(logIndex, QStringLiteral("      - Setting value "));
        layer->setFrozen(frozen);
    }
    logTo(logIndex, QStringLiteral("      - Value set"));
    return ErrorResult::success();
}

// Category 6 and any unknown category fall to the label caption.
const char *freezeCaption(int32_t category)
{
    switch (category) {
    case 2:
        return "   - Freezing document layers";
    case 3:
        return "   - Freezing invoice layers";
    case 4:
        return "   - Freezing estimate layers";
    case 5:
        return "   - Freezing inventory layers";
    default:
        return "   - Freezing label layers";
    }
}

const char *thawCaption(int32_t category)
{
    switch (category) {
    case 2:
        return "   - Thawing document layer";
    case 3:
        return "   - Thawing invoice layer";
    case 4:
        return "   - Thawing estimate layer";
    case 5:
        return "   - Thawing inventory layer";
    default:
        return "   - Thawing label layer";
    }
}

// The steps run in order: freeze the floor plan group (unless category 1 is wanted), freeze the
// paper and main layers of every other category from 2 to 6, thaw "0", thaw the wanted category,
// then thaw the general layer. The first missing layer returns its error, and every change made
// before it stays in place. With a category outside 1 to 6, everything is frozen except "0" and
// the general layer.
ErrorResult displayLayers(int32_t category, int32_t logIndex, engine::Document &document)
{
    if (category != 1) {
        logTo(logIndex, QStringLiteral("   - Freezing floor plan layers"));
        // The floor plan group is its paper layer, the background image layer and all six floor
        // plan layers, sub-categories 0 to 5.
        QStringList floorPlan = {GetCategoryPaperLayerName(1), BackgroundImageLayerName};
        for (int32_t sub = 0; sub <= 5; ++sub)
            floorPlan << GetCategoryLayerName(1, sub);
        for (const QString &name : floorPlan) {
            engine::Layer *layer = document.Layers().FindName(name);
            if (!layer)
                return notFound(name);
            if (!layer->Frozen())
                layer->setFrozen(true);
        }
    }
    for (int32_t other : {3, 2, 4, 5, 6}) {
        if (other == category)
            continue;
        logTo(logIndex, QString::fromLatin1(freezeCaption(other)));
        // For example, other = 3 freezes "INVOICE_PAPER" and then "INVOICE".
        for (const QString &name :
             {GetCategoryPaperLayerName(other), GetCategoryLayerName(other, 0)})
            if (ErrorResult r = setFrozen(document, name, true, logIndex); !r)
                return r;
    }
    logTo(logIndex, QStringLiteral("   - Thawing '0' layer"));
    if (ErrorResult r = setFrozen(document, QStringLiteral("0"), false, logIndex); !r)
        return r;
    if (category == 1) {
        logTo(logIndex, QStringLiteral("   - Thawing floor plan layers"));
        logTo(logIndex, QStringLiteral("      - Cat_floor Layer Name: FLOORPLAN"));
        // Only FLOORPLAN among the floor plan layers is thawed outright. Sub-categories 1 to 5
        // take their shown and locked state from their property objects in the loop below.
        for (const QString &name :
             {GetCategoryPaperLayerName(1), BackgroundImageLayerName, GetCategoryLayerName(1, 0)})
            if (ErrorResult r = setFrozen(document, name, false, logIndex); !r)
                return r;
        for (int32_t sub = 1; sub <= 5; ++sub) {
            const int32_t bits = ReadSubCategoryLayerState(sub, logIndex, document);
            // A sub category without its kept state keeps its layer as it is, rather than
            // hiding it.
            if (bits >= 0)
                SetLayerState(1, sub, bits, logIndex, document);
        }
    } else if (category >= 2 && category <= 6) {
        logTo(logIndex, QString::fromLatin1(thawCaption(category)));
        for (const QString &name :
             {GetCategoryPaperLayerName(category), GetCategoryLayerName(category, 0)}) {
            engine::Layer *layer = document.Layers().FindName(name);
            if (!layer)
                return notFound(name);
            if (layer->Frozen())
                layer->setFrozen(false);
        }
    }
    logTo(logIndex, QStringLiteral("   - Thawing general layer"));
    logTo(logIndex, QStringLiteral("      - Get Layer: ") + GeneralLayerName);
    engine::Layer *general = document.Layers().FindName(GeneralLayerName);
    logTo(logIndex, QStringLiteral("          Results: ") + trueFalse(general != nullptr));
    if (!general)
        return notFound(GeneralLayerName);
    if (general->Frozen())
        general->setFrozen(false);
    return ErrorResult::success();
}

} // namespace

// Only category 1 uses the sub-category, with values 0 to 5. Categories 2 to 6 ignore it, so (4,
// 3) gives "ESTIMATE". An unknown pair gives an empty name.
QString GetCategoryLayerName(int32_t mainCategory, int32_t subCategory)
{
    switch (mainCategory) {
    case 1:
        switch (subCategory) {
        case 0:
            return QStringLiteral("FLOORPLAN");
        case 1:
            return QStringLiteral("WALLS");
        case 2:
            return QStringLiteral("APPLIANCES");
        case 3:
            return QStringLiteral("PLUMBING");
        case 4:
            return QStringLiteral("POWER");
        case 5:
            return QStringLiteral("STRUCTURED");
        default:
            return QString();
        }
    case 2:
        return QStringLiteral("DOCUMENT");
    case 3:
        return QStringLiteral("INVOICE");
    case 4:
        return QStringLiteral("ESTIMATE");
    case 5:
        return QStringLiteral("INVENTORY");
    case 6:
        return QStringLiteral("LABEL");
    default:
        return QString();
    }
}

// For example, 1 gives "FLOORPLAN_PAPER". An unknown category stays empty instead of becoming a
// bare suffix.
QString GetCategoryPaperLayerName(int32_t category)
{
    const QString name = GetCategoryLayerName(category, 0);
    return name.isEmpty() ? QString() : name + QStringLiteral("_PAPER");
}

// The modified flag is read before the layers change and cleared afterwards if it was clear.
// Showing a category therefore does not mark a clean document as changed, and a document that was
// already modified stays modified. The layer list is written to the log first, and an error is
// logged with its number and text before it is returned.
ErrorResult DisplayCategoryLayers(int32_t category, int32_t logIndex, engine::Document &document)
{
    logTo(logIndex, QStringLiteral("DisplayCategoryLayers Procedure Entered"));
    logTo(logIndex, QStringLiteral("   - Cat Type: ") + QString::number(category));
    logTo(logIndex, QStringLiteral("   - IsModified value"));
    const bool wasModified = document.modified();
    logTo(logIndex, QStringLiteral("   - Access active document layers"));
    logTo(logIndex, QStringLiteral("   - Layers In VD: "));
    for (int i = 0; i < document.Layers().count(); ++i)
        logTo(logIndex, QStringLiteral("      - ") + document.Layers().item(i)->name());
    logTo(logIndex, QStringLiteral("   - End Of Layers In VD: "));

    const ErrorResult result = displayLayers(category, logIndex, document);

    logTo(logIndex, QStringLiteral("   - Set modified flag"));
    if (!wasModified)
        document.setModified(false);
    logTo(logIndex, QStringLiteral("Exiting procedure"));
    if (!result.ok()) {
        logTo(logIndex, QStringLiteral("   - Error Handler:"));
        logTo(logIndex, QStringLiteral("   - Error Value: ") + QString::number(result.ErrorNumber));
        logTo(logIndex, QStringLiteral("   - Error Description: ") + result.ErrorText);
    }
    return result;
}

// With the Shown bit the layer is thawed, and without it the layer is frozen. The Locked bit sets
// the lock. An empty name, from an unknown category or sub-category, returns the not-found error
// without any lookup.
ErrorResult SetLayerState(int32_t mainCategory, int32_t subCategory, int32_t stateBits,
                          int32_t logIndex, engine::Document &document)
{
    logTo(logIndex, QStringLiteral("   - Set Layer State Procedure Entered"));
    logTo(logIndex, QStringLiteral("      - Main Cat: ") + QString::number(mainCategory));
    logTo(logIndex, QStringLiteral("      - Sub Cat: ") + QString::number(subCategory));
    logTo(logIndex, QStringLiteral("      - Layer State: ") + QString::number(stateBits));
    const QString name = GetCategoryLayerName(mainCategory, subCategory);
    logTo(logIndex, QStringLiteral("      - Layer Name: ") + name);
    engine::Layer *layer = name.isEmpty() ? nullptr : document.Layers().FindName(name);
    if (!layer) {
        const ErrorResult error = notFound(name);
        logTo(logIndex, QStringLiteral("      - ErrorHandler:"));
        logTo(logIndex, QStringLiteral("      - Value: ") + QString::number(error.ErrorNumber));
        logTo(logIndex, QStringLiteral("      - Description: ") + error.ErrorText);
        logTo(logIndex, QStringLiteral("   - Exiting procedure"));
        return error;
    }
    logTo(logIndex, QStringLiteral("      - Freezing layer"));
    const bool shown = EXAMINEBIT(stateBits, LayerStateBit::Shown) != 0;
    // A shown layer that is frozen, or a hidden layer that is not frozen, is the mismatch that
    // needs a write.
    if (shown == layer->Frozen())
        layer->setFrozen(!shown);
    logTo(logIndex, QStringLiteral("      - Locking layer"));
    const bool locked = EXAMINEBIT(stateBits, LayerStateBit::Locked) != 0;
    if (locked != layer->Locked())
        layer->setLocked(locked);
    logTo(logIndex, QStringLiteral("   - Exiting procedure"));
    return ErrorResult::success();
}

// The value is read from the first field of property "1" on the sub-category's property object,
// split by CircuitDelimiter. It is rounded and reduced to its low two bits, so the result is 0 to
// 3, or -1 when the object or value is missing. For example, "6" gives 6 & 3 = 2.
int32_t ReadSubCategoryLayerState(int32_t subCategory, int32_t logIndex, engine::Document &document)
{
    const engine::Figure *object =
        GetMainPropertyObject(document, GetSubCategoryPropertiesId(1, subCategory), logIndex);
    const QString value =
        GetXpropFromPropertyObject(object, QStringLiteral("1"), 1, CircuitDelimiter, logIndex)
            .toString()
            .trimmed();
    if (!object || value.isEmpty())
        return -1;
    return RoundToLong(GETVALUEFROMSTRINGBYPOSITION(value, 1, CircuitDelimiter)) & 0x3;
}

// The match ignores case, so "power" gives 4. FLOORPLAN itself and any unknown name both give 0.
int32_t GetFloorPlanSubCategory(const QString &layerName)
{
    const QString upper = layerName.toUpper();
    for (int32_t sub = 1; sub <= 5; ++sub)
        if (upper == GetCategoryLayerName(1, sub))
            return sub;
    return 0;
}

// An empty list gives 0, a single name gives its sub-category, and more than one name gives -1.
int32_t GetFilterSubCategory(const QStringList &layerNames)
{
    if (layerNames.isEmpty())
        return 0;
    if (layerNames.size() == 1)
        return GetFloorPlanSubCategory(layerNames.first());
    return -1;
}

// Unlike GetFloorPlanSubCategory and FindLayerIndex, this match is case-sensitive. Paper layers
// are not counted as category layers, and an unknown category gives false.
bool IsCategoryLayerName(int32_t mainCategory, const QString &layerName)
{
    if (mainCategory == 1) {
        for (int32_t sub = 0; sub <= 5; ++sub)
            if (layerName == GetCategoryLayerName(1, sub))
                return true;
        return false;
    }
    const QString name = GetCategoryLayerName(mainCategory, 0);
    return !name.isEmpty() && layerName == name;
}

// Returns the table position of the first name that matches without regard to case, or -1 when
// there is none.
int32_t FindLayerIndex(const QString &layerName, const engine::Document &document)
{
    for (int i = 0; i < document.Layers().count(); ++i)
        if (document.Layers().item(i)->name().compare(layerName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CreateStandardLayers(engine::Document &document)
{
    engine::LayerTable &layers = document.Layers();
    const auto add = [&layers](const QString &name, bool locked = false, bool frozen = false) {
        engine::Layer *layer = layers.Add(name);
        layer->setLocked(locked);
        layer->setFrozen(frozen);
    };
    add(QStringLiteral("0"), true);
    add(PropertiesLayerName, false, true);
    add(GetCategoryPaperLayerName(1), true);
    add(BackgroundImageLayerName, true);
    for (int32_t sub = 0; sub <= 5; ++sub)
        add(GetCategoryLayerName(1, sub));
    // The categories are added in the order 3, 4, 2, 5, 6, each with its paper layer before its
    // main layer; this sets their positions in the table.
    for (int32_t category : {3, 4, 2, 5, 6}) {
        add(GetCategoryPaperLayerName(category), true);
        add(GetCategoryLayerName(category, 0));
    }
    add(GeneralLayerName);
    add(QStringLiteral("RULERGRID_0"), true);
    add(QStringLiteral("RULERGRID_1"), true);
    // Every layer in the table ends with pen colour index 249 and frozen. Only the lock flags
    // given to add remain different from layer to layer, and DisplayCategoryLayers thaws what each
    // category needs.
    for (int i = 0; i < layers.count(); ++i) {
        layers.item(i)->setPenColor(engine::FigureColor::fromIndex(249));
        layers.item(i)->setFrozen(true);
    }
}
