// Insert A Smart Block: the block lands centred on the cursor, selected, as one undo step.
#include "core/settings.h"
#include "document/projectdocument.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "libraries/smartblockfiles.h"
#include "mainwindow/pendingcommands.h"
#include "platform/engine/document.h"
#include "platform/engine/selection.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a block holding one 2 by 1 rectangle into the folder and returns the file name to load it
// by.
QString WriteRectangleBlock(const QString &folder)
{
    engine::Document block;
    auto rect = std::make_unique<engine::RectFigure>();
    rect->setInsertionPoint({3, 4});
    rect->setWidth(2);
    rect->setHeight(1);
    block.AddFigure(std::move(rect));
    WriteSmartBlockFile(block, folder, QStringLiteral("rect.vdf"), QStringLiteral("Rect"));
    return QStringLiteral("rect.vdf");
}

TEST(InsertSmartBlock, CentredOnTheCursorSelectedAsOneUndoStep)
{
    testsupport::ScopedHome home;
    QTemporaryDir dir;
    const QString name = WriteRectangleBlock(dir.path());
    engine::Document &document = ProjectDocument();
    document.New();
    // The undo history and selection 0 start empty, so the counts below cover only this insert.
    ResetUndoHistory();
    ClearSelection(0);
    QString folder = dir.path(), file = name, full;
    // Loads the block into the project, where it becomes the document's last figure, which the
    // next call places.
    ASSERT_TRUE(LoadSmartBlockFile(document, nullptr, nullptr, QString(), folder, file, "0", 1, 0,
                                   "", 1, false, full, false)
                    .ok());
    // Moves the insert so that its bounding box centres on the cursor. The block is 2 by 1, so the
    // cursor at (10,10) less half its size puts the insertion point at (9,9.5).
    PlaceSmartBlockAtCursor(document, document.Figures().last(), QPointF(10, 10));
    auto *insert = engine::figure_cast<engine::InsertFigure>(document.Figures().last());
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->InsertionPoint(), QPointF(9, 9.5));
    const QRectF box = insert->GetBoundingBox();
    EXPECT_NEAR(box.center().x(), 10, 1e-9);
    EXPECT_NEAR(box.center().y(), 10, 1e-9);
    // The insert adds two undo steps with one caption, the first of them a Created step.
    ASSERT_EQ(UndoHistory().Steps.size(), 2u);
    // The history adds the page category to the caption.
    EXPECT_TRUE(UndoHistory().Steps[0].Caption.startsWith("Insert Smart Block"));
    EXPECT_EQ(UndoHistory().Steps[0].Kind, UndoKind::Created);
    EXPECT_EQ(UndoHistory().Steps[1].Caption, UndoHistory().Steps[0].Caption);
    // The inserted block is left as the working selection's only item.
    engine::Selection *selection = CurrentSelection().WorkingSelection();
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->count(), 1);
    EXPECT_EQ(selection->item(0), insert);
    // The project, history and selection are emptied again for the tests that follow.
    ClearSelection(0);
    ResetUndoHistory();
    document.New();
}

TEST(InsertSmartBlock, TheCommandUsesTheChosenFileAndRemembersIt)
{
    testsupport::ScopedHome home;
    QTemporaryDir dir;
    const QString name = WriteRectangleBlock(dir.path());
    engine::Document &document = ProjectDocument();
    document.New();
    ResetUndoHistory();
    // The remembered folder and file name are restored after the test, since the command stores
    // the chosen file in them.
    testsupport::ScopedOverride<QString> folderGuard(Settings().SmartBlockFolder);
    testsupport::ScopedOverride<QString> nameGuard(Settings().SmartBlockFileName);
    bool cancel = false;
    // Replaces the file dialog with one that returns the written block and reports a cancel
    // whenever cancel is set. It also checks that the dialog opens for reading, under the
    // command's caption.
    testsupport::ScopedOverride<SmartBlockFileDialogRunner> dialog(
        SmartBlockFileDialogOverride(), [&](QWidget *, const QString &caption, bool save, int32_t,
                                            const QString &, QString &folder, QString &file) {
            EXPECT_EQ(caption, "Insert A Smart Block");
            EXPECT_FALSE(save);
            folder = dir.path();
            file = name;
            return !cancel;
        });
    // The inserted figure is a block reference, and the command stores the chosen folder and file
    // in the settings.
    InsertSmartBlockAtCursor();
    ASSERT_EQ(document.Figures().count(), 1);
    EXPECT_EQ(document.Figures().last()->Type(), "VDINSERT");
    EXPECT_EQ(Settings().SmartBlockFolder, dir.path());
    EXPECT_EQ(Settings().SmartBlockFileName, name);
    EXPECT_EQ(UndoHistory().Steps.size(), 2u);
    cancel = true;
    // A cancelled dialog leaves the figure count and the undo history as they were.
    InsertSmartBlockAtCursor(); // nothing inserted, no step
    EXPECT_EQ(document.Figures().count(), 1);
    EXPECT_EQ(UndoHistory().Steps.size(), 2u);
    ClearSelection(0);
    ResetUndoHistory();
    document.New();
}

} // namespace
