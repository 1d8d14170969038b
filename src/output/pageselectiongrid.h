// The page selection grid shared by the export and print dialogs: a frame per page category
// with a row of numbered page cells and their check boxes, count captions, Select All / Clear All,
// the highlighted page and its preview with a small zoom tool bar.
#pragma once

#include "platform/engine/view.h"

#include <QColor>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace engine {
class Document;
}

// What differs between the dialogs that show the grid.
struct PageSelectionGridOptions
{
    // Which page set of each category's page information the ticks are.
    enum class Ticks { Export, Print };
    Ticks ticks = Ticks::Export;
    int frameWidthPixels = 260;                   // 3900 twips
    QColor highlightBack = QColor(190, 235, 255); // highlighted cell
    QColor highlightText = Qt::black;             //
    QColor previewBack = Qt::white;               // preview background
    int previewTopInset = 4;                      // room above the preview (a caption)
    bool scrollButtons = false;                   // rows wider than their window scroll
    QString registrySection = QStringLiteral("Export Settings"); // the remembered page
};

// Category order of the frames: left column top to bottom, then the right column.
constexpr std::array<int32_t, 6> PageGridFrameOrder{1, 2, 6, 4, 5, 3};
// "Floor Plan Pages" ... "Label Pages" for categories 1-6; "" otherwise.
QString PageCategoryFrameCaption(int32_t category);
// "1 Page Selected", else "<n> Pages Selected".
QString PagesSelectedCaption(int32_t count);
// "Selected Pages: <n>".
QString TotalPagesSelectedCaption(int32_t count);

// Puts the paper and work-area rectangles of a category's page behind a preview drawing (layer
// "PAPER"): the work area at (0, 0), the paper filled with colour 255 at (-left, -top) margin,
// both sent to the back. Paper sizes come from the printer's copy when `usePrinterInfo`, else
// from the project's page information. The paper's outline is colour 255 for the printer
// preview and 0 otherwise.
void AddPreviewPaperRectangles(engine::Document &document, int32_t category, bool usePrinterInfo);

class PageSelectionGrid : public QWidget
{
    Q_OBJECT
public:
    explicit PageSelectionGrid(const PageSelectionGridOptions &options, QWidget *parent = nullptr);
    ~PageSelectionGrid() override;

    const PageSelectionGridOptions &options() const { return m_options; }

    // Called after every tick change and once the rows are built (the dialog's main command).
    std::function<void()> MainCommandStateChanged;
    // Fills the preview with page (category, page): the dialog's page builder or printer.
    std::function<void(int32_t category, int32_t page)> FillPreview;
    // Called after each row is built (the print dialog's printer line).
    std::function<void(int32_t category)> RowBuilt;

    // The first activation: builds the rows and highlights the remembered page. Later calls do
    // nothing. Runs by itself the first time the grid is shown.
    void FirstActivation();
    bool Activated() const { return m_activated; }
    // Builds the six rows from the page information (once).
    void SetupControls();

    // The selection bits of a category (0 outside 1-6).
    int32_t SelectionBits(int32_t category) const;
    int32_t TotalPagesSelected() const;
    void SetCategoryPageChecks(int32_t category, bool ticked);
    void UpdateSelectAllCaption(int32_t category);
    void SetTotalCategoryPagesSelectedLabel(int32_t category, int32_t count);
    void SetTotalPagesSelectedLabel();

    // Highlights a page and fills the preview; the same page again does nothing.
    void HighlightPage(int32_t category, int32_t page);
    int32_t HighlightedCategory() const { return m_highlightedCategory; }
    int32_t HighlightedPage() const { return m_highlightedPage; }

    // Controls, for the dialogs and their tests (nullptr when not built).
    QWidget *frame(int32_t category) const;
    QLabel *frameCaption(int32_t category) const;
    QLabel *pageCell(int32_t category, int32_t page) const;
    QCheckBox *pageCheckBox(int32_t category, int32_t page) const;
    QPushButton *selectAllButton(int32_t category) const;
    QLabel *pagesSelectedLabel(int32_t category) const;
    QWidget *pageStrip(int32_t category) const;
    QWidget *stripWindow(int32_t category) const;
    QPushButton *scrollButton(int32_t category, bool right) const;
    // Room under a row for the dialog's own controls (the printer line).
    QVBoxLayout *frameExtras(int32_t category) const;
    // The sum caption; the dialog places it where it wants.
    QLabel *totalPagesSelectedLabel() const { return m_totalLabel; }

    // The preview and its zoom tool bar (buttons 1 zoom in, 2 zoom out, 3 zoom extents).
    engine::DrawingView *preview() const { return m_preview; }
    QWidget *previewBox() const { return m_previewBox; }
    QToolButton *zoomButton(int index) const;
    void ZoomToolbarClick(int index);
    double ExtentsViewSize = 0.0; // view size right after the preview was zoomed to extents

    // Scroll buttons (print dialog): press and release as the mouse gives them.
    void ScrollButtonPressed(int32_t category, bool right);
    void ScrollButtonReleased();
    QTimer &scrollTimer() { return m_timer; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QWidget *frame = nullptr;
        QLabel *caption = nullptr;
        QWidget *window = nullptr;
        QWidget *strip = nullptr;
        QPushButton *left = nullptr;
        QPushButton *right = nullptr;
        QPushButton *selectAll = nullptr;
        QLabel *count = nullptr;
        QVBoxLayout *extras = nullptr;
        QVector<QLabel *> cells{nullptr}; // element 0: the template (none)
        QVector<QCheckBox *> boxes{nullptr};
    };

    void buildFrame(int32_t category);
    void pageCheckChanged(int32_t category, int32_t page, bool ticked);
    void layoutScrollButtons(int32_t category);
    void timerTick();
    int32_t &bitsOf(int32_t category);
    int32_t pageCount(int32_t category) const;
    void paintCell(QLabel *cell, bool highlighted);

    PageSelectionGridOptions m_options;
    std::array<Row, 7> m_rows;
    QLabel *m_totalLabel = nullptr;
    QWidget *m_previewBox = nullptr;
    engine::DrawingView *m_preview = nullptr;
    std::array<QToolButton *, 4> m_zoom{};
    QTimer m_timer;
    QString m_timerTag;
    int32_t m_highlightedCategory = 0;
    int32_t m_highlightedPage = 0;
    bool m_activated = false;
    bool m_built = false;
};
