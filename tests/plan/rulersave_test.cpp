// Rulers never reach a project file: saving takes them out and puts them back, and ruler
// changes between two saves leave the file as it was.
#include "document/projectfiles.h"
#include "document/projecthooks.h"
#include "document/propertystore.h"
#include "editing/selectionhistory.h"
#include "platform/engine/figures.h"
#include "rulertestutil.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The fixture points the project lifecycle slots at the ruler functions, so SaveProjectFile can
// take the rulers out and build them back. m_hooks is constructed with the fixture, before SetUp
// assigns these slots.
class RulerSaveTest : public RulerTest
{
protected:
    void SetUp() override
    {
        RulerTest::SetUp();
        ProjectLifecycleSlots &h = ProjectLifecycleSeam();
        h.StoreRulerPositions = StoreRulerPositions;
        h.SaveRulerSettings = SaveRulerSettings;
        h.DeleteRuler = DeleteRuler;
        h.LoadRulerSettings = LoadRulerSettings;
        h.BuildPageRuler = BuildPageRuler;
        h.BuildFloorPlanRuler = BuildFloorPlanRuler;
        h.GetPreviousNonRulerEntity = GetPreviousNonRulerEntity;
        h.GetVisibleRulerSetting = GetVisibleRulerSetting;
        h.SetVisibleRuler = SetVisibleRuler;
        h.AddObjectToSelectionSet = [](engine::Figure *figure, const QString &selection) {
            AddObjectToSelectionSet(ProjectDocument(), figure, selection);
        };
        engine::Document &doc = ProjectDocument();
        CreatePropertyObject(doc, "SYMBOLDBINFOPROPERTIES");
        // A line before the rulers and a circle after them let the tests check that the restored
        // rulers land back between the two.
        m_first = doc.AddFigure(doc.CreateFigure(int(engine::ObjectKind::Line)));
        BuildBoth();
        m_last = doc.AddFigure(doc.CreateFigure(int(engine::ObjectKind::Circle)));
    }
    ErrorResult Save(const QString &name, const QString &folder = QString())
    {
        // When no folder is given, files go to the temporary directory, which Bytes also reads
        // from.
        QString f = folder.isEmpty() ? m_dir.path() : folder, n = name;
        return SaveProjectFile(false, f, n, false, false);
    }
    QByteArray Bytes(const QString &name)
    {
        // If the file cannot be opened, readAll yields an empty array, and contains() then finds
        // nothing.
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Moves, turns, resizes and shows a ruler the way the user does.
    static void ChangeRulers()
    {
        // The insert and its grid are moved and turned together, keeping the strip and its grid
        // aligned the way a user's move leaves them.
        for (engine::Figure *f : {RulerInserts()[0].get(), RulerGridInserts()[0].get()}) {
            f->SetMember("InsertionPoint", QPointF(2, -3));
            f->SetMember("Rotation", 0.5);
        }
        // After the two settings change, the ruler is rebuilt so its blocks reflect them before it
        // is shown.
        SetRulerSetting(0, 3, 0);
        SetRulerSetting(0, 8, "20 Inches");
        RebuildRuler(0, QString());
        SetVisibleRuler(0, true);
    }
    testsupport::ScopedOverride<ProjectLifecycleSlots> m_hooks{ProjectLifecycleSeam()};
    QTemporaryDir m_dir;
    engine::Figure *m_first = nullptr;
    engine::Figure *m_last = nullptr;
};

TEST_F(RulerSaveTest, SavedFileHoldsNoRulerAndTheRulersComeBack)
{
    ChangeRulers();
    SelectRuler(0);
    // The save runs while ruler 0 is selected, shown and moved. This lets the second half check
    // that all three states come back.
    ASSERT_TRUE(Save("plan.vdf").ok());

    engine::Document saved;
    ASSERT_TRUE(saved.Open(m_dir.filePath("plan.vdf")).ok());
    for (const auto &f : saved.Figures()) {
        EXPECT_NE(f->Label().section(',', 0, 0), "7") << f->Label().toStdString();
        EXPECT_EQ(GetRulerIndexOfInsert(f.get()), -1);
    }
    // No block in the saved file may be recognized as a ruler block.
    for (const auto &b : saved.Blocks())
        EXPECT_EQ(GetRulerIndexOfBlock(b->name()), -1) << b->name().toStdString();
    // Searching the raw bytes catches a ruler block name anywhere in the file, not only in figures
    // and blocks.
    EXPECT_FALSE(Bytes("plan.vdf").contains("RULER_"));

    // Back in the open project where they were, the selected one still selected.
    engine::Document &doc = ProjectDocument();
    // Ruler 0's insert goes back right after the line, and the circle stays after grid 1, so the
    // draw order is restored.
    EXPECT_EQ(doc.Figures().indexOf(RulerInserts()[0]), doc.Figures().indexOf(m_first) + 1);
    EXPECT_GT(doc.Figures().indexOf(m_last), doc.Figures().indexOf(RulerGridInserts()[1]));
    EXPECT_EQ(GetSelectedRulerIndex(), 0);
    EXPECT_TRUE(IsRulerVisible(0));
    EXPECT_EQ(RulerInserts()[0]->GetMember("InsertionPoint").toPointF(), QPointF(2, -3));
    EXPECT_DOUBLE_EQ(RulerInserts()[0]->GetMember("Rotation").toDouble(), 0.5);
}

TEST_F(RulerSaveTest, PastedCopyOfARulerIsNotSaved)
{
    engine::Document &doc = ProjectDocument();
    for (engine::Figure *f : {RulerInserts()[0].get(), RulerGridInserts()[0].get()}) {
        // The copies are added as ordinary figures, shifted to (20, 20) so they do not overlap the
        // rulers.
        engine::Figure *copy = doc.AddFigure(f->Copy());
        copy->SetMember("InsertionPoint", QPointF(20, 20));
    }
    ASSERT_TRUE(Save("pasted.vdf").ok());
    engine::Document saved;
    ASSERT_TRUE(saved.Open(m_dir.filePath("pasted.vdf")).ok());
    for (const auto &f : saved.Figures())
        EXPECT_EQ(GetRulerIndexOfInsert(f.get()), -1);
    EXPECT_FALSE(Bytes("pasted.vdf").contains("RULER_"));
    // The project keeps its two rulers, and no copy.
    int inserts = 0;
    for (const auto &f : doc.Figures())
        inserts += GetRulerIndexOfInsert(f.get()) >= 0;
    // Only the two rulers' inserts and grid inserts count as ruler inserts. The two pasted copies
    // are not recognized as rulers.
    EXPECT_EQ(inserts, 4);
}

TEST_F(RulerSaveTest, RulerChangesBetweenTwoSavesLeaveTheFileAsItWas)
{
    ASSERT_TRUE(Save("a.vdf").ok());
    ChangeRulers();
    SetVisibleRuler(1, true);
    ASSERT_TRUE(Save("b.vdf").ok());
    engine::Document a, b;
    ASSERT_TRUE(a.Open(m_dir.filePath("a.vdf")).ok());
    ASSERT_TRUE(b.Open(m_dir.filePath("b.vdf")).ok());
    // The two files are compared figure by figure by their records, so any change made by the
    // ruler edits would show up at some index.
    ASSERT_EQ(a.Figures().count(), b.Figures().count());
    for (int i = 0; i < a.Figures().count(); ++i)
        EXPECT_TRUE(a.Figures().item(i)->record() == b.Figures().item(i)->record()) << i;
    EXPECT_EQ(a.Blocks().count(), b.Blocks().count());
    // The grid layers remain in both files and are frozen in both, even though the ruler figures
    // and blocks are left out.
    for (const char *layer : {"RULERGRID_0", "RULERGRID_1"}) {
        ASSERT_TRUE(a.Layers().FindName(layer) && b.Layers().FindName(layer));
        EXPECT_TRUE(a.Layers().FindName(layer)->Frozen());
        EXPECT_TRUE(b.Layers().FindName(layer)->Frozen());
    }
    // Neither save, nor the ruler changes between them, leaves the project marked as modified.
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST_F(RulerSaveTest, FailedSavePutsTheRulersBackSelected)
{
    SelectRuler(1);
    SetVisibleRuler(1, false);
    engine::Document &doc = ProjectDocument();
    const int place = doc.Figures().indexOf(RulerInserts()[1]);
    // Saving into a folder that does not exist fails. The rulers must still be put back exactly as
    // they were.
    EXPECT_FALSE(Save("plan.vdf", m_dir.filePath("missing/folder")).ok());
    EXPECT_EQ(doc.Figures().indexOf(RulerInserts()[1]), place);
    // The grid insert follows its ruler insert directly, as it did before the failed save.
    EXPECT_EQ(doc.Figures().indexOf(RulerGridInserts()[1]), place + 1);
    EXPECT_EQ(GetSelectedRulerIndex(), 1);
    EXPECT_TRUE(IsRulerVisible(1));
    EXPECT_GT(doc.Figures().indexOf(m_last), place + 1);
}

} // namespace
