// A project saved and opened again in the running program: figures selected when it was saved
// come back unselected, drawn as the others are.
#include "composedprogram.h"
#include "core/pathroutines.h"
#include "document/projectfiles.h"
#include "editing/selection.h"

#include <QDir>

namespace {

class ProjectReopen : public ComposedProgram
{
protected:
    static engine::Document &Doc() { return ProjectDocument(); }
    bool Save(QString &folder, QString &name)
    {
        folder = JoinPath(home.path(), QStringLiteral("projects"));
        QDir().mkpath(folder);
        return SaveProjectFile(false, folder, name, false, false).ok();
    }
};

} // namespace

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
