// The main library keypad's state, cells and layout, and loading its drawing.
#include "libraries/mainlibrarysymbols.h"

#include "canvas/figurerecords.h"
#include "core/fileio.h"
#include "core/pathroutines.h"
#include "core/textroutines.h"
#include "libraries/librarypanels.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <cmath>

// A function-local static: one state shared by every caller, created on the first call.
LibraryViewState &MainLibraryView()
{
    static LibraryViewState state;
    return state;
}

std::vector<LibrarySymbolCell> &MainLibrarySymbols()
{
    // Starts with the placeholder at index 0, so real cells are counted from 1.
    static std::vector<LibrarySymbolCell> cells(1);
    return cells;
}

void InitializeMainLibrarySymbols()
{
    MainLibrarySymbols().assign(1, LibrarySymbolCell());
}

// SubCellSize, ExtraValue and PopupOffsetPixels are set before reading. A drawing with no figures
// returns only these over a default layout.
LibraryLayout ReadMainLibraryLayout(const engine::Document &keypad)
{
    LibraryLayout layout;
    layout.SubCellSize = 10.0;
    layout.ExtraValue = 6;
    layout.PopupOffsetPixels = 40;
    if (keypad.Figures().count() == 0)
        return layout;
    const QString url = keypad.Figures().item(0)->url();
    ReadKeypadLayoutFields(url, layout);
    return layout;
}

// Opens name + "_lib.vdf", the keypad BuildMainLibrary writes when given that suffix.
ErrorResult LoadMainLibrary(engine::Document &keypad, const QString &folder, int32_t mainCategory,
                            int32_t subCategory)
{
    const QString name = GETLIBRARYNAMEFROMCATEGORIES(mainCategory, subCategory, 0);
    const QString path = JoinPath(folder, name + QStringLiteral("_lib.vdf"));
    LibraryViewState &view = MainLibraryView();
    // Any failure resets the view's categories, keypad name and shown cell count, the cells to the
    // single placeholder, and the sub library symbols before returning the error.
    auto fail = [&](const ErrorResult &r) {
        view.MainCategory = 0;
        view.SubCategory = 0;
        view.KeypadLibraryName.clear();
        view.ShownCells = 0;
        InitializeMainLibrarySymbols();
        ClearSubLibrarySymbols();
        return r;
    };
    if (name.isEmpty())
        return fail(
            ErrorResult::badInput(QStringLiteral("There is no library keypad for category %1, %2.")
                                      .arg(mainCategory)
                                      .arg(subCategory)));
    if (ErrorResult r = keypad.Open(path); !r.ok()) {
        const QString text = GetFileErrorText(keypad.FileErrorCode());
        return fail(ErrorResult::badInput(
            QStringLiteral("\"%1\": %2").arg(path, text.isEmpty() ? r.ErrorText : text)));
    }
    // Cells are gathered locally and stored only once every insert has its caption.
    std::vector<LibrarySymbolCell> cells(1);
    const engine::FigureList &figures = keypad.Figures();
    // Figures other than inserts, such as the frame and the captions, are skipped. Each insert
    // must be followed directly by its text figure, the order BuildMainLibrary adds them in.
    for (int i = 0; i < figures.count(); ++i) {
        auto *insert = engine::figure_cast<engine::InsertFigure>(figures.item(i));
        if (!insert)
            continue;
        auto *caption = i + 1 < figures.count()
                            ? engine::figure_cast<engine::TextFigure>(figures.item(i + 1))
                            : nullptr;
        // The number in the message is the insert's zero-based position in the figure list.
        if (!caption)
            return fail(ErrorResult::invalidData(
                QStringLiteral("\"%1\": the keypad symbol %2 has no caption after it; rebuild "
                               "the libraries.")
                    .arg(path)
                    .arg(i)));
        // Both start hidden until the panel arranges them.
        insert->setHighLight(engine::DisplayState::Hidden);
        caption->setHighLight(engine::DisplayState::Hidden);
        LibrarySymbolCell cell;
        cell.ItemType = RoundToLong(GETVALUEFROMSTRINGBYPOSITION(
            insert->Label(), LabelField::KindCode, QStringLiteral(",")));
        cell.InsertHandle = insert->handle();
        cell.CaptionHandle = caption->handle();
        cell.InsertX = insert->InsertionPoint().x();
        cell.InsertY = insert->InsertionPoint().y();
        cell.CaptionX = caption->InsertionPoint().x();
        cell.CaptionY = caption->InsertionPoint().y();
        cells.push_back(cell);
    }
    view.MainCategory = mainCategory;
    view.SubCategory = subCategory;
    view.KeypadLibraryName = name;
    // The order string is cleared on every successful load, and the layout is taken from the new
    // drawing.
    view.OrderString.clear();
    MainLibraryLayout() = ReadMainLibraryLayout(keypad);
    MainLibrarySymbols() = std::move(cells);
    return ErrorResult::success();
}
