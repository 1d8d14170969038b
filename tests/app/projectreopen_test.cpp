// A project saved and opened again in the running program: figures selected when it was saved
// come back unselected, drawn as the others are, and in the shape they have when not selected
// (a selected curved wire shows its straight control polyline, a selected text box its frame);
// prints and exports of a selection draw the figures as they rest too.
#include "canvas/figurerecords.h"
#include "composedprogram.h"
#include "core/pathroutines.h"
#include "document/categorylayers.h"
#include "document/projectfiles.h"
#include "document/propertystore.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "output/exportpage.h"
#include "output/printing.h"
#include "platform/engine/figures.h"

#include <QDir>
#include <QFile>
#include <map>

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
    static QByteArray FileBytes(const QString &folder, const QString &name)
    {
        QFile f(JoinPath(folder, name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The sample (curved wires, transparent text boxes, walls, devices) with a sweeping wire.
    void AddSweepingWire()
    {
        auto made = engine::CreateFigure(engine::ObjectKind::Polyline);
        auto *sweep = engine::figure_cast<engine::PolylineFigure>(made.get());
        sweep->appendVertex({2, 5}, 0.25);
        sweep->appendVertex({3.5, 6}, 0);
        sweep->setLayerName(GetCategoryLayerName(1, 4));
        sweep->setLabel(QStringLiteral("1,4,254,3,,,,,0.588,,,,Sweeping Wire,,,,Kitchen,,,"));
        Doc().AddFigure(std::move(made));
        Doc().setModified(false);
    }
    // Selects everything on the plan as a window over the whole drawing does.
    void SelectEverything()
    {
        const QRectF all = Doc().Extents();
        SelectInWindow(Doc(), {}, QStringLiteral("C"), all.left(), all.top(), all.right(),
                       all.bottom(), {}, QStringLiteral("0"));
        RunSelectionChangeSteps(0, 0, 0);
    }
    // A figure of the drawing, not a ruler (made again by each save and open) nor a record of
    // the project's own.
    static bool OnThePlan(const engine::Figure &f)
    {
        return !IsRulerFigure(f) &&
               f.LayerName().compare(PropertiesLayerName, Qt::CaseInsensitive) != 0;
    }
    // Every figure's record (members, display) by handle, of the figures named in `of` (all
    // figures of the plan when empty).
    static std::map<QString, QByteArray> Records(const std::map<QString, QByteArray> &of = {})
    {
        std::map<QString, QByteArray> records;
        for (const auto &f : Doc().Figures())
            if (of.empty() ? OnThePlan(*f) : of.count(f->handle()) > 0)
                records[f->handle()] = f->record().data;
        return records;
    }
    // The handles whose records differ between two takes (or are missing from one).
    static std::string Changed(const std::map<QString, QByteArray> &a,
                               const std::map<QString, QByteArray> &b)
    {
        QStringList handles;
        for (const auto &[handle, data] : a)
            if (!b.count(handle) || b.at(handle) != data)
                handles << handle;
        for (const auto &[handle, data] : b)
            if (!a.count(handle))
                handles << handle;
        for (QString &h : handles)
            if (const engine::Figure *f = Doc().FindFromHandle(h))
                h += QStringLiteral(" (%1 %2 %3)")
                         .arg(f->Type(), f->Label().left(12), f->url().left(18));
        return handles.join(QStringLiteral(", ")).toStdString();
    }
    // The vertex count of every polyline, by handle.
    static std::map<QString, int> Vertices()
    {
        std::map<QString, int> counts;
        for (const auto &f : Doc().Figures())
            if (const auto *p = engine::figure_cast<engine::PolylineFigure>(f.get()))
                counts[f->handle()] = p->vertexCount();
        return counts;
    }
    // What a print preview and an export preview of floor-plan page 1 hold.
    static std::map<QString, QByteArray> PrintedAndExported()
    {
        std::map<QString, QByteArray> out;
        engine::Document page, drawing;
        PrintPageContext context;
        context.PageDocument = &page;
        EXPECT_EQ(PrintPage(PrintMode::Preview, 1, 1, context, Doc()), PrintResult::Printed);
        ExportState state;
        state.ExportType = 4;
        QString failure;
        EXPECT_EQ(BuildExportPage(state, drawing, false, 1, 1, {}, {}, failure), 0);
        for (const engine::Document *d : {&page, &drawing})
            for (int i = 0; i < d->Figures().count(); ++i)
                out[QStringLiteral("%1 %2").arg(d == &page ? "printed" : "exported").arg(i)] =
                    d->Figures().item(i)->record().data;
        return out;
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

// Select All, save, open again: each figure comes back as it is with nothing selected, and the
// file is the one a save with nothing selected writes. The selection on screen stays as it was.
TEST_F(ProjectReopen, FiguresSavedSelectedAreWrittenAsTheyRest)
{
    // Each save below starts from this file just opened: a save builds the rulers again, which
    // moves the drawing's next free handle on.
    AddSweepingWire();
    QString folder, base = QStringLiteral("Base.vdf");
    ASSERT_TRUE(Save(folder, base));
    const auto open = [&](const QString &name) {
        QString at = folder, file = name;
        ASSERT_TRUE(LoadFileProcedure(false, at, file, false, false).ok());
    };

    open(base);
    const std::map<QString, QByteArray> atRest = Records();
    const std::map<QString, int> restingVertices = Vertices();
    SelectEverything();
    const std::map<QString, QByteArray> shown = Records(atRest);
    const int members = SelectedCount();
    ASSERT_GT(members, 0);
    ASSERT_NE(Vertices(), restingVertices) << "selected curved wires show their control polylines";
    QString selectedName = QStringLiteral("Selected.vdf");
    ASSERT_TRUE(Save(folder, selectedName));
    EXPECT_EQ(Changed(Records(atRest), shown), "") << "the selection keeps its look and shapes";
    EXPECT_EQ(SelectedCount(), members);
    EXPECT_FALSE(Doc().modified());
    EXPECT_EQ(UndoableStepCount(), 0);

    open(base);
    QString unselectedName = QStringLiteral("Unselected.vdf");
    ASSERT_TRUE(Save(folder, unselectedName));
    const QByteArray unselected = FileBytes(folder, unselectedName);
    ASSERT_FALSE(unselected.isEmpty());
    EXPECT_TRUE(FileBytes(folder, selectedName) == unselected)
        << "the file saved with everything selected is the one saved with nothing selected";

    open(selectedName);
    EXPECT_EQ(Changed(Records(atRest), atRest), "") << "figures that came back changed";
}

// A print and an export of the plan with everything selected draw what they draw with nothing
// selected: curved wires curved, transparent text boxes without their backgrounds.
TEST_F(ProjectReopen, APrintAndAnExportOfASelectionDrawTheFiguresAsTheyRest)
{
    AddSweepingWire();
    ClearSelection(0);
    const std::map<QString, QByteArray> atRest = PrintedAndExported();
    SelectEverything();
    const std::map<QString, QByteArray> shown = Records();
    const bool modified = Doc().modified();
    EXPECT_EQ(Changed(PrintedAndExported(), atRest), "");
    EXPECT_EQ(Changed(Records(shown), shown), "") << "the selection keeps its look and shapes";
    EXPECT_EQ(Doc().modified(), modified);
    EXPECT_EQ(UndoableStepCount(), 0);
}
