// Custom sizes: the procedure behind the properties panel's size buttons and the small setters
// that give one figure an exact size.
#include "editing/customsize.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/imagefigures.h"
#include "canvas/textboxes.h"
#include "canvas/textboxmaintenance.h"
#include "canvas/textboxselection.h"
#include "core/activitylog.h"
#include "core/filefilters.h"
#include "core/fileio.h"
#include "core/frmcustomsymbolsize.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/propertiespanelinterface.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/editinghooks.h"
#include "editing/selection.h"
#include "editing/selectionstate.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QtMath>
#include <cmath>

namespace {

// Separator of the Label fields read and written in this file.
const QString Comma = QStringLiteral(",");
// No value: no selected figure fits, or the dialog starts empty; Initial maps Mixed to this.
constexpr double NoValue = -999999;
// The panel's mark for values that differ between the selected figures.
constexpr double Mixed = -2;

QString Number(double value)
{
    // At most 15 significant digits, with no trailing zeros: 0.125 gives "0.125" and 12 gives
    // "12".
    return QString::number(value, 'g', 15);
}

double LabelAngle(const engine::Figure *f)
{
    // A missing or non-numeric field reads as 0.
    return GetDelimitedField(f->Label(), LabelField::Angle, Comma).toDouble();
}

void SetLabelField(engine::Figure *f, int32_t n, const QString &value)
{
    // The whole Label is read, one field is replaced, and the Label is written back.
    QString label = f->Label();
    SetDelimitedField(label, n, value, Comma);
    f->setLabel(label);
}

// The foot of the perpendicular from `p` on the line through `origin` at `angle`.
QPointF Foot(const QPointF &origin, double angle, const QPointF &p)
{
    // Example: origin (0, 0), angle 0 and p (3, 4) give the foot (3, 0). The unit vector u makes
    // the dot product the distance along the line.
    const QPointF u(std::cos(angle), std::sin(angle));
    return origin + QPointF::dotProduct(p - origin, u) * u;
}

double Factor()
{
    // The project's scale factor, used to turn building lengths into paper lengths.
    return CurrentProjectInfo().ScaleFactor;
}

// Whether a Label field reads as true: a number other than 0, or "True".
bool FieldIsTrue(const QString &text)
{
    // Example: "2.5" and "True" (any case) read as true; "0" and any other word read as false.
    const QString t = text.trimmed();
    bool number = false;
    const double v = t.toDouble(&number);
    return number ? v != 0 : t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void RewriteDimensionText(engine::DimensionFigure *d, double value)
{
    // A text the user typed himself (url field 1 not 0) stays.
    if (GetDelimitedField(d->url(), 1, UrlDelimiter).trimmed().toDouble() != 0)
        return;
    // The length is formatted with the project's length settings.
    d->setDimText(FormatLengthText(value, true, ProjectLengthSettings(CurrentProjectInfo()),
                                   GETFORMATEDTEXTFROMINCHES));
}

template <class T> T *As(engine::Figure *f)
{
    // A null figure gives null without reaching figure_cast.
    return f ? engine::figure_cast<T>(f) : nullptr;
}

// The one value the fitting figures of the selection share, Mixed when they differ, NoValue
// when none fits.
double CommonValue(engine::Selection *sel,
                   const std::function<std::optional<double>(engine::Figure *)> &valueOf)
{
    // Example: figures giving 4, 4 and no value yield 4; 4 then 5 yield Mixed at once; no fitting
    // figure yields NoValue. Values within 1e-9 count as equal.
    double common = NoValue;
    for (int32_t i = 0; sel && i < sel->count(); ++i) {
        const std::optional<double> v = valueOf(sel->item(i));
        if (!v)
            continue;
        if (common == NoValue)
            common = *v;
        else if (std::abs(common - *v) > 1e-9)
            return Mixed;
    }
    return common;
}

// The initial value of the dialog: blank when the figures differ.
double Initial(double common)
{
    // Mixed becomes NoValue, so the dialog opens blank for figures that differ.
    return common == Mixed ? NoValue : common;
}

std::optional<double> AskValue(int32_t setupType, bool scaled, double initial, double minimum,
                               double maximum)
{
    // A modal dialog parented to the active window; the setup type chooses what is asked.
    frmCustomSymbolSize dialog(QApplication::activeWindow());
    dialog.Setup(setupType, 0, 0, 0, scaled, initial, 0, 0, minimum, maximum, NoValue, NoValue,
                 QString(), QString(), 0, QStringLiteral(" Custom Size"));
    dialog.exec();
    // Cancel, or a typed value not above 0, gives no value; callers treat that as a cancel.
    if (dialog.PRV_Canceled || !(dialog.PRV_ReturnValue0 > 0))
        return std::nullopt;
    return dialog.PRV_ReturnValue0;
}

int32_t SelectionScaleMode()
{
    // The panel's scale reference: 1 floor-plan scale, anything else page scale.
    return CurrentSelection().ScaleReference == 1 ? 1 : 0;
}

void GatherValues()
{
    // The panel re-reads the working selection's values; without a panel nothing happens.
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->GatherSelectionProperties(WorkingSelectionName);
}

// The panel's first label row names the picture file.
void ShowImageFileCaption(const QString &text)
{
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetPropertiesLabelText(0, text);
}

void ShowCaption(int32_t row, double value, int32_t scaleMode)
{
    ShowMeasurementCaption(row, value, true, scaleMode, 0, 0);
}

// One undo step around a change of the working selection's figures: the first half is taken
// when it opens, the second when it closes; a change that touched nothing records nothing.
class SizeStep
{
public:
    // The first half is recorded at once, so the step brackets only the changes made while it is
    // open.
    SizeStep(const QString &caption, int32_t kind, engine::Selection *sel)
        : m_caption(caption), m_kind(kind), m_selection(sel)
    {
        AddSelectionUndoStep(m_caption, m_kind, m_selection);
    }
    void Close(bool changed)
    {
        if (changed) {
            AddSelectionUndoStep(m_caption, m_kind, m_selection);
            return;
        }
        // Nothing changed: the last entry and the newest group are dropped, leaving the history as
        // it was before the step opened.
        DropLastUndoEntry();
        DropNewestUndoGroup();
    }

private:
    QString m_caption;
    int32_t m_kind;
    engine::Selection *m_selection;
};

// A figure without a description gives a caption without the leading blank.
QString Caption(bool single, const QString &one, const QString &group)
{
    // Example: an empty kind turns " Width Change" into "Width Change".
    return (single ? one : group).trimmed();
}

// Commands 1 to 10 and 12 to 15: one setter applied to every selected figure.
struct FigureCommand
{
    // Dialog setup type and scaled flag, the initial value and limits passed to AskValue, the
    // captions for one figure and for a group, the per-figure setter, and the scale mode of the
    // panel caption.
    int32_t setupType;
    bool scaled;
    double initial, minimum, maximum;
    QString captionOne, captionGroup;
    std::function<bool(engine::Figure *)> apply;
    int32_t captionScaleMode;
};

void RunFigureCommand(engine::Selection *sel, const FigureCommand &c, int32_t row, double value)
{
    // The one-figure caption is used when the working selection holds exactly one item.
    SizeStep step(Caption(CountSelectionItems(ProjectDocument(), WorkingSelectionName) == 1,
                          c.captionOne, c.captionGroup),
                  UndoKind::Changed, sel);
    bool changed = false;
    {
        engine::ChangeBatch batch(&ProjectDocument());
        for (int32_t i = 0; i < sel->count(); ++i)
            changed = c.apply(sel->item(i)) || changed;
    }
    // The inner braces end the change batch before the panel re-reads values and the undo step
    // closes.
    GatherValues();
    step.Close(changed);
    ShowCaption(row, value, c.captionScaleMode);
    RedrawCanvas();
}

bool IsTextBoxPart(const engine::Figure *f)
{
    return ISOBJECTPARTOFTEXTBOX(f->url()) != 0;
}

// Command 16: the frames and backgrounds of the selected text boxes take the size, and the
// boxes are laid out again.
void RunTextBoxCommand(engine::Selection *sel, int32_t row, std::optional<double> value)
{
    engine::Document &doc = ProjectDocument();
    // Only frame rectangles (part 3) give a size: width for row 0, height otherwise, as an
    // absolute value.
    auto frameSize = [row](engine::Figure *f) -> std::optional<double> {
        if (ISOBJECTPARTOFTEXTBOX(f->url()) != 3)
            return std::nullopt;
        auto *r = As<engine::RectFigure>(f);
        if (!r)
            return std::nullopt;
        return std::abs(row == 0 ? r->width() : r->height());
    };
    // Without a positive value passed in, dialog 5 or 6 asks for one, starting from the frames'
    // shared size.
    if (!(value && *value > 0))
        value = AskValue(row == 0 ? 5 : 6, false, Initial(CommonValue(sel, frameSize)), NoValue,
                         NoValue);
    if (!value)
        return;
    const QString word = row == 0 ? QStringLiteral("Width") : QStringLiteral("Height");
    const bool single = CountSelectionItems(doc, WorkingSelectionName) == 1;
    // Laid out again, a box gets new line texts in place of its old ones, so the step replaces
    // figures rather than changing them in place.
    SizeStep step(Caption(single, QStringLiteral("Text Box ") + word + QStringLiteral(" Change"),
                          QStringLiteral("Text Box Group ") + word + QStringLiteral(" Change")),
                  UndoKind::Replaced, sel);
    // The old line texts leave the selection before layout, since layout replaces them; the new
    // ones are added back below.
    RemoveTextBoxLinesFromSelection(sel);
    std::vector<engine::Figure *> primaries;
    // Primaries are gathered first because the loop adds line texts to the selection it would
    // otherwise be walking.
    for (int32_t i = 0; i < sel->count(); ++i)
        if (ISOBJECTPARTOFTEXTBOX(sel->item(i)->url()) == 1)
            primaries.push_back(sel->item(i));
    bool changed = false;
    for (engine::Figure *p : primaries) {
        engine::Figure *primary = p;
        engine::Figure *frame = GetTextBoxFrameRect(doc, primary, false);
        engine::Figure *background = GetTextBoxBackgroundRect(doc, primary);
        // A box whose frame is gone is left as it is: there is nothing to size it by.
        if (!frame || !primary)
            continue;
        // The background is sized with the frame, but only the frame's result counts as a change.
        changed = SetRectangleSize(frame, row, *value) || changed;
        if (background)
            SetRectangleSize(background, row, *value);
        LayoutTextBox(doc, primary, false);
        if (!primary)
            continue;
        // Field 6 of the primary lists the line texts made by the layout. Each one found is added,
        // so the selection holds the box's current lines.
        const QStringList lines = GetDelimitedField(primary->url(), 6, UrlDelimiter)
                                      .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &h : lines)
            if (engine::Figure *line = doc.FindFromHandle(h.trimmed()))
                sel->AddItem(line);
    }
    GatherValues();
    step.Close(changed);
    ShowCaption(row, *value, 0);
    RedrawCanvas();
}

// Command 18: graphic objects scaled to the size, at most ten times their natural size.
void RunGraphicObjectCommand(engine::Selection *sel, int32_t row, std::optional<double> value)
{
    engine::Document &doc = ProjectDocument();
    // Only inserts give an extent: their bounding box width or height at the current scale.
    auto extent = [](int32_t r) {
        return [r](engine::Figure *f) -> std::optional<double> {
            if (!As<engine::InsertFigure>(f))
                return std::nullopt;
            const QRectF box = f->GetBoundingBox();
            return r == 0 ? box.width() : box.height();
        };
    };
    if (!(value && *value > 0))
        value = AskValue(row == 0 ? 16 : 17, false, Initial(CommonValue(sel, extent(row))), NoValue,
                         NoValue);
    if (!value)
        return;
    const bool single = CountSelectionItems(doc, WorkingSelectionName) == 1;
    // The single-figure caption is taken from the first figure's kind text.
    const QString kind = sel->count() > 0 ? GetObjectKindText(sel->first()) : QString();
    SizeStep step(
        Caption(single, kind + QStringLiteral(" Size Change"), QStringLiteral("Group Size Change")),
        UndoKind::Changed, sel);
    int32_t capped = 0;
    bool changed = false;
    {
        engine::ChangeBatch batch(&doc);
        for (int32_t i = 0; i < sel->count(); ++i) {
            engine::Figure *f = sel->item(i);
            double target = *value;
            // A floor-plan graphic object is sized in building lengths.
            if (FieldIsTrue(GetDelimitedField(f->Label(), LabelField::MainInventoryItem, Comma)))
                target = BuildingToPaperLength(target, Factor());
            // At most ten times the natural extent. A capped insert is still sized, to exactly ten
            // times, and counts as changed.
            const InsertSizeResult r = SetInsertSize(f, row, target, 10);
            if (r == InsertSizeResult::Capped)
                ++capped;
            if (r == InsertSizeResult::Sized || r == InsertSizeResult::Capped)
                changed = true;
        }
    }
    GatherValues();
    step.Close(changed);
    const int32_t mode = SelectionScaleMode();
    // The captions show the shared width and height after sizing, in the selection's scale mode,
    // and Mixed when they differ.
    ShowCaption(0, CommonValue(sel, extent(0)), mode);
    ShowCaption(1, CommonValue(sel, extent(1)), mode);
    if (EditingSeam().SetScaleSliderAndCaption)
        EditingSeam().SetScaleSliderAndCaption();
    RedrawCanvas();
    // The message follows the redraw, so the capped sizes are already on screen.
    if (capped > 0)
        ShowMessage(QStringLiteral("One or more graphic objects could not be resized to the new "
                                   "size because they would have exceeded the maximum 1000% "
                                   "scale value."),
                    MsgFlags::Information, QStringLiteral("Resize Graphic Objects"));
}

// Command 11: a new picture for the selected images, from a picture file or a PDF page.
// Returns false on the early ends.
bool RunImageCommand(engine::Selection *sel)
{
    engine::Document &doc = ProjectDocument();
    const QString filter = GetPictureFileFilter(true);
    // The file pattern comes from the filter name saved in the settings.
    const QString pattern =
        GetFilterPattern(GetFilterIndexByName(Settings().ImageBrowseFilter, filter), filter);
    QString current;
    // With exactly one image selected, the chooser starts from its source file, else its image
    // file.
    if (CountSelectionItems(doc, WorkingSelectionName) == 1)
        if (auto *image = As<engine::ImageFigure>(sel->first()))
            current = image->SourceFileName().isEmpty() ? image->ImageFileName()
                                                        : image->SourceFileName();
    QString filterName = Settings().ImageBrowseFilter;
    // An override chooser replaces the file dialog; it may also change filterName.
    const QString chosen =
        EditingOverride().ChoosePictureFile
            ? EditingOverride().ChoosePictureFile(current, Settings().ImageFolder, pattern,
                                                  filterName)
            : ChooseImageFile(current, Settings().ImageFolder, true, pattern, filterName);
    // An empty choice is a cancel: nothing changes and no undo step opens.
    if (chosen.isEmpty())
        return false;
    if (!filterName.isEmpty())
        Settings().ImageBrowseFilter = filterName;

    QString picture = chosen;
    QString bitmap;
    // The extension is compared in upper case. A PDF page is rendered to a uniquely named .bmp in
    // the temp folder; the system temp path is used when the setting is empty or not a folder.
    if (chosen.toUpper().endsWith(QLatin1String(".PDF"))) {
        QString folder = Globals().TempFolder;
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::tempPath();
        bitmap = JoinPath(folder, UniqueFileName(folder, QStringLiteral(".bmp")));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Without the render hook the result counts as 1, so a PDF is refused with the loading
        // message.
        const int32_t result = EditingSeam().RenderPdfPageForImage
                                   ? EditingSeam().RenderPdfPageForImage(chosen, bitmap)
                                   : 1;
        QApplication::restoreOverrideCursor();
        // Result 1 means the file could not be loaded, and 3 that the image could not be saved.
        // Any other non-zero result stops without a message. Any rendered file left behind is
        // deleted.
        if (result == 1) {
            ShowMessage(QStringLiteral("There was a problem loading this PDF file."),
                        MsgFlags::Exclamation, QStringLiteral("Error Loading File"));
            return false;
        }
        if (result != 0) {
            if (result == 3)
                ShowMessage(QStringLiteral("There was a problem saving the image from the PDF "
                                           "file. The image file was not saved .\r\n\r\n"
                                           "You may need to reduce the DPI setting to a lower "
                                           "value."),
                            MsgFlags::Exclamation, QStringLiteral("Error Saving Image File"));
            // Without a rendered page there is no picture to give the images: stop here.
            if (QFileInfo::exists(bitmap))
                DeleteFileProcedure(bitmap);
            return false;
        }
        picture = bitmap;
    }

    const bool single = CountSelectionItems(doc, WorkingSelectionName) == 1;
    // The undo step opens only once a picture is ready, so the early ends leave no undo entry.
    SizeStep step(
        Caption(single, QStringLiteral("Image Change"), QStringLiteral("Group Image Change")),
        UndoKind::Changed, sel);
    // The folder is remembered even when loading then fails.
    Settings().ImageFolder = QFileInfo(chosen).absolutePath();
    int32_t errors = 0;
    bool changed = false;
    for (int32_t i = 0; i < sel->count(); ++i) {
        engine::Figure *f = sel->item(i);
        if (!As<engine::ImageFigure>(f))
            continue;
        QSize size;
        // The chosen file is recorded as the source, while the picture loaded is the bitmap for a
        // PDF.
        if (SetImageFile(doc, f, chosen, picture, false, 0, 0, size) != 0)
            ++errors;
        else
            changed = true;
    }
    GatherValues();
    step.Close(changed);
    RedrawCanvas();
    // Any error blanks the file caption; otherwise it shows the chosen file.
    if (errors > 0) {
        ShowImageFileCaption(QString());
        ShowMessage(single ? QStringLiteral(
                                 "The image box encountered an error while loading the image file.")
                           : QStringLiteral("One or more image boxes encountered an error while "
                                            "loading the image file."),
                    MsgFlags::Exclamation, QStringLiteral("Image Error"));
    } else {
        ShowImageFileCaption(chosen);
    }
    // The rendered bitmap is deleted once the images have loaded it.
    if (!bitmap.isEmpty())
        DeleteFileProcedure(bitmap);
    return true;
}

// Command 19: the selected ruler's width or height.
void RunRulerCommand(int32_t row, std::optional<double> value)
{
    EditingSlots &hooks = EditingSeam();
    // Without the hook the index is -1. No selected ruler, or a missing hook, means nothing is
    // done.
    const int32_t ruler = hooks.GetSelectedRulerIndex ? hooks.GetSelectedRulerIndex() : -1;
    if (ruler < 0 || !hooks.GetRulerSetting || !hooks.SetRulerSizeText)
        return;
    // The ruler setting read for the dialog's initial value and the caption: 7 for row 0, 11
    // otherwise.
    const int32_t option = row == 0 ? 7 : 11;
    QString text;
    if (value && *value > 0) {
        // A passed value becomes text through Number. The dialog path uses the typed text, limited
        // to 2 to 99.
        text = Number(*value);
    } else {
        frmCustomSymbolSize dialog(QApplication::activeWindow());
        dialog.Setup(row == 0 ? 18 : 19, 0, 0, 0, false,
                     hooks.GetRulerSetting(ruler, option).toDouble(), 0, 0, 2, 99, NoValue, NoValue,
                     QString(), QString(), 0, QStringLiteral(" Custom Size"));
        dialog.exec();
        if (dialog.PRV_Canceled || !(dialog.PRV_ReturnValue0 > 0))
            return;
        text = dialog.PRV_ReturnText;
    }
    // The ruler is built again from its settings, so its size lives there, not in the undo
    // history: an undo would bring back an insert its settings no longer describe.
    hooks.SetRulerSizeText(ruler, row, SEPARATEMEASUREMENTSINTEXTSTRING(text));
    // The caption is read back from the ruler's settings after the change.
    ShowCaption(row, hooks.GetRulerSetting(ruler, option).toDouble(), 0);
    GatherValues();
    RedrawCanvas();
}

} // namespace

bool SetPolylineSegmentSize(engine::Figure *figure, int32_t row, double value)
{
    auto *wall = As<engine::PolylineFigure>(figure);
    // Only a wall outline has the four corners the rule moves; a wire keeps its shape.
    if (!wall || wall->vertexCount() < 4 || ISOBJECTAWALL(figure->Label()) == 0)
        return false;
    const double theta = LabelAngle(figure);
    // The value is a building length, converted to paper length with the project's factor.
    const double d = BuildingToPaperLength(value, Factor());
    const QPointF v0 = wall->vertex(0), v1 = wall->vertex(1), v3 = wall->vertex(3);
    // Any row other than 0 sets the length: vertices 1 and 2 are placed d from vertices 0 and 3
    // along the wall angle, and the Label keeps the value as typed.
    if (row != 0) {
        wall->setVertex(1, engine::PolarPoint(v0, theta, d));
        wall->setVertex(2, engine::PolarPoint(v3, theta, d));
        SetLabelField(figure, LabelField::WallLength, Number(value));
    } else {
        // The thickness grows on the side the wall already lies on.
        const QPointF u(std::cos(theta), std::sin(theta));
        const QPointF side = v3 - v0;
        const double cross = u.x() * side.y() - u.y() * side.x();
        // Example: angle 0, v0 (0, 0) and v3 (0, -1) give cross -1, so the new side runs at -90
        // degrees and v3 becomes (0, -d).
        const double across = cross < 0 ? theta - M_PI / 2 : theta + M_PI / 2;
        wall->setVertex(3, engine::PolarPoint(v0, across, d));
        wall->setVertex(2, engine::PolarPoint(v1, across, d));
        SetLabelField(figure, LabelField::WallThickness, Number(value));
    }
    // Update follows the vertex moves so the figure reflects its new shape.
    figure->Update();
    return true;
}

bool SetRectangleSize(engine::Figure *figure, int32_t mode, double value)
{
    auto *r = As<engine::RectFigure>(figure);
    // A box takes only mode 2, which sets both sides.
    if (!r || (r->kind() == engine::ObjectKind::Box && mode != 2))
        return false;
    // A side drawn leftwards or downwards keeps its direction.
    if (mode == 0 || mode == 2)
        r->setWidth(std::copysign(value, r->width()));
    if (mode == 1 || mode == 2)
        r->setHeight(std::copysign(value, r->height()));
    figure->Update();
    return true;
}

bool SetLineLength(engine::Figure *figure, double value)
{
    auto *line = As<engine::LineFigure>(figure);
    if (!line)
        return false;
    // The start and direction are kept. Example: start (0, 0), end (3, 4) and value 10 give the
    // end (6, 8).
    const double a = engine::GetAngle(line->StartPoint(), line->EndPoint());
    line->setEndPoint(engine::PolarPoint(line->StartPoint(), a, value));
    return true;
}

bool SetCircleDiameter(engine::Figure *figure, double value)
{
    auto *circle = As<engine::CircleFigure>(figure);
    if (!circle)
        return false;
    // Example: a diameter of 10 gives a radius of 5.
    circle->setRadius(value / 2);
    return true;
}

bool SetDimensionLength(engine::Figure *figure, double value)
{
    auto *d = As<engine::DimensionFigure>(figure);
    if (!d)
        return false;
    const double theta = LabelAngle(figure);
    // Example: line position (0, 0), angle 0 and definition point (5, 2) give the foot (5, 0) and
    // offset (0, 2); a value of 8 moves the point to (8, 2).
    const QPointF foot = Foot(d->LinePosition(), theta, d->DefPoint2());
    // The definition point keeps its distance from the dimension line, on its own side.
    d->setDefPoint2(engine::PolarPoint(d->LinePosition(), theta, value) + (d->DefPoint2() - foot));
    // The text is rewritten only when the user did not type it.
    RewriteDimensionText(d, value);
    return true;
}

bool SetAlignedDimensionLength(engine::Figure *figure, double value)
{
    auto *d = As<engine::DimensionFigure>(figure);
    if (!d)
        return false;
    // Example: definition points (0, 0) and (3, 4) with a value of 10 move the second to (6, 8).
    d->setDefPoint2(engine::PolarPoint(d->DefPoint1(),
                                       engine::GetAngle(d->DefPoint1(), d->DefPoint2()), value));
    RewriteDimensionText(d, value);
    return true;
}

namespace {

// A definition point moved along its extension line to end `value` from the dimension line;
// a point on the line goes below it.
QPointF ExtendFrom(const QPointF &foot, const QPointF &point, double angle, double value)
{
    // A point on the line goes at angle + 3π/2, which is angle - 90°. Example: foot (5, 0), point
    // (5, 2) and value 1 give (5, 1).
    const double direction = engine::Distance(foot, point) < 1e-12 ? angle + 3 * M_PI / 2
                                                                   : engine::GetAngle(foot, point);
    return engine::PolarPoint(foot, direction, value);
}

bool SetExtensionLine(engine::Figure *figure, int32_t which, double value)
{
    auto *d = As<engine::DimensionFigure>(figure);
    if (!d)
        return false;
    // The dimension line's own direction: its rotation, or for a dimension measured between
    // its points the direction of that line.
    const double r = d->measureAngle();
    const QPointF p = which == 1 ? d->DefPoint1() : d->DefPoint2();
    // The point is moved to value from its foot on the dimension line, along its own extension
    // line.
    const QPointF moved = ExtendFrom(Foot(d->LinePosition(), r, p), p, r, value);
    if (which == 1)
        d->setDefPoint1(moved);
    else
        d->setDefPoint2(moved);
    return true;
}

} // namespace

bool SetExtensionLineLengths(engine::Figure *figure, double value)
{
    auto *d = As<engine::DimensionFigure>(figure);
    if (!d)
        return false;
    // Both points use the Label angle; the single-line setters use measureAngle.
    const double theta = LabelAngle(figure);
    const QPointF p1 = d->DefPoint1(), p2 = d->DefPoint2();
    d->setDefPoint1(ExtendFrom(Foot(d->LinePosition(), theta, p1), p1, theta, value));
    d->setDefPoint2(ExtendFrom(Foot(d->LinePosition(), theta, p2), p2, theta, value));
    return true;
}

bool SetExtensionLine1Length(engine::Figure *figure, double value)
{
    return SetExtensionLine(figure, 1, value);
}

bool SetExtensionLine2Length(engine::Figure *figure, double value)
{
    return SetExtensionLine(figure, 2, value);
}

double DimensionExtensionLineLength(const engine::Figure *figure, int32_t which)
{
    // A null figure or a non-dimension gives 0.
    const auto *d = figure ? engine::figure_cast<engine::DimensionFigure>(figure) : nullptr;
    if (!d)
        return 0;
    const QPointF p = which == 1 ? d->DefPoint1() : d->DefPoint2();
    // The point's distance from its foot, measured the same way SetExtensionLine places it, so
    // reading back after a set gives the value.
    return engine::Distance(p, Foot(d->LinePosition(), d->measureAngle(), p));
}

InsertSizeResult SetInsertSize(engine::Figure *figure, int32_t row, double target, double maximum)
{
    auto *insert = As<engine::InsertFigure>(figure);
    if (!insert)
        return InsertSizeResult::NotInsert;
    engine::Document *doc = figure->document();
    // The modified flag is saved because the probe at scale 1 and rotation 0 changes the figure;
    // on failure the flag is restored with everything else.
    const bool wasModified = doc && doc->modified();
    const double xscale = insert->Xscale(), yscale = insert->Yscale();
    const double rotation = insert->Rotation();
    insert->setXscale(1);
    insert->setYscale(1);
    insert->setRotation(0);
    insert->Update();
    // The natural extent: the bounding box at scale 1, unrotated.
    const QRectF box = insert->GetBoundingBox();
    const double extent = row == 0 ? box.width() : box.height();
    // A zero, infinite or NaN extent, or a target that is not above 0, leaves the figure as it
    // was.
    if (!(extent > 0) || !std::isfinite(extent) || !(target > 0)) {
        // Nothing to scale by: the figure stays as it was.
        insert->setXscale(xscale);
        insert->setYscale(yscale);
        insert->setRotation(rotation);
        insert->Update();
        if (doc)
            doc->setModified(wasModified);
        return InsertSizeResult::NoExtent;
    }
    // Example: natural width 2 with target 6 gives s = 3; target 30 asks for 15, above a maximum
    // of 10, so s = 10 and the result is Capped.
    const bool capped = target / extent > maximum;
    const double s = capped ? maximum : target / extent;
    QString label = figure->Label();
    // Field 10 gets the scale as a percentage with two decimals: s = 3 gives "300.00".
    SetDelimitedField(label, 10, QString::number(s * 100, 'f', 2), Comma);
    // Field 18 is set to 1 when the block scale field does not hold a positive number.
    if (!(GetDelimitedField(label, LabelField::BlockScaleOrHatchScale, Comma).toDouble() > 0))
        SetDelimitedField(label, 18, QStringLiteral("1"), Comma);
    figure->setLabel(label);
    insert->setXscale(s);
    insert->setYscale(s);
    // The saved rotation is put back after the new scale is set.
    insert->setRotation(rotation);
    insert->Update();
    return capped ? InsertSizeResult::Capped : InsertSizeResult::Sized;
}

void CustomSizeProcedure(int32_t commandId, int32_t row, std::optional<double> value)
{
    LogLine(QStringLiteral("Custome Size Procedure"));
    LogLine(QStringLiteral("  - command id: ") + QString::number(commandId));
    LogLine(QStringLiteral("  - subcommand id: ") + QString::number(row));
    LogLine(QStringLiteral("  - new value: ") + (value ? Number(*value) : QString()));
    const auto exitLog = [] { LogLine(QStringLiteral("Exit custome size procedure")); };

    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(WorkingSelectionName);
    // The line-wall and ruler commands work without a selection; every other command needs
    // figures.
    const bool hasFigures = sel && sel->count() > 0;
    const QString kind = hasFigures ? GetObjectKindText(sel->first()) : QString();
    const QString word = row == 0 ? QStringLiteral("Width") : QStringLiteral("Height");
    // The scale mode is read once, before any command runs.
    const int32_t scaleMode = SelectionScaleMode();
    using namespace CustomSizeCommand;

    // Wraps a setter so a text box part is never passed to it and never counts as changed.
    auto notTextBox = [](auto setter) {
        return [setter](engine::Figure *f) { return !IsTextBoxPart(f) && setter(f); };
    };
    // The dialog's starting value: the shared value, or blank when the figures differ.
    auto common = [sel](auto valueOf) { return Initial(CommonValue(sel, valueOf)); };

    switch (commandId) {
    case LineWallToolSize: {
        // Only the tool's setting changes, between 0.125 and 24: no figure is touched and no undo
        // step is made.
        if (!(value && *value > 0))
            value = AskValue(2, false, Settings().LineWallSize, 0.125, 24);
        if (!value)
            break;
        Settings().LineWallSize = *value;
        ShowCaption(row, *value, 0);
        break;
    }
    case RulerSize:
        RunRulerCommand(row, value);
        break;
    case ImageFile:
        // The image command's early ends return at once.
        if (!hasFigures || !RunImageCommand(sel))
            return;
        break;
    case TextBoxSize:
        if (hasFigures)
            RunTextBoxCommand(sel, row, value);
        break;
    case GraphicObjectSize:
        if (hasFigures)
            RunGraphicObjectCommand(sel, row, value);
        break;
    default: {
        // Commands numbered outside WallThickness to ExtensionLine2, or run with no figures, do
        // nothing.
        if (!hasFigures || commandId < WallThickness || commandId > ExtensionLine2)
            break;
        // Two switches: the first fills the dialog settings, and the second attaches the setter
        // once the value is known, because each setter captures that value.
        FigureCommand c{};
        const int32_t side = row == 0 ? 0 : 1;
        switch (commandId) {
        case WallThickness:
        case WallLength: {
            // Label fields 11 and 12 give the initial value. The limits are 0.125 to 24 for one
            // side and 6 to 1200 for the other.
            const int32_t field = side == 0 ? 11 : 12;
            c = {side == 0 ? 2 : 3,
                 false,
                 common([field](engine::Figure *f) -> std::optional<double> {
                     if (ISOBJECTAWALL(f->Label()) == 0)
                         return std::nullopt;
                     return GetDelimitedField(f->Label(), field, Comma).toDouble();
                 }),
                 side == 0 ? 0.125 : 6.0,
                 side == 0 ? 24.0 : 1200.0,
                 kind + QLatin1Char(' ') + word + QStringLiteral(" Change"),
                 QStringLiteral("Group ") + word + QStringLiteral(" Change"),
                 {},
                 0};
            break;
        }
        case RectangleWidth:
        case RectangleHeight:
            // The dialog is scaled in floor-plan mode. Only plain rectangles that are not text box
            // parts give the initial value.
            c = {side == 0 ? 5 : 6,
                 scaleMode == 1,
                 common([side](engine::Figure *f) -> std::optional<double> {
                     auto *r = As<engine::RectFigure>(f);
                     if (!r || r->kind() != engine::ObjectKind::Rect || IsTextBoxPart(f))
                         return std::nullopt;
                     return std::abs(side == 0 ? r->width() : r->height());
                 }),
                 NoValue,
                 NoValue,
                 kind + QLatin1Char(' ') + word + QStringLiteral(" Change"),
                 QStringLiteral("Group ") + word + QStringLiteral(" Change"),
                 {},
                 scaleMode};
            break;
        case BoxSize:
        case BoxSizeAlso:
            // One size: the width is the initial value, and the setter's mode 2 sets both sides.
            c = {7,
                 scaleMode == 1,
                 common([](engine::Figure *f) -> std::optional<double> {
                     auto *r = As<engine::RectFigure>(f);
                     if (!r || r->kind() != engine::ObjectKind::Box)
                         return std::nullopt;
                     return std::abs(r->width());
                 }),
                 NoValue,
                 NoValue,
                 kind + QStringLiteral(" Size Change"),
                 QStringLiteral("Group Size Change"),
                 {},
                 scaleMode};
            break;
        case LineLength:
        case LineLengthAlso:
            c = {8,
                 scaleMode == 1,
                 common([](engine::Figure *f) -> std::optional<double> {
                     auto *l = As<engine::LineFigure>(f);
                     if (!l)
                         return std::nullopt;
                     return engine::Distance(l->StartPoint(), l->EndPoint());
                 }),
                 NoValue,
                 NoValue,
                 QStringLiteral("Line Length Change"),
                 QStringLiteral("Group Length Change"),
                 {},
                 scaleMode};
            break;
        case CircleDiameter:
        case CircleDiameterAlso:
            c = {9,
                 scaleMode == 1,
                 common([](engine::Figure *f) -> std::optional<double> {
                     auto *circle = As<engine::CircleFigure>(f);
                     if (!circle)
                         return std::nullopt;
                     return circle->Radius() * 2;
                 }),
                 NoValue,
                 NoValue,
                 QStringLiteral("Circle Diameter Change"),
                 QStringLiteral("Group Diameter Change"),
                 {},
                 scaleMode};
            break;
        case DimensionLength:
            // Always asked scaled, and shown with caption scale mode 1.
            c = {12,
                 true,
                 common([](engine::Figure *f) -> std::optional<double> {
                     auto *d = As<engine::DimensionFigure>(f);
                     if (!d)
                         return std::nullopt;
                     return d->DimLength();
                 }),
                 0.125,
                 24,
                 kind + QStringLiteral("Dimension Length Change"),
                 QStringLiteral("Group Dimension Length Change"),
                 {},
                 1};
            break;
        case ExtensionLines:
        case ExtensionLine1:
        case ExtensionLine2: {
            const int32_t which = commandId == ExtensionLine2 ? 2 : 1;
            const QString what = commandId == ExtensionLines ? QStringLiteral("Dimension Line")
                                 : which == 1                ? QStringLiteral("Extension Line #1")
                                                             : QStringLiteral("Extension Line #2");
            c = {commandId,
                 false,
                 common([which](engine::Figure *f) -> std::optional<double> {
                     if (!As<engine::DimensionFigure>(f))
                         return std::nullopt;
                     return DimensionExtensionLineLength(f, which);
                 }),
                 0.125,
                 24,
                 kind + what + QStringLiteral(" Change"),
                 QStringLiteral("Group ") + what + QStringLiteral(" Change"),
                 {},
                 0};
            break;
        }
        default:
            break;
        }
        // The dialog opens only when no positive value was passed in.
        if (!(value && *value > 0))
            value = AskValue(c.setupType, c.scaled, c.initial, c.minimum, c.maximum);
        if (!value)
            break;
        const double v = *value;
        switch (commandId) {
        case WallThickness:
        case WallLength:
            c.apply = [side, v](engine::Figure *f) { return SetPolylineSegmentSize(f, side, v); };
            break;
        case RectangleWidth:
        case RectangleHeight:
            // Only plain rectangles are sized; a box does not count as changed.
            c.apply = notTextBox([side, v](engine::Figure *f) {
                auto *r = As<engine::RectFigure>(f);
                return r && r->kind() == engine::ObjectKind::Rect && SetRectangleSize(f, side, v);
            });
            break;
        case BoxSize:
        case BoxSizeAlso:
            c.apply = notTextBox([v](engine::Figure *f) { return SetRectangleSize(f, 2, v); });
            break;
        case LineLength:
        case LineLengthAlso:
            c.apply = [v](engine::Figure *f) { return SetLineLength(f, v); };
            break;
        case CircleDiameter:
        case CircleDiameterAlso:
            c.apply = [v](engine::Figure *f) { return SetCircleDiameter(f, v); };
            break;
        case DimensionLength:
            // Interact type 1 sizes along the definition points; any other type sizes along the
            // Label angle.
            c.apply = [v](engine::Figure *f) {
                return GetDelimitedField(f->Label(), LabelField::InteractType, Comma)
                                   .trimmed()
                                   .toInt() == 1
                           ? SetAlignedDimensionLength(f, v)
                           : SetDimensionLength(f, v);
            };
            break;
        case ExtensionLines:
            c.apply = [v](engine::Figure *f) { return SetExtensionLineLengths(f, v); };
            break;
        case ExtensionLine1:
            c.apply = [v](engine::Figure *f) { return SetExtensionLine1Length(f, v); };
            break;
        case ExtensionLine2:
            c.apply = [v](engine::Figure *f) { return SetExtensionLine2Length(f, v); };
            break;
        default:
            break;
        }
        RunFigureCommand(sel, c, row, v);
        break;
    }
    }
    // Written on every path except the image command's early return.
    exitLog();
}
