// frmBuildingBlockItemEditor: the modal "Smart Block Editor" window. A toolbar (zoom buttons and
// the item buttons), the editor's drawing view with the selection frame as an overlay, and Ok,
// "Save as..." and Cancel. The work itself is SmartBlockEditor's.
#pragma once

#include "libraries/smartblockeditor.h"

#include <QDialog>
#include <QPointF>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QPushButton;
class QToolBar;
class QToolButton;

namespace engine {
class DrawingView;
}

// The window's placement from the stored values (twips), kept on the screen: at most the
// screen's size, at least 200 pixels, and 1800 twips of it inside the screen.
struct EditorPlacement
{
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};
EditorPlacement ClampEditorPlacement(EditorPlacement stored, int32_t screenWidth,
                                     int32_t screenHeight, int32_t twipsPerPixel);

class frmBuildingBlockItemEditor : public QDialog
{
    Q_OBJECT
public:
    explicit frmBuildingBlockItemEditor(QWidget *parent = nullptr);
    ~frmBuildingBlockItemEditor() override;

    // Loads the caller's block; a blank name leaves the editor empty.
    void Setup(engine::Document &caller, const QString &block_name, const QString &block_desc);

    bool PRV_Cancel = true;
    QString PRV_RetBlockName;
    QString PRV_RetNewSavePath;

    SmartBlockEditor &editor() { return m_editor; }

    // The dialogs the editor opens; each may be replaced (tests answer them).
    // Text and justification in and out; false when cancelled.
    SmartBlockEditor::TextEntry AskText;
    // The symbol picker: false when cancelled, else main, sub, item type, library index.
    std::function<bool(int32_t &main, int32_t &sub, int32_t &itemType, int32_t &index)>
        ChooseSymbol;
    // A graphic object file or a picture file ("" when none was chosen).
    std::function<QString()> ChooseGraphicObjectFile;
    std::function<QString()> ChooseImageFile;
    // The folder and name "Save as..." writes to; false when cancelled.
    std::function<bool(QString &folder, QString &name)> ChooseSaveFile;

    // Toolbar buttons 1 to 10 (5 is the separator, null).
    std::array<QToolButton *, 11> Buttons{};
    QToolBar *ctToolBar1 = nullptr;
    engine::DrawingView *vdPro1 = nullptr;
    QPushButton *Command1[3] = {nullptr, nullptr, nullptr}; // Ok, Cancel, Save as...

    // A toolbar button's action (1-4 zoom, 6-10 items).
    void ToolbarButton(int32_t number);
    // A double click on the drawing (after the press that selected).
    void DoubleClick();
    // Redraws the selection frame and sets buttons 6 to 10.
    void RefreshSelection();
    // The view's overlay item of the frame (0 when hidden).
    int FrameItem() const { return m_frameItem; }
    double ExtentsViewHeight() const { return m_extentsHeight; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void okClicked();
    void saveAsClicked();
    void rememberView();
    void zoomExtents();
    void layOut();
    void loadPlacement();
    void savePlacement();

    SmartBlockEditor m_editor;
    int m_frameItem = 0;
    QPointF m_rememberedCentre;
    double m_rememberedHeight = 0;
    double m_extentsHeight = 0;
    int32_t m_lastSymbolSubCategory = 0;
    QString m_lastSubLibrary;
};

// Opens the editor for the Smart Block reference that leads the working selection of the
// project drawing; on Ok the reference takes the new block, as one undo step.
void EditSelectedSmartBlock();
