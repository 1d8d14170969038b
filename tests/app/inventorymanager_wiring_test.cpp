// Tools > "Inventory Manager..." (Ctrl+I) opens the Inventory Manager on the program's inventory,
// and the canvas's keys wait while it is open.
#include "canvas/canvasinput.h"
#include "composedprogram.h"
#include "inventorywindows/frmdatabasemanager.h"

#include <QTreeWidget>

TEST_F(ComposedProgram, CtrlIOpensTheInventoryManager)
{
    dismissModals = false;
    QString title;
    int categories = 0;
    bool keysIgnored = false;
    QTimer::singleShot(50, [&] {
        auto *manager = qobject_cast<frmDatabaseManager *>(QApplication::activeModalWidget());
        if (!manager)
            return;
        title = manager->windowTitle();
        categories = manager->Treedb->topLevelItemCount();
        keysIgnored = CanvasInputSeam().RecordEditorOpen && CanvasInputSeam().RecordEditorOpen();
        QTest::keyClick(manager, Qt::Key_Escape);
    });
    QTest::keyClick(Canvas(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(title, QStringLiteral("Inventory Manager"));
    EXPECT_EQ(categories, 58);
    EXPECT_TRUE(keysIgnored);
    EXPECT_FALSE(CanvasInputSeam().RecordEditorOpen());
}
