// The controls of the properties panel: the frame's tool bar, title, scroll bar and section
// container, and every section with its captions and tips, made hidden inside the container.
#pragma once

#include "properties/panelstack.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QToolBar;
class RulerSection;
class CircuitGeneralSection;
class CircuitInfoSection;
namespace engine {
class DrawingView;
}

// Twips (1/1440 inch) of the sections' design at 96 dpi: 15 twips to a pixel.
constexpr int32_t TwipsToPixels(int32_t twips)
{
    return twips / 15;
}
constexpr int32_t PixelsToTwips(int32_t pixels)
{
    return pixels * 15;
}

// One label row: caption, value, main button and its quick-value buttons (element 0 of the
// extra array is the invisible template).
struct PanelLabelRow
{
    QLabel *lblPropertiesLabelCaption = nullptr;
    QLabel *lblPropertiesLabelText = nullptr;
    QPushButton *ctcmdPropertiesLabelButton = nullptr;
    std::vector<QPushButton *> Extra; // ctcmdPropertiesLabelButtonExtra<row>
};

struct PanelColorRow
{
    QLabel *lblPropertiesColorCaption = nullptr;
    QFrame *picPropertiesColors = nullptr;
    QPushButton *ctcmdPropertiesColors = nullptr;
};

class PropertiesPanelWidgets
{
public:
    // Builds everything inside `frame` (picProperties).
    explicit PropertiesPanelWidgets(QWidget *frame);

    QWidget *picProperties;
    QWidget *picPropertiesToolBar;
    QToolBar *ctToolBarProperties;
    QAction *MainPropertiesButton; // button 1
    QWidget *picPropertiesTitle;
    QLabel *lblPropertiesTitle;
    QWidget *picvscrollProperties;
    QScrollBar *vscrollProperties;
    QWidget *Container; // picPropertiesGeneral(22)

    // The section widget of each section.
    std::map<PanelSection, QWidget *> Sections;
    QWidget *section(PanelSection s) const;

    // Scale
    QLabel *lblScaleCaption[2];
    QLabel *ctlblScale;
    QSlider *ctslidePropertiesScale;
    QPushButton *ctcmdPropertiesSetScale;
    QDoubleSpinBox *ctneditPropertiesScale;
    // Position
    QLabel *lblPositionCaption;
    QToolBar *cttbPosition;
    QRadioButton *ctoptOffsetPosition[2];
    QLabel *ctlblCustomDistance;
    QPushButton *ctcmdPropertiesSetCustomDistance;
    // Arc bulge
    QLabel *lblBulgeCaption[2];
    QLabel *lblBulge;
    QLineEdit *txtBulge;
    QPushButton *ctcmdPropertiesSetArcBulge;
    // Line style and width
    QLabel *lblPropertiesLineStyleCaption[2];
    engine::DrawingView *vdLineStyleSample;
    QPushButton *ctcmdPropertiesPenStyle;
    QLabel *lblPropertiesLineWidthCaption;
    QComboBox *ctcomboLineSize;
    // Rotation
    QLabel *lblRotateCaption[3];
    QLabel *ctlblRotate;
    QToolBar *cttbRotate;
    QPushButton *ctcmdPropertiesResetAngleToZero;
    QPushButton *ctcmdPropertiesSetRotation;
    QDoubleSpinBox *ctneditRotate;
    QWidget *picPropertiesRKeyRotate;
    QRadioButton *ctoptRKeyRotate[6];
    // Fill scale, filled, fill type, fill angle
    QLabel *lblFillScaleCaption[2];
    QLabel *ctlblHatchScale;
    QSlider *ctslideHatchScale;
    QPushButton *ctcmdPropertiesSetHatchScale;
    QSpinBox *ctnFillScale;
    QRadioButton *ctoptFilled[2];
    QLabel *lblPropertiesFillTypeCaption;
    QLabel *lblPropertiesFillTypeName;
    QPushButton *ctcmdPropertiesFillType;
    QLabel *lblFillAngleCaption[2];
    QLabel *ctlblHatchAngle;
    QToolBar *cttbFillAngle;
    QPushButton *ctcmdPropertiesSetHatchAngleToZero;
    QPushButton *ctcmdPropertiesSetHatchAngle;
    // Takes any number with two decimals, so that an angle out of range reaches its check.
    QDoubleSpinBox *ctnFillAngle;
    // Inventory
    QLabel *lblPropertiesdbInfoMainLabel;
    QToolBar *cttbPropertiesAdditionalInventory;
    QPushButton *ctcmdPropertiesdbInfo;
    QPushButton *ctcmdPropertiesdbInfoEdit;
    QLabel *lblMixedItemMessage;
    // Page information
    std::array<QLabel *, 20> lblPropertiesMainPageInfo{};
    QLabel *lblPageCount[3]; // rows, columns, and the pages they make beside "Page Count:"
    QPushButton *ctcmdPropertiesMainPageInfo;
    QPushButton *ctcmdSetPageCount;
    // Font
    QLabel *lblPropertiesFontCaption[6] = {}; // 3 is not used
    QComboBox *ctcomboPropertiesFontNames;
    QComboBox *ctcomboPropertiesFontSizes;
    QCheckBox *ctchkPropertiesFontOptions[4];
    QWidget *picPropertiesHJustify;
    QWidget *picPropertiesVJustify;
    QRadioButton *ctoptPropertiesHJustify[3];
    QRadioButton *ctoptPropertiesVJustify[3];
    // Dimension text
    QLabel *lblPropertiesTextInputCaption;
    QPushButton *ctcmdPropertiesDimensionApplyChanges;
    QPlainTextEdit *txtPropertiesDimensionTextInput0;
    QLineEdit *txtPropertiesDimensionTextInput1;
    QRadioButton *ctoptPropertiesDimensionDisplay[2];
    // Layer control, text opaque, library organizer, command button, Smart Block
    QCheckBox *ctchkLayerControl[3];
    QRadioButton *ctoptOpaque[2];
    QLabel *lblPropertiesLibraryOrganizer;
    QComboBox *ctComboLibraryOrganizer[7] = {}; // 1 .. 6
    QPushButton *cmdPropertiesCommandButton;
    QLabel *lblPropertiesBuildingBlockText[2];
    QPushButton *ctcmdPropertiesBuildingBlockInfo;
    // Scale reference, scale ratio
    QRadioButton *ctoptScaleReference[2];
    QLabel *lblPropertiesScaleRatioCaption[5] = {}; // 2 is not used
    QLabel *lblScaleRatio;
    QPushButton *ctcmdPropertiesScaleRatio;
    QPushButton *ctcmdPropertiesScaleRatioCalculator;
    QWidget *picPropertiesScaleRatioCalculator;
    QLabel *lblPropertiesScaleRatioCalculatorText;
    // Wall dimension option
    QRadioButton *ctoptDimension[3];
    // Pen size
    QSlider *ctslideSymbolsPointSize;
    // Colour rows and label rows
    std::array<PanelColorRow, 4> ColorRows;
    std::array<PanelLabelRow, 3> LabelRows;

    // Sections that other layers make and the panel places.
    QPointer<RulerSection> Ruler;
    QPointer<CircuitGeneralSection> CircuitGeneral;
    QPointer<CircuitInfoSection> CircuitInfo;
    QPointer<QWidget> BackgroundImage;

    // Every section picture box and the frame's own parts (focus goes back to the canvas).
    std::vector<QWidget *> FocusReturners() const;

    // Puts controls after every other control in the window's tab order.
    void MoveToEndOfTabOrder(std::initializer_list<QWidget *> controls);
    // Makes extra quick-value button `index` (1 and up) of a label row; its template is 0.
    QPushButton *MakeExtraButton(int32_t row);
    // Told of every quick-value button made, so the frame can connect its click.
    std::function<void(QPushButton *, int32_t row)> ExtraButtonMade;

private:
    void BuildFrame(QWidget *frame);
    QWidget *MakeSection(PanelSection s, int32_t height);

    QWidget *m_lastInTabOrder = nullptr;
};

// The guard tag of a control: while set, its change handler ignores changes.
void SetControlTag(QObject *control, const QString &tag);
QString ControlTag(const QObject *control);
// Gives every shown caption of a section (or a group of its controls) the width it needs: a
// caption that grew moves its neighbours right and the controls under it down, one that would
// reach past the panel's shown width wraps there where it can, and the section grows to hold it.
void FitControlsToCaptions(QWidget *section, int visibleWidth);
// The width of the panel that shows sections.
int PanelShownWidth();
// Selects a radio button of a group, or clears every button of the group (index -1).
void SelectOption(QRadioButton *const *options, int32_t count, int32_t index);
