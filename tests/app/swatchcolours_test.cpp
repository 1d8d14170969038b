// The properties panel's colour swatches and line-style sample in the running program on its
// sample project show the colours the canvas draws: a wall coloured by its layer, lines of a
// palette colour, black and by layer, a mixed selection, and the line tool's sample. With
// KELVANE_PANEL_SHOTS set, pictures of a wall's panel and a line's style sample are written there.
#include "canvas/drawingtools.h"
#include "composedprogram.h"
#include "editing/selection.h"
#include "platform/engine/figures.h"
#include "properties/drawingtoolproperties.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QDir>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <functional>

namespace {

class SwatchColours : public ComposedProgram
{
protected:
    PropertiesPanelWidgets &Panel() { return *CurrentPanelWidgets(); }
    static engine::Document &Doc() { return ProjectDocument(); }

    void Select(const std::vector<engine::Figure *> &figures)
    {
        EndCurrentTool(false);
        ClearSelection(0);
        for (engine::Figure *f : figures)
            AddObjectToSelectionSet(Doc(), f, QStringLiteral("0"));
        RunSelectionChangeSteps(0, 0, 0);
        QApplication::processEvents();
    }
    // A line of the line tool, a tenth of an inch wide, clear of the sample's plan.
    engine::LineFigure *Line(const engine::FigureColor &colour, double y,
                             const QString &layer = QStringLiteral("FLOORPLAN"))
    {
        auto f = Doc().CreateFigure(int(engine::ObjectKind::Line));
        auto *l = engine::figure_cast<engine::LineFigure>(f.get());
        l->setLabel(QStringLiteral("1,0,-1,0,1,1,1,,0,,,0"));
        l->setLayerName(layer);
        l->setPenWidth(0.1);
        l->setPenColor(colour);
        l->setStartPoint({20, y});
        l->setEndPoint({24, y});
        Doc().AddFigure(std::move(f));
        return l;
    }
    engine::Figure *Wall()
    {
        for (const auto &f : Doc().Figures())
            if (f->Label().startsWith(QLatin1String("1,1,1,")) && f->PenColor().isByLayer())
                return f.get();
        return nullptr;
    }

    // The colour most pixels of the image show, white left out.
    static QColor Commonest(const QImage &image, const QRect &area)
    {
        QHash<QRgb, int> count;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (const QRgb p = image.pixel(x, y) | 0xff000000u; p != 0xffffffffu)
                    ++count[p];
        QRgb best = 0xffffffffu;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (!count.contains(best) || it.value() > count[best])
                best = it.key();
        return QColor::fromRgb(best);
    }
    // What the canvas draws at a point of a figure, with nothing selected: the commonest colour
    // of a small square there, seen close enough for the figure to fill it.
    QColor CanvasColourAt(const QPointF &at)
    {
        Select({});
        Canvas()->ZoomWindow(at - QPointF(0.5, 0.5), at + QPointF(0.5, 0.5));
        QApplication::processEvents();
        const QImage image = Canvas()->grab().toImage();
        const QPoint p = Pixel(at);
        return Commonest(image, QRect(p - QPoint(4, 4), QSize(9, 9)));
    }
    QColor Swatch(int row)
    {
        QFrame *swatch = Panel().ColorRows[size_t(row)].picPropertiesColors;
        EXPECT_TRUE(swatch->isVisibleTo(Panel().Container)) << "colour row " << row;
        return swatch->grab().toImage().pixelColor(swatch->rect().center());
    }
    QColor Sample()
    {
        EXPECT_TRUE(Panel().section(PanelSection::LineStyle)->isVisibleTo(Panel().Container));
        const QImage image = Panel().vdLineStyleSample->grab().toImage();
        return Commonest(image, image.rect());
    }
    static std::string Name(const QColor &c) { return c.name().toStdString(); }

    void Picture(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("KELVANE_PANEL_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace

TEST_F(SwatchColours, SwatchesAndTheSampleShowWhatTheCanvasDraws)
{
    window->resize(screenSize);
    QApplication::processEvents();
    engine::Figure *wall = Wall();
    ASSERT_NE(wall, nullptr) << "the sample has no wall coloured by its layer";
    engine::LineFigure *green = Line(engine::FigureColor::fromIndex(3), 20);
    engine::LineFigure *twin = Line(engine::FigureColor::fromIndex(3), 21);
    engine::LineFigure *black = Line(engine::FigureColor::fromIndex(7), 22);
    engine::LineFigure *byLayer = Line(engine::FigureColor::byLayer(), 23, QStringLiteral("WALLS"));
    const auto middle = [](const engine::LineFigure *l) {
        return (l->StartPoint() + l->EndPoint()) / 2;
    };
    const QRectF wallBox = wall->GetBoundingBox();

    struct Case
    {
        const char *what;
        std::vector<engine::Figure *> selected;
        QPointF drawnAt; // where the canvas draws their colour
        bool sample;     // the panel has a line-style sample
    };
    const Case cases[] = {
        {"a wall coloured by its layer", {wall}, wallBox.center(), false},
        {"a line of palette colour 3", {green}, middle(green), true},
        {"its twin after it", {twin}, middle(twin), true},
        {"a black line", {black}, middle(black), true},
        {"a line coloured by its layer", {byLayer}, middle(byLayer), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QColor drawn = CanvasColourAt(c.drawnAt);
        Select(c.selected);
        EXPECT_EQ(Name(Swatch(0)), Name(drawn));
        if (c.sample) {
            EXPECT_EQ(Name(Sample()), Name(drawn));
        }
    }
    // The walls of the sample are maroon, as their layer is.
    Select({wall});
    EXPECT_EQ(Name(Swatch(0)), "#5f303c");
    Picture(window->picProperties, QStringLiteral("wall-swatch"));
    Select({green});
    Picture(Panel().section(PanelSection::LineStyle), QStringLiteral("line-style-sample"));

    // Colours the figures do not share: the palette's colour for that, as the canvas has it.
    Select({green, black});
    EXPECT_EQ(Name(Swatch(0)), Name(Canvas()->enginePalette().color(254)));
    // The line tool's sample is drawn in colour 1, which the canvas draws black, not in the
    // engine's red: its thin line, blended with the white around it, is grey.
    ASSERT_EQ(Name(Canvas()->enginePalette().color(1)), "#000000");
    Select({});
    ActiveDrawingTool().toolCode = LineTool;
    SetupDrawingToolProperties(LineTool, ActiveDrawingTool());
    QApplication::processEvents();
    const QColor tool = Sample();
    EXPECT_TRUE(tool.red() == tool.green() && tool.green() == tool.blue()) << Name(tool);
    ActiveDrawingTool().toolCode = 0;
}
