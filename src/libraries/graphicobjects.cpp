// Graphic object and snippet files: the writers, the one file check and the inserts.
#include "libraries/graphicobjects.h"

#include "canvas/canvasviews.h"
#include "canvas/figurerecords.h"
#include "canvas/textstyles.h"
#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "editing/copypaste.h"
#include "editing/selection.h"
#include "editing/snippetpaste.h"
#include "editing/undohistory.h"
#include "plan/rulers.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace {

// Names the property object that AddMainProperties creates in each written file and that
// CheckGraphicFileProperties and the graphic object insert look up again.
const QString MainPropertiesId = QStringLiteral("MAINPROPERTIES");

// The level is passed as an absolute value, so a negative setting logs at the same level as its
// positive counterpart.
void Log(const QString &text)
{
    WriteActivityLog(std::abs(LoggingLevel()), text);
}

// A test's Message hook, when one is set, takes the place of the program's message box, and its
// return value is passed back as the button code.
int32_t Message(const QString &prompt, int32_t flags, const QString &title)
{
    if (const auto &hook = GraphicObjectFileOverride().Message)
        return hook(prompt, flags, title);
    return ShowMessage(prompt, flags, title);
}

void EnableMainWindow(bool on)
{
    SetMainWindowEnabled(on);
}

// Enables the main window again on every way out.
struct MainWindowDisabled
{
    MainWindowDisabled() { EnableMainWindow(false); }
    ~MainWindowDisabled() { EnableMainWindow(true); }
};

// The check ignores case, so "plan.VDF" stays as it is and "plan" becomes "plan.vdf".
QString WithExtension(const QString &name)
{
    return name.endsWith(QLatin1String(".vdf"), Qt::CaseInsensitive)
               ? name
               : name + QStringLiteral(".vdf");
}

// "Graphic Object Files [*.vdf]|*.vdf" -> "Graphic Object Files (*.vdf)".
QString QtFilter(const QString &filter)
{
    QString shown = filter.section(u'|', 0, 0);
    shown.replace(u'[', u'(').replace(u']', u')');
    return shown;
}

// The program's own file dialog over the main window.
bool RunFileDialog(const QString &caption, const QString &filter, bool save, QString &folder,
                   QString &name)
{
    QWidget *owner = MainWindowWidget();
    // The start path joins the current folder and name, so the dialog opens at that file.
    const QString start = QDir(folder).filePath(name);
    const QString path =
        save ? QFileDialog::getSaveFileName(owner, caption, start, QtFilter(filter))
             : QFileDialog::getOpenFileName(owner, caption, start, QtFilter(filter));
    // An empty path means the dialog was cancelled, and folder and name are left unchanged.
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // On success the chosen path is split back into its absolute folder and bare file name, which
    // are passed back through the reference parameters.
    folder = info.absolutePath();
    name = info.fileName();
    return true;
}

bool ChooseFile(const QString &caption, const QString &filter, bool save, QString &folder,
                QString &name)
{
    const auto &chooser = GraphicObjectFileOverride().ChooseFile;
    // The test hook, when set, replaces the real dialog with the same in/out contract.
    const bool chosen = chooser ? chooser(caption, filter, save, folder, name)
                                : RunFileDialog(caption, filter, save, folder, name);
    // A dialog that reports success still counts as cancelled when the folder or the name is blank
    // or only spaces.
    return chosen && !folder.trimmed().isEmpty() && !name.trimmed().isEmpty();
}

// The names are static locals so the returned reference stays valid after the call.
const QString &TypeProperty(GraphicFileKind kind)
{
    static const QString object = QStringLiteral("GRAPHICOBJECTTYPE");
    static const QString snippet = QStringLiteral("SNIPPETFILETYPE");
    return kind == GraphicFileKind::GraphicObject ? object : snippet;
}

// Example: kind Snippet with what "type properties" gives "...There was an error reading the
// snippet type properties. The file cannot be loaded."
QString PropertyMessage(GraphicFileKind kind, const QString &what)
{
    const QString k = kind == GraphicFileKind::GraphicObject ? QStringLiteral("graphic object")
                                                             : QStringLiteral("snippet");
    return QStringLiteral("The file is not a ") + k +
           QStringLiteral(" file or there is a problem with the file. There was an error "
                          "reading the ") +
           k + QStringLiteral(" ") + what + QStringLiteral(". The file cannot be loaded.");
}

// The main property object of a file written here: layer "PROPERTIES" frozen, then the
// properties in their order.
void AddMainProperties(engine::Document &out, GraphicFileKind kind, double scaleFactor,
                       const std::array<int32_t, 2> &ratio)
{
    // The PROPERTIES layer is added and frozen before the property object is created.
    engine::Layer *layer = out.Layers().Add(PropertiesLayerName);
    layer->setFrozen(true);
    engine::Figure *object = CreatePropertyObject(out, MainPropertiesId);
    engine::XPropertyList &x = object->XProperties();
    // Version 1.0 is below the limit of 2 that CheckGraphicFileProperties uses to spot a newer
    // program's file.
    x.Add(QStringLiteral("FILEVERSION"), engine::GroupCode::Real, 1.0);
    x.Add(TypeProperty(kind), engine::GroupCode::Real, 1.0);
    // Graphic objects keep their decimal scale factor. Snippets keep the two-part ratio as a point
    // with x = ratio[0], y = ratio[1] and z = 0.
    if (kind == GraphicFileKind::GraphicObject)
        x.Add(QStringLiteral("SCALERATIODECIMAL"), engine::GroupCode::Real, scaleFactor);
    else
        x.Add(QStringLiteral("SCALERATIO"), engine::GroupCode::Point,
              QVariant::fromValue(engine::Point3{double(ratio[0]), double(ratio[1]), 0.0}));
    // Three zero integers, three zero reals and three empty texts are written under numbered names
    // INFOLONG1 to INFOSTRING3.
    for (int i = 1; i <= 3; ++i)
        x.Add(QStringLiteral("INFOLONG") + QString::number(i), engine::GroupCode::Int32, 0);
    for (int i = 1; i <= 3; ++i)
        x.Add(QStringLiteral("INFOREAL") + QString::number(i), engine::GroupCode::Real, 0.0);
    for (int i = 1; i <= 3; ++i)
        x.Add(QStringLiteral("INFOSTRING") + QString::number(i), engine::GroupCode::Text,
              QString());
}

ErrorResult WriteFile(GraphicFileKind kind, const QString &folder, const QString &fileName,
                      const QString &selectionName)
{
    // The name goes inside the folder chosen; it never leads out of it.
    if (!IsPlainFileName(fileName))
        return ErrorResult::badInput(InvalidFileNameText(fileName));
    engine::Document &project = ProjectDocument();
    engine::Selection *selection = project.Selections().FindName(selectionName);
    // A missing or empty selection writes no file and still reports success.
    if (!selection || selection->count() == 0)
        return ErrorResult::success();
    std::vector<const engine::Figure *> figures;
    // Null items are skipped along with rulers.
    for (int i = 0; i < selection->count(); ++i)
        if (const engine::Figure *f = selection->item(i); f && !IsRulerFigure(f))
            figures.push_back(f); // rulers and their grids belong to the plan they were made for
    const ProjectInfo &info = CurrentProjectInfo();
    // The project's ScaleFactor and SCALERATIO go into the file's main properties, and the .vdf
    // extension is added when missing.
    return WriteGraphicFile(kind, figures, JoinPath(folder, WithExtension(fileName)),
                            info.ScaleFactor, info.SCALERATIO);
}

ErrorResult SaveFile(GraphicFileKind kind, QString &folder, bool showMessages, bool askForFile)
{
    const bool object = kind == GraphicFileKind::GraphicObject;
    // A graphic object needs one scale reference shared by the whole working selection. A mixed,
    // unset or empty selection gives -1, and the user is told before any dialog opens.
    if (object && SelectionScaleReference(ProjectDocument(), WorkingSelectionName) < 0) {
        const QString text = QStringLiteral(
            "Please select either 'Page Scale' or 'Floor Plan Scale' in the properties window "
            "for this new graphic object.");
        Message(text, MsgFlags::Information, QStringLiteral("Scale Reference Type"));
        // The failure text is empty because the message has already been shown, so callers show
        // nothing more.
        return ErrorResult::failure(-1, QString()); // shown already
    }
    QString chosenFolder = folder, name;
    // A cancelled or blank choice counts as success with nothing written.
    if (askForFile && !ChooseFile(object ? QStringLiteral("Save Graphic Object")
                                         : QStringLiteral("Save Snippet File"),
                                  object ? QStringLiteral("Graphic Object Files (*.vdf)|*.vdf")
                                         : QStringLiteral("Snippet Files (*.vdf)|*.vdf"),
                                  true, chosenFolder, name))
        return ErrorResult::success();
    if (!askForFile)
        return ErrorResult::success(); // no name to write to
    // The main window stays disabled only for the write and is enabled again on every return
    // below.
    MainWindowDisabled disabled;
    const ErrorResult result = object ? WriteGraphicObjectFile(chosenFolder, name, "0")
                                      : WriteSnippetFile(chosenFolder, name, "0");
    if (!result) {
        // With showMessages false, the failure is only returned to the caller.
        if (showMessages)
            Message((object ? QStringLiteral("The following error occurred while trying to save "
                                             "the graphic object file:")
                            : QStringLiteral("The following error occurred while trying to save "
                                             "the snippet file:")) +
                        QStringLiteral("\n\n") + result.ErrorText + QStringLiteral("\n"),
                    MsgFlags::Exclamation, QStringLiteral("Error Saving Snippet File"));
        return result;
    }
    // The caller's folder changes only after a successful write, so the next dialog opens where
    // the last save went.
    folder = chosenFolder;
    return result;
}

void ShowLoadError(const QString &name, const ErrorResult &result)
{
    Message(QStringLiteral("The following error occurred while trying to load the graphic "
                           "object file '") +
                name + QStringLiteral("':\n\n") + result.ErrorText + QStringLiteral(".\n"),
            MsgFlags::Exclamation, QStringLiteral("Error Loading File"));
}

// A block name that neither document has yet.
QString UniqueBlockName(const engine::Document &doc)
{
    // Names are "GO" plus a tick count, and the loop tries again until the project has no block of
    // that name.
    for (;;) {
        const QString name = QStringLiteral("GO") + QString::number(GetUniqueTickCount());
        if (!doc.Blocks().FindName(name))
            return name;
    }
}

} // namespace

// A function-local static, created on first use and shared by every caller in the program.
GraphicObjectFileSlots &GraphicObjectFileSeam()
{
    static GraphicObjectFileSlots hooks;
    return hooks;
}

// Shared like the slots: one set of overrides for all callers, empty until a test fills it.
GraphicObjectFileOverrides &GraphicObjectFileOverride()
{
    static GraphicObjectFileOverrides overrides;
    return overrides;
}

int32_t SelectionScaleReference(const engine::Document &doc, const QString &selectionName)
{
    engine::Selection *selection =
        const_cast<engine::Document &>(doc).Selections().FindName(selectionName);
    if (!selection || selection->count() == 0)
        return -1;
    // -2 marks "no figure seen yet". Example: references 0,0 give 0, while 0,1 give -1.
    int32_t common = -2;
    for (int i = 0; i < selection->count(); ++i) {
        const engine::Figure *f = selection->item(i);
        // A figure whose comma-separated label has fewer than 12 fields has no scale reference
        // yet, and that makes the whole selection -1.
        if (!f || f->Label().split(u',').size() < 12)
            return -1; // not set
        // Any non-zero stored value counts as 1.
        const int32_t ref = GetLabelValue(*f, LabelField::ScaleReference) == 0 ? 0 : 1;
        if (common != -2 && ref != common)
            return -1;
        common = ref;
    }
    return common;
}

ErrorResult CheckGraphicFileProperties(const engine::Document &doc, GraphicFileKind kind,
                                       bool *newer, double *scaleFactor)
{
    // Reset first, so every return leaves newer false unless the version check sets it.
    if (newer)
        *newer = false;
    engine::Figure *object =
        GetMainPropertyObject(const_cast<engine::Document &>(doc), MainPropertiesId);
    // The checks run in this order: main object (-4), type property (-6), version (-5). A snippet
    // file checked as a graphic object therefore fails at the type with -6.
    if (!object)
        return ErrorResult::failure(-4, PropertyMessage(kind, QStringLiteral("main properties")));
    const engine::XPropertyList &x = object->XProperties();
    if (!x.FindName(TypeProperty(kind)))
        return ErrorResult::failure(-6, PropertyMessage(kind, QStringLiteral("type properties")));
    const engine::XProperty *version = x.FindName(QStringLiteral("FILEVERSION"));
    if (!version)
        return ErrorResult::failure(-5,
                                    PropertyMessage(kind, QStringLiteral("version properties")));
    const double v = version->valueReal();
    // The negated test also catches NaN, because NaN < 2 is false.
    if (!(v < 2)) { // 2 or above, or no number: a newer program's file
        if (newer)
            *newer = true;
        return ErrorResult::success();
    }
    // Only snippets need SCALERATIO. PropertyMessage would give "reading the snippet snippet
    // scale-ratio properties", and the replace turns that into "reading the snippet scale-ratio
    // properties".
    if (kind == GraphicFileKind::Snippet && !x.FindName(QStringLiteral("SCALERATIO")))
        return ErrorResult::failure(
            -6, PropertyMessage(kind, QStringLiteral("snippet scale-ratio properties"))
                    .replace(QStringLiteral("reading the snippet snippet"),
                             QStringLiteral("reading the snippet")));
    if (scaleFactor) {
        const engine::XProperty *f = x.FindName(QStringLiteral("SCALERATIODECIMAL"));
        double factor = f ? f->valueReal() : 0;
        // Example: 0.5 is kept, while a missing value, 0, -1 or 2 becomes 1/96.
        if (!std::isfinite(factor) || factor <= 0 || factor > 1)
            factor = 1.0 / 96.0;
        *scaleFactor = factor;
    }
    return ErrorResult::success();
}

ErrorResult WriteGraphicFile(GraphicFileKind kind,
                             const std::vector<const engine::Figure *> &figures,
                             const QString &path, double scaleFactor,
                             const std::array<int32_t, 2> &scaleRatio)
{
    // A fresh document, so the file holds only the main properties and the copies.
    engine::Document out;
    AddMainProperties(out, kind, scaleFactor, scaleRatio);
    // Maps each source figure's handle to its copy's handle; RelinkPastedTextBoxes uses it to
    // point text-box parts at the file's own handles.
    QHash<QString, QString> handles;
    std::vector<engine::Figure *> parts;
    for (const engine::Figure *figure : figures) {
        // The copy brings the blocks, styles and pictures it needs along.
        engine::Figure *copy = figure ? out.CopyFigureFrom(*figure) : nullptr;
        // Null entries and figures the copy could not make are left out without an error.
        if (!copy)
            continue;
        // The file holds the figures as they rest: a selected curved wire curved again.
        if (IsShownAsSelected(*figure))
            PutFigureAtRest(*copy);
        // Snippet copies keep their own layer names, while graphic object copies all go onto layer
        // "0".
        if (kind == GraphicFileKind::GraphicObject)
            copy->setLayerName(QStringLiteral("0"));
        handles.insert(figure->handle(), copy->handle());
        // Only copies that ISOBJECTPARTOFTEXTBOX reports as text-box parts are gathered for
        // relinking.
        if (ISOBJECTPARTOFTEXTBOX(copy->url()) != 0)
            parts.push_back(copy);
    }
    // The file's text boxes link by the file's own handles, so an insert finds their parts.
    RelinkPastedTextBoxes(parts, handles);
    if (ErrorResult saved = out.Save(path, 100); !saved) {
        // The engine's text holds the system's reason; its code's fixed text would call every
        // failed write a full disk.
        const QString text =
            saved.ErrorText.isEmpty() ? GetFileErrorText(out.FileErrorCode()) : saved.ErrorText;
        return ErrorResult::badInput(text);
    }
    return ErrorResult::success();
}

ErrorResult WriteGraphicObjectFile(const QString &folder, const QString &fileName,
                                   const QString &selectionName)
{
    return WriteFile(GraphicFileKind::GraphicObject, folder, fileName, selectionName);
}

ErrorResult WriteSnippetFile(const QString &folder, const QString &fileName,
                             const QString &selectionName)
{
    return WriteFile(GraphicFileKind::Snippet, folder, fileName, selectionName);
}

ErrorResult SaveGraphicObjectFile(QString &folder, bool showMessages, bool askForFile)
{
    return SaveFile(GraphicFileKind::GraphicObject, folder, showMessages, askForFile);
}

ErrorResult SaveSnippet(QString &folder, bool showMessages, bool askForFile)
{
    return SaveFile(GraphicFileKind::Snippet, folder, showMessages, askForFile);
}

ErrorResult LoadGraphicObjectProcedure(QString &folder, QString &fileName, bool showMessages,
                                       bool askForFile, double x, double y)
{
    // An empty line goes to the log first to separate this run.
    Log(QString());
    Log(QStringLiteral("Load Graphic Object Procedure"));
    QString chosenFolder = folder, name = fileName;
    // A name given by the caller gets .vdf before the dialog or the open uses it.
    if (!name.isEmpty())
        name = WithExtension(name);
    // A cancelled dialog returns -1 with an empty text, so no error message follows.
    if (askForFile && !ChooseFile(QStringLiteral("Insert A Graphic Object"),
                                  QStringLiteral("Graphic Object Files [*.vdf]|*.vdf"), false,
                                  chosenFolder, name)) {
        Log(QStringLiteral("Exit load graphic object procedure"));
        return ErrorResult::failure(-1, QString());
    }
    MainWindowDisabled disabled;
    int32_t main = 1, sub = 0;
    QString nodeText;
    // Without a hook the insert uses main category 1, sub category 0 and an empty node text.
    if (const auto &hook = GraphicObjectFileSeam().SelectedTreeNode)
        hook(main, sub, nodeText);

    ErrorResult result;
    engine::Document file;
    const QString path = JoinPath(chosenFolder, name);
    bool newer = false;
    // The fallback factor; a successful check overwrites it with the file's checked value.
    double saved = 1.0 / 96.0;
    // Short-circuit order: a blank name or a path that is not a file fails before Open is tried.
    if (name.trimmed().isEmpty() || !QFileInfo(path).isFile() || !file.Open(path))
        result =
            ErrorResult::failure(-2, QStringLiteral("The graphic object file could not be loaded"));
    else
        result = CheckGraphicFileProperties(file, GraphicFileKind::GraphicObject, &newer, &saved);
    if (result && newer) {
        Message(QStringLiteral("The graphic object file was created with a newer version of the "
                               "program and cannot be loaded. You will need to upgrade to a "
                               "newer version of the program before you can load this graphic "
                               "object file."),
                MsgFlags::Information, QStringLiteral("Newer Graphic Object File"));
        Log(QStringLiteral("Exit load graphic object procedure"));
        // Nothing was inserted: the callers must not take the plan's last figure for it.
        return ErrorResult::failure(1, QString());
    }
    // Failures with an empty text show no message even when showMessages is set.
    if (!result) {
        if (showMessages && !result.ErrorText.isEmpty())
            ShowLoadError(name, result);
        Log(QStringLiteral("Exit load graphic object procedure"));
        return result;
    }
    // The caller's folder and name change only once the file has opened and passed the check.
    folder = chosenFolder;
    fileName = name;

    engine::Document &project = ProjectDocument();
    // Everything from here to endChange edits the project inside one change bracket.
    project.beginChange();
    // Blocks the figures name, from the third entry of the file's block list on.
    for (int i = engine::BlockTable::ReservedCount; i < file.Blocks().count(); ++i) {
        const engine::Block *block = file.Blocks().item(i);
        if (block && !project.Blocks().FindName(block->name()))
            project.CopyBlockFrom(file, block->name());
    }
    // Text styles: a project style of the same font and flags stands in for the file's.
    QHash<QString, QString> renamed; // lower-case file name -> project name
    for (int i = 0; i < file.TextStyles().count(); ++i) {
        const engine::TextStyle *style = file.TextStyles().item(i);
        // STANDARD is skipped whatever its case, so the project keeps its own.
        if (!style || style->name().compare(QLatin1String("STANDARD"), Qt::CaseInsensitive) == 0)
            continue;
        const QString match = FindTextStyleByFont(project, style);
        if (!match.isEmpty()) {
            // A match under the same name needs no renaming.
            if (match.compare(style->name(), Qt::CaseInsensitive) != 0)
                renamed.insert(style->name().toLower(), match);
        } else {
            // Without a matching font and flags, the file's style is added under its own name.
            project.TextStyles().AddCopy(*style, style->name());
        }
    }
    // The renaming is done on the file's figures before they are copied, so the block copies carry
    // project style names.
    for (const auto &figure : file.Figures())
        if (auto *text = engine::figure_cast<engine::TextFigure>(figure.get()))
            if (const auto to = renamed.find(text->StyleName().toLower()); to != renamed.end())
                text->setStyleName(to.value());
    // The property object is deleted so it does not end up in the block.
    if (engine::Figure *object = GetMainPropertyObject(file, MainPropertiesId))
        file.DeleteFigure(object);

    const QString blockName = UniqueBlockName(project);
    engine::Block *block = project.Blocks().Add(blockName);
    int32_t scaleReference = -1;
    for (const auto &figure : file.Figures()) {
        // Everything on the PROPERTIES layer stays out of the block.
        if (figure->LayerName().compare(PropertiesLayerName, Qt::CaseInsensitive) == 0)
            continue;
        // The first figure that goes into the block sets the scale reference; later figures do not
        // change it.
        if (scaleReference < 0)
            scaleReference = GetLabelValue(*figure, LabelField::ScaleReference) == 0 ? 0 : 1;
        const int32_t part = ISOBJECTPARTOFTEXTBOX(figure->url());
        std::unique_ptr<engine::Figure> copy = figure->Copy();
        // Part 3, and part 4 with URL value 4 equal to 1, are hidden in the block.
        if (part == 3 || (part == 4 && GetUrlValue(*figure, 4) == 1))
            copy->setHighLight(engine::DisplayState::Hidden);
        // Image copies are pointed at the picture copied into the project, when that copy
        // succeeds.
        if (auto *image = engine::figure_cast<engine::ImageFigure>(copy.get()))
            if (auto picture = project.CopyImageFrom(file, image->ImageFileName()))
                image->setDefinition(picture);
        // Dimension and text styles the project lacks are copied from the file by name.
        if (auto *dim = engine::figure_cast<engine::DimensionFigure>(copy.get()))
            if (!project.DimStyles().FindName(dim->StyleName()))
                project.CopyDimStyleFrom(file, dim->StyleName());
        if (auto *text = engine::figure_cast<engine::TextFigure>(copy.get()))
            if (!project.TextStyles().FindName(text->StyleName()))
                project.CopyTextStyleFrom(file, text->StyleName());
        block->Figures().Add(std::move(copy));
    }
    // The base point is the block's centre, so the insert point becomes the object's centre.
    // Example: extents (0,0)-(40,20) give base (20,10).
    const QRectF extents = block->GetBoundingBox();
    block->setBasePoint(extents.center());

    QPointF at(x, y);
    // Only x is compared with NoInsertPoint; y is then ignored.
    if (x == NoInsertPoint) {
        // Categories below 1 fall back to category 1 for the page size.
        const int32_t category = main >= 1 ? main : 1;
        at = QPointF(PageWorkSize(category, PageSize::Paper, PageSize::Width) / 2,
                     PageWorkSize(category, PageSize::Paper, PageSize::Height) / 2);
    }
    engine::InsertFigure *insert = project.AddBlockReference(blockName, at, 1, 1, 0);
    // Without an insert the box is empty, and none of the label and scale steps below run.
    const QRectF box = insert ? insert->GetBoundingBox() : QRectF();
    if (insert) {
        // An empty category layer name leaves the insert on the layer it was created on.
        const QString layer = GetCategoryLayerName(main, sub);
        if (!layer.isEmpty()) {
            project.Layers().Add(layer);
            insert->setLayerName(layer);
        }
        // The 18-field label holds the categories, the insert's width and height, the scale
        // reference (0 when none was found), the file's scale factor and the node text.
        QStringList f{RecordNumber(main),
                      RecordNumber(sub),
                      QStringLiteral("10201"),
                      QStringLiteral("1"),
                      QStringLiteral("1"),
                      QStringLiteral("1"),
                      QStringLiteral("1"),
                      QStringLiteral("0"),
                      QStringLiteral("0"),
                      QStringLiteral("100"),
                      RecordNumber(box.width()),
                      RecordNumber(box.height()),
                      QString(),
                      QString(),
                      RecordNumber(scaleReference < 0 ? 0 : scaleReference),
                      RecordNumber(saved),
                      RecordSafeText(nodeText.trimmed()),
                      QStringLiteral("1")};
        // The label ends with a trailing comma after the last field.
        insert->setLabel(f.join(u',') + u',');
        // Floor-plan-scale objects are rescaled from the file's factor to the project's. Example:
        // project 1/48 and saved 1/96 give 2, and a project factor that is not finite or not
        // positive gives 1.
        if (scaleReference > 0) {
            const double project = CurrentProjectInfo().ScaleFactor;
            const double scale = std::isfinite(project) && project > 0 ? project / saved : 1.0;
            insert->setXscale(scale);
            insert->setYscale(scale);
        }
        int32_t group = 0;
        AddUndoStep(QStringLiteral("Insert Graphic Object"), UndoKind::Created, insert, group);
        AddUndoStep(QStringLiteral("Insert Graphic Object"), UndoKind::Created, insert, group);
    }
    project.endChange();
    Log(QStringLiteral("Exit load graphic object procedure"));
    return ErrorResult::success();
}

ErrorResult CheckSnippetFile(const QString &path)
{
    // Surrounding spaces are trimmed before the empty and exists checks and the open.
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return ErrorResult::failure(-1, QStringLiteral("No file selected."));
    if (!QFileInfo::exists(trimmed))
        return ErrorResult::failure(-2, QStringLiteral("File not found."));
    engine::Document file;
    // The engine's file-error text is preferred, and Open's own text is used only when that is
    // empty.
    if (ErrorResult opened = file.Open(trimmed); !opened) {
        const QString text = GetFileErrorText(file.FileErrorCode());
        return ErrorResult::failure(-3, text.isEmpty() ? opened.ErrorText : text);
    }
    bool newer = false;
    if (ErrorResult checked = CheckGraphicFileProperties(file, GraphicFileKind::Snippet, &newer);
        !checked)
        return checked;
    // A newer file shows its message and returns success with nothing pasted.
    if (newer) {
        Message(QStringLiteral("The snippet file was created with a newer version of the program "
                               "and cannot be loaded. You will need to upgrade to a newer version "
                               "of the program before you can load this snippet file."),
                MsgFlags::Information, QStringLiteral("Newer Snippet File"));
        return ErrorResult::success();
    }
    // The same defaults as the graphic object insert when no tree hook is set.
    int32_t main = 1, sub = 0;
    QString text;
    if (const auto &hook = GraphicObjectFileSeam().SelectedTreeNode)
        hook(main, sub, text);
    return PasteSnippetItems(file, ProjectDocument(), main, sub);
}

ErrorResult InsertSnippet(QString &folder, QString &fileName, bool showMessages)
{
    Log(QString());
    Log(QStringLiteral("Load Snipped File Procedure"));
    QString chosenFolder = folder, name = fileName;
    if (!name.isEmpty())
        name = WithExtension(name);
    // The dialog always opens here; cancelling it returns success.
    if (!ChooseFile(QStringLiteral("Insert A Snippet File"),
                    QStringLiteral("Snippet Files [*.vdf]|*.vdf"), false, chosenFolder, name)) {
        Log(QStringLiteral("Exit load snipped file procedure"));
        return ErrorResult::success();
    }
    MainWindowDisabled disabled;
    // Check and paste run while the main window is disabled.
    const ErrorResult result = CheckSnippetFile(JoinPath(chosenFolder, name));
    if (!result) {
        // A paste that refused the snippet has shown its own message.
        if (showMessages && !result.ErrorText.isEmpty())
            Message(QStringLiteral("The following error occurred while trying to load the snippet "
                                   "file ") +
                        name + QStringLiteral(":\n\n") + result.ErrorText + QStringLiteral("\n"),
                    MsgFlags::Exclamation, QStringLiteral("Error Loading Snippet File"));
    } else {
        // Folder and name are handed back and the canvas redrawn only after a successful paste.
        folder = chosenFolder;
        fileName = name;
        RedrawCanvas();
    }
    Log(QStringLiteral("Exit load snipped file procedure"));
    return result;
}
