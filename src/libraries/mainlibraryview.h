// The main library keypad under the canvas: the strip of cells of the chosen category, its
// scroll buttons and timers, the sub-library pop-up above a cell and the sizes list beside it.
#pragma once

#include "libraries/libraryfiles.h"
#include "libraries/sizelist.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QToolButton;

namespace engine {
class DrawingView;
}

// Intervals of the library timers in milliseconds.
namespace LibraryTimers {
constexpr int MainLibraryLeave = 2200;
constexpr int PopupDelay = 350;
constexpr int SubLibraryLeave = 1100;
constexpr int SizesDelay = 350;
constexpr int SizesLeave = 150;
constexpr int ScrollFirstRepeat = 300;
constexpr int ScrollRepeat = 150;
} // namespace LibraryTimers

constexpr int KeypadScrollButtonWidth = 25;
constexpr int PopupVisibleRows = 12;

// The symbol records of the open pop-up's library, from 1 (entry 0 holds none).
std::vector<SymbolRecord> &SubLibrarySymbols();

// The widget under the pointer; tests replace it (the leave watches ask it).
std::function<QWidget *()> &WidgetUnderPointerOverride();

// Keypad position (from 1) under drawing x with cell width c: 0 left of 0, past `shown`, or
// for a cell width that is not positive.
int32_t KeypadPositionAtX(double x, int32_t cellWidth, int32_t shown);
// Index (from 1) of the first cell with that position or item type; 0 none.
int32_t FindKeypadCellByPosition(int32_t position);
int32_t FindKeypadCellByItemType(int32_t itemType);
// Symbol of the pop-up column under drawing y: 0 outside the symbols in view.
int32_t SubLibraryCellAtY(double viewCentreY, double viewHeight, double cellSize, int32_t count,
                          int32_t rows, double y);

class SymbolSizesList;

// The sub-library pop-up: a column of one library's symbols, symbol 1 lowest.
class SubLibraryPopup : public QFrame
{
    Q_OBJECT
public:
    explicit SubLibraryPopup(QWidget *parent);
    engine::DrawingView *view() const { return m_view; }
    QToolButton *scrollButton(int i) const { return m_scroll[i]; }
    // Loads the library N from the folder into the column, bottom edge at `top` (window
    // coordinates); 0, or -1 header, -2 drawing, -3 and -4 drawing lengths (the text says).
    ErrorResult LoadSubLibrary(const QString &folder, const QString &name, int left, int top,
                               int rows, int cellPixels);
    void Reset();
    void HoverAt(double y);
    void Scroll(int button);
    void Choose();
    void LeaveTick();
    void SizesTick();
    void Highlight(int32_t symbol);
    void ClearHighlight();

    QTimer LeaveTimer; // pointer gone from the pop-up and the sizes list
    QTimer SizesTimer; // rest on a symbol, then its sizes list

private:
    engine::DrawingView *m_view = nullptr;
    QToolButton *m_scroll[2] = {nullptr, nullptr};
    double m_lastY = -1e300;
};

// The list of a symbol's sizes beside the pop-up; rows map to size entries.
class SymbolSizesList : public QFrame
{
    Q_OBJECT
public:
    explicit SymbolSizesList(QWidget *parent);
    QListWidget *list() const { return m_list; }
    QLabel *caption() const { return m_caption; }
    // The entry number of each row (entries with an empty caption have no row).
    const QList<int32_t> &RowEntries() const { return m_rowEntries; }
    int32_t FillDynamic(const QString &sizeList, const QString &title, int maxWidth);
    int32_t FillFixed(const QString &sizeList, const QString &title, int32_t marked, int maxWidth);
    // Places the list beside the pop-up at its highlighted cell, kept inside the window.
    void Place(const SubLibraryPopup &popup);
    void ChooseRow(int row);
    void LeaveTick();
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }

    QTimer LeaveTimer;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutParts();
    // The steps every fill starts and ends with.
    void startFill();
    int32_t finishFill(const QString &title, int width, int rowHeight, bool listed);
    QLabel *m_caption = nullptr;
    QListWidget *m_list = nullptr;
    QList<int32_t> m_rowEntries;
    bool m_open = false;
};

// The keypad panel (picLibrary 0): the strip with the keypad drawing and the scroll buttons.
class MainLibraryPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MainLibraryPanel(QWidget *parent);
    ~MainLibraryPanel() override;
    engine::DrawingView *view() const { return m_view; }
    QWidget *strip() const { return m_strip; }
    QToolButton *scrollButton(int i) const { return m_scroll[i]; }
    SubLibraryPopup *popup() const { return m_popup; }
    SymbolSizesList *sizes() const { return m_sizes; }

    void Show(int32_t mainCategory, int32_t subCategory);
    void Arrange(const QString &order, int32_t position);
    void Clear();
    void HoverAt(double x, double y);
    void ScrollPress(int button);
    void ScrollRelease();
    void RepeatTick();
    void LeaveTick();
    void PopupTick();
    void CloseAll();
    void ClearHighlight(int32_t pen);
    // Whether the widget is one of the library windows the leave watches count as inside.
    bool IsLibraryWidget(const QWidget *w, bool withKeypad) const;

    QTimer LeaveTimer;  // pointer gone from every library window
    QTimer PopupTimer;  // rest on a cell, then its pop-up
    QTimer RepeatTimer; // a held scroll button
    int RepeatTag = 0;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Follows the size of the panel that hosts it, arranged again in its order.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scrollStep(int button);
    void storeScrollPosition(int32_t left);
    engine::DrawingView *m_view = nullptr;
    QWidget *m_strip = nullptr;
    QToolButton *m_scroll[2] = {nullptr, nullptr};
    // Children of the top window: either may go first when the window closes.
    QPointer<SubLibraryPopup> m_popup;
    QPointer<SymbolSizesList> m_sizes;
    QPointF m_lastMove{-1e300, -1e300};
};

// The keypad panel the main window hosts, null before.
MainLibraryPanel *Keypad();
