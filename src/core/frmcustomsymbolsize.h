// The measurement input dialog: one or two lengths typed in any format the program reads
// (feet and inches, millimetres...), returned in inches; for a library symbol with a sample.
#pragma once

#include "core/textroutines.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace engine {
class Block;
class Document;
class DrawingView;
} // namespace engine

// What a setup type shows; nullptr for the types that set up nothing (4, 11, unknown).
struct MeasurementSetupType
{
    int32_t Type;
    const char *Caption; // nullptr: the caller's caption
    const char *Label;   // nullptr: the caller's labels
    const char *LeadIn;
    int32_t Ending;      // 1 to 4: the examples after the lead-in
    int32_t LabelWidth;  // twips
    int32_t WindowWidth; // twips (type 1: without a sample)
    bool InitialScaled;  // the initial value is shown divided by the scale factor
    bool AppliesLimits;
};
const MeasurementSetupType *FindMeasurementSetupType(int32_t type);
// The instructions of a setup type: lead-in, a double quote and the examples.
QString MeasurementInstructions(const MeasurementSetupType &type);
// Every category gives the symbol type 1.
int32_t GetSetupTypeFromCategories(int32_t mainCategory, int32_t subCategory, int32_t itemType);
// A typed length in inches, in single precision; 0 for an empty text or one that is no length.
double MeasurementTextToInches(const QString &text);
// Removes from the block every figure whose layer is not one of the comma-separated names
// (trimmed, any case), last to first; an empty list removes nothing. Returns how many went.
int32_t RemoveItemsInBlockByLayer(engine::Block &block, const QString &goodLayers);

// The project's length format and scale factor, which the dialog shows lengths in; filled by
// the program, empty (US defaults, no scaling) without a project.
std::function<LengthTextSettings()> &ProjectLengthSettingsSlot();
// The document of the sub-library panel, whose blocks give symbol samples; empty until the
// library panel exists.
std::function<const engine::Document *()> &SubLibraryPanelDocumentSlot();

class frmCustomSymbolSize : public QDialog
{
    Q_OBJECT
public:
    explicit frmCustomSymbolSize(QWidget *parent = nullptr);
    ~frmCustomSymbolSize() override;

    void Setup(int32_t setup_type, int32_t main_cat, int32_t sub_cat, int32_t item_type,
               bool scale_reference, double initial_value1, double initial_value2,
               double initial_value3, double min_value1, double max_value1, double min_value2,
               double max_value2, const QString &value1_label, const QString &value2_label,
               int32_t sublib_index, const QString &form_caption);

    bool PRV_Canceled = false;
    double PRV_ReturnValue0 = -999999;
    double PRV_ReturnValue1 = -999999;
    QString PRV_ReturnText;
    int32_t PRV_ReturnOptionBoxIndex = 0;

    QLabel *lblInstructions = nullptr;
    QFrame *Picture1 = nullptr;
    QLabel *Label1[9] = {};
    QLineEdit *Text1[3] = {};
    QRadioButton *Option1[2] = {};
    QRadioButton *ctoptScaleReference[2] = {};
    QFrame *picSampleDiagram = nullptr;
    engine::DrawingView *VDPro1 = nullptr;
    QLabel *lblSample = nullptr;
    QPushButton *Command1[2] = {}; // OK, Cancel

    bool HasSample() const { return m_hasSample; }
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void okClicked();
    QString formatted(double inches, bool divideByScale) const;
    bool loadSample(int32_t sublibIndex);
    void closeWindow();

    int32_t m_setupType = 0; // as passed
    int32_t m_type = 0;      // 0 replaced
    bool m_scaled = false;
    double m_lower[3] = {-999999, -999999, -999999};
    double m_upper[3] = {-999999, -999999, -999999};
    LengthTextSettings m_settings;
    bool m_hasSample = false;
};
