// Background images in the running program: "Set Page n" with another category showing puts a
// PDF plan under the floor-plan page, it is saved and reopened with the project, the panel's
// box hides and shows it, and it follows its page when the page grid changes. With
// KELVANE_SCREENSHOTS set to a folder the test also leaves pictures of the plan over its
// background and of the PDF Page Selection dialog there.
#include "app/composition.h"
#include "background/backgroundimages.h"
#include "background/backgroundpanel.h"
#include "background/backgroundrecord.h"
#include "background/frmbackgroundimageeditor.h"
#include "background/frmpdfpageselect.h"
#include "background/imagesources.h"
#include "canvas/canvasviews.h"
#include "core/commandline.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "core/startup.h"
#include "datagen/shippeddata.h"
#include "datagen/symboldata.h"
#include "document/categorylayers.h"
#include "document/pageselector.h"
#include "document/pagesettings.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// An architect's plan as a PDF: outer walls, rooms and their names, on Letter paper.
void writePlanPdf(const QString &path, int pages)
{
    // Writes `pages` sheets that differ only in the bedroom number and the sheet number, so a page
    // picker can tell them apart. At 72 dpi with no margins one unit is one point, so the Letter
    // page is 612 by 792 and every coordinate below is in points from the page's top-left corner.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter p(&writer);
    // The first page is the one the writer opens with; newPage is called only before each later
    // page, so `pages` equal to 1 gives a single sheet.
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        p.setPen(QPen(QColor(90, 90, 90), 8));
        // The outer walls run from (60, 80) to (552, 700). The three lines after them split this
        // into a left and a right half, cut across at y 330, with the right half cut again at y
        // 520.
        p.drawRect(QRectF(60, 80, 492, 620));
        p.setPen(QPen(QColor(120, 120, 120), 4));
        p.drawLine(QPointF(60, 330), QPointF(552, 330));
        p.drawLine(QPointF(300, 80), QPointF(300, 700));
        p.drawLine(QPointF(300, 520), QPointF(552, 520));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        p.drawText(QPointF(120, 200), QStringLiteral("LIVING"));
        p.drawText(QPointF(380, 200), QStringLiteral("KITCHEN"));
        // The only drawn text that changes from page to page, together with the sheet line at the
        // foot.
        p.drawText(QPointF(120, 520), QStringLiteral("BEDROOM %1").arg(page));
        p.drawText(QPointF(380, 430), QStringLiteral("BATH"));
        p.drawText(QPointF(380, 620), QStringLiteral("HALL"));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        p.drawText(QPointF(60, 740), QStringLiteral("GROUND FLOOR PLAN  -  SHEET A-%1").arg(page));
    }
}

// Looks only at top-level items and returns the first one whose parsed tag has the given main
// category and sub category 0. Returns null when no top-level node matches.
QTreeWidgetItem *categoryNode(QTreeWidget *tree, int32_t category)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const TreeNodeKey key = ParseTreeNodeTag(TreeNodeTagOf(tree->topLevelItem(i)));
        if (key.MainCategory == category && key.SubCategory == 0)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

// Scrolls first so that the item's rectangle lies inside the viewport where the click lands. The
// click goes to the viewport at the item's centre, so the tree's own mouse handling picks the
// node, as it does for a user.
void clickNode(QTreeWidget *tree, QTreeWidgetItem *node)
{
    tree->scrollToItem(node);
    const QRect at = tree->visualItemRect(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at.center());
}

// Empty when the variable is unset, and an empty result turns every screenshot step off.
QString screenshotFolder()
{
    return qEnvironmentVariable("KELVANE_SCREENSHOTS");
}

// Each test starts with the program's hooks installed, a 1600 by 1000 screen, message boxes that
// answer Ok at once, a folder opener that does nothing, and the shipped symbols and projects
// generated and seeded under a scoped home. A one-page plan PDF waits in that home for the editor
// to pick up.
class BackgroundImagesWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallProgramHooks();
        StartupEnvironmentOverrides &env = StartupEnvironmentOverride();
        env.ScreenSize = [] { return QSize(1600, 1000); };
        // Only the title of each message box is kept. The first test prints these titles when the
        // image fails to appear, so the failure shows which message stood in the way.
        env.Message = [this](const QString &, int32_t, const QString &title) {
            messages << title;
            return MsgResult::Ok;
        };
        env.OpenFolder = [](const QString &) {};
        env.SplashInterval = 50;
        // Every 20 ms the timer looks at the active modal window. The background image editor is
        // driven through browse and OK. Any other modal window is noted by its title and closed,
        // so no test hangs waiting on a dialog.
        m_dismisser.setInterval(20);
        QObject::connect(&m_dismisser, &QTimer::timeout, [this] {
            if (auto *editor =
                    qobject_cast<frmBackgroundImageEditor *>(QApplication::activeModalWidget())) {
                // The editor: browse for the plan and take it as it is placed.
                if (m_inEditor)
                    return;
                // The clicks below run while the timer can fire again. The flag stops a second
                // tick from clicking the same editor before the first tick's clicks have returned.
                m_inEditor = true;
                // Browse gets its file through ImageSourceDialogOverride().ChooseFile, which the
                // test sets to return `plan`. The click on Command1[0] is the one the comment
                // above calls taking the plan as it is placed.
                QTest::mouseClick(editor->ctcmdBackgroundImageBrowse, Qt::LeftButton);
                QTest::mouseClick(editor->Command1[0], Qt::LeftButton);
                m_inEditor = false;
                return;
            }
            if (QWidget *modal = QApplication::activeModalWidget()) {
                messages << modal->windowTitle();
                modal->close();
            }
        });
        m_dismisser.start();
        SetCommandLine(QStringLiteral("/Updates=1"));
        const QString generated = JoinPath(home.path(), QStringLiteral("generated"));
        const QString data = testsupport::sourcePath(QStringLiteral("data"));
        // Each generation step must succeed, or SetUp stops before `plan` is written.
        ASSERT_TRUE(GenerateShippedSymbols(data + "/symbols", generated).ok());
        ASSERT_TRUE(GenerateShippedData(data + "/projects", generated).ok());
        ASSERT_TRUE(SeedShippedData(generated).ok());
        // The name holds spaces and a comma. The first test checks that the path comes back whole
        // from the image's record.
        plan = JoinPath(home.path(), QStringLiteral("A-101 ground floor, rev 2.pdf"));
        writePlanPdf(plan, 1);
    }
    void TearDown() override
    {
        // The main window exists only if a test ran startup. The dynamic_cast yields null
        // otherwise, and deleting null does nothing.
        delete dynamic_cast<frmMain *>(StartupMainWindow());
        SetCommandLine(QString());
        SetUseOwnMessageBox(false);
    }

    testsupport::ScopedHome home;
    QStringList messages;
    QString plan;

private:
    QTimer m_dismisser;
    bool m_inEditor = false;
    testsupport::ScopedOverride<GlobalValues> m_savedGlobals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> m_savedSettings{Settings()};
    testsupport::ScopedOverride<StartupEnvironmentOverrides> m_savedServices{
        StartupEnvironmentOverride()};
    testsupport::ScopedOverride<ImageSourceDialogs> m_savedDialogs{ImageSourceDialogOverride()};
};

} // namespace

TEST_F(BackgroundImagesWiring, SetPageKeepsTheImageWithItsFloorPlanPageThroughSaveHideAndGrid)
{
    // Main runs startup. The window it made is taken from StartupMainWindow, and the test ends at
    // once unless startup finished and that window is a frmMain.
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    auto *w = dynamic_cast<frmMain *>(StartupMainWindow());
    ASSERT_NE(w, nullptr);
    // Entry 1 of DocumentPageInfo is used as the floor plans' page info throughout this test. It
    // must have at least one page for action 291 to place an image on.
    ASSERT_GE(DocumentPageInfo()[1].pageCount(), 1);
    // The chooser returns the plan whatever its arguments. The editor's browse click, made by the
    // timer, reaches it.
    ImageSourceDialogOverride().ChooseFile = [this](const QString &, const QString &,
                                                    const QString &, QString &) { return plan; };

    // Estimates showing: "Set Page 1" is still the floor plans' page 1.
    QTreeWidgetItem *estimates = categoryNode(w->TreeView1, 4);
    ASSERT_NE(estimates, nullptr);
    clickNode(w->TreeView1, estimates);
    ASSERT_EQ(CurrentTreeSelection().Category, 4);
    // Action 291 is the one the comment above calls "Set Page 1". It is triggered while Estimates
    // (category 4) is the tree's selection, to show that its target stays on the floor plans.
    QAction *setPage1 = w->MenuAction(291);
    ASSERT_NE(setPage1, nullptr);
    setPage1->trigger();

    // Arguments (1, 1) name the floor plans' first page. If no image is there, the failure lists
    // the titles of the messages and modal windows the timer saw.
    engine::ImageFigure *image = GetBackgroundImageObject(ProjectDocument(), 1, 1);
    ASSERT_NE(image, nullptr) << messages.join(", ").toStdString();
    EXPECT_EQ(image->Label(), QStringLiteral("BACKGROUNDIMAGE_1_1_1"));
    EXPECT_EQ(image->LayerName(), BackgroundImageLayerName);
    BackgroundImageRecord record;
    ASSERT_TRUE(ParseBackgroundImageRecord(image->url(), record));
    EXPECT_EQ(record.SourceImagePath, plan); // a path with a comma survives
    std::vector<PageRect> floorPlan;
    CollectPageRects(1, floorPlan, ProjectDocument());
    const PageInfo &info = DocumentPageInfo()[1];
    const QRectF box = image->GetBoundingBox();
    // The image's top-left corner lies at the page's corner moved in by the left and top margins,
    // and its right edge lies no further right than the page's. The test reads entry 1 of
    // floorPlan as the page the image was set on.
    EXPECT_NEAR(box.left(), floorPlan[1].x1 + info.LEFTMARGIN, 1e-6);
    EXPECT_NEAR(box.top(), floorPlan[1].y1 + info.TOPMARGIN, 1e-6);
    EXPECT_LE(box.right(), floorPlan[1].x2 + 1e-6);
    // Turning the PDF into the image leaves no .bmp behind in the temporary folder.
    EXPECT_TRUE(QDir(Globals().TempFolder).entryList({"*.bmp"}, QDir::Files).isEmpty());
    EXPECT_TRUE(w->isEnabled());

    // Saved and reopened, the image is there with its record.
    const QString folder = home.path();
    // The project is saved into the home folder and loaded again. The image pointer is then
    // fetched anew from the loaded document and not reused, and its url must equal the one saved.
    ASSERT_TRUE(WriteProjectFile(folder, QStringLiteral("background test.vdf")).ok());
    const QString url = image->url();
    ASSERT_TRUE(LoadVDFile(JoinPath(folder, QStringLiteral("background test.vdf")), 0).ok());
    image = GetBackgroundImageObject(ProjectDocument(), 1, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->url(), url);
    // More than 500 pixels wide shows that the reloaded figure carries a rendered picture of the
    // plan, not an empty one.
    EXPECT_GT(image->definition()->pixelWidth(), 500);

    // The floor plans' node shows the section; its box hides and shows the image.
    QTreeWidgetItem *floorPlans = categoryNode(w->TreeView1, 1);
    ASSERT_NE(floorPlans, nullptr);
    clickNode(w->TreeView1, floorPlans);
    BackgroundImageSectionControls &section = BackgroundImageSection();
    ASSERT_TRUE(section.picPropertiesGeneral25);
    EXPECT_TRUE(section.picPropertiesGeneral25->isVisible());
    // The outline and the panel are refreshed by direct calls before the section's label, button
    // and check box are read.
    DrawPageOutline(1, GetPageInfoString(1, 1));
    BackgroundImagePanel(-2);
    EXPECT_EQ(section.lblFileName->text(), QStringLiteral("A-101 ground floor, rev 2.pdf"));
    EXPECT_EQ(section.ctcmdPropertiesEditBackgroundImage->text(),
              QStringLiteral("Edit Background Image..."));
    ASSERT_TRUE(section.ctchkBackgroundImageVisible->isVisible());
    ASSERT_TRUE(section.ctchkBackgroundImageVisible->isChecked());
    // The click lands at (6, 10) inside the check box, near its left edge. The first click hides
    // the image and the second draws it again.
    QTest::mouseClick(section.ctchkBackgroundImageVisible, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(image->HighLight(), engine::DisplayState::Hidden);
    QTest::mouseClick(section.ctchkBackgroundImageVisible, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(image->HighLight(), engine::DisplayState::Drawn);

    // Each wait lets the resize, the zoom and the redraw reach the screen before the window is
    // grabbed.
    if (const QString shots = screenshotFolder(); !shots.isEmpty()) {
        w->resize(1500, 950);
        QTest::qWait(300);
        ZoomToPageRect(1);
        RedrawCanvas();
        QTest::qWait(300);
        w->grab().save(JoinPath(shots, QStringLiteral("background-floorplan.png")));
    }

    // Two columns: page 2 gets its image; then one column of two rows moves it under page 1.
    ASSERT_EQ(ApplyPageCount(1, 1, 2, ProjectDocument()), 0);
    w->MenuAction(292)->trigger();
    engine::ImageFigure *second = GetBackgroundImageObject(ProjectDocument(), 1, 2);
    ASSERT_NE(second, nullptr);
    const QPointF before = second->InsertionPoint();
    // W and H are the page's width and height as laid out, swapped when the orientation is 2. With
    // one column of two rows, the second page's image must move by minus W in x and minus H in y
    // from where it sat in the second column.
    const double W = info.PAPERORIENTATION == 2 ? info.PAPERHEIGHT : info.PAPERWIDTH;
    const double H = info.PAPERORIENTATION == 2 ? info.PAPERWIDTH : info.PAPERHEIGHT;
    ASSERT_EQ(ApplyPageCount(1, 2, 1, ProjectDocument()), 0);
    // The same figure object is now found under (2, 1) and no longer under (1, 2), and its label
    // is rewritten to match.
    EXPECT_EQ(GetBackgroundImageObject(ProjectDocument(), 1, 2), nullptr);
    ASSERT_EQ(GetBackgroundImageObject(ProjectDocument(), 2, 1), second);
    EXPECT_EQ(second->Label(), QStringLiteral("BACKGROUNDIMAGE_2_1_2"));
    EXPECT_NEAR(second->InsertionPoint().x(), before.x() - W, 1e-6);
    EXPECT_NEAR(second->InsertionPoint().y(), before.y() - H, 1e-6);
    // Back to one page: page 2's image goes, page 1's stays.
    ASSERT_EQ(ApplyPageCount(1, 1, 1, ProjectDocument()), 0);
    EXPECT_EQ(GetBackgroundImageObject(ProjectDocument(), 2, 1), nullptr);
    EXPECT_NE(GetBackgroundImageObject(ProjectDocument(), 1, 1), nullptr);
}

TEST_F(BackgroundImagesWiring, ThePdfPageSelectionDialogOfAThreeSheetPlan)
{
    // A three-sheet PDF is written for this test alone, beside the plan from SetUp.
    const QString sheets = JoinPath(home.path(), QStringLiteral("A-100 plans.pdf"));
    writePlanPdf(sheets, 3);
    frmPDFPageSelect dialog;
    // Setup returns 0 on success. The dialog is shown without the timer's editor handling getting
    // involved.
    ASSERT_EQ(dialog.Setup(sheets, true), 0);
    dialog.resize(720, 820);
    dialog.show();
    // The preview is not awaited by show, so the test polls every 10 ms for up to 5 seconds until
    // picPDF holds a picture.
    for (int waited = 0; waited < 5000 && dialog.picPDF->Picture().isNull(); waited += 10)
        QTest::qWait(10);
    ASSERT_FALSE(dialog.picPDF->Picture().isNull());
    // cmdPageSelect[1] steps from the first sheet to the second, as the label "Page 2 of 3" shows.
    QTest::mouseClick(dialog.cmdPageSelect[1], Qt::LeftButton);
    EXPECT_EQ(dialog.lblPageNumber->text(), QStringLiteral("Page 2 of 3"));
    EXPECT_TRUE(dialog.picDPI->isVisible());
    if (const QString shots = screenshotFolder(); !shots.isEmpty()) {
        QTest::qWait(200);
        dialog.grab().save(JoinPath(shots, QStringLiteral("pdf-page-selection.png")));
    }
}
