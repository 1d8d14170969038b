// frmBuildingBlockItemEditor: the Smart Block editor's window.
#include "libraries/frmbuildingblockitemeditor.h"

#include "canvas/canvasviews.h"
#include "canvas/figurerecords.h"
#include "core/filefilters.h"
#include "core/globals.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/registry.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "libraries/frmbuildingblocktextinput.h"
#include "libraries/frmlibrarysymbolselection.h"
#include "libraries/smartblockfiles.h"
#include "platform/engine/document.h"
#include "platform/engine/selection.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// This is the registry section that loadPlacement reads and savePlacement writes. It holds the
// window placement, the remembered symbol subcategory and library, and the last item type.
const QString Section = QStringLiteral("Smart Block Item Editor");
// Stored sizes and positions are in twips and are converted at 15 per pixel. For example, 1620
// twips is 108 pixels.
constexpr int TwipsPerPixel = 15;

// If the text dialog is cancelled, `text` and `justify` are left untouched and the function
// returns false. Otherwise both are replaced by the dialog's results.
bool DefaultAskText(QWidget *owner, QString &text, int32_t &justify)
{
    frmBuildingBlockTextInput dialog(owner);
    dialog.Setup(QStringLiteral("Edit Text"), 9000, QString(), text, 0, 5, false, QString(), 0, 0,
                 false, 0, justify);
    dialog.exec();
    if (dialog.PRV_Canceled)
        return false;
    text = dialog.PRV_ReturnValue.toString();
    justify = dialog.PRV_ReturnJustify;
    return true;
}

} // namespace

// The width is capped at the screen and then raised to at least 200 pixels' worth of twips. The
// height is raised to that minimum and then capped at the screen, so the screen limit wins. Left
// and top are kept so that at least 1800 twips of the window stay on screen. With a
// 19200-twip-wide screen, a width of 30000 becomes 19200. A left of 25000 then becomes min(25000,
// 17400) = 17400.
EditorPlacement ClampEditorPlacement(EditorPlacement p, int32_t screenWidth, int32_t screenHeight,
                                     int32_t twipsPerPixel)
{
    const int32_t minimum = 200 * twipsPerPixel;
    p.Width = std::max(std::min(p.Width, screenWidth), minimum);
    p.Height = std::min(std::max(p.Height, minimum), screenHeight);
    p.Left = std::max(std::min(p.Left, screenWidth - 1800), 1800 - p.Width);
    p.Top = std::max(std::min(p.Top, screenHeight - 1800), 1800 - p.Height);
    return p;
}

frmBuildingBlockItemEditor::frmBuildingBlockItemEditor(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Smart Block Editor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setMinimumSize(400, 500);
    ctToolBar1 = new QToolBar(this);
    // Entries 0 and 5 are blank, so texts[i] lines up with the position that ToolbarButton(i)
    // receives.
    const char *texts[] = {"",
                           "Zoom Out",
                           "Zoom In",
                           "Zoom Extents",
                           "Zoom Previous",
                           "",
                           "Add/Change Symbol",
                           "Add/Change Graphic Object",
                           "Add/Change Image",
                           "Edit Text",
                           "Clear"};
    for (int i = 1; i <= 10; ++i) {
        if (i == 5) {
            ctToolBar1->addSeparator();
            continue;
        }
        auto *button = new QToolButton(ctToolBar1);
        button->setText(QString::fromLatin1(texts[i]));
        button->setFocusPolicy(Qt::NoFocus);
        // Holding Zoom Out or Zoom In keeps zooming.
        button->setAutoRepeat(i <= 2);
        ctToolBar1->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, i] { ToolbarButton(i); });
        // Buttons is indexed by tool bar position. Position 5 is the separator and gets no entry
        // here.
        Buttons[size_t(i)] = button;
    }
    // Zoom Previous stays disabled until rememberView has stored a view to return to.
    Buttons[4]->setEnabled(false);
    vdPro1 = new engine::DrawingView(m_editor.sharedDocument(), this);
    vdPro1->setObjectName(QStringLiteral("vdPro1"));
    // The filter routes the view's key presses to eventFilter, which turns arrows and Tab into
    // text box selection.
    vdPro1->installEventFilter(this);
    vdPro1->setFocusPolicy(Qt::StrongFocus);
    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    Command1[2] = new QPushButton(QStringLiteral("Save as..."), this);
    // Save as is enabled only after DoubleClick reports a change, and disabled again after a
    // successful save.
    Command1[2]->setEnabled(false);
    for (QPushButton *b : Command1) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        // 1620 by 405 twips is 108 by 27 pixels. layOut reads this size back to place the three
        // buttons.
        b->resize(1620 / TwipsPerPixel, 405 / TwipsPerPixel);
    }
    connect(Command1[0], &QPushButton::clicked, this, &frmBuildingBlockItemEditor::okClicked);
    connect(Command1[1], &QPushButton::clicked, this, &frmBuildingBlockItemEditor::reject);
    connect(Command1[2], &QPushButton::clicked, this, &frmBuildingBlockItemEditor::saveAsClicked);
    // A mouse press hands the drawing coordinates and the view's pick tolerance to the editor.
    // RefreshSelection then redraws the frame and updates the item buttons for the new selection.
    connect(vdPro1, &engine::DrawingView::MouseDown, this,
            [this](int, int, double x, double y, bool &) {
                m_editor.MouseDown(QPointF(x, y), vdPro1->PickTolerance());
                RefreshSelection();
            });
    connect(vdPro1, &engine::DrawingView::DblClick, this, [this](bool &) { DoubleClick(); });

    // The five hooks are assigned here. ToolbarButton and DoubleClick test each hook before
    // calling it, so an empty hook makes its action do nothing.
    AskText = [this](QString &text, int32_t &justify) {
        return DefaultAskText(this, text, justify);
    };
    ChooseSymbol = [this](int32_t &main, int32_t &sub, int32_t &type, int32_t &index) {
        frmLibrarySymbolSelection picker(this);
        picker.Setup(m_lastSymbolSubCategory, m_lastSubLibrary);
        picker.exec();
        // The subcategory and library are remembered whenever the picker reports a nonzero
        // subcategory, even on cancel. savePlacement later stores them.
        if (picker.PRV_SubCat != 0) {
            m_lastSymbolSubCategory = picker.PRV_SubCat;
            m_lastSubLibrary = picker.PRV_SymbolName;
        }
        if (picker.PRV_Cancelled)
            return false;
        main = picker.PRV_MainCat, sub = picker.PRV_SubCat, type = picker.PRV_ItemType;
        index = picker.PRV_LibraryIndex;
        return true;
    };
    // The result is empty when no file dialog override is set or the dialog returns false. The
    // graphic object folder setting changes only on success.
    ChooseGraphicObjectFile = [this]() -> QString {
        QString folder = Settings().GraphicObjectFolder, name;
        if (!SmartBlockFileDialogOverride() ||
            !SmartBlockFileDialogOverride()(
                this, QStringLiteral("Insert A Graphic Object"), false, 4096,
                QStringLiteral("Graphic Object Files [*.vdf]|*.vdf"), folder, name))
            return {};
        Settings().GraphicObjectFolder = folder;
        return folder + QLatin1Char('/') + name;
    };
    ChooseImageFile = [this]() -> QString {
        return ::ChooseImageFile(QString(), Settings().ImageFolder, false,
                                 Settings().SmartBlockImageBrowseFilter,
                                 Settings().SmartBlockImageBrowseFilter, this);
    };
    // The save hook returns false when no file dialog override is set. In that case saveAsClicked
    // returns without saving.
    ChooseSaveFile = [this](QString &folder, QString &name) {
        return SmartBlockFileDialogOverride() &&
               SmartBlockFileDialogOverride()(
                   this, QStringLiteral("Save Modified Smart Block File"), true, 6,
                   QStringLiteral("Smart Block Files (*.vdf)|*.vdf"), folder, name);
    };
    // The stored placement, the remembered picker values and the last item type are applied once
    // every widget exists.
    loadPlacement();
}

frmBuildingBlockItemEditor::~frmBuildingBlockItemEditor() = default;

void frmBuildingBlockItemEditor::Setup(engine::Document &caller, const QString &block_name,
                                       const QString &block_desc)
{
    // When the editor's Setup fails, the frame and buttons are not refreshed and the view is not
    // zoomed.
    if (!m_editor.Setup(caller, block_name, block_desc))
        return;
    RefreshSelection();
    zoomExtents();
}

void frmBuildingBlockItemEditor::RefreshSelection()
{
    engine::Overlay &overlay = vdPro1->overlay();
    // The old frame is always removed before a new one is added, so at most one frame item exists
    // at a time. m_frameItem is 0 when none is shown.
    if (!m_editor.FrameShown()) {
        if (m_frameItem)
            overlay.Remove(m_frameItem);
        m_frameItem = 0;
    } else {
        // The frame is drawn over the drawing, never part of it: the overlay keeps it in
        // drawing units with a 4-pixel pen, so it follows every zoom.
        const QRectF r = m_editor.FrameRect();
        const QPolygonF corners({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
        const QColor color = vdPro1->enginePalette().color(m_editor.FrameColor());
        if (m_frameItem)
            overlay.Remove(m_frameItem);
        m_frameItem = overlay.AddPolyline(corners, true, color, engine::PenStyles::Solid, 4);
    }
    // The editor's five flags enable positions 6 to 10, from Add/Change Symbol through Clear.
    const std::array<bool, 5> on = m_editor.ItemButtons();
    for (int i = 0; i < 5; ++i)
        Buttons[size_t(6 + i)]->setEnabled(on[size_t(i)]);
    vdPro1->Refresh();
}

void frmBuildingBlockItemEditor::rememberView()
{
    // The current centre and size are saved before every zoom, so Zoom Previous can return to
    // them.
    m_rememberedCentre = vdPro1->ViewCenter();
    m_rememberedHeight = vdPro1->ViewSize();
    Buttons[4]->setEnabled(true);
}

void frmBuildingBlockItemEditor::zoomExtents()
{
    vdPro1->ZoomExtents();
    // The view size after zooming to extents becomes the limit that Zoom Out checks.
    m_extentsHeight = vdPro1->ViewSize();
}

void frmBuildingBlockItemEditor::ToolbarButton(int32_t number)
{
    switch (number) {
    case 1:
        // Zoom Out is allowed only while the view size is below the size recorded at the last Zoom
        // Extents.
        if (vdPro1->ViewSize() < m_extentsHeight) {
            rememberView();
            vdPro1->ZoomScale(1 / 1.15);
        }
        break;
    case 2:
        // Zoom In stops once the view's pixel size is 0.0022 or less.
        if (vdPro1->PixelSize() > 0.0022) {
            rememberView();
            vdPro1->ZoomScale(1.15);
        }
        break;
    case 3:
        rememberView();
        zoomExtents();
        break;
    case 4:
        // Zoom Previous swaps the current view with the remembered one, so pressing it twice
        // returns to where it started. A height of 0 means nothing has been remembered yet.
        if (m_rememberedHeight > 0) {
            const QPointF centre = vdPro1->ViewCenter();
            const double height = vdPro1->ViewSize();
            vdPro1->setViewSize(m_rememberedHeight);
            vdPro1->setViewCenter(m_rememberedCentre);
            m_rememberedCentre = centre;
            m_rememberedHeight = height;
        }
        break;
    case 6: {
        // LastItemType records which kind of item DoubleClick reopens for a reference: 0 for a
        // symbol, 1 for a graphic object. savePlacement stores it.
        m_editor.LastItemType = 0;
        int32_t main = 0, sub = 0, type = 0, index = 0;
        // The symbol picker opens only when a reference is selected. A message appears only when
        // loading the chosen symbol fails.
        if (m_editor.SelectedReference() && ChooseSymbol && ChooseSymbol(main, sub, type, index))
            if (ErrorResult r = m_editor.LoadLibrarySymbol(main, sub, type, index); !r.ok())
                SmartBlockMessageOverride()(
                    QStringLiteral("The following error occurred while trying "
                                   "to load the selected symbol:\n\n") +
                        r.ErrorText + QStringLiteral(".\n"),
                    MsgFlags::Exclamation, QStringLiteral("Error Loading Symbol"));
        break;
    }
    case 7: {
        m_editor.LastItemType = 1;
        const QString path = m_editor.SelectedReference() && ChooseGraphicObjectFile
                                 ? ChooseGraphicObjectFile()
                                 : QString();
        // Nothing is shown when ErrorText is empty. ErrorNumber 1 displays the text as-is as
        // information. Any other number wraps the text with the file path as an exclamation.
        if (!path.isEmpty())
            if (ErrorResult r = m_editor.InsertGraphicObject(path); !r.ErrorText.isEmpty())
                SmartBlockMessageOverride()(
                    r.ErrorNumber == 1
                        ? r.ErrorText
                        : QStringLiteral("The following error occurred while "
                                         "trying to load the graphic object "
                                         "file '") +
                              path + QStringLiteral("':\n\n") + r.ErrorText + QStringLiteral(".\n"),
                    r.ErrorNumber == 1 ? MsgFlags::Information : MsgFlags::Exclamation,
                    r.ErrorNumber == 1 ? QStringLiteral("Newer Graphic Object File")
                                       : QStringLiteral("Error Loading File"));
        break;
    }
    case 8: {
        const QString file =
            m_editor.SelectedImage() && ChooseImageFile ? ChooseImageFile() : QString();
        if (file.isEmpty())
            break;
        QSize pixels;
        // ReplaceImage returns 1 for a load error and 2 for a size below 16 by 16, in which case
        // `pixels` holds the size. Any other result remembers the image's folder for the next
        // browse.
        const int32_t code = m_editor.ReplaceImage(file, &pixels);
        if (code == 1)
            SmartBlockMessageOverride()(
                QStringLiteral("An error occurred while loading the selected "
                               "image file."),
                MsgFlags::Information, QStringLiteral("Image File Error"));
        else if (code == 2)
            SmartBlockMessageOverride()(
                QStringLiteral("The minimum image size that can be used is 16 x 16 pixels. The "
                               "image that you are trying to load is %1 x %2.")
                    .arg(pixels.width())
                    .arg(pixels.height()),
                MsgFlags::Information, QStringLiteral("Invalid Image Size"));
        else
            Settings().ImageFolder = QFileInfo(file).absolutePath();
        break;
    }
    // Edit Text and Clear act directly on the editor's current selection. The refresh below then
    // updates the frame and buttons.
    case 9:
        m_editor.EditTextBoxText(AskText);
        break;
    case 10:
        m_editor.ClearSelectedItem();
        break;
    default:
        break;
    }
    RefreshSelection();
}

void frmBuildingBlockItemEditor::DoubleClick()
{
    bool changed = false;
    // A reference reopens the picker for the last item type used, while an image or a text box
    // gets its own dialog. Only a change made here enables Save as.
    if (m_editor.SelectedReference()) {
        if (m_editor.LastItemType == 1) {
            const QString path = ChooseGraphicObjectFile ? ChooseGraphicObjectFile() : QString();
            changed = !path.isEmpty() && m_editor.InsertGraphicObject(path).ok();
        } else {
            int32_t main = 0, sub = 0, type = 0, index = 0;
            changed = ChooseSymbol && ChooseSymbol(main, sub, type, index) &&
                      m_editor.LoadLibrarySymbol(main, sub, type, index).ok();
        }
    } else if (m_editor.SelectedImage()) {
        const QString file = ChooseImageFile ? ChooseImageFile() : QString();
        changed = !file.isEmpty();
        // Any chosen image file counts as a change, whatever ReplaceImage returns.
        if (changed)
            m_editor.ReplaceImage(file);
    } else if (m_editor.SelectedTextBox()) {
        changed = m_editor.EditTextBoxText(AskText);
    }
    if (changed)
        Command1[2]->setEnabled(true);
    RefreshSelection();
}

void frmBuildingBlockItemEditor::okClicked()
{
    QString name;
    // CommitToCaller supplies the block name. On failure the message is shown and the dialog stays
    // open.
    const ErrorResult r = m_editor.CommitToCaller(name);
    if (!r.ok()) {
        // The edit stays open so nothing typed is lost.
        SmartBlockMessageOverride()(r.ErrorText, MsgFlags::Exclamation,
                                    QStringLiteral("Smart Block Editor"));
        return;
    }
    PRV_RetBlockName = name;
    PRV_Cancel = false;
    savePlacement();
    accept();
}

void frmBuildingBlockItemEditor::saveAsClicked()
{
    QString folder = Settings().SmartBlockFolder, name;
    // A cancelled dialog, or a blank folder or name, returns before anything is remembered or
    // saved.
    if (!ChooseSaveFile || !ChooseSaveFile(folder, name) || folder.trimmed().isEmpty() ||
        name.trimmed().isEmpty())
        return;
    Settings().SmartBlockFolder = folder;
    // The window is disabled while saving, so no input reaches it mid-save.
    setEnabled(false);
    const ErrorResult r = m_editor.SaveAs(folder, name);
    setEnabled(true);
    if (!r.ok()) {
        SmartBlockMessageOverride()(
            QStringLiteral("The following error occurred while trying to save "
                           "the smart block file:\n\n") +
                r.ErrorText + QStringLiteral("\n"),
            MsgFlags::Exclamation, QStringLiteral("Error Saving Smart Block File"));
        return;
    }
    QString file = name;
    // The extension is compared without regard to case. "Panel" becomes "Panel.vdf", while
    // "Panel.VDF" is left as it is.
    if (!file.right(4).toUpper().endsWith(QLatin1String(".VDF")))
        file += QStringLiteral(".vdf");
    PRV_RetNewSavePath = folder + QLatin1Char('/') + file;
    // Save as is disabled again until the next change made by DoubleClick.
    Command1[2]->setEnabled(false);
}

bool frmBuildingBlockItemEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == vdPro1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Right, Down and Tab select the next text box. Left, Up, Shift+Tab and Backtab select the
        // previous one.
        switch (key->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            m_editor.SelectNextTextBox(1);
            break;
        case Qt::Key_Tab:
            m_editor.SelectNextTextBox((key->modifiers() & Qt::ShiftModifier) ? -1 : 1);
            break;
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Up:
            m_editor.SelectNextTextBox(-1);
            break;
        default:
            return true; // every key the editor sees ends here
        }
        RefreshSelection();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmBuildingBlockItemEditor::closeEvent(QCloseEvent *event)
{
    // Closing the window through its frame counts as a cancel, and the placement is still saved.
    PRV_Cancel = true;
    savePlacement();
    QDialog::closeEvent(event);
}

void frmBuildingBlockItemEditor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmBuildingBlockItemEditor::layOut()
{
    // The buttons are centred in the order Ok, Save as, Cancel, with a 12-pixel gap, 20 pixels
    // above the bottom edge. At 800 pixels wide with 108-pixel buttons, the first starts at (800 -
    // 324 - 24) / 2 = 226.
    const int w = width(), h = height();
    ctToolBar1->setGeometry(0, 0, w, ctToolBar1->sizeHint().height());
    const int bw = Command1[0]->width(), bh = Command1[0]->height();
    const int gap = 180 / TwipsPerPixel;
    const int top = h - bh - 300 / TwipsPerPixel;
    int left = (w - 3 * bw - 2 * gap) / 2;
    for (QPushButton *b : {Command1[0], Command1[2], Command1[1]}) {
        b->move(left, top);
        left += bw + gap;
    }
    const int viewTop = ctToolBar1->height();
    // The view fills the space between the tool bar and 10 pixels above the buttons, but is never
    // shorter than 10 pixels.
    vdPro1->setGeometry(0, viewTop, w, std::max(10, top - viewTop - 150 / TwipsPerPixel));
}

void frmBuildingBlockItemEditor::loadPlacement()
{
    // The screen size falls back to 1280 by 1024 pixels when there is no primary screen. That
    // becomes 19200 by 15360 twips, giving a default width of 14400 and a left of 2400.
    const QSize screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableSize()
                             : QSize(1280, 1024);
    const int32_t sw = screen.width() * TwipsPerPixel, sh = screen.height() * TwipsPerPixel;
    const auto value = [](const QString &name, int32_t fallback) {
        return ReadRegistryInteger(Section, name, fallback);
    };
    EditorPlacement p;
    p.Width = value(QStringLiteral("Form Width"), sw * 3 / 4);
    p.Height = value(QStringLiteral("Form Height"), sh * 3 / 4);
    p.Left = value(QStringLiteral("Form Left"), (sw - p.Width) / 2);
    p.Top = value(QStringLiteral("Form Top"), (sh - p.Height) / 2);
    p = ClampEditorPlacement(p, sw, sh, TwipsPerPixel);
    setGeometry(p.Left / TwipsPerPixel, p.Top / TwipsPerPixel, p.Width / TwipsPerPixel,
                p.Height / TwipsPerPixel);
    m_lastSymbolSubCategory = value(QStringLiteral("Symbol Selection SubCat"), 0);
    m_lastSubLibrary =
        ReadRegistryValue(Section, QStringLiteral("Symbol Selection SubCatDesc"), {});
    m_editor.LastItemType = value(QStringLiteral("Last Symbol Type Used"), 0);
    // Maximising comes after setGeometry, so the window restores to the stored, clamped size.
    if (value(QStringLiteral("Form Maximized"), 0) == 1)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frmBuildingBlockItemEditor::savePlacement()
{
    // Geometry is written only when the window is not maximised, so the restored size survives a
    // maximised session.
    if (!isMaximized()) {
        const QRect g = geometry();
        WriteRegistryValue(Section, QStringLiteral("Form Width"),
                           QString::number(g.width() * TwipsPerPixel));
        WriteRegistryValue(Section, QStringLiteral("Form Height"),
                           QString::number(g.height() * TwipsPerPixel));
        WriteRegistryValue(Section, QStringLiteral("Form Left"),
                           QString::number(g.x() * TwipsPerPixel));
        WriteRegistryValue(Section, QStringLiteral("Form Top"),
                           QString::number(g.y() * TwipsPerPixel));
    }
    WriteRegistryValue(Section, QStringLiteral("Form Maximized"),
                       isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
    WriteRegistryValue(Section, QStringLiteral("Symbol Selection SubCat"),
                       QString::number(m_lastSymbolSubCategory));
    WriteRegistryValue(Section, QStringLiteral("Symbol Selection SubCatDesc"), m_lastSubLibrary);
    WriteRegistryValue(Section, QStringLiteral("Last Symbol Type Used"),
                       QString::number(m_editor.LastItemType));
}

void EditSelectedSmartBlock()
{
    // Only the first item of the working selection is used. It must be an insert figure whose
    // label classifies as a Smart Block, otherwise nothing happens.
    engine::Selection *selection = CurrentSelection().WorkingSelection();
    auto *reference = engine::figure_cast<engine::InsertFigure>(
        selection && selection->count() > 0 ? selection->item(0) : nullptr);
    if (!reference || ClassifyFigureKind(reference->Label()) != FigureKindClass::SmartBlock)
        return;
    frmBuildingBlockItemEditor window(MainWindowWidget());
    window.Setup(ProjectDocument(), reference->BlockName(),
                 GetLabelField(*reference, LabelField::Description).trimmed());
    window.exec();
    // A cancelled edit returns before any undo step is added, so the reference is left untouched.
    if (window.PRV_Cancel)
        return;
    int32_t group = 0;
    // The reference is recorded before and after its block name changes, with both calls sharing
    // the same group variable.
    AddUndoStep(QStringLiteral("Edit Smart Block"), UndoKind::Changed, reference, group);
    reference->setBlockName(window.PRV_RetBlockName);
    reference->Update();
    AddUndoStep(QStringLiteral("Edit Smart Block"), UndoKind::Changed, reference, group);
    RedrawCanvas();
}
