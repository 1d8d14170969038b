// A new project through its first save and a reopen in the running program: the rulers' grid
// shows after the save as it showed before, and figures selected when the project was saved
// come back unselected, drawn as the others are.
#include "composedprogram.h"
#include "core/commandids.h"
#include "core/pathroutines.h"
#include "document/projectfiles.h"
#include "editing/selection.h"
#include "platform/engine/layer.h"

#include <QDir>

namespace {

class ProjectReopen : public ComposedProgram
{
protected:
    static engine::Document &Doc() { return ProjectDocument(); }
    // Which ruler grids show: the frozen state of both grid layers.
    static QString Grids()
    {
        QString shown;
        for (const char *name : {"RULERGRID_0", "RULERGRID_1"}) {
            const engine::Layer *l = Doc().Layers().FindName(QString::fromLatin1(name));
            shown += !l            ? QStringLiteral("-")
                     : l->Frozen() ? QStringLiteral("0")
                                   : QStringLiteral("1");
        }
        return shown;
    }
    QImage CanvasPixels()
    {
        Canvas()->repaint();
        QApplication::processEvents();
        return Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    bool Save(QString &folder, QString &name)
    {
        folder = JoinPath(home.path(), QStringLiteral("projects"));
        QDir().mkpath(folder);
        return SaveProjectFile(false, folder, name, false, false).ok();
    }
};

} // namespace

TEST_F(ProjectReopen, TheFirstSaveOfANewProjectLeavesTheGridAsItShowed)
{
    window->resize(screenSize);
    QApplication::processEvents();
    window->MainMenuExecute(CommandId::DefaultNewProject);
    QApplication::processEvents();
    const QString grids = Grids();
    const QImage before = CanvasPixels();
    QString folder, name = QStringLiteral("First.vdf");
    ASSERT_TRUE(Save(folder, name));
    QApplication::processEvents();
    EXPECT_EQ(Grids().toStdString(), grids.toStdString());
    EXPECT_TRUE(CanvasPixels() == before) << "the canvas changed with the save";
}

TEST_F(ProjectReopen, FiguresSelectedWhenSavedComeBackUnselected)
{
    window->resize(screenSize);
    QApplication::processEvents();
    // A text box and a wall of the sample selected, and saved so.
    std::vector<engine::Figure *> picked;
    for (const auto &f : Doc().Figures())
        if (f->Label().startsWith(QLatin1String("1,0,-7")) ||
            f->Label().startsWith(QLatin1String("1,1,1,1,")))
            picked.push_back(f.get());
    ASSERT_GE(picked.size(), 2u);
    ClearSelection(0);
    AddObjectToSelectionSet(Doc(), picked.front(), QStringLiteral("0"));
    AddObjectToSelectionSet(Doc(), picked.back(), QStringLiteral("0"));
    RunSelectionChangeSteps(0, 0, 0);
    QString folder, name = QStringLiteral("Picked.vdf");
    ASSERT_TRUE(Save(folder, name));
    ASSERT_TRUE(LoadFileProcedure(false, folder, name, false, false).ok());
    QApplication::processEvents();
    int selected = 0, grips = 0;
    for (const auto &f : Doc().Figures()) {
        selected += f->HighLight() == engine::DisplayState::Selected ? 1 : 0;
        grips += f->ShowGrips() ? 1 : 0;
    }
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(grips, 0);
    EXPECT_EQ(SelectedCount(), 0);
}
