// Library files dropped on the canvas: a graphic object lands at the point, a Smart Block
// centred on it, a running tool ends first; every other drop is refused with a message and
// changes nothing; the main window is enabled again after each.
#include "canvas/canvasdrop.h"
#include "canvas/canvasinput.h"
#include "canvas/drawingtools.h"
#include "core/messagebox.h"
#include "core/propertiespanelinterface.h"
#include "document/project.h"
#include "document/versioninfo.h"
#include "platform/engine/block.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "support/fakemainwindow.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Creates a one-byte file so the drop code finds a regular, non-empty file there. A failed open
// records a fatal failure but only returns from this helper, so SetUp goes on.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class CanvasDropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_library = m_dir.filePath("library");
        // A directory with the library extension, so the "is a folder" case is refused for being a
        // folder rather than for its name.
        ASSERT_TRUE(QDir().mkpath(m_library + "/folder.vdf"));
        touch(m_library + "/outlet.vdf");
        touch(m_library + "/damaged.vdf");
        touch(m_library + "/newer.vdf");
        touch(m_library + "/notes.txt");
        touch(m_dir.filePath("outside.vdf"));
        // link.vdf sits inside the library but points at outside.vdf. The "a link leading out"
        // case expects it refused like the "../" path, so the link's target must be what gets
        // checked.
        ASSERT_TRUE(QFile::link(m_dir.filePath("outside.vdf"), m_library + "/link.vdf"));
        // Level 2 is the level at which the cases expect drops to be accepted; the display-only
        // case lowers it to 1. TearDown puts back m_level.
        CurrentVersionInfo().EDITLOCKLEVEL = 2;

        CanvasDropSlots &h = CanvasDropSeam();
        // Captures this rather than the value, so a test that changes m_tab before dropping
        // changes what the drop sees. 1 is taken as the graphic-object tab, 2 as the Smart Block
        // tab and 0 as no library tab.
        h.SecondWindowTab = [this] { return m_tab; };
        CanvasDropOverride().LibraryFolder = [this](int32_t) { return m_library; };
        // The Smart Block test expects "3 Lighting" at the end of the loader's call, matching this
        // selection and the node text set below.
        CurrentTreeSelection() = {1, 3};
        m_window.TreeNodeText = "Lighting";
        // Fakes the graphic-object loader. damaged.vdf fails with a reason that the refusal
        // message must quote. newer.vdf fails with error 1 and no text, which the drop must treat
        // as already explained. Any other file adds a circle centred on the given point, so a test
        // can read back where the object landed.
        h.LoadGraphicObjectProcedure = [this](const QString &folder, const QString &file, bool,
                                              bool, double x, double y) {
            m_calls << "load " + file;
            if (file == "damaged.vdf")
                return ErrorResult::invalidData("the file is damaged");
            if (file == "newer.vdf") // the loader has shown its own message
                return ErrorResult::failure(1, QString());
            // Both sides are compared by canonical path, so an equivalent spelling of the library
            // folder still matches.
            EXPECT_EQ(QDir(folder).canonicalPath(), QDir(m_library).canonicalPath());
            auto mark = std::make_unique<engine::CircleFigure>();
            mark->setCenterPoint({x, y});
            m_view.document().AddFigure(std::move(mark));
            return ErrorResult::success();
        };
        // Fakes the Smart Block loader. It records its caption, layer, sub value and node, then
        // leaves a 2-by-1 block inserted at (3, 3), the way the real loader leaves it at the
        // cursor. The drop code must then move it so its centre sits on the drop point.
        h.LoadSmartBlockFile = [this](const QString &caption, const QString &, const QString &file,
                                      const QString &layer, int32_t, int32_t sub,
                                      const QString &node) {
            m_calls << "block " + file + " " + caption + " " + layer + " " + QString::number(sub) +
                           " " + node;
            // A 2 by 1 block placed at the cursor, as the loader leaves it.
            engine::Document &d = m_view.document();
            engine::Block *block = d.Blocks().Add("SB");
            auto r = std::make_unique<engine::RectFigure>();
            r->setWidth(2);
            r->setHeight(1);
            block->Figures().Add(std::move(r));
            auto insert = std::make_unique<engine::InsertFigure>();
            insert->setBlockName("SB");
            insert->setInsertionPoint({3, 3});
            d.AddFigure(std::move(insert));
            return ErrorResult::success();
        };
        // Records each undo step with its caption and kind, so a test can count the steps a drop
        // adds.
        h.AddUndoStep = [this](const QString &caption, int32_t kind, engine::Figure *) {
            m_calls << "undo " + caption + " " + QString::number(kind);
        };
        CanvasInputSlots &io = CanvasInputSeam();
        io.ClearSelection = [this](int32_t) {
            m_calls << "clear";
            return 0;
        };
        // The tool's end takes the symbol cursor off; a panel set-up would follow a reset.
        DrawingToolSeam().RemoveSymbolCursor = [this] { m_calls << "end tool"; };
        io.AddToSelection = [this](engine::Figure *f) { m_selected.push_back(f); };
    }
    // m_level was read when the fixture was built, before SetUp set the level to 2, so this
    // restores the value from before the test.
    void TearDown() override { CurrentVersionInfo().EDITLOCKLEVEL = m_level; }

    QString lib(const QString &name) const { return m_library + "/" + name; }

    QTemporaryDir m_dir;
    QString m_library;
    int32_t m_tab = 1;
    QStringList m_calls;
    std::vector<engine::Figure *> m_selected;
    engine::DrawingView m_view;
    // Member initialisers run before SetUp, so this holds the lock level as it was before the
    // fixture changed it.
    int32_t m_level = CurrentVersionInfo().EDITLOCKLEVEL;
    testsupport::FakeMainWindow m_window;
    // The panel a tool's end may set up again.
    struct Panel : PropertiesPanelInterface
    {
        explicit Panel(QStringList &calls) : calls(calls) {}
        // A set-up would show in m_calls as "panel set-up". The graphic-object test's exact call
        // list shows that ending the tool on that path causes none.
        void SetupPropertiesFromTreeNode() override { calls << "panel set-up"; }
        QStringList &calls;
    } m_panel{m_calls};
    // Declared after m_panel, so the panel exists before it is put in place and outlives this
    // guard.
    ScopedPropertiesPanel m_panelInPlace{&m_panel};
    // These guards are built, in declaration order, before SetUp writes new hooks into the same
    // global seams.
    testsupport::ScopedOverride<CanvasDropSlots> m_hooks{CanvasDropSeam()};
    testsupport::ScopedOverride<CanvasDropOverrides> m_hooksOverrides{CanvasDropOverride()};
    testsupport::ScopedOverride<TreeSelection> m_tree{CurrentTreeSelection()};
    testsupport::ScopedOverride<CanvasInputSlots> m_input{CanvasInputSeam()};
    testsupport::ScopedOverride<DrawingToolSlots> m_tools{DrawingToolSeam()};
};

} // namespace

TEST_F(CanvasDropTest, AGraphicObjectLandsAtTheDropPointSelectedAfterTheToolEnds)
{
    ASSERT_TRUE(DropLibraryItem(&m_view, lib("outlet.vdf"), {4, 5}).ok());
    // The order matters: the selection is cleared and the running tool ended before anything is
    // loaded.
    EXPECT_EQ(m_calls, QStringList({"clear", "end tool", "load outlet.vdf"}));
    ASSERT_EQ(m_view.document().Figures().count(), 1);
    // The fake loader adds exactly one circle, so the last figure is the dropped object.
    auto *mark = engine::figure_cast<engine::CircleFigure>(m_view.document().Figures().last());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->CenterPoint(), QPointF(4, 5));
    EXPECT_EQ(m_selected, std::vector<engine::Figure *>{mark});
    EXPECT_TRUE(m_window.WindowEnabled());
}

TEST_F(CanvasDropTest, ASmartBlockIsCentredOnTheDropPoint)
{
    // Switches the drop to the Smart Block loader.
    m_tab = 2;
    ASSERT_TRUE(DropLibraryItem(&m_view, lib("outlet.vdf"), {10, 10}).ok());
    ASSERT_GE(m_calls.size(), 3);
    // The layer sits between the caption and the sub value, so only the two ends of the recorded
    // call are checked.
    EXPECT_TRUE(m_calls[2].startsWith("block outlet.vdf Insert A Smart Block "))
        << m_calls[2].toStdString();
    EXPECT_TRUE(m_calls[2].endsWith(" 3 Lighting"));
    // The drop is expected to record two undo steps of kind 1 for one Smart Block.
    EXPECT_EQ(m_calls.mid(3),
              QStringList({"undo Insert Smart Block 1", "undo Insert Smart Block 1"}));
    auto *insert = engine::figure_cast<engine::InsertFigure>(m_view.document().Figures().last());
    ASSERT_NE(insert, nullptr);
    // The block is 2 by 1 and the drop point is (10, 10), so centring gives 10 - 2/2 = 9 and 10 -
    // 1/2 = 9.5. The fake loader's (3, 3) must not survive.
    EXPECT_NEAR(insert->InsertionPoint().x(), 9, 1e-9);
    EXPECT_NEAR(insert->InsertionPoint().y(), 9.5, 1e-9);
    EXPECT_EQ(m_selected, std::vector<engine::Figure *>{insert});
    EXPECT_TRUE(m_window.WindowEnabled());
}

TEST_F(CanvasDropTest, EveryOtherDropIsRefusedWithAMessageAndChangesNothing)
{
    // tab and level are given in every row, so the member defaults only document the usual values.
    struct Case
    {
        const char *name;
        QString path;
        int32_t tab = 1;
        int32_t level = 2;
        const char *message;
    };
    const Case cases[] = {
        {"a path leaving the folder", lib("../outside.vdf"), 1, 2, "not in the library folder"},
        {"a link leading out", lib("link.vdf"), 1, 2, "not in the library folder"},
        {"a missing file", lib("gone.vdf"), 1, 2, "does not exist"},
        {"a folder", lib("folder.vdf"), 1, 2, "is a folder"},
        {"another kind of file", lib("notes.txt"), 1, 2, "not a library file"},
        {"an empty path", "", 1, 2, "No library file"},
        {"no library tab", lib("outlet.vdf"), 0, 2, "Only graphic objects and Smart Blocks"},
        {"a display-only project", lib("outlet.vdf"), 1, 1, "can only be viewed"},
        {"a damaged file", lib("damaged.vdf"), 1, 2,
         "\"damaged.vdf\" could not be inserted: "
         "the file is damaged"},
    };
    // Each row resets the tab, the lock level and the selection. It then expects a failed result,
    // exactly one message containing the row's phrase, no figure and no selection.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageAnswerer answers;
        m_tab = c.tab;
        CurrentVersionInfo().EDITLOCKLEVEL = c.level;
        m_selected.clear();
        EXPECT_FALSE(DropLibraryItem(&m_view, c.path, {1, 1}).ok());
        ASSERT_EQ(answers.Texts.size(), 1);
        EXPECT_TRUE(answers.Texts[0].contains(QString::fromUtf8(c.message)))
            << answers.Texts[0].toStdString();
        EXPECT_EQ(m_view.document().Figures().count(), 0);
        EXPECT_TRUE(m_selected.empty());
        EXPECT_TRUE(m_window.WindowEnabled());
    }
    // A loader that said why itself gets no second message.
    MessageAnswerer answers;
    m_tab = 1;
    CurrentVersionInfo().EDITLOCKLEVEL = 2;
    // The loader's own error number is passed back unchanged.
    EXPECT_EQ(DropLibraryItem(&m_view, lib("newer.vdf"), {1, 1}).ErrorNumber, 1);
    // Gives any queued message time to appear before checking that none did.
    QTest::qWait(30);
    EXPECT_TRUE(answers.Texts.isEmpty());
    EXPECT_TRUE(m_selected.empty());
    EXPECT_TRUE(m_window.WindowEnabled());
}

TEST_F(CanvasDropTest, DropsFromOutsideTheProgramAreRefusedOnTheCanvas)
{
    // ConnectCanvasDrop is expected to make the view accept drops, which the next check confirms
    // once it is shown.
    ConnectCanvasDrop(&m_view);
    m_view.resize(200, 200);
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    EXPECT_TRUE(m_view.acceptDrops());
    QMimeData desktopFile;
    desktopFile.setUrls({QUrl::fromLocalFile(lib("outlet.vdf"))});
    std::unique_ptr<QMimeData> ours(MakeLibraryItemMimeData(lib("outlet.vdf")));
    // Sends a file URL from the desktop and this program's own library data, both as drags with no
    // source. Both are accepted on enter so that the drop can explain the refusal. Neither may
    // load, clear or add anything, as the empty m_calls shows.
    for (const QMimeData *data : {static_cast<const QMimeData *>(&desktopFile),
                                  static_cast<const QMimeData *>(ours.get())}) {
        MessageAnswerer answers;
        // A drag made outside this program has no source; the view takes it to say why not.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_view, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_view, &drop);
        ASSERT_EQ(answers.Texts.size(), 1);
        EXPECT_TRUE(answers.Texts[0].contains("library panels"));
        EXPECT_EQ(m_view.document().Figures().count(), 0);
        EXPECT_TRUE(m_calls.isEmpty());
    }
    // The program's own drag data carries the file path as UTF-8 under the library item type.
    EXPECT_EQ(QString::fromUtf8(ours->data(LibraryItemMimeType())), lib("outlet.vdf"));
}
