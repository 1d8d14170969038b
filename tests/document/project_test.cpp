// The open project as one object: its accessors share its state, Reset empties it all, and a
// remembered ruler insert never points into a document that was emptied or replaced.
#include "document/pagerects.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/versioninfo.h"
#include "platform/engine/figures.h"

#include <gtest/gtest.h>

namespace {

TEST(Project, AccessorsShareTheProjectAndResetEmptiesIt)
{
    Project &p = CurrentProject();
    EXPECT_EQ(&ProjectDocument(), &p.Document());
    EXPECT_EQ(SharedProjectDocument().get(), &p.Document());
    CurrentProjectFile() = QStringLiteral("Kitchen.vdf");
    CurrentVersionInfo().OWNERNAME = QStringLiteral("Owner");
    CurrentPageRects().assign(4, PageRect{0, 0, 8.5, 11});
    CurrentTreeSelection() = TreeSelection{3, 2};
    ProjectDocument().AddFigure(engine::CreateFigure(engine::ObjectKind::Line));
    EXPECT_EQ(p.File, QStringLiteral("Kitchen.vdf"));
    EXPECT_EQ(p.Version.OWNERNAME, QStringLiteral("Owner"));
    EXPECT_EQ(p.PageRects.size(), 4u);

    engine::Document *before = &ProjectDocument();
    p.Reset();
    EXPECT_EQ(&ProjectDocument(), before); // views showing the document keep it
    EXPECT_TRUE(CurrentProjectFile().isEmpty());
    EXPECT_TRUE(CurrentVersionInfo().OWNERNAME.isEmpty());
    EXPECT_EQ(CurrentPageRects().size(), 1u);
    EXPECT_EQ(CurrentTreeSelection().Category, 1);
    EXPECT_EQ(ProjectDocument().Figures().count(), 0);
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST(Project, RulerInsertsAreKeptByHandle)
{
    CurrentProject().Reset();
    engine::Figure *insert =
        ProjectDocument().AddFigure(engine::CreateFigure(engine::ObjectKind::Line));
    RulerInserts()[1] = insert;
    EXPECT_EQ(RulerInserts()[1].get(), insert);
    EXPECT_EQ(RulerInserts()[1].handle(), insert->handle());

    ProjectDocument().New(); // what opening another project does first
    EXPECT_EQ(RulerInserts()[1].get(), nullptr);
    RulerInserts()[1] = nullptr;
    EXPECT_TRUE(RulerInserts()[1].handle().isEmpty());
    CurrentProject().Reset();
}

} // namespace
