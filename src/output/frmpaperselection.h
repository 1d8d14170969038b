// The Paper Selection dialog: a generic paper of the paper table (with an editable size) or a
// printer's paper, its orientation and margins, with a sample of the page and its work area.
#pragma once

#include "document/pagesettings.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The values of one paper source (0 generic, 1 printer). Lengths in inches, sizes as in
// portrait; margins top, bottom, left, right.
struct PaperSourceValues
{
    QString PrinterName;
    QString PrinterPort;
    int32_t PaperIndex = 0;
    int32_t PaperBinNumber = 0;
    QString BinName;
    QString PaperName;
    int32_t Orientation = 1;
    float Width = 0, Height = 0;
    std::array<float, 4> Margins{}; // top, bottom, left, right
    float MinMarginX = 0, MinMarginY = 0;
};

// Where DrawPageExample puts the page in its area, in pixels.
struct PageExampleGeometry
{
    int DrawnWidth = 0, DrawnHeight = 0;
    int CenterX = 0, CenterY = 0;
    QRect Page;   // left, top, right, bottom as drawn
    QRect Margin; // the work-area frame
    QString WidthText, HeightText;
};
// The page of `pageWidth` x `pageHeight` inches (portrait; orientation 2 turns it) fitted into
// the area, with its work area and the work-area size texts (measurement 1: millimetres).
PageExampleGeometry ComputePageExample(int left, int top, int width, int height, double pageWidth,
                                       double pageHeight, int32_t measurementType,
                                       double marginLeft, double marginRight, double marginTop,
                                       double marginBottom, int32_t orientation);

// Whether a key typed into a size or margin box is taken: digits, backspace ('\b') and, in
// inches (units 0), one "."; never a third decimal or a value above 99.99 inches or 9999
// millimetres. `caret` is the cursor position, the selection is replaced by the key.
bool FilterNumberKey(const QString &text, int selectionStart, int selectionLength, int caret,
                     QChar key, int32_t units);

class frmPaperSelection : public QDialog
{
    Q_OBJECT
public:
    explicit frmPaperSelection(QWidget *parent = nullptr);
    ~frmPaperSelection() override;

    // All lengths in inches; margins top, bottom, left, right.
    void Setup(int32_t measurement_scale, const QString &printer_name, const QString &printer_port,
               const QString &paper_name, int32_t paper_index, int32_t paper_binindex,
               const QString &paper_binname, double paper_width, double paper_height,
               int32_t paper_orientation, const std::array<float, 4> &paper_margins,
               double min_marginx, double min_marginy, int32_t load_marginstype);

    void SetReturnInfo(int32_t source_type);
    static void SetCustomPaperInfo(double new_width, double new_height, double margin_left,
                                   double margin_right, double margin_top, double margin_bottom);
    static void FillComboBoxWithPageSizes(QComboBox *cmb);
    static int32_t GetListBoxIndexFromPaperName(const QComboBox *cmb, const QString &paper_name);
    // Draws a paper sample into an image the size of the picture box.
    static void DrawPageExample(QImage &picbox, int workareapixels_left, int workareapixels_top,
                                int workareapixels_width, int workareapixels_height,
                                double pagewidth_inches, double pageheight_inches,
                                int32_t measurement_type, bool show_margin, double margin_left,
                                double margin_right, double margin_top, double margin_bottom,
                                int32_t orientation_type, const QColor &pageborder_color,
                                const QColor &marginborder_color, int shadow_size,
                                const QColor &shadow_color, bool update_background);

    // Results, read after the window has closed.
    bool PRV_Canceled = true;
    QString PRV_ReturnPrinterName, PRV_ReturnPrinterPort, PRV_ReturnPaperName,
        PRV_ReturnPaperBinName;
    int32_t PRV_ReturnPaperIndex = 0, PRV_ReturnPaperBinIndex = 0, PRV_ReturnOrientation = 1;
    double PRV_ReturnPaperWidth = 0, PRV_ReturnPaperHeight = 0;
    double PRV_ReturnLeftMargin = 0, PRV_ReturnRightMargin = 0, PRV_ReturnTopMargin = 0,
           PRV_ReturnBottomMargin = 0, PRV_ReturnMinMarginX = 0, PRV_ReturnMinMarginY = 0;

    // State and controls, for the caller and the tests.
    int32_t CurrentPaperSource = 0;
    int32_t PaperUnits = 0;
    std::array<PaperSourceValues, 2> Sources;
    QVector<QFrame *> picFrame;
    QVector<QLabel *> lblFrameCaptions;
    QVector<QRadioButton *> ctoptPaperSource;   // 0 Generic, 1 Printer
    QMap<int, QRadioButton *> ctOptOrientation; // 1 Portrait, 2 Landscape
    QComboBox *ctCombo2 = nullptr;
    QVector<QLineEdit *> txtPaperSize; // 0 width, 1 height
    QMap<int, QLineEdit *> txtMargin;  // 0 vertical, 2 horizontal
    QMap<int, QLabel *> lblScale;
    QLabel *lblPaperSizeScale = nullptr;
    QMap<int, QLabel *> lblPrinterInfo; // 0 printer, 1 port, 6 paper, 7 size, 9 bin
    QPushButton *ctcmdBrowsePrinters = nullptr;
    QLabel *picPaperSample = nullptr;
    QVector<QPushButton *> Command1; // 0 Ok, 1 Cancel
    QImage SampleImage;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void SetPaperUnits(int32_t units);
    void ShowPaperSize();
    void ShowPrinterPaperInfo();
    void ShowMargins(int32_t source);
    void LimitPaperMargin(int32_t source, int box);
    void StorePaperMargins(int32_t source, bool store);
    void LoadGenericPaper(int32_t paper_index, int32_t margin_type,
                          const std::array<float, 4> &margins);
    void LoadTableMargins(int32_t paper_index);
    void CopyMargins(int32_t source, const std::array<float, 4> &margins);
    void DrawPaperSample(int32_t source, bool update_background);
    void EnablePaperSourceOptions();
    void PaperSourceClicked(int index);
    void OrientationClicked(int index);
    void PaperListChanged();
    void SizeBoxLeft();
    void MarginBoxLeft(int box);
    void BrowsePrinters();
    void SelectListPaper(const QString &name);
    double boxValue(const QLineEdit *box) const;

    bool m_listTag = false; // set while the code selects a paper in the list
};

// The paper dialog for a page category, set up from its page record; the choice, or nothing
// when cancelled.
std::optional<PaperChoice> ChoosePaperForCategory(int32_t category);
