// The ruler grid of a project the program opens at start, before its window shows: the grid is
// judged on the canvas the user sees, so the first save of the new project leaves it as it was.
#include "composedprogram.h"
#include "core/registry.h"
#include "document/projectfiles.h"
#include "plan/rulers.h"
#include "plan/rulersnap.h"
#include "platform/engine/block.h"
#include "platform/engine/layer.h"

#include <QDir>
#include <QImage>

namespace {

class StartupGrid : public ComposedProgram
{
protected:
    void SetUp() override
    {
        // No last project: the start opens the default new project.
        WriteRegistryValue(QStringLiteral("Settings"), QStringLiteral("Load Last Project"),
                           QStringLiteral("False"));
        ComposedProgram::SetUp();
    }
    // Frozen state of the two grid layers.
    std::array<bool, 2> GridFrozen() const
    {
        std::array<bool, 2> frozen{};
        for (int n : {0, 1}) {
            const engine::Layer *layer =
                ProjectDocument().Layers().FindName(QStringLiteral("RULERGRID_%1").arg(n));
            frozen[size_t(n)] = !layer || layer->Frozen();
        }
        return frozen;
    }
    // Pixels of the canvas in the grid's colour.
    int GridPixels() const
    {
        const engine::Block *grid =
            ProjectDocument().Blocks().FindName(QStringLiteral("RULERGRID_1"));
        if (!grid || grid->Figures().count() == 0)
            return 0;
        const QColor colour = QColor::fromRgb(
            Canvas()->enginePalette().rgb(grid->Figures().item(0)->PenColor().ColorIndex()));
        const QImage image = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgb(image.pixel(x, y));
                n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                         std::abs(c.blue() - colour.blue()) <=
                     12;
            }
        return n;
    }
};

TEST_F(StartupGrid, TheFirstSaveOfTheNewProjectLeavesTheGridAsItWas)
{
    ASSERT_EQ(CurrentProjectFile(), QString());
    ASSERT_TRUE(IsRulerVisible(1));
    QApplication::processEvents();
    // The floor-plan ruler's grid is as dense as the shown view allows, so it shows.
    ASSERT_TRUE(IsRulerGridDisplayable(1, 0));
    const std::array<bool, 2> before = GridFrozen();
    EXPECT_EQ(before, (std::array<bool, 2>{true, false}));
    const int shownPixels = GridPixels();
    EXPECT_GT(shownPixels, 50) << "the grid shows at start";

    const QString folder = JoinPath(home.path(), QStringLiteral("projects"));
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::ScopedOverride<ProjectFileDialogRunner> dialog(
        ProjectFileDialogOverride(), [&](const QString &, bool, int32_t, QString &f, QString &n) {
            f = folder;
            n = QStringLiteral("First.vdf");
            return true;
        });
    window->MainMenuExecute(CommandId::SaveProject);
    QApplication::processEvents();
    ASSERT_EQ(CurrentProjectFile(), QStringLiteral("First.vdf"));
    EXPECT_EQ(GridFrozen(), before);
    EXPECT_EQ(GridPixels(), shownPixels);
}

} // namespace
