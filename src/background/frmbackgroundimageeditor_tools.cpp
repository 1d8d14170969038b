// The Background Image Editor's tool bars (position, align, size, rotate, zoom), its number
// entries, and the mouse modes on its canvas (move, grip resize, Ctrl+R turn, wheel zoom).
#include "background/backgroundimages.h"
#include "background/frmbackgroundimageeditor.h"
#include "core/frmcustomsymbolsize.h"
#include "core/messagebox.h"
#include "core/textroutines.h"
#include "platform/engine/figures.h"
#include "platform/engine/imagetable.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString RotateTipEnd = QStringLiteral("   (Ctrl + R + Left Mouse Button To Use Your Mouse)");

// Rotate button captions for the positive and the negative direction.
QString rotateCaption(int button, int direction)
{
    // Maps a step button 1 to 6 onto its angle, so the caller must pass 1 to 6. A negative
    // direction gets the clockwise arrow and any other the anticlockwise one; for example, button
    // 3 with direction -1 gives "↻22.5°".
    static const char *const steps[] = {"1°", "15°", "22.5°", "45°", "90°", "180°"};
    return (direction < 0 ? QStringLiteral("↻") : QStringLiteral("↺")) +
           QString::fromUtf8(steps[button - 1]);
}

// When a measurement override is set, it answers instead of the dialog. Otherwise the custom-size
// dialog runs modally over the active window, and a cancel comes back as no value rather than as
// the entry's last number.
std::optional<double> askMeasurement(int32_t setupType, double initial)
{
    if (BackgroundImageEditorMeasurementOverride())
        return BackgroundImageEditorMeasurementOverride()(setupType, initial);
    frmCustomSymbolSize dialog(QApplication::activeWindow());
    dialog.Setup(setupType, 0, 0, 0, false, initial, 0, 0, 1, 99, -999999, -999999, QString(),
                 QString(), 0, QString());
    dialog.exec();
    if (dialog.PRV_Canceled)
        return std::nullopt;
    return dialog.PRV_ReturnValue0;
}

} // namespace

QToolButton *frmBackgroundImageEditor::addTool(QToolBar *bar, const QString &text,
                                               const QString &tip)
{
    auto *button = new QToolButton(bar);
    button->setText(text);
    button->setToolTip(tip);
    // The button takes no focus, so clicking a tool leaves keyboard input, including the R key
    // used for mouse turning, on the canvas.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(30, 26);
    bar->addWidget(button);
    // Releasing a tool-bar button gives the keyboard back to the canvas.
    connect(button, &QToolButton::released, this, [this] { VDPro1->setFocus(); });
    return button;
}

// The timer belongs to the button and is one-shot, so each repeat schedules the next one. Because
// the repeat delay is a function, it is evaluated again before every repeat, which lets the rotate
// buttons follow the current direction and step.
void frmBackgroundImageEditor::holdRepeats(QAbstractButton *button,
                                           std::function<bool(bool first)> action, int firstDelayMs,
                                           std::function<int()> repeatDelayMs)
{
    auto *timer = new QTimer(button);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(button, &QAbstractButton::pressed, this, [button, timer, action, firstDelayMs] {
        timer->stop();
        // A press on a disabled button does nothing. Only the press's own result decides whether
        // repeating starts; a false return, such as no image, ends the hold after one step.
        if (!button->isEnabled())
            return;
        if (action(true))
            timer->start(firstDelayMs);
    });
    connect(timer, &QTimer::timeout, this, [button, timer, action, repeatDelayMs] {
        // A timeout that arrives after release, or after the button lost its down state, does no
        // work. The timer restarts only while the button is still held.
        if (!button->isDown())
            return;
        action(false);
        if (button->isDown())
            timer->start(repeatDelayMs());
    });
    // Release stops any pending repeat. A later press restarts the cycle from the first, longer
    // delay.
    connect(button, &QAbstractButton::released, timer, &QTimer::stop);
}

void frmBackgroundImageEditor::buildToolBars()
{
    auto bar = [this](const char *name) {
        auto *b = new QToolBar(this);
        b->setObjectName(QLatin1String(name));
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    // Position and size holds repeat at the same fixed pace. Rotate and zoom supply their own
    // delays.
    const auto fixedDelay = [] { return HeldRepeatDelayMs; };

    cttbBackgroundImagePosition = bar("cttbBackgroundImagePosition");
    const char *const moves[4][2] = {
        {"◀", "Move Left"}, {"▶", "Move Right"}, {"▲", "Move Up"}, {"▼", "Move Down"}};
    // Button i runs MoveImage(i + 1), giving 1 left, 2 right, 3 up and 4 down, in the order of the
    // tips. Returning whether an image exists keeps a press on an empty page from repeating.
    for (int i = 0; i < 4; ++i) {
        QToolButton *b = addTool(cttbBackgroundImagePosition, QString::fromUtf8(moves[i][0]),
                                 QLatin1String(moves[i][1]));
        PositionButtons[size_t(i)] = b;
        holdRepeats(
            b,
            [this, i](bool) {
                MoveImage(i + 1);
                return Image() != nullptr;
            },
            HeldFirstDelayMs, fixedDelay);
    }

    cttbAlign = bar("cttbAlign");
    const char *const aligns[5][2] = {{"↙", "Align To Lower Left Page Corner"},
                                      {"↖", "Align To Upper Left Page Corner"},
                                      {"↗", "Align To Upper Right Page Corner"},
                                      {"↘", "Align To Lower Right Page Corner"},
                                      {"◎", "Align To Page Center"}};
    for (int i = 0; i < 5; ++i) {
        QToolButton *b =
            addTool(cttbAlign, QString::fromUtf8(aligns[i][0]), QLatin1String(aligns[i][1]));
        AlignButtons[size_t(i)] = b;
        // The align buttons act once per press and never repeat. Their codes 1 to 5 follow the tip
        // order: the lower-left, upper-left, upper-right and lower-right corners, then the centre.
        connect(b, &QToolButton::pressed, this, [this, i] { AlignImage(i + 1); });
    }

    cttbBackgroundImageSize = bar("cttbBackgroundImageSize");
    const char *const sizes[5][2] = {{"+", "Increase The Image's Height/Width Proportionally"},
                                     {"−", "Decrease The Image's Height/Width Proportionally"},
                                     {"", ""},
                                     {"↔", "Set The Image Width To The Page Work Area Width"},
                                     {"↕", "Set The Image Height To The Page Work Area Height"}};
    // Index 2 becomes a tool-bar separator, and SizeButtons[2] stays null. Callers must skip that
    // slot.
    for (int i = 0; i < 5; ++i) {
        if (i == 2) {
            cttbBackgroundImageSize->addSeparator();
            continue;
        }
        QToolButton *b = addTool(cttbBackgroundImageSize, QString::fromUtf8(sizes[i][0]),
                                 QLatin1String(sizes[i][1]));
        SizeButtons[size_t(i)] = b;
        // Only grow and shrink repeat while held. Their lambda always returns true, so a hold
        // keeps stepping even when a step changed nothing; the fit buttons, codes 4 and 5, act
        // once.
        if (i < 2)
            holdRepeats(
                b, [this, i](bool first) { return SizeImage(i + 1, first) || true; },
                HeldFirstDelayMs, fixedDelay);
        else
            connect(b, &QToolButton::pressed, this, [this, i] { SizeImage(i + 1, true); });
    }

    cttbBackgroundImageRotate = bar("cttbBackgroundImageRotate");
    // Indexes 0 to 5 are the angle steps, 6 is a separator (RotateButtons[6] stays null), and 7
    // flips the direction.
    for (int i = 0; i < 8; ++i) {
        if (i == 6) {
            cttbBackgroundImageRotate->addSeparator();
            continue;
        }
        if (i == 7) {
            QToolButton *b = addTool(cttbBackgroundImageRotate, QStringLiteral("⇄"),
                                     QStringLiteral("Change The Rotation Direction For The "
                                                    "Controls"));
            RotateButtons[7] = b;
            // The new direction is the opposite of the current one: a positive direction passes
            // true, which sets it to -1, and a negative one passes false, which sets it to 1.
            connect(b, &QToolButton::pressed, this,
                    [this] { SetRotationDirection(m_direction > 0); });
            continue;
        }
        static const char *const names[] = {"1°", "15°", "22.5°", "45°", "90°", "180°"};
        const QString tip = i == 0 ? QStringLiteral("Rotate By 1°")
                                   : QStringLiteral("Rotate To The Next ") +
                                         QString::fromUtf8(names[i]) + QStringLiteral(" Position");
        QToolButton *b =
            addTool(cttbBackgroundImageRotate, rotateCaption(i + 1, 1), tip + RotateTipEnd);
        RotateButtons[size_t(i)] = b;
        // The step is read from m_direction at each press and repeat, so flipping the direction
        // mid-session takes effect on the next step. The type -1 marks a button rotation, as
        // opposed to the 0 used for a typed angle.
        holdRepeats(
            b,
            [this, i](bool) {
                RotateImage(RotateButtonStep(i + 1, m_direction), -1);
                return Image() != nullptr;
            },
            RotateFirstDelayMs,
            [this, i] {
                // The repeat delay depends on the current step. It is scaled by 1000, rounded to
                // whole milliseconds, and held to at least 1 ms so the timer never fires with zero
                // delay.
                return std::max(
                    1, int(RotateRepeatDelay(RotateButtonStep(i + 1, m_direction)) * 1000 + 0.5));
            });
    }

    cttbZoom = bar("cttbZoom");
    const char *const zooms[4][2] = {
        {"+", "Zoom In"}, {"−", "Zoom Out"}, {"▣", "Zoom Extents"}, {"↶", "Zoom Previous"}};
    for (int i = 0; i < 4; ++i) {
        QToolButton *b =
            addTool(cttbZoom, QString::fromUtf8(zooms[i][0]), QLatin1String(zooms[i][1]));
        ZoomButtons[size_t(i)] = b;
        // ZoomView receives the hold's first flag as keepView. Only the press stores the Zoom
        // Previous view, so after a long hold Previous returns to the view from before the hold,
        // not to one step back.
        if (i < 2)
            holdRepeats(
                b, [this, i](bool first) { return ZoomView(i + 1, first); }, ZoomFirstDelayMs,
                [] { return ZoomRepeatDelayMs; });
        else
            connect(b, &QToolButton::pressed, this, [this, i] { ZoomView(i + 1, true); });
    }
    // Zoom Previous starts disabled and is enabled only once ZoomView stores a view.
    ZoomButtons[3]->setEnabled(false);
}

// Without an image, nothing changes and the labels are not refreshed. Every tool and mouse edit
// passes through here, so the labels always follow the placement.
void frmBackgroundImageEditor::applyPlacement(const ImagePlacement &placement)
{
    engine::ImageFigure *image = Image();
    if (!image)
        return;
    ApplyPlacement(*image, placement);
    refreshLabels();
}

void frmBackgroundImageEditor::MoveImage(int32_t direction)
{
    engine::ImageFigure *image = Image();
    if (!image)
        return;
    ImagePlacement p = PlacementOf(*image);
    // The offset is scaled by the canvas pixel size, so each step moves the image by a constant
    // amount on screen whatever the zoom.
    p.Insertion += MoveOffset(direction, VDPro1->PixelSize());
    applyPlacement(p);
}

void frmBackgroundImageEditor::AlignImage(int32_t button)
{
    engine::ImageFigure *image = Image();
    if (!image)
        return;
    ImagePlacement p = PlacementOf(*image);
    const QPointF d =
        AlignOffset(button, PlacementBox(p), m_state.PageRectangle, m_state.FloorPlanInfo);
    // A zero offset means the image already sits at the target, so nothing is written back.
    if (d.isNull())
        return;
    p.Insertion += d;
    applyPlacement(p);
}

bool frmBackgroundImageEditor::SizeImage(int32_t button, bool first)
{
    engine::ImageFigure *image = Image();
    if (!image)
        return false;
    ImagePlacement p = PlacementOf(*image);
    bool changed = false;
    switch (button) {
    case 1:
    case 2:
        // The proportion of the start of the hold is kept.
        if (first)
            m_sizeRatio = p.Width != 0 ? p.Height / p.Width : 1;
        changed =
            SizeStep(p, m_sizeRatio, button == 1 ? VDPro1->PixelSize() : -VDPro1->PixelSize());
        break;
    case 4:
        changed = FitToWorkWidth(p, m_state.FloorPlanInfo);
        break;
    case 5:
        changed = FitToWorkHeight(p, m_state.FloorPlanInfo);
        break;
    // Code 3 is the separator slot, and other values land here; they report no change.
    default:
        break;
    }
    if (changed)
        applyPlacement(p);
    return changed;
}

void frmBackgroundImageEditor::RotateImage(double degreeValue, int32_t rotationType)
{
    engine::ImageFigure *image = Image();
    if (!image)
        return;
    ImagePlacement p = PlacementOf(*image);
    // The target angle comes from the current rotation, the requested value and the rotation type
    // together. The placement is then turned to that absolute angle.
    RotatePlacementTo(p, RotateTargetDegrees(p.Rotation, degreeValue, rotationType));
    applyPlacement(p);
}

void frmBackgroundImageEditor::SetRotationDirection(bool negative)
{
    m_direction = negative ? -1 : 1;
    // Only the six step buttons carry a direction arrow. The flip button's caption stays fixed.
    for (int i = 0; i < 6; ++i)
        RotateButtons[size_t(i)]->setText(rotateCaption(i + 1, m_direction));
}

bool frmBackgroundImageEditor::ZoomView(int32_t command, bool keepView)
{
    auto keep = [this] {
        PreviousView = {VDPro1->ViewCenter(), VDPro1->ViewSize()};
        ZoomButtons[3]->setEnabled(true);
    };
    switch (command) {
    case 1:
    case 2:
        // When the view is already at its zoom limit, nothing happens and false is returned. A
        // held zoom button then stops repeating.
        if (!CanZoom(command, VDPro1->PixelSize()))
            return false;
        if (keepView)
            keep();
        VDPro1->ZoomScale(command == 1 ? ZoomFactor : 1 / ZoomFactor);
        return true;
    case 3: {
        const View before{VDPro1->ViewCenter(), VDPro1->ViewSize()};
        VDPro1->ZoomExtents();
        // Zoom Extents stores the previous view only when the view size actually changed. Pressing
        // it twice therefore leaves Previous pointing at the view before the first press.
        if (VDPro1->ViewSize() != before.Size) {
            PreviousView = before;
            ZoomButtons[3]->setEnabled(true);
        }
        return true;
    }
    case 4: {
        if (!(PreviousView.Size > 0))
            return false;
        const View now{VDPro1->ViewCenter(), VDPro1->ViewSize()};
        VDPro1->setViewCenter(PreviousView.Centre);
        VDPro1->setViewSize(PreviousView.Size);
        // The current view is swapped into PreviousView. Pressing Zoom Previous again returns to
        // the view it just left.
        PreviousView = now;
        VDPro1->Redraw();
        return true;
    }
    default:
        return false;
    }
}

void frmBackgroundImageEditor::SetDegrees()
{
    bool ok = false;
    const double degrees = cteditBackgroundImageRotate->text().trimmed().toDouble(&ok);
    // Text that does not parse, such as "abc" or an empty entry, gets the same message as an angle
    // out of range. Focus goes back to the entry so the value can be corrected.
    if (!ok || !ValidRotateDegrees(degrees)) {
        ShowMessage(QStringLiteral("Valid angles are -359.99 to 359.99."), MsgFlags::Information,
                    QStringLiteral("Valid Angles"));
        cteditBackgroundImageRotate->setFocus();
        return;
    }
    // Type 0 marks a typed angle, so the value is handed on as entered rather than as a button
    // step.
    RotateImage(degrees, 0);
    VDPro1->setFocus();
}

void frmBackgroundImageEditor::SetCustomWidth()
{
    engine::ImageFigure *image = Image();
    if (!image)
        return;
    // Image() is read again after the modal dialog, and a missing image then ends the call. A
    // cancelled entry or a value that is not above zero leaves the image as it was.
    const std::optional<double> value = askMeasurement(22, image->width());
    if (!value || !(*value > 0) || !(image = Image()))
        return;
    ImagePlacement p = PlacementOf(*image);
    // The aspect ratio is kept: a width of 200 and a height of 100, given a new width of 300, give
    // a height of 150. A zero width leaves the height unchanged.
    p.Height = p.Width > 0 ? p.Height / p.Width * *value : p.Height;
    p.Width = *value;
    applyPlacement(p);
}

void frmBackgroundImageEditor::SetCustomHeight()
{
    engine::ImageFigure *image = Image();
    if (!image)
        return;
    const std::optional<double> value = askMeasurement(23, image->height());
    if (value && *value > 0 && (image = Image())) {
        ImagePlacement p = PlacementOf(*image);
        // This mirrors SetCustomWidth: a height of 100 and a width of 200, given a new height of
        // 50, give a width of 100.
        p.Width = p.Height > 0 ? p.Width / p.Height * *value : p.Width;
        p.Height = *value;
        applyPlacement(p);
    }
    // The canvas regains focus on every path after the dialog, including a cancel.
    VDPro1->setFocus();
}

// ---- Mouse modes ----------------------------------------------------------------------------

bool frmBackgroundImageEditor::eventFilter(QObject *watched, QEvent *event)
{
    // R is tracked only while the canvas has the keys. Auto-repeat events are ignored, so a held
    // key reads as pressed until its real release.
    if (watched == VDPro1 &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_R && !key->isAutoRepeat())
            m_rHeld = event->type() == QEvent::KeyPress;
    }
    // Losing focus clears the flag, because the R release may then go to another widget.
    if (watched == VDPro1 && event->type() == QEvent::FocusOut)
        m_rHeld = false;
    return QDialog::eventFilter(watched, event);
}

void frmBackgroundImageEditor::onMouseDown(int button, int shift, double x, double y, bool &cancel)
{
    engine::ImageFigure *image = Image();
    // A press during a running mode is ignored. Only one mode runs until the mouse is released.
    if (!image || m_mode != 0)
        return;
    const QPointF at(x, y);
    const int grip = VDPro1->GripAt(*image, at);
    // The press must land on a grip or on the image within the pick tolerance. Otherwise the
    // canvas handles it as usual.
    if (grip < 0 && !image->hitTest(at, VDPro1->PickTolerance()))
        return;
    const bool ctrl = (shift & engine::ShiftState::Ctrl) != 0;
    // Either the tracked flag or a direct key-state query counts as R being held.
    const bool rHeld = m_rHeld || GETKEYSTATE(82) != 0;
    m_press = m_last = at;
    // Ctrl+R starts a turn with any mouse button, and the turn centres on the placement box.
    if (ctrl && rHeld) {
        m_mode = 3;
        m_turn.Begin(PlacementBox(PlacementOf(*image)).center(), at);
    } else if (grip < 0) {
        // A non-left press on the body returns without setting cancel, so the canvas still
        // receives it.
        if (button != engine::MouseButton::Left)
            return;
        m_mode = 1;
        // With Shift held, the axis lock is -1, which means locked but not yet decided. The first
        // move then chooses the axis.
        m_axisLock = (shift & engine::ShiftState::Shift) ? -1 : 0;
    } else {
        m_mode = 2;
        m_resized = false;
        const auto picture = image->definition();
        // The aspect is the picture's pixel width over its pixel height. It is 0 when there is no
        // picture or the height is zero.
        const double aspect = picture && picture->pixelHeight() > 0
                                  ? double(picture->pixelWidth()) / picture->pixelHeight()
                                  : 0;
        m_resize.Begin(PlacementOf(*image), grip, aspect);
        // Grips are hidden while dragging and shown again on release.
        image->setShowGrips(false);
    }
    cancel = true;
}

void frmBackgroundImageEditor::onMouseMove(int, int, double x, double y, bool &cancel)
{
    if (m_mode == 0)
        return;
    // Mouse moves are consumed for as long as a mode runs, even when the point is unchanged or the
    // image is gone.
    cancel = true;
    QPointF at(x, y);
    if (at == m_last)
        return;
    engine::ImageFigure *image = Image();
    if (!image)
        return;
    if (m_mode == 1) {
        // The lock is decided from the press point and the first moved point. Later moves keep
        // that axis until release.
        if (m_axisLock == -1)
            m_axisLock = DecideAxisLock(m_press, at);
        at = ApplyAxisLock(m_axisLock, m_last, at);
        if (at == m_last)
            return;
        ImagePlacement p = PlacementOf(*image);
        // The image moves by the change since the last point, not since the press. Each move adds
        // only its own step.
        p.Insertion += at - m_last;
        m_last = at;
        applyPlacement(p);
    } else if (m_mode == 2) {
        m_last = at;
        m_resized = true;
        // During a resize the image itself is not changed. Only the resizer's placement changes,
        // and it is written to the image on release.
        const ImagePlacement &p = m_resize.MoveTo(at);
        // The band and the new outline show over the drawing; the image takes them at release.
        endResizePreview();
        const auto band = m_resize.Band().GetFigureOutline();
        const auto outline = PlacementCorners(p);
        QPolygonF bandPoly(QVector<QPointF>(band.begin(), band.end()));
        QPolygonF imagePoly({outline[0], outline[1], outline[2], outline[3]});
        m_overlay.push_back(
            VDPro1->overlay().AddPolyline(bandPoly, true, Qt::black, engine::PenStyles::Guide));
        m_overlay.push_back(VDPro1->overlay().AddPolyline(imagePoly, true, QColor(0, 120, 215),
                                                          engine::PenStyles::Solid, 2));
        // A temporary figure carries the preview placement, so the size and position labels show
        // the new values before the image changes.
        engine::ImageFigure preview;
        ApplyPlacement(preview, p);
        SetSizeLabel(&preview);
        SetPositionLabel(&preview);
    } else if (m_mode == 3) {
        m_last = at;
        const double turn = m_turn.MoveTo(at);
        // A move that yields no turn leaves the image untouched.
        if (turn != 0) {
            ImagePlacement p = PlacementOf(*image);
            RotatePlacementBy(p, turn, m_turn.Centre());
            applyPlacement(p);
        }
    }
}

void frmBackgroundImageEditor::onMouseUp(int, int, double, double, bool &cancel)
{
    // With no mode running, only the cursor is refreshed and the release goes on to the canvas.
    if (m_mode == 0) {
        RefreshMouseCursor();
        return;
    }
    cancel = true;
    // The mode is cleared first, so a later move or press sees no running mode.
    const int mode = std::exchange(m_mode, 0);
    engine::ImageFigure *image = Image();
    if (mode == 2) {
        endResizePreview();
        if (image) {
            // A click on a grip that never moved leaves the placement as it was.
            if (m_resized)
                ApplyPlacement(*image, m_resize.Result());
            image->setHighLight(engine::DisplayState::Selected);
            image->setShowGrips(true);
        }
        refreshLabels();
    }
    VDPro1->Redraw();
    RefreshMouseCursor();
}

// Removes every overlay item the preview added and forgets their ids. Calling it with nothing
// shown does nothing.
void frmBackgroundImageEditor::endResizePreview()
{
    if (!VDPro1)
        return;
    for (int id : m_overlay)
        VDPro1->overlay().Remove(id);
    m_overlay.clear();
}

void frmBackgroundImageEditor::onWheel(int delta, int, double, double, bool &cancel)
{
    cancel = true;
    // A negative delta zooms in and a positive one zooms out; a zero delta does nothing. keepView
    // is false, so wheel zooming never changes the view Zoom Previous returns to.
    if (delta < 0)
        ZoomView(1, false);
    else if (delta > 0)
        ZoomView(2, false);
}
