// The window "Object To Wall Snap/Rotation Settings": a tree of the floor-plan kinds that have a
// library symbol, their wall-snap settings and a preview of the symbol at a sample wall.
#pragma once

#include "plan/wallsnaptable.h"
#include "platform/errorresult.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace engine {
class Document;
class DrawingView;
class Figure;
} // namespace engine

// One symbol of a floor-plan library: its library (the data file's name without ".dat"), its
// 1-based place in the library, and what the window reads of its record.
struct AvailableSymbol
{
    QString LibraryName;
    int32_t Position = 0;
    int32_t MainCategory = 0;
    int32_t SubCategory = 0;
    int32_t ItemType = 0;
    int32_t Mode = 0;
    QString SymbolName;
};

// The symbols of every floor-plan library data file in the folder, appended to `symbols` in
// directory order. A file whose header names more symbols than its length holds is skipped.
ErrorResult ReadLibraryIndexFiles(const QString &folder, std::vector<AvailableSymbol> &symbols);

class frmObjectSnapInfoSetup : public QDialog
{
    Q_OBJECT
public:
    explicit frmObjectSnapInfoSetup(QWidget *parent = nullptr);
    ~frmObjectSnapInfoSetup() override;

    // Prepares the window before it is shown.
    void Setup();
    // The first entry (from 1) of AvailableSymbols of that kind, else 0.
    int32_t SymbolExists(int32_t subCategory, int32_t itemType, int32_t subItemType) const;

    // --- State -----------------------------------------------------------------------------
    std::vector<AvailableSymbol> AvailableSymbols;
    double SampleWallWidth = 6;
    bool SettingsChanged = false;
    engine::Figure *PreviewSymbol = nullptr;
    engine::Figure *PreviewWall = nullptr;

    // --- Controls ----------------------------------------------------------------------------
    std::array<QLabel *, 15> Label1{};
    QFrame *picTreeView = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    std::array<QFrame *, 2> picSettings{};
    std::array<QCheckBox *, 2> ctCheck1{};
    std::array<QRadioButton *, 2> ctOption1{};
    std::array<QLineEdit *, 4> Text1{};
    // The rotate toolbar: button 1 "Rotate Clockwise", button 2 "Rotate Counter Clockwise".
    std::array<QToolButton *, 2> cttbRotate{};
    QPushButton *Command1 = nullptr;
    engine::DrawingView *PreviewView = nullptr; // the preview drawing
    QTimer Timer1;
    // Repeats a held rotate button: first after 350 ms, then every 10 ms.
    QTimer RotateRepeatTimer;
    // One tick of RotateRepeatTimer: the held button's next step.
    void RotateRepeatTick();
    // The library whose keypad drawing is loaded ("" when none).
    QString LibraryTag;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void firstTick();
    void BuildSymbolTree();
    void ShowSymbolSettings(QTreeWidgetItem *node);
    ErrorResult LoadPreviewLibrary(const QString &folder, const QString &libraryName);
    ErrorResult BuildPreviewDrawing(const AvailableSymbol &entry);
    void FillSettingsControls(int32_t tableIndex);
    void DrawPreview();
    void SaveSymbolSettings(int32_t listIndex);
    void ValidateSettingsTexts();
    void SetSettingsEnabled(bool enabled);
    void SetDistanceBoxEnabled(int32_t optionIndex);
    void rotateStep();
    void closeClicked();
    void unload();
    QString lengthText(double inches) const;
    double inchesIn(const QLineEdit *box) const;

    std::shared_ptr<engine::Document> m_library; // the hidden keypad drawing
    int m_heldButton = 0;
    bool m_unloaded = false;
};

// Command "Set How An Object Snaps And Rotates When Near A Wall...": the window, modal, then a
// redraw of the canvas.
void ExecuteWallSnapSettingsCommand();
