// The Background Image Editor: the modal window in which a floor-plan page's background image is
// lined up with the page. Its canvas shows the page's drawing as a locked reference over the
// full source image, which tool bars, entries and the mouse move, size and turn; Ok clips and
// hands the image back to the caller.
#pragma once

#include "background/backgroundimageeditorstate.h"
#include "background/imageeditorgeometry.h"
#include "core/formplacement.h"

#include <QDialog>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;
class QToolBar;
class QToolButton;

namespace engine {
class DrawingView;
class ImageFigure;
} // namespace engine

inline const QString BackgroundImageEditorSection = QStringLiteral("Background Image Editor");

// The editor's measurement entries (Set Custom Width/Height): setup type, initial value ->
// the value typed, or none when cancelled. Tests replace it; empty uses the program's dialog.
using EditorMeasurementAsk = std::function<std::optional<double>(int32_t, double)>;
EditorMeasurementAsk &BackgroundImageEditorMeasurementOverride();

class frmBackgroundImageEditor : public QDialog
{
    Q_OBJECT
public:
    explicit frmBackgroundImageEditor(BackgroundImageEditorState &state, QWidget *parent = nullptr);
    ~frmBackgroundImageEditor() override;

    // Prepares the window for a floor-plan page; the caller then shows it modally.
    void Setup(int32_t pageNumber);
    void GetRegistryInfo();
    void SaveRegistryInfo();
    void SetControls();
    void SetAngleLabel(const engine::ImageFigure *image);
    void SetPositionLabel(const engine::ImageFigure *image);
    void SetSizeLabel(const engine::ImageFigure *image);
    void SetOKButton();
    void SetDPIControl(int32_t dpi);
    void SetViewCheckboxes();
    void ShowProgressLabel(bool show, const QString &text = QString(), int32_t width = 0,
                           int32_t height = 0);
    // The page's image in the editor document, or null.
    engine::ImageFigure *Image() const;

    // Tool actions (as the tool bars run them).
    void MoveImage(int32_t direction);
    void AlignImage(int32_t button);
    bool SizeImage(int32_t button, bool first);
    void RotateImage(double degreeValue, int32_t rotationType);
    void SetRotationDirection(bool negative);
    int32_t RotationDirection() const { return m_direction; }
    // 1 in, 2 out, 3 extents, 4 previous; false when nothing happened.
    bool ZoomView(int32_t command, bool keepView);
    void SetDegrees();
    void SetCustomWidth();
    void SetCustomHeight();
    void RemoveImage();

    BackgroundImageEditorState &State() { return m_state; }

    int32_t PageNumber = 0, PageColumn = 0, PageRow = 0;
    bool ImageIncluded = false;
    FormPlacement Placement; // remembered in the editor's section, in twips
    // The view Zoom Previous returns to (view size 0: none).
    struct View
    {
        QPointF Centre;
        double Size = 0;
    } PreviousView;

    engine::DrawingView *VDPro1 = nullptr;
    QToolBar *cttbZoom = nullptr, *cttbBackgroundImagePosition = nullptr, *cttbAlign = nullptr,
             *cttbBackgroundImageSize = nullptr, *cttbBackgroundImageRotate = nullptr;
    std::array<QToolButton *, 4> ZoomButtons{}, PositionButtons{};
    std::array<QToolButton *, 5> AlignButtons{}, SizeButtons{}; // SizeButtons[2]: separator
    std::array<QToolButton *, 8> RotateButtons{};               // RotateButtons[6]: separator
    QPushButton *ctcmdBackgroundImageBrowse = nullptr, *ctcmdBackgroundImageClear = nullptr,
                *ctcmdBackgroundImageSetWidth = nullptr, *ctcmdBackgroundImageSetHeight = nullptr,
                *ctcmdBackgroundImageRotateSetDegrees = nullptr;
    QLineEdit *cteditBackgroundImageRotate = nullptr;
    QLabel *lblFileName = nullptr, *lblAngle = nullptr;
    std::array<QLabel *, 2> lblPosition{},
        lblSize{}; // values after "Left:"/"Top:", "Width:"/"Height:"
    std::array<QRadioButton *, 5> ctoptBackgroundImageDPI{};
    std::array<QCheckBox *, 6> ctchkBackgroundImageLayers{};
    std::array<QPushButton *, 2> Command1{}; // Ok, Cancel
    QFrame *picProgressLabel = nullptr;
    QLabel *lblProgressLabel = nullptr;
    QScrollArea *picProperties = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildWindow();
    QWidget *buildPanel();
    void buildToolBars();
    QToolButton *addTool(QToolBar *bar, const QString &text, const QString &tip);
    // A tool-bar button whose action runs on the press and again while it is held.
    void holdRepeats(QAbstractButton *button, std::function<bool(bool first)> action,
                     int firstDelayMs, std::function<int()> repeatDelayMs);
    void rememberPlacement();
    void refreshLabels();
    void applyPlacement(const ImagePlacement &placement);
    void dpiClicked(int index);
    void layerBoxClicked(int index);
    void okClicked();
    void browseClicked();
    void onMouseDown(int button, int shift, double x, double y, bool &cancel);
    void onMouseMove(int button, int shift, double x, double y, bool &cancel);
    void onMouseUp(int button, int shift, double x, double y, bool &cancel);
    void onWheel(int delta, int shift, double x, double y, bool &cancel);
    void endResizePreview();

    BackgroundImageEditorState &m_state;
    int32_t m_direction = 1;
    double m_sizeRatio = 1;
    bool m_activated = false;
    bool m_rHeld = false;
    // The running mouse mode: 0 none, 1 move, 2 resize, 3 turn.
    int m_mode = 0;
    int32_t m_axisLock = 0; // 0 free, -1 locked but undecided, 1 horizontal, 2 vertical
    QPointF m_press, m_last;
    ImageGripResize m_resize;
    ImageMouseTurn m_turn;
    bool m_resized = false;
    std::vector<int> m_overlay;
};
