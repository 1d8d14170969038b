// The handlers of the properties panel's editor controls and the routines that show an edited
// value: each handler reads its control, runs the window-free editor and keeps the panel's
// captions and samples up to date.
#include "properties/panelhandlers.h"

#include "canvas/canvasinput.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/frmdrawingtooloptions.h"
#include "canvas/textboxselection.h"
#include "core/activitylog.h"
#include "core/frmcustomsymbolsize.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "editing/moveselection.h"
#include "editing/rotateselection.h"
#include "plan/symbolplacement.h"
#include "platform/engine/palette.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "properties/editprotocol.h"
#include "properties/filledits.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/rotationedits.h"
#include "properties/scaleedits.h"
#include "properties/sectionsetters.h"
#include "properties/selectionproperties.h"
#include "properties/selectionstate.h"
#include "properties/styleedits.h"
#include "properties/textedits.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Fetches the panel's widgets again on every call. The display routines below test the result for
// null and do nothing when there is no panel. The control handlers in this namespace are reached
// only through the connections made in ConnectPanelEditors, and they use the result without a
// test.
PropertiesPanelWidgets *W()
{
    return CurrentPanelWidgets();
}

// A guard tag that holds a number other than 0 ("1", "-1").
bool TagBusy(const QObject *control)
{
    const QString tag = ControlTag(control);
    return !tag.isEmpty() && tag.toDouble() != 0;
}

// The toolbar buttons of a bar in order (the actions' own buttons).
QToolButton *BarButton(QToolBar *bar, int32_t actionIndex)
{
    // An index outside the bar's actions gives null. So does an action that has no tool button,
    // since the cast then fails. Callers skip a null button and connect nothing for it.
    const QList<QAction *> actions = bar->actions();
    if (actionIndex < 0 || actionIndex >= actions.size())
        return nullptr;
    return qobject_cast<QToolButton *>(bar->widgetForAction(actions[actionIndex]));
}

// Runs an action again after a first pause, then on a fixed delay, for as long as the left
// mouse button stays held; the button's release stops it too.
class HeldRepeat : public QObject
{
public:
    // The timer is single-shot and restarted after each step, so the first pause and the later
    // delay can differ. Delays are in seconds and converted to milliseconds with a floor of 1 ms;
    // for example, 0.05 s waits 50 ms, and 0.0004 s would truncate to 0 and wait 1 ms.
    explicit HeldRepeat(QObject *parent) : QObject(parent)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // On each tick the hold ends, running the finish, when the step was cleared or the
            // mouse button query reports the button up. So a release that the toolbar button never
            // reports still stops the repeats.
            if (!m_step || GETMOUSEBUTTON(1) == 0) {
                stop();
                return;
            }
            m_step();
            m_timer.start(std::max(1, int(m_repeat * 1000)));
        });
    }
    // `finish` runs once when the hold ends: at the release, or at once when the button is
    // already up.
    void start(double firstDelay, double repeatDelay, std::function<void()> step,
               std::function<void()> finish = {})
    {
        // Stopping first ends any earlier hold, and that runs its finish before the new step and
        // finish replace it.
        stop();
        m_step = std::move(step);
        m_finish = std::move(finish);
        m_repeat = repeatDelay;
        // When the button is already up, no repeat is scheduled and stop runs the new finish at
        // once. The caller's first step has then been the only one.
        if (GETMOUSEBUTTON(1) != 0)
            m_timer.start(std::max(1, int(firstDelay * 1000)));
        else
            stop();
    }
    void stop()
    {
        m_timer.stop();
        m_step = nullptr;
        // The finish is taken out of its member before it runs. So the release handler's stop and
        // the timer's own stop can both happen for one hold and the finish still runs once.
        if (auto finish = std::exchange(m_finish, nullptr))
            finish();
    }

private:
    QTimer m_timer;
    std::function<void()> m_step;
    std::function<void()> m_finish;
    // Seconds between repeats; start overwrites this before any tick uses it.
    double m_repeat = 0.05;
};

// A single repeater shared by the Fill Angle bar, set by ConnectPanelEditors. The QPointer turns
// null when its owner deletes it, and FillAngleStep then takes one step without holding.
QPointer<HeldRepeat> &FillAngleRepeat()
{
    static QPointer<HeldRepeat> repeat;
    return repeat;
}

// Focus goes back to the rejected entry so the user can correct the text that was refused.
void ShowEntryMessage(const EntryCheck &check, QWidget *entry)
{
    ShowMessage(check.message, MsgFlags::Information, check.title);
    if (entry)
        entry->setFocus();
}

// The colour swatch of row n shows the colour the canvas draws an index in.
void ShowSwatch(int32_t row, int32_t colorIndex)
{
    // Only the four colour rows 0 to 3 exist. A negative colour index leaves the swatch as it was.
    if (!W() || row < 0 || row > 3 || colorIndex < 0)
        return;
    // The swatch shows the colour through its palette's Window role, using the same SwatchColour
    // mapping that the selection's shown colours are stored from.
    QFrame *swatch = W()->ColorRows[size_t(row)].picPropertiesColors;
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, SwatchColour(colorIndex));
    swatch->setPalette(p);
}

// The line-style sample of the selection after its values were gathered again.
LineStyleSampleSource SelectionSampleSource()
{
    return LineStyleSampleSourceOf(CurrentSelection());
}

// Redraws nothing while the Line Style section is hidden. Elsewhere the drawing tool's sample is
// drawn with code -1; the selection's uses -2 with a source built from the current selection
// state.
void ShowSelectionLineStyle()
{
    if (W() && W()->section(PanelSection::LineStyle)->isVisible())
        ShowLineStyleSample(-2, 0, 0, 0, SelectionSampleSource());
}

// The fill colour row, Fill Type, back colour row, Fill Angle and Fill Scale together.
void ShowFillSections(int32_t code)
{
    // Every fill section gets the same code. Callers pass -1 when the fill is on and 0 when it is
    // off; ShowHatchOptions later adjusts only the last three to the chosen pattern.
    SetColorPaletteSection(1, code, QString(), 0, true);
    SetFillTypeSection(code, true);
    SetColorPaletteSection(2, code, QString(), 0, true);
    SetFillAngleSection(code, 0, true);
    SetFillScaleSection(code, 0, true);
}

// --- Rotate bar images: a turning arrow, clockwise for images 1 to 6, counter-clockwise for
// 7 to 12, with the step it turns by. ---------------------------------------------------------

QIcon RotateImage(int32_t image)
{
    // Images 1 to 6 and 7 to 12 share one label list by position: image 9 takes index (9 - 1) % 6
    // = 2, which is "22". Images 5, 6, 11 and 12 (image % 6 of 5 or 0) carry the "90" and "180"
    // labels and get the smaller 6-pixel font.
    static const char *const steps[6] = {"1", "15", "22", "45", "90", "180"};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool clockwise = image <= 6;
    QPainterPath arc;
    // Qt measures arc angles counter-clockwise. The clockwise arrow starts at 160° and sweeps
    // -250°, while the other starts at 20° and sweeps +250°, so the two images mirror each other.
    arc.arcMoveTo(2, 2, 12, 12, clockwise ? 160 : 20);
    arc.arcTo(2, 2, 12, 12, clockwise ? 160 : 20, clockwise ? -250 : 250);
    p.setPen(QPen(QColor(0, 70, 160), 1.5));
    p.drawPath(arc);
    // The head is a triangle whose base sits 3 px to one side of the arc's end and whose point
    // sits 3 px to the other. The sign of dx flips it with the turning direction.
    const QPointF tip = arc.currentPosition();
    p.setBrush(QColor(0, 70, 160));
    const double dx = clockwise ? -3 : 3;
    p.drawPolygon(QPolygonF{tip + QPointF(dx, -3), tip + QPointF(dx, 3), tip + QPointF(-dx, 0)});
    QFont f = p.font();
    f.setPixelSize(image % 6 == 0 || image % 6 == 5 ? 6 : 7);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 4, 16, 9), Qt::AlignCenter, QString::fromLatin1(steps[(image - 1) % 6]));
    return QIcon(pixmap);
}

// The direction button: a turn each way.
QIcon DirectionImage()
{
    // An upper arrow pointing right and a lower arrow pointing left, drawn as lines with triangle
    // heads.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 70, 160), 1.5));
    p.setBrush(QColor(0, 70, 160));
    p.drawLine(QPointF(3, 5), QPointF(13, 5));
    p.drawPolygon(QPolygonF{QPointF(13, 2), QPointF(13, 8), QPointF(16, 5)});
    p.drawLine(QPointF(3, 11), QPointF(13, 11));
    p.drawPolygon(QPolygonF{QPointF(3, 8), QPointF(3, 14), QPointF(0, 11)});
    return QIcon(pixmap);
}

// The seventh action, the direction button, gets its image only if it has none yet. The first six
// are redrawn each time with images 1 to 6, or 7 to 12 when reversed. Each action's "Image"
// property records the number it shows, which BarShowsFirstImages reads back.
void SetBarImages(QToolBar *bar, bool reversed)
{
    const QList<QAction *> actions = bar->actions();
    if (actions.size() > 6 && actions[6]->icon().isNull())
        actions[6]->setIcon(DirectionImage());
    for (int i = 0; i < 6 && i < actions.size(); ++i) {
        const int32_t image = (reversed ? 7 : 1) + i;
        actions[i]->setIcon(RotateImage(image));
        actions[i]->setProperty("Image", image);
    }
}

bool BarShowsFirstImages(QToolBar *bar)
{
    const QList<QAction *> actions = bar->actions();
    // Only a first action marked 7 counts as the reversed set. An empty bar or an unmarked action
    // counts as the first set. So SetBarImages(bar, BarShowsFirstImages(bar)) flips a bar showing
    // 1 to 6 over to 7 to 12, and back again.
    return actions.isEmpty() || actions[0]->property("Image").toInt() != 7;
}

// --- Entry filters: the text kept on focus, Enter and Esc, a blank text on leaving. ----------

class EntryFilter : public QObject
{
public:
    // What one watched entry does: the action run on Enter, whether Esc also returns focus to the
    // canvas, and the text put back when focus leaves the entry blank.
    struct Entry
    {
        std::function<void()> enter;
        bool escapeToCanvas = true;
        QString blankText = QStringLiteral("0");
        bool enterMovesToCanvas = true;
    };
    explicit EntryFilter(QObject *parent) : QObject(parent) {}
    void watch(QWidget *w, Entry e)
    {
        // The map is keyed by widget, so watching the same widget again replaces its earlier
        // entry.
        m_entries[w] = std::move(e);
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Objects that were never watched pass their events on untouched.
        auto it = m_entries.find(watched);
        if (it == m_entries.end())
            return false;
        QWidget *w = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            // The text on arrival is kept in the control's tag as the value Esc restores.
            // ApplyBulgeClick also restores from that tag on a refused entry. Selecting all is
            // deferred to the event loop so it follows the widget's own focus-in handling.
            SetControlTag(w, textOf(w));
            QTimer::singleShot(0, w, [w] { selectAll(w); });
            break;
        case QEvent::FocusOut:
            // A blank entry gets its entry's blank text on leaving; for example, the scale entry
            // gets "100" and the angle entries get "0".
            if (textOf(w).trimmed().isEmpty())
                setText(w, it->second.blankText);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // A spin box parses its typed text first, so the Enter action reads the new value.
                // Enter is consumed even when the entry has no action.
                if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
                    spin->interpretText();
                if (it->second.enter)
                    it->second.enter();
                return true;
            }
            if (key == Qt::Key_Escape) {
                // Restores the text saved at focus-in. Spin boxes get the saved text parsed as a
                // number through setText.
                setText(w, ControlTag(w));
                if (it->second.escapeToCanvas)
                    ReturnFocusToCanvas();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // Only spin boxes and line edits have text here; any other widget reads as empty.
    static QString textOf(QWidget *w)
    {
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            return spin->text();
        if (auto *line = qobject_cast<QLineEdit *>(w))
            return line->text();
        return QString();
    }
    // The double spin box is tested before the integer one, since both are spin boxes. Other
    // widget types are left unchanged.
    static void setText(QWidget *w, const QString &text)
    {
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(w))
            spin->setValue(text.toDouble());
        else if (auto *ispin = qobject_cast<QSpinBox *>(w))
            ispin->setValue(text.toInt());
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setText(text);
    }
    static void selectAll(QWidget *w)
    {
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            spin->selectAll();
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            line->selectAll();
    }
    std::map<QObject *, Entry> m_entries;
};

// The point-size combo's key filter.
class PointSizeKeys : public QObject
{
public:
    explicit PointSizeKeys(QObject *parent) : QObject(parent) {}

protected:
    // Only printable keys typed into a line edit without Ctrl are checked, along with Backspace,
    // Return and Enter, which are passed as such. Other keys reach the edit. A key is swallowed
    // when PointSizeKeyAllowed refuses it for the current text.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *line = qobject_cast<QLineEdit *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!line || key->text().isEmpty() || key->modifiers() & Qt::ControlModifier)
            return false;
        const bool passes = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                            key->key() == Qt::Key_Enter;
        if (!passes && !key->text().at(0).isPrint())
            return false;
        return !PointSizeKeyAllowed(line->text(), key->text().at(0), passes);
    }
};

// --- The handlers ----------------------------------------------------------------------------

void LineSizeChanged()
{
    // SetLineSizeText disables the combo while it writes a value, so nothing is applied during
    // that write. After an apply, the tag holds the text that was last applied.
    QComboBox *combo = W()->ctcomboLineSize;
    if (!combo->isEnabled())
        return;
    ApplyPointSizeText(combo->currentText());
    SetControlTag(combo, combo->currentText());
}

// Runs only for the option the click left checked, and only while the Filled section is enabled.
// Option 1 turns the fill on and shows the fill sections with -1; the other option shows them with
// 0. The edit target is read before the option is applied.
void FilledOptionClicked(int32_t index)
{
    QWidget *section = W()->section(PanelSection::Filled);
    if (!section->isEnabled() || !W()->ctoptFilled[index]->isChecked())
        return;
    const EditTarget target = CurrentEditTarget();
    ApplyFilledOption(index);
    if (target == EditTarget::DrawingTool) {
        ShowFillSections(index == 1 ? -1 : 0);
        ShowLineStyleSample(-1, 0, 0, 0);
    } else if (target == EditTarget::Selection) {
        // For a selection, the properties are gathered again first so the stored state and
        // line-style sample match the applied fill. Then the fill mode, and with the fill on the
        // hatch options and fill-type name, are shown from that state.
        GatherSelectionProperties(WorkingSelectionName);
        CurrentSelection().FillMode = index;
        ShowSelectionLineStyle();
        if (index == 1) {
            ShowFillSections(-1);
            ShowHatchOptions(CurrentSelection().FillType);
            ShowFillTypeName(-2);
        } else {
            ShowFillSections(0);
        }
    }
    ReturnFocusToCanvas();
}

void FillTypeClicked()
{
    LogLine(QStringLiteral("Change Fill Type"));
    // Opens the fill-style picker with the current fill type highlighted. A row of 0 or less
    // applies nothing, but the exit is still logged and focus returns to the canvas.
    const int32_t row = RunDrawingToolOptionsPicker(DrawingToolOptionsType::FillStyles, 5, 1, 255,
                                                    132, FillTypeHighlightRow());
    if (row > 0) {
        const QString name = ApplyFillTypeRow(row);
        if (CurrentEditTarget() != EditTarget::Nothing)
            ShowFillTypeName(row);
        if (CurrentEditTarget() == EditTarget::Selection)
            CurrentSelection().FillType = name;
        ShowHatchOptions(name);
    }
    LogLine(QStringLiteral("Exit change fill type"));
    ReturnFocusToCanvas();
}

void HatchScaleSliderChanged(int32_t position)
{
    QSlider *slider = W()->ctslideHatchScale;
    // ShowHatchScalePosition raises the tag while it moves the slider, so the panel's own writes
    // are not applied again here.
    if (TagBusy(slider))
        return;
    // A drag applies its end position once, on release; the caption follows meanwhile.
    if (!slider->isSliderDown()) {
        ApplyHatchScalePosition(position);
        if (CurrentEditTarget() == EditTarget::Selection)
            CurrentSelection().HatchScalePosition = position;
    }
    ShowHatchScalePosition(position);
}

// Code 8 only flips the bar's images. The zero button passes 0, which takes one step and no hold.
// Codes 1 to 6 repeat while held. Nothing turns when neither a drawing tool nor selected items are
// there.
void FillAngleStep(int32_t button)
{
    PropertiesPanelWidgets &w = *W();
    if (button == 8) {
        SetBarImages(w.cttbFillAngle, BarShowsFirstImages(w.cttbFillAngle));
        return;
    }
    if (!DrawingToolActive() && !SelectionHasItems())
        return;
    // The turning sign comes from the image set: the first set gives 1 and the reversed set gives
    // -1.
    const int32_t direction = BarShowsFirstImages(w.cttbFillAngle) ? 1 : -1;
    auto step = [button, direction] {
        const double angle = StepHatchAngle(button, direction);
        SetFillAngleCaption(angle);
    };
    // However long the button is held, its turns are one undo step.
    const bool held = button >= 1 && button <= 6 && FillAngleRepeat();
    // Begin opens the combined step before the first turn. The repeater's finish closes it, at the
    // release or at once when the button was already up.
    if (held)
        BeginHeldHatchAngleStep();
    step();
    if (held)
        FillAngleRepeat()->start(HatchAngleRepeatDelay(button, true),
                                 HatchAngleRepeatDelay(button, false), step,
                                 [] { EndHeldHatchAngleStep(); });
}

void RotateBarPressed(int32_t button)
{
    LogLine(QString());
    LogLine(QStringLiteral("CTTB Rotate Mouse Down"));
    LogLine(QStringLiteral("  Button index: ") + QString::number(button));
    // Code 8 flips the bar's images and the stored direction together. The other codes turn, and
    // the bar's release handler ends a held turn.
    if (button == 8)
        SetRotateToolbarImages(RotateToolbarShowsFirstImages());
    else
        RotateToolbarButton(button);
    LogLine(QStringLiteral("Exit CTTB Rotate Mouse Down"));
}

void PositionOptionClicked(int32_t n)
{
    PropertiesPanelWidgets &w = *W();
    QRadioButton *o = w.ctoptOffsetPosition[n];
    // A tag of "1" marks the panel's own writes, and a click that left the option unchecked does
    // nothing.
    if (ControlTag(o) == QLatin1String("1") || !o->isChecked())
        return;
    ApplyPositioningDistanceType(n);
    // Only option 1 enables the Set Custom Distance button. The label beside it is not disabled;
    // it is recoloured with the disabled text colour for the other option.
    QPalette p = w.ctlblCustomDistance->palette();
    p.setColor(QPalette::WindowText,
               n == 1 ? QApplication::palette().color(QPalette::WindowText)
                      : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    w.ctlblCustomDistance->setPalette(p);
    w.ctcmdPropertiesSetCustomDistance->setEnabled(n == 1);
}

void ScaleSliderChanged(int32_t value)
{
    QSlider *slider = W()->ctslidePropertiesScale;
    // Programmatic moves made with the tag raised, as in ApplyScaleEntry, are ignored.
    if (TagBusy(slider))
        return;
    LogLine(QStringLiteral("Properties Slide Scale Change"));
    LogLine(QStringLiteral("  - Value: ") + QString::number(value));
    // A change by key or page step is a whole step; a drag stays open until the release.
    if (!slider->isSliderDown() && ScaleSliderUndoState() == 0)
        ScaleSliderUndoState() = -1;
    // The symbol cursor is checked before the change is applied, and the gather below relies on
    // that earlier answer.
    const bool cursor = SymbolCursor() != nullptr;
    ApplyScaleSliderValue(value);
    if (ScaleSliderUndoState() == -1)
        ScaleSliderUndoState() = 0;
    if (!cursor && SelectionHasItems())
        GatherSelectionProperties(WorkingSelectionName);
    // The caption takes the slider's percent as a factor; for example, 150 shows as 1.5.
    SetScaleSliderAndCaption(value / 100.0, true, false);
    LogLine(QStringLiteral("Exit properties slide scale change"));
}

void ScaleReferenceClicked(int32_t n)
{
    QRadioButton *o = W()->ctoptScaleReference[n];
    // The tag "-1" marks the panel's own writes; only a click that leaves the option checked
    // applies.
    if (ControlTag(o) == QLatin1String("-1") || !o->isChecked())
        return;
    ApplyScaleReference(n);
    ReturnFocusToCanvas();
}

void FontNameChosen()
{
    QComboBox *combo = W()->ctcomboPropertiesFontNames;
    if (ControlTag(combo) == QLatin1String("-1"))
        return;
    // The name is trimmed before it is applied and before it is stored in the selection's font.
    // The selection's copy is kept only when items are selected.
    ApplyFontName(combo->currentText().trimmed());
    if (SelectionHasItems())
        CurrentSelection().Font.FontName = combo->currentText().trimmed();
}

void FontSizeChosen()
{
    QComboBox *combo = W()->ctcomboPropertiesFontSizes;
    if (ControlTag(combo) == QLatin1String("-1"))
        return;
    ApplyFontSizeText(combo->currentText());
}

void FontOptionClicked(int32_t k)
{
    // A tag of "-1" marks writes by the panel, including the one just below.
    QCheckBox *box = W()->ctchkPropertiesFontOptions[k];
    if (ControlTag(box) == QLatin1String("-1"))
        return;
    // A mixed box clicked turns on, never back to mixed.
    if (box->checkState() == Qt::PartiallyChecked) {
        SetControlTag(box, QStringLiteral("-1"));
        box->setCheckState(Qt::Checked);
        SetControlTag(box, QString());
    }
    ApplyFontOption(k, box->checkState() == Qt::Checked);
}

void AlignmentClicked(bool horizontal, int32_t n)
{
    QRadioButton *o =
        horizontal ? W()->ctoptPropertiesHJustify[n] : W()->ctoptPropertiesVJustify[n];
    // The guard tag, a disabled option and an option the click left unchecked all make this do
    // nothing.
    if (ControlTag(o) == QLatin1String("-1") || !o->isEnabled() || !o->isChecked())
        return;
    // Only a horizontal change returns focus to the canvas; a vertical one leaves focus where it
    // is.
    if (horizontal) {
        ApplyHorizontalAlignment(n);
        ReturnFocusToCanvas();
    } else {
        ApplyVerticalAlignment(n);
    }
}

void TextInputChanged(QWidget *input)
{
    // The panel writes the inputs with them disabled; a tool's text goes to its next box.
    if (!input->isEnabled() || ActiveDrawingTool().toolCode != 0 || !SelectionHasItems())
        return;
    // The Apply Changes button appears only for user edits of a plain selection. It then marks
    // unapplied text for DimensionDisplayClicked and is hidden again by ApplyTextChangesClick.
    QPushButton *apply = W()->ctcmdPropertiesDimensionApplyChanges;
    apply->setEnabled(true);
    apply->show();
}

void DimensionDisplayClicked(int32_t n)
{
    PropertiesPanelWidgets &w = *W();
    if (!w.ctoptPropertiesDimensionDisplay[n]->isChecked() || !SelectionHasItems())
        return;
    QPushButton *apply = w.ctcmdPropertiesDimensionApplyChanges;
    // A visible Apply Changes button means there are text edits not yet applied. They are passed
    // along with the display choice, and the button is hidden once they are.
    const bool pending = apply->isVisible();
    ApplyDimensionDisplay(n, pending, w.txtPropertiesDimensionTextInput1->text());
    if (pending)
        apply->hide();
}

} // namespace

// --- Display routines ------------------------------------------------------------------------

void SetFillTypeCaption(const QString &text)
{
    // Does nothing when there is no panel.
    if (W())
        W()->lblPropertiesFillTypeName->setText(text);
}

void ShowFillTypeName(int32_t index)
{
    // Callers pass a picker row, -1 for the drawing tool or -2 for the selection; FillTypeCaption
    // turns it into the caption text.
    SetFillTypeCaption(FillTypeCaption(index));
}

void ShowHatchOptions(const QString &patternName)
{
    // The back colour row, Fill Angle and Fill Scale get -1 when the pattern takes hatch options
    // and 0 otherwise. The fill colour row and Fill Type are not touched.
    const int32_t code = HatchOptionsShown(patternName) ? -1 : 0;
    SetColorPaletteSection(2, code, QString(), 0, true);
    SetFillAngleSection(code, 0, true);
    SetFillScaleSection(code, 0, true);
}

void ShowHatchScalePosition(int32_t position)
{
    if (!W())
        return;
    QSlider *slider = W()->ctslideHatchScale;
    // The tag "1" makes HatchScaleSliderChanged and the slider's release handler ignore this
    // write. The caption gets a percent sign; for example, 75 shows as "75%".
    SetControlTag(slider, QStringLiteral("1"));
    slider->setValue(position);
    W()->ctlblHatchScale->setText(QString::number(position) + QLatin1Char('%'));
    SetControlTag(slider, QString());
}

void SetRotationCaption(double degrees)
{
    if (!W())
        return;
    // The tag keeps the angle to 15 significant digits, and -999 leaves it empty.
    // RotationCaptionText alone decides what the label shows.
    SetControlTag(W()->ctlblRotate,
                  degrees == -999 ? QString() : QString::number(degrees, 'g', 15));
    W()->ctlblRotate->setText(RotationCaptionText(degrees));
}

void SetFillAngleCaption(double degrees)
{
    if (W())
        W()->ctlblHatchAngle->setText(FillAngleCaptionText(degrees));
}

void SetBulgeCaption(double bulge)
{
    if (W())
        W()->lblBulge->setText(BulgeCaptionText(bulge));
}

void SetLineSizeText(double inches)
{
    if (!W())
        return;
    QComboBox *combo = W()->ctcomboLineSize;
    // The combo is disabled while its text is written so LineSizeChanged ignores the write. The
    // tag then holds the written text.
    combo->setEnabled(false);
    combo->setEditText(PointSizeText(inches));
    SetControlTag(combo, combo->currentText());
    combo->setEnabled(true);
}

void SetRotateToolbarImages(bool reversed)
{
    // The direction is stored even when no panel exists; only the images need the panel.
    SetRotateDirection(reversed);
    if (W())
        SetBarImages(W()->cttbRotate, reversed);
}

bool RotateToolbarShowsFirstImages()
{
    // With no panel the answer is true, the same as a bar showing the first images.
    return !W() || BarShowsFirstImages(W()->cttbRotate);
}

int32_t RunDrawingToolOptionsPicker(int32_t setupType, int32_t borderColor, int32_t fillColor,
                                    int32_t backColor, int32_t highlightColor,
                                    int32_t highlightIndex)
{
    // The picker is modal and parented to the panel's window when there is one. The returned index
    // is whatever the picker left in its return field after closing.
    QWidget *parent = W() ? W()->picProperties->window() : nullptr;
    LogDetail(QStringLiteral("Load drawing tool options form"));
    frmDrawingToolOptions picker(parent);
    picker.Setup(setupType, borderColor, fillColor, backColor, highlightColor, highlightIndex);
    picker.exec();
    const int32_t chosen = picker.PRV_ReturnIndex;
    LogDetail(QStringLiteral("Unload drawing tool options form"));
    return chosen;
}

// --- Handlers run from outside too -----------------------------------------------------------

void PropertiesColorsClick(int32_t button)
{
    PropertiesPanelWidgets *w = W();
    // Only buttons 0 to 3 exist. The button's tag names the palette usage that decides what a
    // chosen colour changes.
    if (!w || button < 0 || button > 3)
        return;
    const int32_t usage = ControlTag(w->ColorRows[size_t(button)].ctcmdPropertiesColors).toInt();
    LogLine(QStringLiteral("Properties Colors Click: ") + QString::number(button));
    LogLine(QStringLiteral("Palette usage: ") + QString::number(usage));
    // Canvas events that arrive while the picker is open wait until the edit is over.
    bool &busy = CanvasEventBusy();
    // The earlier busy state is saved and restored rather than cleared, so a run inside another
    // busy stretch leaves it busy.
    const bool wasBusy = busy;
    busy = true;
    const DrawingToolState &tool = ActiveDrawingTool();
    // The drawing tool's preview is updated before the picker opens and redrawn after it. This
    // happens only when a tool is active and its last cursor x is above -9999999.
    const bool toolPreview = usage == PaletteUsage::DrawingTool && tool.toolCode != 0 &&
                             tool.lastCursorPoint.x() > -9999999;
    if (toolPreview)
        UpdateDrawingToolPreview(tool.toolCode, tool.interactType, tool.lastCursorPoint.x(),
                                 tool.lastCursorPoint.y(), true);
    // A new symbol under the cursor is moved with true before the picker and with false after it.
    // This applies only for symbol colours and when the active tool is not the wall tool.
    const bool cursorHidden =
        usage == PaletteUsage::Symbol && tool.toolCode != WallTool && SymbolCursor();
    if (cursorHidden)
        MoveNewSymbol(true);
    const int32_t chosen =
        RunDrawingToolOptionsPicker(DrawingToolOptionsType::ColorPalette, 1, 255, 254, 0,
                                    ColorButtonCurrentIndex(button, usage));
    // Only rows after the first process pending events between the picker closing and the colour
    // being applied.
    if (button > 0)
        QApplication::processEvents();
    // Nothing is shown or stored unless ApplyColorButton accepts the choice. The preview, cursor,
    // busy flag and focus are put back either way.
    if (ApplyColorButton(button, usage, chosen)) {
        ShowSwatch(button, chosen);
        if (usage == PaletteUsage::DrawingTool) {
            if (button == 0)
                ShowLineStyleSample(-1, 0, 0, 0);
            else if (!tool.hatchName.isEmpty())
                ShowFillTypeName(-1);
        } else if (usage == PaletteUsage::Selection) {
            SelectionState &s = CurrentSelection();
            (button == 0 ? s.PenColor : button == 1 ? s.FillColor : s.FillBkColor) = chosen;
            (button == 0   ? s.PenColorShown
             : button == 1 ? s.FillColorShown
                           : s.FillBkColorShown) = SwatchColour(chosen).rgb();
            if (button == 0)
                ShowSelectionLineStyle();
            else if (!s.FillType.isEmpty())
                ShowFillTypeName(-2);
        }
    }
    if (toolPreview)
        RedrawDrawingToolPreview();
    if (cursorHidden)
        MoveNewSymbol(false);
    busy = wasBusy;
    ReturnFocusToCanvas();
    LogLine(QStringLiteral("Exit Properties Colors Click"));
}

void PropertiesPenStyleClick()
{
    const EditTarget target = CurrentEditTarget();
    // The highlighted row is the drawing tool's pen style or the selection's, and 0 when there is
    // nothing to edit.
    const int32_t current = target == EditTarget::DrawingTool ? ActiveDrawingTool().penStyle
                            : target == EditTarget::Selection ? CurrentSelection().PenStyle
                                                              : 0;
    const int32_t row =
        RunDrawingToolOptionsPicker(DrawingToolOptionsType::PenStyles, 5, 255, 255, 132, current);
    // When the style is accepted, any target other than the drawing tool stores the row as the
    // selection's pen style and redraws the selection's sample.
    if (ApplyLineStyle(row)) {
        if (target == EditTarget::DrawingTool) {
            ShowLineStyleSample(-1, 0, 0, 0);
        } else {
            CurrentSelection().PenStyle = row;
            ShowSelectionLineStyle();
        }
    }
    ReturnFocusToCanvas();
}

void ApplyRotateEntry()
{
    PropertiesPanelWidgets *w = W();
    if (!w)
        return;
    QDoubleSpinBox *entry = w->ctneditRotate;
    // The typed text is parsed first so the check sees the value the user typed, not the last
    // committed one.
    entry->interpretText();
    const EntryCheck check = CheckRotateEntry(entry->value());
    if (!check.ok) {
        ShowEntryMessage(check, entry);
        return;
    }
    // A group turns by the typed angle; one figure turns to it, a negative angle from 360.
    const bool group = CountSelectionItems(ProjectDocument(), WorkingSelectionName) > 1;
    const double angle = RotateEntryAngle(entry->text(), group);
    if (angle != entry->value())
        entry->setValue(angle);
    ApplyRotateDegrees(angle);
    // A single selected figure shows its resulting common rotation. A symbol cursor, or a tool
    // that takes a rotation, shows the angle rounded to a whole degree. Any other case leaves the
    // caption unchanged.
    if (!group && SelectionHasItems() && !DrawingToolActive() && !SymbolCursor())
        SetRotationCaption(GetCommonRotation(WorkingSelectionName));
    else if (SymbolCursor() || ToolTakesRotation())
        SetRotationCaption(std::nearbyint(angle));
}

void ApplyHatchScaleEntry()
{
    PropertiesPanelWidgets *w = W();
    if (!w)
        return;
    w->ctnFillScale->interpretText();
    const double v = w->ctnFillScale->value();
    QSlider *slider = w->ctslideHatchScale;
    // The typed percent must lie within the hatch slider's own range, so the entry and the slider
    // share one limit.
    const EntryCheck check = CheckPercentEntry(v, slider->minimum(), slider->maximum());
    if (!check.ok) {
        ShowEntryMessage(check, w->ctnFillScale);
        return;
    }
    // The percent is rounded to the nearest whole position, with halves away from zero; for
    // example, 62.5 gives 63. It is then applied, stored for a selection and shown on the guarded
    // slider.
    const int32_t position = int32_t(std::lround(v));
    ApplyHatchScalePosition(position);
    if (CurrentEditTarget() == EditTarget::Selection)
        CurrentSelection().HatchScalePosition = position;
    ShowHatchScalePosition(position);
    ReturnFocusToCanvas();
}

void ApplyHatchAngleEntry()
{
    PropertiesPanelWidgets *w = W();
    if (!w)
        return;
    w->ctnFillAngle->interpretText();
    const double v = w->ctnFillAngle->value();
    // The angle is applied as typed, with no rounding. Focus is returned to the canvas by the
    // callers, not here.
    const EntryCheck check = CheckHatchAngleEntry(v);
    if (!check.ok) {
        ShowEntryMessage(check, w->ctnFillAngle);
        return;
    }
    ApplyHatchAngle(v);
    if (CurrentEditTarget() == EditTarget::Selection)
        CurrentSelection().HatchAngle = v;
    SetFillAngleCaption(v);
}

void ApplyScaleEntry()
{
    PropertiesPanelWidgets *w = W();
    if (!w)
        return;
    w->ctneditPropertiesScale->interpretText();
    QSlider *slider = w->ctslidePropertiesScale;
    const double v = w->ctneditPropertiesScale->value();
    // ApplyTypedScale both checks the value against the slider's range and applies it. The slider
    // is then moved with the tag "1" so ScaleSliderChanged does not apply it a second time.
    const EntryCheck check = ApplyTypedScale(v, slider->minimum(), slider->maximum());
    if (!check.ok) {
        ShowEntryMessage(check, w->ctneditPropertiesScale);
        return;
    }
    SetControlTag(slider, QStringLiteral("1"));
    slider->setValue(int(std::lround(v)));
    SetControlTag(slider, QString());
    if (SelectionHasItems() && !SymbolCursor())
        GatherSelectionProperties(WorkingSelectionName);
    // The caption uses the rounded percent; for example, 125.4 becomes 125 and shows as 1.25.
    SetScaleSliderAndCaption(std::lround(v) / 100.0, true, false);
}

void ApplyBulgeClick()
{
    PropertiesPanelWidgets *w = W();
    if (!w)
        return;
    QLineEdit *entry = w->txtBulge;
    const EntryCheck check = ApplyBulgeEntry(entry->text().trimmed());
    if (!check.ok) {
        // A refused bulge puts back the text saved in the tag, either at focus-in or at the last
        // accepted entry, before the message is shown.
        entry->setText(ControlTag(entry));
        ShowEntryMessage(check, entry);
        return;
    }
    if (entry->text().trimmed().isEmpty())
        entry->setText(QStringLiteral("0"));
    // An accepted text becomes the new restore value. The caption shows it as a fraction of 100;
    // for example, "50" shows as 0.5.
    SetControlTag(entry, entry->text());
    SetBulgeCaption(entry->text().toDouble() / 100);
}

void ApplyTextChangesClick()
{
    PropertiesPanelWidgets *w = W();
    if (!w)
        return;
    // Text changes are applied only with items selected, and the display option is selected again
    // only when they were applied. The Apply Changes button is hidden either way.
    if (SelectionHasItems() && ApplyTextChanges(w->txtPropertiesDimensionTextInput0->toPlainText(),
                                                w->txtPropertiesDimensionTextInput1->text()))
        SelectOption(w->ctoptPropertiesDimensionDisplay, 2, 1);
    w->ctcmdPropertiesDimensionApplyChanges->hide();
    ReturnFocusToCanvas();
}

void SetCustomDistanceClick()
{
    PropertiesPanelWidgets *w = W();
    if (!w)
        return;
    const ProgramSettings &s = Settings();
    frmCustomSymbolSize dialog(w->picProperties->window());
    dialog.Setup(21, 0, 0, 0, s.PositioningDistanceScaleReference != 0, s.PositioningDistance,
                 s.PositioningDistanceScaleReference, 0, 0.125, 1200, -999999, -999999, QString(),
                 QString(), 0, QStringLiteral("Custom Distance"));
    dialog.exec();
    // Nothing more happens when ApplySetDistance refuses or the dialog was cancelled. Otherwise
    // the Position section is filled again from the settings as they stand after the change.
    if (!ApplySetDistance(dialog.PRV_ReturnValue0, int32_t(dialog.PRV_ReturnValue1),
                          dialog.PRV_Canceled))
        return;
    SetPositionSection(1, Settings().PositioningDistanceType,
                       Settings().PositioningDistanceScaleReference, true);
}

// --- Connections -----------------------------------------------------------------------------

void ConnectPanelEditors(PropertiesPanelWidgets &w, QObject *owner)
{
    // Both helper objects belong to `owner`. Each call replaces the shared Fill Angle repeater
    // with a new one.
    auto *repeat = new HeldRepeat(owner);
    FillAngleRepeat() = repeat;
    auto *entries = new EntryFilter(owner);

    // Colours: the button and a press on its swatch.
    for (int32_t n = 0; n < 4; ++n) {
        PanelColorRow &row = w.ColorRows[size_t(n)];
        QObject::connect(row.ctcmdPropertiesColors, &QPushButton::clicked, owner,
                         [n] { PropertiesColorsClick(n); });
        // The row number is stored on the swatch so the one shared filter below knows which row
        // was pressed.
        row.picPropertiesColors->setProperty("ColorButton", n);
    }
    class SwatchPress : public QObject
    {
    public:
        using QObject::QObject;

    protected:
        // A press on a swatch acts like its row's button. Presses and double-clicks are swallowed
        // so they do not reach the swatch; other events pass on.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress) {
                const int32_t n = watched->property("ColorButton").toInt();
                PropertiesColorsClick(n);
                return true;
            }
            return event->type() == QEvent::MouseButtonDblClick;
        }
    };
    auto *swatches = new SwatchPress(owner);
    for (PanelColorRow &row : w.ColorRows)
        row.picPropertiesColors->installEventFilter(swatches);

    // Line style: the button and a left press on the sample while the button is enabled.
    QObject::connect(w.ctcmdPropertiesPenStyle, &QPushButton::clicked, owner,
                     [] { PropertiesPenStyleClick(); });
    class SamplePress : public QObject
    {
    public:
        SamplePress(QObject *parent, QPushButton *button) : QObject(parent), m_button(button) {}

    protected:
        // Every press on the sample is swallowed, but only a left press while the pen style button
        // is enabled opens the picker.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::MouseButtonPress)
                return false;
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
                m_button->isEnabled())
                PropertiesPenStyleClick();
            return true;
        }

    private:
        QPushButton *m_button;
    };
    w.vdLineStyleSample->installEventFilter(new SamplePress(owner, w.ctcmdPropertiesPenStyle));

    // Point size.
    w.ctcomboLineSize->setInsertPolicy(QComboBox::NoInsert);
    // NoInsert keeps typed sizes out of the combo's list. A choice from the list and Enter in the
    // edit both apply through LineSizeChanged, and the key filter limits what can be typed.
    QObject::connect(w.ctcomboLineSize, &QComboBox::activated, owner, [] { LineSizeChanged(); });
    if (QLineEdit *edit = w.ctcomboLineSize->lineEdit()) {
        QObject::connect(edit, &QLineEdit::returnPressed, owner, [] { LineSizeChanged(); });
        edit->installEventFilter(new PointSizeKeys(owner));
    }

    // Symbol pen size.
    QObject::connect(w.ctslideSymbolsPointSize, &QSlider::valueChanged, owner, [](int p) {
        // The panel's own writes to the symbol pen slider are skipped through its guard tag.
        if (!TagBusy(W()->ctslideSymbolsPointSize))
            ApplySymbolPenSizeSlider(p);
    });

    // Opaque.
    for (int32_t n = 0; n < 2; ++n)
        QObject::connect(w.ctoptOpaque[n], &QRadioButton::clicked, owner, [n] {
            QRadioButton *o = W()->ctoptOpaque[n];
            // Only a click that leaves the option checked applies. The selection's opaque value is
            // stored only when items are selected.
            if (ControlTag(o) != QLatin1String("-1") && o->isChecked()) {
                ApplyOpaqueOption(n);
                if (SelectionHasItems())
                    CurrentSelection().Opaque = n;
            }
        });

    // Rotation.
    QObject::connect(w.ctcmdPropertiesSetRotation, &QPushButton::clicked, owner, [] {
        ApplyRotateEntry();
        ReturnFocusToCanvas();
    });
    entries->watch(w.ctneditRotate, {[] {
                                         ApplyRotateEntry();
                                         // After the entry is applied, focus first moves to the
                                         // Rotation section, taking it off the entry, and then
                                         // goes back to the canvas.
                                         W()->section(PanelSection::Rotation)->setFocus();
                                         ReturnFocusToCanvas();
                                     },
                                     true, QStringLiteral("0")});
    QObject::connect(w.ctcmdPropertiesResetAngleToZero, &QPushButton::clicked, owner, [] {
        ResetRotationToZero();
        // After the reset, a symbol cursor or a tool that takes a rotation shows 0. Selected items
        // show their common rotation instead.
        if (SymbolCursor() || ToolTakesRotation())
            SetRotationCaption(0);
        else if (SelectionHasItems())
            SetRotationCaption(GetCommonRotation(WorkingSelectionName));
    });
    // Bar positions 0 to 5 send codes 1 to 6, and the seventh position, the direction button,
    // sends 8. The same table serves the Fill Angle bar below.
    const int32_t rotateButtons[7] = {1, 2, 3, 4, 5, 6, 8};
    for (int32_t i = 0; i < 7; ++i) {
        QToolButton *b = BarButton(w.cttbRotate, i);
        if (!b)
            continue;
        const int32_t button = rotateButtons[i];
        // Auto-repeat is off because a held turn is ended by the release, which calls EndHeldTurn.
        b->setAutoRepeat(false);
        QObject::connect(b, &QToolButton::pressed, owner, [button] { RotateBarPressed(button); });
        QObject::connect(b, &QToolButton::released, owner, [] {
            EndHeldTurn();
            ReturnFocusToCanvas();
        });
    }
    for (int32_t n = 0; n < 6; ++n)
        QObject::connect(w.ctoptRKeyRotate[n], &QRadioButton::toggled, owner, [n](bool on) {
            // The tag "1" on the R-key box marks the panel's own writes. A user click sends one
            // toggle off and one toggle on: the one turned on applies its step, and the one turned
            // off only returns focus.
            if (ControlTag(W()->picPropertiesRKeyRotate) == QLatin1String("1"))
                return;
            if (on)
                ApplyRKeyStepOption(n);
            else
                ReturnFocusToCanvas();
        });

    // Position.
    const int32_t positionButtons[6] = {1, 2, 3, 4, 6, 7};
    for (int32_t i = 0; i < 6; ++i) {
        QToolButton *b = BarButton(w.cttbPosition, i);
        if (!b)
            continue;
        const int32_t button = positionButtons[i];
        QObject::connect(b, &QToolButton::pressed, owner,
                         [button] { PositionToolbarButton(button); });
        QObject::connect(b, &QToolButton::released, owner, [] {
            EndHeldMove();
            ReturnFocusToCanvas();
        });
    }
    for (int32_t n = 0; n < 2; ++n)
        QObject::connect(w.ctoptOffsetPosition[n], &QRadioButton::clicked, owner,
                         [n] { PositionOptionClicked(n); });
    QObject::connect(w.ctcmdPropertiesSetCustomDistance, &QPushButton::clicked, owner,
                     [] { SetCustomDistanceClick(); });

    // Scale, scale reference, bulge.
    QObject::connect(w.ctslidePropertiesScale, &QSlider::valueChanged, owner,
                     [](int v) { ScaleSliderChanged(v); });
    // The release ends a drag's undo step, which ScaleSliderChanged leaves open while the slider
    // is down.
    QObject::connect(w.ctslidePropertiesScale, &QSlider::sliderReleased, owner,
                     [] { ScaleSliderReleased(); });
    QObject::connect(w.ctcmdPropertiesSetScale, &QPushButton::clicked, owner,
                     [] { ApplyScaleEntry(); });
    entries->watch(w.ctneditPropertiesScale,
                   {[] { ApplyScaleEntry(); }, false, QStringLiteral("100")});
    for (int32_t n = 0; n < 2; ++n)
        QObject::connect(w.ctoptScaleReference[n], &QRadioButton::clicked, owner,
                         [n] { ScaleReferenceClicked(n); });
    QObject::connect(w.ctcmdPropertiesSetArcBulge, &QPushButton::clicked, owner,
                     [] { ApplyBulgeClick(); });
    entries->watch(w.txtBulge, {[] { ApplyBulgeClick(); }, false, QStringLiteral("0")});

    // Fill.
    for (int32_t n = 0; n < 2; ++n)
        QObject::connect(w.ctoptFilled[n], &QRadioButton::clicked, owner,
                         [n] { FilledOptionClicked(n); });
    QObject::connect(w.ctcmdPropertiesFillType, &QPushButton::clicked, owner,
                     [] { FillTypeClicked(); });
    QObject::connect(w.ctslideHatchScale, &QSlider::valueChanged, owner,
                     [](int v) { HatchScaleSliderChanged(v); });
    // A drag applies nothing while it moves, so its final position is applied here. The guard tag
    // skips the panel's own writes.
    QObject::connect(w.ctslideHatchScale, &QSlider::sliderReleased, owner, [] {
        QSlider *slider = W()->ctslideHatchScale;
        if (TagBusy(slider))
            return;
        ApplyHatchScalePosition(slider->value());
        if (CurrentEditTarget() == EditTarget::Selection)
            CurrentSelection().HatchScalePosition = slider->value();
        ReturnFocusToCanvas();
    });
    QObject::connect(w.ctcmdPropertiesSetHatchScale, &QPushButton::clicked, owner,
                     [] { ApplyHatchScaleEntry(); });
    entries->watch(w.ctnFillScale, {[] {
                                        ApplyHatchScaleEntry();
                                        ReturnFocusToCanvas();
                                    },
                                    false, QStringLiteral("0")});
    QObject::connect(w.ctcmdPropertiesSetHatchAngle, &QPushButton::clicked, owner, [] {
        ApplyHatchAngleEntry();
        ReturnFocusToCanvas();
    });
    entries->watch(w.ctnFillAngle, {[] {
                                        ApplyHatchAngleEntry();
                                        ReturnFocusToCanvas();
                                    },
                                    true, QStringLiteral("0")});
    QObject::connect(w.ctcmdPropertiesSetHatchAngleToZero, &QPushButton::clicked, owner, [] {
        FillAngleStep(0);
        ReturnFocusToCanvas();
    });
    // The Fill Angle bar starts with the first image set. Its buttons use the same codes as the
    // Rotate bar.
    SetBarImages(w.cttbFillAngle, false);
    for (int32_t i = 0; i < 7; ++i) {
        QToolButton *b = BarButton(w.cttbFillAngle, i);
        if (!b)
            continue;
        const int32_t button = rotateButtons[i];
        QObject::connect(b, &QToolButton::pressed, owner, [button] { FillAngleStep(button); });
        // Stopping the repeater ends the hold and runs its finish, which closes the held angle
        // step opened in FillAngleStep.
        QObject::connect(b, &QToolButton::released, owner, [repeat] {
            repeat->stop();
            ReturnFocusToCanvas();
        });
    }

    // Fonts and texts.
    QObject::connect(w.ctcomboPropertiesFontNames, &QComboBox::activated, owner,
                     [] { FontNameChosen(); });
    QObject::connect(w.ctcomboPropertiesFontSizes, &QComboBox::activated, owner,
                     [] { FontSizeChosen(); });
    for (int32_t k = 0; k < 4; ++k)
        QObject::connect(w.ctchkPropertiesFontOptions[k], &QCheckBox::clicked, owner,
                         [k] { FontOptionClicked(k); });
    for (int32_t n = 0; n < 3; ++n) {
        QObject::connect(w.ctoptPropertiesHJustify[n], &QRadioButton::clicked, owner,
                         [n] { AlignmentClicked(true, n); });
        QObject::connect(w.ctoptPropertiesVJustify[n], &QRadioButton::clicked, owner,
                         [n] { AlignmentClicked(false, n); });
    }
    // The plain-text box signals every change of its text, including the panel's own writes, which
    // TextInputChanged skips because the panel writes with the box disabled. The line edit signals
    // only user edits.
    QObject::connect(w.txtPropertiesDimensionTextInput0, &QPlainTextEdit::textChanged, owner,
                     [] { TextInputChanged(W()->txtPropertiesDimensionTextInput0); });
    QObject::connect(w.txtPropertiesDimensionTextInput1, &QLineEdit::textEdited, owner,
                     [] { TextInputChanged(W()->txtPropertiesDimensionTextInput1); });
    QObject::connect(w.ctcmdPropertiesDimensionApplyChanges, &QPushButton::clicked, owner,
                     [] { ApplyTextChangesClick(); });
    for (int32_t n = 0; n < 2; ++n)
        QObject::connect(w.ctoptPropertiesDimensionDisplay[n], &QRadioButton::clicked, owner,
                         [n] { DimensionDisplayClicked(n); });

    // The Rotate bar's images follow the stored turning direction: a negative direction shows the
    // reversed set.
    SetBarImages(w.cttbRotate, RotateDirection() < 0);
}
