// The picker of a palette colour, a pen style or a fill style: the choices are cells drawn in
// the dialog's own drawing view; a click marks one, OK returns it.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;
class QFrame;

namespace engine {
class DrawingView;
class Figure;
class InsertFigure;
class RectFigure;
} // namespace engine

namespace DrawingToolOptionsType {
constexpr int32_t FillStyles = 0;
constexpr int32_t ColorPalette = 1;
constexpr int32_t PenStyles = 2;
} // namespace DrawingToolOptionsType

class frmDrawingToolOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmDrawingToolOptions(QWidget *parent = nullptr);
    ~frmDrawingToolOptions() override;

    // Builds the cells of the set-up type and marks the current choice (0 or less: none).
    void Setup(int32_t setup_type, int32_t border_color, int32_t fill_color, int32_t back_color,
               int32_t highlight_color, int32_t highlight_index);
    // Marks a cell of the fill-style or pen-style view as the choice.
    void SetDisplayHighlight(int32_t index);

    // -1 cancelled, 0 nothing chosen, above 0 the colour index or the table row.
    int32_t PRV_ReturnIndex = 0;

    QPushButton *Command1[2] = {}; // OK, Cancel
    QFrame *picDisplay = nullptr;
    engine::DrawingView *vdproMainDisplay = nullptr;
    QLabel *lblSelection = nullptr;

    // For callers and tests: the cell under a drawing point (0 off the cells), the number of
    // cells, a cell's figure, the highlighted choice and the swatch's colour.
    int32_t HitTestCell(double x, double y) const;
    int32_t CellCount() const { return m_cellCount; }
    engine::RectFigure *Cell(int32_t number) const;
    int32_t CurrentChoice() const { return m_current; }
    int32_t SwatchColor() const;
    bool HighlightShown() const;

    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildPaletteCells();
    void buildPenStyleCells();
    void buildFillStyleCells();
    void buildHighlightFrame(double w, double h);
    void highlightPaletteColor(int32_t color);
    void moveHighlightTo(int32_t cell);
    void markCell(int32_t cell, bool on);
    void mouseDown(int button, double x, double y);
    void mouseMove(int button, double x, double y);
    void finish(bool ok);

    int32_t m_type = DrawingToolOptionsType::FillStyles;
    int32_t m_highlightColor = 0, m_backColor = 0, m_fillColor = 0;
    int32_t m_current = 0;
    int32_t m_cellCount = 0;
    bool m_notOnCell = true;
    engine::InsertFigure *m_highlight = nullptr;
    engine::RectFigure *m_swatch = nullptr;
};
