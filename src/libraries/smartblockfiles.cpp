// Smart Block files: the marking property object, the load into a drawing as one block
// reference, and the merges that the graphic-object insert shares.
#include "libraries/smartblockfiles.h"

#include "canvas/figurerecords.h"
#include "canvas/textstyles.h"
#include "core/fileio.h"
#include "core/frmload.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/projectfiles.h"
#include "document/propertystore.h"
#include "libraries/smartblocktext.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <cmath>

namespace {

// Layer names are compared in capitals against this upper-case name.
const QString PaperLayer = QStringLiteral("PAPER");

// The default file dialog runner. On cancel, or on a blank path or name, it returns false and
// leaves `folder` and `name` untouched.
bool RunFrmLoad(QWidget *owner, const QString &caption, bool saveMode, int32_t flags,
                const QString &filter, QString &folder, QString &name)
{
    frmLoad dialog(owner);
    dialog.CustomSettings(caption, saveMode ? 1 : 0, 3, flags, filter, QStringLiteral("*.vdf"),
                          QString(), QStringLiteral("Ok"), QStringLiteral("Cancel"), false, false);
    QString path = folder;
    QString file = name;
    dialog.Setup(owner, 31, path, file, false, false);
    if (dialog.PRV_Cancel || dialog.PRV_RetPath.trimmed().isEmpty() ||
        dialog.PRV_RetName.trimmed().isEmpty())
        return false;
    folder = dialog.PRV_RetPath;
    name = dialog.PRV_RetName;
    return true;
}

// The hourglass for the length of a load, put back on every path.
class BusyCursor
{
public:
    BusyCursor()
    {
        // The cursor is set only in a widget application. m_on records this so the destructor
        // restores only what was set.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor), m_on = true;
    }
    ~BusyCursor()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_on = false;
};

// Brings what a copied figure needs from `source` into `target` (its layer, style, block or
// picture), as the engine does for figures it copies itself.
void BringAlong(engine::Document &target, const engine::Document &source,
                const engine::Figure &figure)
{
    // The layer is always brought along; beyond that, only the one item that matches the figure's
    // kind is copied.
    target.CopyLayerFrom(source, figure.LayerName());
    if (const auto *text = engine::figure_cast<engine::TextFigure>(&figure))
        target.CopyTextStyleFrom(source, text->StyleName());
    else if (const auto *dim = engine::figure_cast<engine::DimensionFigure>(&figure))
        target.CopyDimStyleFrom(source, dim->StyleName());
    else if (const auto *insert = engine::figure_cast<engine::InsertFigure>(&figure))
        target.CopyBlockFrom(source, insert->BlockName());
    else if (const auto *image = engine::figure_cast<engine::ImageFigure>(&figure))
        target.CopyImageFrom(source, image->ImageFileName());
}

void RemovePropertyObject(engine::Document &document, const QString &id)
{
    if (engine::Figure *object = GetMainPropertyObject(document, id))
        document.DeleteFigure(object);
}

} // namespace

SmartBlockMessageRunner &SmartBlockMessageOverride()
{
    // A function-local static handed out by reference, so a caller can replace the runner for
    // every later message; by default it shows a message box.
    static SmartBlockMessageRunner runner = [](const QString &prompt, int32_t flags,
                                               const QString &title) {
        return ShowMessage(prompt, flags, title);
    };
    return runner;
}

SmartBlockFileDialogRunner &SmartBlockFileDialogOverride()
{
    static SmartBlockFileDialogRunner runner = RunFrmLoad;
    return runner;
}

void WriteSmartBlockFileProperties(engine::Document &document, const QString &description)
{
    auto object = engine::CreateFigure(engine::ObjectKind::Rect);
    QString text = RecordSafeText(description).trimmed();
    // An empty or blank description is stored as one blank.
    if (text.isEmpty())
        text = QStringLiteral(" ");
    object->setLayerName(PropertiesLayerName);
    object->setLabel(SmartBlockPropertiesId);
    auto &props = object->XProperties();
    props.Add(QStringLiteral("FILEVERSION"), engine::GroupCode::Real, 1.0);
    props.Add(QStringLiteral("TYPE"), engine::GroupCode::Int32, KindCode::SmartBlock);
    props.Add(QStringLiteral("STYLE"), engine::GroupCode::Int32, 1);
    for (int i = 1; i <= 6; ++i)
        props.Add(QStringLiteral("FILEINFODOUBLE%1").arg(i), engine::GroupCode::Real, 0.0);
    props.Add(QStringLiteral("SNAPSPACING"), engine::GroupCode::Real, 0.0);
    props.Add(QStringLiteral("DESCRIPTION"), engine::GroupCode::Text, text);
    props.Add(QStringLiteral("TEXT"), engine::GroupCode::Text, QString());
    // The hidden rectangle on the properties layer, labelled with the id, is what
    // GetMainPropertyObject finds again on reading.
    object->setHighLight(engine::DisplayState::Hidden);
    document.AddFigure(std::move(object));
}

int32_t ReadSmartBlockFileProperties(engine::Document &document, float &fileVersion, int32_t &type,
                                     int32_t &style, QString &description, QString &text)
{
    // fileVersion is reset first, so it reads 0 after a -1 or -2 result.
    fileVersion = 0;
    engine::Figure *object = GetMainPropertyObject(document, SmartBlockPropertiesId);
    if (!object)
        return -1;
    const engine::XProperty *version =
        object->XProperties().FindName(QStringLiteral("FILEVERSION"));
    if (!version)
        return -2;
    bool numeric = false;
    const double value = version->value().toDouble(&numeric);
    // -2 covers a FILEVERSION that is missing, not numeric or not finite.
    if (!numeric || !std::isfinite(value))
        return -2;
    fileVersion = float(value);
    // The other outputs are written only for a positive version; otherwise the caller's values
    // stay. A missing property gives 0 or an empty text.
    if (fileVersion > 0) {
        const auto read = [object](const QString &name) -> const engine::XProperty * {
            return object->XProperties().FindName(name);
        };
        const engine::XProperty *p = read(QStringLiteral("TYPE"));
        type = p ? p->valueInt() : 0;
        p = read(QStringLiteral("STYLE"));
        style = p ? p->valueInt() : 0;
        p = read(QStringLiteral("DESCRIPTION"));
        description = p ? p->valueText() : QString();
        p = read(QStringLiteral("TEXT"));
        text = p ? p->valueText() : QString();
    }
    return 0;
}

int32_t ReadSmartBlockFileProperties(engine::Document &document, SmartBlockFileInfo &info)
{
    return ReadSmartBlockFileProperties(document, info.FileVersion, info.Type, info.Style,
                                        info.Description, info.Text);
}

QString GetUniqueBlockName(const engine::Document &document)
{
    QString name;
    // Draws tick-based names until one is not yet a block of the document.
    do
        name = QString::number(NextUniqueTick());
    while (document.Blocks().FindName(name));
    return name;
}

void RemoveSmartBlockFileParts(engine::Document &document)
{
    RemovePropertyObject(document, SinglePageInfoId);
    RemovePropertyObject(document, SmartBlockPropertiesId);
    // The top figure is tested again before each removal, so at most two leading PAPER figures go
    // and any other figure stays.
    for (int i = 0; i < 2; ++i) {
        engine::Figure *first = document.Figures().item(0);
        if (first && first->LayerName().toUpper() == PaperLayer)
            document.Figures().RemoveAt(0);
    }
    document.Layers().Remove(PaperLayer);
    document.Layers().Remove(PropertiesLayerName);
}

ErrorResult WriteSmartBlockFile(engine::Document &document, const QString &folder,
                                const QString &name, const QString &description)
{
    // The name goes inside the folder given; it never leads out of it.
    if (!IsPlainFileName(name))
        return ErrorResult::badInput(InvalidFileNameText(name));
    // The parts added below are all taken off again after saving. A successful save therefore
    // leaves the document unmodified, and a failed one restores the earlier flag.
    const bool wasModified = document.modified();
    document.Layers().Add(PropertiesLayerName);
    document.Layers().Add(PaperLayer);
    WriteSmartBlockFileProperties(document, description);
    CreatePageInfoProperties(document);
    CreateLetterPage(document);
    const QString path = JoinPath(folder, WithVdfExtension(name));
    ErrorResult result = document.Save(path, 100);
    if (!result.ok()) {
        // The engine's text holds the system's reason; its code's fixed text would call every
        // failed write a full disk.
        if (result.ErrorText.isEmpty())
            result.ErrorText = GetFileErrorText(document.FileErrorCode());
        result = ErrorResult::badInput(result.ErrorText);
    }
    // This runs whether or not the save succeeded, so the document returns to its own figures
    // either way.
    RemoveSmartBlockFileParts(document);
    document.setModified(result.ok() ? false : wasModified);
    return result;
}

ErrorResult CheckSmartBlockDocument(engine::Document &document, SmartBlockFileInfo &info)
{
    // An unreadable version or one below 1 gives -3, and 2 or more gives -4: 1.5 passes and 2.0
    // does not.
    const int32_t read = ReadSmartBlockFileProperties(document, info);
    if (read != 0 || info.FileVersion < 1)
        return ErrorResult::failure(-3, QStringLiteral("The file is not a smart block file"));
    if (info.FileVersion >= 2)
        return ErrorResult::failure(
            -4, QStringLiteral("The smart block file is a newer version and cannot be loaded"));
    if (!GetMainPropertyObject(document, SinglePageInfoId))
        return ErrorResult::invalidData(
            QStringLiteral("The smart block file has no page information"));
    // The two page rectangles lead the figure list; the loader takes them off unseen.
    for (int i = 0; i < 2; ++i) {
        const engine::Figure *f = document.Figures().item(i);
        // Each of the first two figures must be on the PAPER layer and be neither property object.
        // Only then may the loader remove the first two figures blindly.
        if (!f || f->LayerName().toUpper() != PaperLayer || f->Label() == SmartBlockPropertiesId ||
            f->Label().trimmed().toUpper() == SinglePageInfoId)
            return ErrorResult::invalidData(
                QStringLiteral("The smart block file has no page rectangles"));
    }
    return ErrorResult::success();
}

void MergeBlocksFrom(engine::Document &target, const engine::Document &source)
{
    // Reserved blocks are skipped. A block name the target already has keeps the target's
    // definition.
    for (int i = engine::BlockTable::ReservedCount; i < source.Blocks().count(); ++i) {
        const engine::Block *block = source.Blocks().item(i);
        if (block && !target.Blocks().FindName(block->name()))
            target.CopyBlockFrom(source, block->name());
    }
}

void MergeTextStylesFrom(engine::Document &target, engine::Document &source)
{
    QHash<QString, QString> renames; // lower-case old name -> new name
    // The styles are listed first because the loop below adds styles to the source's own table.
    std::vector<const engine::TextStyle *> styles;
    for (const auto &style : source.TextStyles())
        styles.push_back(style.get());
    for (const engine::TextStyle *style : styles) {
        // Only the exact upper-case name is skipped.
        if (style->name() == QLatin1String("STANDARD"))
            continue;
        const QString found = FindTextStyleByFont(target, style);
        if (!found.isEmpty()) {
            // When the target has the same font under another name, the source's texts are renamed
            // to it. A copy under that name is added to the source so that CopyTextStyleFrom can
            // find it afterwards.
            if (found.compare(style->name(), Qt::CaseInsensitive) != 0) {
                renames.insert(style->name().toLower(), found);
                if (!source.TextStyles().FindName(found))
                    source.TextStyles().AddCopy(*style, found);
            }
        } else if (!target.TextStyles().FindName(style->name())) {
            target.TextStyles().AddCopy(*style, style->name());
        }
        // A target style of that name with another font is kept as it is.
    }
    if (renames.isEmpty())
        return;
    for (const auto &f : source.Figures())
        if (auto *text = engine::figure_cast<engine::TextFigure>(f.get())) {
            // The rename keys are in lower case, so the lookup ignores letter case.
            const auto it = renames.constFind(text->StyleName().toLower());
            if (it != renames.constEnd())
                text->setStyleName(*it);
        }
    // The renamed styles must be in the target for the texts that now name them.
    for (const QString &name : renames)
        target.CopyTextStyleFrom(source, name);
}

void ApplyTextBoxVisibilityRule(engine::Figure &figure)
{
    const int32_t part = ISOBJECTPARTOFTEXTBOX(figure.url());
    // Part 3 is always hidden; part 4 is hidden only when its URL field 4 is "1".
    if (part == 3 || (part == 4 && GetUrlField(figure, 4).trimmed() == QLatin1String("1")))
        figure.setHighLight(engine::DisplayState::Hidden);
}

engine::Block *MakeBlockFromFigures(engine::Document &target, engine::Document &source,
                                    int32_t basePointMode, ErrorResult *error)
{
    if (error)
        *error = ErrorResult::success();
    engine::ChangeBatch batch(&target);
    engine::Block *block = target.Blocks().Add(GetUniqueBlockName(target));
    if (!block) {
        if (error)
            *error = ErrorResult::invalidData(QStringLiteral("No block could be made"));
        return nullptr;
    }
    for (const auto &f : source.Figures()) {
        // The rule changes the source figure itself before it is copied, so the source is altered
        // as well.
        ApplyTextBoxVisibilityRule(*f);
        BringAlong(target, source, *f);
        block->Figures().Add(f->Copy());
    }
    const QRectF box = block->GetBoundingBox();
    // Mode 0 puts the base at the centre and mode 1 at the left-top corner. With a box at (0, 0)
    // sized 10 by 4, mode 0 gives (5, 2) and mode 1 gives (0, 0). Other modes, or a box with no
    // size, keep the block's own base point.
    if ((basePointMode == 0 || basePointMode == 1) && (box.width() > 0 || box.height() > 0))
        block->setBasePoint(basePointMode == 1 ? QPointF(box.left(), box.top()) : box.center());
    return block;
}

QString BuildSmartBlockLabel(int32_t mainCategory, int32_t subCategory,
                             const SmartBlockFileInfo &info, double width, double height,
                             const QString &nodeText)
{
    // Eighteen fields joined by LabelDelimiter. The version is written with seven significant
    // digits, so 1.0 becomes "1".
    const QStringList fields = {QString::number(mainCategory),
                                QString::number(subCategory),
                                QString::number(info.Type),
                                QString::number(info.Style),
                                QStringLiteral("1"),
                                QStringLiteral("1"),
                                QStringLiteral("1"),
                                QString::number(double(info.FileVersion), 'g', 7),
                                QStringLiteral("0"),
                                QStringLiteral("100"),
                                RecordNumber(width),
                                RecordNumber(height),
                                info.Description.trimmed(),
                                info.Text.trimmed(),
                                QString(),
                                QString(),
                                nodeText,
                                QStringLiteral("1")};
    return BuildRecord(fields, LabelDelimiter);
}

ErrorResult LoadSmartBlockFile(engine::Document &target, engine::Document *scratch, QWidget *owner,
                               const QString &caption, QString &folder, QString &fileName,
                               const QString &layerName, int32_t mainCategory, int32_t subCategory,
                               const QString &nodeText, int32_t basePointMode, bool showDialog,
                               QString &fullPath, bool showMessages)
{
    QString useFolder = folder;
    QString useName = fileName;
    if (showDialog) {
        // The name gets the .vdf extension before the dialog is shown.
        useName = WithVdfExtension(useName);
        if (!SmartBlockFileDialogOverride() ||
            !SmartBlockFileDialogOverride()(owner, caption, false, 4096,
                                            QStringLiteral("Smart Block Files [*.vdf]|*.vdf"),
                                            useFolder, useName) ||
            useFolder.trimmed().isEmpty() || useName.trimmed().isEmpty()) {
            fileName.clear();
            // A cancel gives a failure with no text, and the message below is skipped when the
            // text is empty, so a cancel stays silent.
            return ErrorResult::badInput(QString());
        }
    }
    const QString path = JoinPath(useFolder, useName);
    engine::Document localScratch;
    // A caller may lend a document for the load; otherwise a local one is used.
    engine::Document &opened = scratch ? *scratch : localScratch;

    ErrorResult result;
    {
        BusyCursor busy;
        // The working document is emptied before the open and again after the work, so a lent
        // document is left empty on every path.
        opened.New();
        if (!opened.Open(path).ok()) {
            result =
                ErrorResult::badInput(QStringLiteral("The smart block file could not be loaded"));
        } else {
            // These are updated as soon as the open succeeds. If a later step fails, fileName is
            // cleared again, but folder and fullPath keep the new values.
            folder = useFolder;
            fileName = useName;
            fullPath = path.trimmed();
            // Everything is checked before the target changes, so a refused file leaves it
            // exactly as it was.
            SmartBlockFileInfo info;
            result = CheckSmartBlockDocument(opened, info);
            if (result.ok()) {
                engine::ChangeBatch batch(&target);
                MergeBlocksFrom(target, opened);
                MergeTextStylesFrom(target, opened);
                RemovePropertyObject(opened, SinglePageInfoId);
                RemovePropertyObject(opened, SmartBlockPropertiesId);
                // The property objects were checked not to be the leading figures, so after they
                // go the two page rectangles still lead.
                opened.Figures().RemoveAt(0);
                opened.Figures().RemoveAt(0);
                opened.Layers().Remove(PaperLayer);
                opened.Layers().Remove(PropertiesLayerName);
                // Inserting is a change like any other: the calculated boxes show what their
                // sources give before the block reaches the drawing, as the editor shows them.
                std::vector<CalculationOrderEntry> work = BuildCalculationWorkList(opened);
                RecalculateTextBoxes(opened, OrderCalculatedTextBoxes(opened, work));
                // The block's own error, if any, replaces the successful check result.
                engine::Block *block = MakeBlockFromFigures(target, opened, basePointMode, &result);
                if (block) {
                    engine::InsertFigure *reference =
                        target.AddBlockReference(block->name(), QPointF(0, 0));
                    const QRectF box = reference->GetBoundingBox();
                    // The label records the width and height of the reference placed at the
                    // origin.
                    reference->setLabel(BuildSmartBlockLabel(mainCategory, subCategory, info,
                                                             box.width(), box.height(), nodeText));
                    reference->setLayerName(layerName);
                    reference->Update();
                }
            }
        }
        opened.New();
    }
    if (!result.ok()) {
        // Every failure clears fileName, including a cancel; a message is shown only when messages
        // are wanted and there is error text.
        fileName.clear();
        if (showMessages && !result.ErrorText.isEmpty())
            SmartBlockMessageOverride()(
                QStringLiteral("The following error occurred while trying to load the smart "
                               "block file:\n\n") +
                    path + QStringLiteral("\n\n") + result.ErrorText + QStringLiteral(".\n"),
                MsgFlags::Exclamation, QStringLiteral("Error Loading File"));
    }
    return result;
}
