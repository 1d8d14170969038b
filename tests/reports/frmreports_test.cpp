// The Reports window on the shipped sample project, driven with real events: every settings
// change redraws once and changes what the preview shows, the page and zoom buttons stop at
// their limits, the settings come back after closing, and Send To fills the Estimates pages or,
// when it fails, leaves them as they were.
#include "core/globals.h"
#include "core/versionrecord.h"
#include "datagen/shippeddata.h"
#include "document/categorylayers.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "editing/editcommands.h"
#include "editing/undohistory.h"
#include "inventory/projectinventory.h"
#include "libraries/smartblockfiles.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/view.h"
#include "platform/registry/settingsstore.h"
#include "reports/frmreports.h"
#include "reports/reportcsv.h"
#include "reports/reportsendto.h"
#include "reports/reportservices.h"
#include "support/fakemainwindow.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Collects the strings of the text figures in the window's preview document, in figure order.
// Other figure kinds are skipped, so report lines can be checked by their text.
QStringList PreviewTexts(const frmReports &window)
{
    QStringList texts;
    const engine::Document &doc = window.PreviewDocument();
    for (int i = 0; i < doc.Figures().count(); ++i)
        if (auto *t = engine::figure_cast<const engine::TextFigure>(doc.Figures().item(i)))
            texts << t->TextString();
    return texts;
}

// True only for a text figure whose whole string equals text.
bool HasText(const frmReports &window, const QString &text)
{
    return PreviewTexts(window).contains(text);
}

// For texts with a varying tail, such as a tax line that ends in an amount.
bool HasTextStarting(const frmReports &window, const QString &start)
{
    for (const QString &t : PreviewTexts(window))
        if (t.startsWith(start))
            return true;
    return false;
}

// Counts the document's figures on one layer, ignoring case in the layer name. Each match adds the
// bool result, as 1.
int FiguresOnLayer(const engine::Document &doc, const QString &layer)
{
    int n = 0;
    for (int i = 0; i < doc.Figures().count(); ++i)
        n += doc.Figures().item(i)->LayerName().compare(layer, Qt::CaseInsensitive) == 0;
    return n;
}

// The sample project is opened fresh for each test. The files it comes from are generated once for
// the whole suite. Globals, version info and page info are saved when the fixture is built and
// restored after each test.
class ReportsWindow : public ::testing::Test
{
protected:
    // Runs once before the first test. Each test's SetUp reads its sample project from this
    // directory.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const ErrorResult r = GenerateShippedData(
            testsupport::sourcePath(QStringLiteral("data/projects")), s_dir->path());
        // If generation fails, the message names the reason. A failed ASSERT here only ends this
        // function.
        ASSERT_TRUE(r.ok()) << qPrintable(r.ErrorText);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        // A project from the generated shipped data; every test opens this same file.
        const QString sample =
            s_dir->path() + QStringLiteral("/documents/Tarvik Software/Kelvane 4.0/Project "
                                           "Samples/Zazi Vorivavo colored wires.vdf");
        ASSERT_TRUE(ProjectDocument().Open(sample).ok());
        VersionInfoPageViews views;
        ASSERT_TRUE(ReadVersionInfo(CurrentVersionInfo(), views).ok());
        ASSERT_TRUE(LoadProjectInventory().ok());
        // Temporary files go under this test's own home directory. Send To and header loading
        // write their temporary files there.
        Globals().TempFolder = m_home.path() + QStringLiteral("/Temp");
    }
    void TearDown() override
    {
        // Replaces the open project with a new one and clears the inventory loaded by SetUp.
        ProjectDocument().New();
        ClearProjectInventory();
        // These were captured by the member initializers, which run before SetUp opened the
        // sample. Restoring them undoes the sample's effect and any changes the test made.
        CurrentVersionInfo() = m_version;
        DocumentPageInfo() = m_pages;
    }
    // A page header Smart Block: a frame with the firm's name.
    QString WriteHeader()
    {
        // A 6 by 1 rectangle with the text inside it. Tests look for the description "Acme" that
        // is written with it.
        engine::Document block;
        auto rect = std::make_unique<engine::RectFigure>();
        rect->setWidth(6);
        rect->setHeight(1);
        block.AddFigure(std::move(rect));
        auto text = std::make_unique<engine::TextFigure>();
        text->setTextString(QStringLiteral("ACME ELECTRIC"));
        text->setInsertionPoint({0.5, 0.4});
        text->setHeight(0.3);
        block.AddFigure(std::move(text));
        // EXPECT rather than ASSERT, so the function still returns a path. The caller's later
        // checks report a failed write.
        EXPECT_TRUE(WriteSmartBlockFile(block, m_home.path(), QStringLiteral("acme header.vdf"),
                                        QStringLiteral("Acme"))
                        .ok());
        return m_home.path() + QStringLiteral("/acme header.vdf");
    }
    // The divider's left edge taken to x (in the window) with the mouse; where it stopped.
    static int DragDivider(frmReports &w, int x)
    {
        // The handle between the splitter's two panes is handle 1.
        QSplitter *divider = w.WindowDividerVertical;
        QWidget *handle = divider->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // x is measured in the splitter, while the grip is the handle's centre. Adding the grip
        // offset puts the handle's left edge at x once it moves.
        const QPoint to = handle->mapFromGlobal(divider->mapToGlobal(QPoint(x + grip.x(), 0)));
        // The move is sent as a raw event with the left button held, which the splitter needs in
        // order to treat it as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to.x(), grip.y()),
                         handle->mapToGlobal(QPointF(to.x(), grip.y())), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(to.x(), grip.y()));
        // Processes pending events so the handle's position has settled before it is read.
        QApplication::processEvents();
        // The splitter clamps the drag, so this may differ from x. Tests compare it with the
        // divider's limits.
        return handle->x();
    }
    std::unique_ptr<frmReports> Open()
    {
        // Setup runs before show. Waiting for exposure gives the window its real size before tests
        // read widths or send key events.
        auto window = std::make_unique<frmReports>();
        window->Setup();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    static QTemporaryDir *s_dir;
    // A temporary home directory for this test.
    testsupport::ScopedHome m_home;
    // Restores all global values when the fixture is destroyed, after TearDown.
    testsupport::ScopedOverride<GlobalValues> m_globals{Globals()};
    VersionInfo m_version = CurrentVersionInfo();
    PageInfoSet m_pages = DocumentPageInfo();
};
QTemporaryDir *ReportsWindow::s_dir = nullptr;

} // namespace

// Every step must raise RedrawCount by exactly one and leave its change visible in the preview
// texts or styles.
TEST_F(ReportsWindow, EverySettingRedrawsOnceAndChangesThePreview)
{
    int pickedColor = 5;
    // The colour picker returns pickedColor (5) without showing a dialog. The totals step then
    // looks for that index.
    testsupport::ScopedOverride<ReportColorPickerRunner> picker(
        ReportColorPickerOverride(), [&](QWidget *, int32_t) { return pickedColor; });
    auto w = Open();
    // The simple report: the labour lines and one Material line.
    EXPECT_TRUE(HasText(*w, QStringLiteral("LABOR Panel Install")));
    EXPECT_TRUE(HasText(*w, QStringLiteral("Material")));
    EXPECT_FALSE(HasText(*w, QStringLiteral("Unit Price")));

    struct Step
    {
        const char *what;
        std::function<void()> act;
        std::function<bool()> shows;
    };
    // Clicks 8 pixels from the widget's left edge, halfway down, on the check or radio indicator.
    const auto click = [](QWidget *widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    };
    // The steps run in order, and each builds on the ones before. For example, the "three
    // decimals" price $449.000 only disappears once "my cost" is chosen.
    const std::vector<Step> steps = {
        {"itemized", [&] { click(w->ctoptReportType[1]); },
         [&] {
             return HasText(*w, QStringLiteral("Unit Price")) &&
                    HasText(*w, QStringLiteral("Main Breaker Panel 200A 40 Space")) &&
                    !HasText(*w, QStringLiteral("Material"));
         }},
        {"manufacturer column", [&] { click(w->ctchkColumns[1]); },
         [&] { return HasText(*w, QStringLiteral("Manufacturer")); }},
        {"model column", [&] { click(w->ctchkColumns[2]); },
         [&] { return HasText(*w, QStringLiteral("Model")); }},
        {"type column", [&] { click(w->ctchkColumns[4]); },
         [&] { return HasText(*w, QStringLiteral("Type")); }},
        {"no quantity column", [&] { click(w->ctchkColumns[0]); },
         [&] { return !HasText(*w, QStringLiteral("Qty")); }},
        {"no unit price column", [&] { click(w->ctchkColumns[6]); },
         [&] { return !HasText(*w, QStringLiteral("Unit Price")); }},
        {"three decimals", [&] { click(w->ctoptCostAccuracy[1]); },
         [&] { return HasText(*w, QStringLiteral("$449.000")); }},
        {"my cost", [&] { click(w->ctoptCostType[1]); },
         [&] { return !HasText(*w, QStringLiteral("$449.000")); }},
        {"tax included (location and value typed first)",
         [&] {
             // Switches the properties toolbar to page 1, where the tax widgets are. The four
             // actions of this step together must cause a single redraw.
             w->commandbarPropertiesToolbar->setCurrentIndex(1);
             QTest::keyClicks(w->txtTaxLocation, QStringLiteral("Ohio"));
             w->ctneditTaxValue->setValue(8.25);
             click(w->ctchkIncludeTax);
         },
         [&] { return HasTextStarting(*w, QStringLiteral("Ohio Tax @ 8.25%: $")); }},
        {"bold lines", [&] { click(w->ctchkFontBold); },
         [&] {
             const engine::TextStyle *s =
                 w->PreviewDocument().TextStyles().FindName(ReportItemTextStyle);
             return s && s->bold();
         }},
        {"larger title font",
         [&] {
             // The header size 12 must give a header style 12/72 high, about 0.1667.
             w->ctcomboHeaderFontSizes->setCurrentIndex(
                 w->ctcomboHeaderFontSizes->findText(QStringLiteral("12")));
         },
         [&] {
             const engine::TextStyle *s =
                 w->PreviewDocument().TextStyles().FindName(ReportHeaderTextStyle);
             return s && qFuzzyCompare(s->height(), 12.0 / 72);
         }},
        {"totals colour", [&] { click(w->ctcmdTotalsColor); },
         [&] {
             // Only the first text starting "Total: " is checked: it must have the picked colour
             // index 5.
             const engine::Document &doc = w->PreviewDocument();
             for (int i = 0; i < doc.Figures().count(); ++i)
                 if (auto *t = engine::figure_cast<const engine::TextFigure>(doc.Figures().item(i)))
                     if (t->TextString().startsWith(QLatin1String("Total: ")))
                         return t->PenColor().ColorIndex() == 5;
             return false;
         }},
        {"simple again", [&] { click(w->ctoptReportType[0]); },
         [&] { return HasText(*w, QStringLiteral("Material")); }},
    };
    for (const Step &step : steps) {
        // The count is taken around each action, so one missing or extra redraw fails that step.
        const int before = w->RedrawCount;
        step.act();
        EXPECT_EQ(w->RedrawCount, before + 1) << step.what;
        EXPECT_TRUE(step.shows()) << step.what;
    }
    // Typing in the tax location waits for the focus to leave.
    w->txtTaxLocation->setFocus();
    const int before = w->RedrawCount;
    // While focus stays in the field, typing does not redraw.
    QTest::keyClicks(w->txtTaxLocation, QStringLiteral("x"));
    EXPECT_EQ(w->RedrawCount, before);
}

// Page and zoom controls are clamped at both ends, and the frozen layers follow the shown page.
TEST_F(ReportsWindow, PageAndZoomButtonsStopAtTheirLimits)
{
    auto w = Open();
    // The itemized report at font size 20 spreads over more than one page.
    QTest::mouseClick(w->ctoptReportType[1], Qt::LeftButton, {}, QPoint(8, 8));
    w->ctcomboFontSizes->setCurrentIndex(w->ctcomboFontSizes->findText(QStringLiteral("20")));
    ASSERT_GT(w->PageCount, 1);
    EXPECT_EQ(w->lblPageNumber->text(), QStringLiteral("Page 1 of %1").arg(w->PageCount));
    // On page 1, buttons 5 and 6 are disabled.
    EXPECT_FALSE(w->ToolbarButtons[5]->isEnabled());
    EXPECT_FALSE(w->ToolbarButtons[6]->isEnabled());
    // Twelve presses of button 7 go beyond the page count. The page must stop at the last one,
    // where buttons 7 and 8 are disabled.
    for (int i = 0; i < 12; ++i)
        w->ToolbarButtons[7]->trigger();
    EXPECT_EQ(w->CurrentPage, w->PageCount);
    EXPECT_FALSE(w->ToolbarButtons[7]->isEnabled());
    EXPECT_FALSE(w->ToolbarButtons[8]->isEnabled());
    EXPECT_EQ(w->lblPageNumber->text(), QStringLiteral("Page %1 of %1").arg(w->PageCount));
    // The shown page's layer alone is thawed.
    EXPECT_FALSE(
        w->PreviewDocument().Layers().FindName(ReportPageLayerName(w->PageCount))->Frozen());
    EXPECT_TRUE(w->PreviewDocument().Layers().FindName(ReportPageLayerName(1))->Frozen());
    // Fewer pages bring the current page back to the last one.
    w->ctcomboFontSizes->setCurrentIndex(w->ctcomboFontSizes->findText(QStringLiteral("8")));
    EXPECT_EQ(w->CurrentPage, w->PageCount);

    // Activates the window, so that the function keys below reach it.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Eighty F8 presses pass the limit. The pixel size must end at most 0.001 and within one 1.15
    // step of it, above 0.001/1.15.
    for (int i = 0; i < 80; ++i)
        QTest::keyClick(w.get(), Qt::Key_F8);
    const double in = w->VDPro1->PixelSize();
    EXPECT_LE(in, 0.001);
    EXPECT_GT(in, 0.001 / 1.15 - 1e-9);
    // In the other direction the size stops between 0.5 and 0.5 × 1.15 = 0.575. After that, F10
    // brings it below 0.1.
    for (int i = 0; i < 120; ++i)
        QTest::keyClick(w.get(), Qt::Key_F9);
    const double out = w->VDPro1->PixelSize();
    EXPECT_GE(out, 0.5);
    EXPECT_LT(out, 0.5 * 1.15 + 1e-9);
    QTest::keyClick(w.get(), Qt::Key_F10);
    EXPECT_LT(w->VDPro1->PixelSize(), 0.1);
}

// Each setting changed here must come back when the window is opened again.
TEST_F(ReportsWindow, ClosingSavesAndReopeningRestoresEverySetting)
{
    // Copied from the window before it closes, so it holds exactly what closing saves.
    ReportSettings changed;
    {
        auto w = Open();
        QTest::mouseClick(w->ctoptReportType[1], Qt::LeftButton, {}, QPoint(8, 8));
        w->ctchkColumns[1]->click();
        w->ctchkShowBorder->click();
        w->ctchkIncludePageNumbers->click();
        w->ctoptCostType[1]->click();
        w->ctoptCostAccuracy[1]->click();
        w->txtTaxLocation->setText(QStringLiteral("Ohio"));
        w->ctneditTaxValue->setValue(8.25);
        w->ctchkIncludeTax->click();
        w->ctchkFontItalic->click();
        w->ctchkHeaderFontBold->click();
        w->ctcomboFontSizes->setCurrentIndex(w->ctcomboFontSizes->findText(QStringLiteral("10")));
        changed = w->Settings;
        // The inner scope then destroys the window, so the next Open reads the settings from the
        // store.
        w->MenuActions[110]->trigger(); // Exit closes and saves
        EXPECT_FALSE(w->isVisible());
    }
    auto again = Open();
    ReportSettings reread = again->Settings;
    // The placement is the window's; everything else comes back as it was.
    reread.FormLeft = changed.FormLeft, reread.FormTop = changed.FormTop;
    reread.FormWidth = changed.FormWidth, reread.FormHeight = changed.FormHeight;
    reread.FormMaximized = changed.FormMaximized;
    reread.VerticalDivider1 = changed.VerticalDivider1;
    EXPECT_TRUE(reread == changed);
    EXPECT_EQ(changed.ReportType, 1);
    EXPECT_EQ(changed.TaxLocation, QStringLiteral("Ohio"));
    EXPECT_TRUE(again->ctoptCostAccuracy[1]->isChecked());
    EXPECT_TRUE(again->ctchkColumns[1]->isChecked());
    EXPECT_EQ(again->ctcomboFontSizes->currentText(), QStringLiteral("10"));
}

// Settings that cannot be written (here a full disk) are no silent loss: closing says so, with
// the system's reason, and the settings file keeps what it held.
TEST_F(ReportsWindow, ClosingOnAFullDiskSaysTheSettingsWereNotSaved)
{
    // A first close writes the file, so there are bytes to compare against.
    Open()->MenuActions[110]->trigger(); // a first close writes the file
    // Reads the settings file. A file that cannot be opened reads as empty.
    const auto bytes = [] {
        QFile f(SettingsStore::filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    ASSERT_FALSE(before.isEmpty());
    auto w = Open();
    w->ctchkShowBorder->click();
    // Records the title and text of each message shown from here on.
    MessageAnswerer answers;
    {
        // A file size limit of 0 makes the write fail with EFBIG. It holds only for this scope, so
        // later file reads are unaffected.
        testsupport::ScopedFileSizeLimit full(0);
        w->MenuActions[110]->trigger();
    }
    ASSERT_EQ(answers.Titles, QStringList{"Error Saving Report Settings"});
    EXPECT_TRUE(answers.Texts[0].startsWith(
        "The following error occurred while trying to save the report settings:"));
    // The message must include the system's text for EFBIG.
    EXPECT_TRUE(answers.Texts[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << answers.Texts[0].toStdString();
    // The failed save leaves the file byte for byte as it was.
    EXPECT_EQ(bytes(), before);
}

// A failed send must leave the category, its page info and the project's modified flag unchanged.
// A successful send clears undo, lays out one page per report page and removes its temporary
// drawing.
TEST_F(ReportsWindow, SendToEstimatesFillsTheCategoryOrLeavesIt)
{
    // Writes the header block and saves settings that point to it before the window opens. Setup
    // then loads the header.
    const QString header = WriteHeader();
    {
        ReportSettings s = LoadReportSettings({});
        s.HeaderBlockPath = header;
        s.ReportType = 1;
        s.HeaderFirstPage = 0;
        SaveReportSettings(s);
    }
    auto w = Open();
    // The header loaded at setup and is referenced on page 1.
    ASSERT_FALSE(w->HeaderBlockName.isEmpty());
    EXPECT_EQ(w->HeaderDescription, QStringLiteral("Acme"));
    EXPECT_TRUE(w->ctcmdEditHeader->isEnabled());
    EXPECT_EQ(w->ctcmdSelectHeader->text(), QStringLiteral("Change Page Header..."));
    ASSERT_NE(w->Built.HeaderReferences[1], nullptr);

    engine::Document &project = ProjectDocument();
    // The layer holding category 4's items, meaning the Estimates pages according to this file's
    // header comment.
    const QString layer = GetCategoryLayerName(4, 0);
    const int formerEstimates = FiguresOnLayer(project, layer);

    // A failing build (no folder for the header's temporary file) changes nothing.
    {
        // A plain file named blocker. A temporary folder "below" it cannot be created, so building
        // the header's temporary file fails.
        QFile blocker(m_home.path() + QStringLiteral("/blocker"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Globals().TempFolder = blocker.fileName() + QStringLiteral("/Temp");
        const PageInfo before = DocumentPageInfo()[4];
        project.setModified(false);
        // Any "Delete Current Items" question gets answer 0.
        MessageAnswerer answers({{QStringLiteral("Delete Current Items"), 0}});
        w->MenuActions[101]->trigger();
        EXPECT_TRUE(answers.Titles.contains(QStringLiteral("Report Not Sent")))
            << qPrintable(answers.Titles.join(u','));
        EXPECT_EQ(FiguresOnLayer(project, layer), formerEstimates);
        EXPECT_TRUE(DocumentPageInfo()[4] == before);
        // The modified flag was cleared just before the send. A send that changed anything would
        // have set it.
        EXPECT_FALSE(project.modified());
        // Restores the usable temporary folder for the successful send below.
        Globals().TempFolder = m_home.path() + QStringLiteral("/Temp");
    }

    // An undoable step before the send: the send empties the history and says why.
    testsupport::FakeMainWindow mainWindow;
    // Two undo steps are added, each with a fresh group of 0, so CanUndo is true before the send.
    for (int half = 0; half < 2; ++half) {
        int32_t group = 0;
        AddUndoStep(QStringLiteral("Add Line"), 1, project.Figures().item(0), group);
    }
    ASSERT_TRUE(CanUndo());
    MessageAnswerer answers({{QStringLiteral("Delete Current Items"), 0}});
    w->MenuActions[101]->trigger();
    EXPECT_FALSE(CanUndo());
    // The send reports the cleared history on status field 3 and names the category.
    EXPECT_EQ(mainWindow.StatusTexts[3],
              QStringLiteral("The undo history was cleared: the report replaced the pages of '") +
                  ReportCategoryDisplayName(4) + QStringLiteral("'."));
    ASSERT_TRUE(answers.Titles.contains(QStringLiteral("Report Sent")))
        << qPrintable(answers.Titles.join(u',') + answers.Texts.join(u'|'));
    EXPECT_TRUE(project.modified());
    // One page row per report page, in one column, on the report's paper.
    EXPECT_EQ(DocumentPageInfo()[4].PAGEROWS, w->PageCount);
    EXPECT_EQ(DocumentPageInfo()[4].PAGECOLUMNS, 1);
    EXPECT_EQ(DocumentPageInfo()[4].PAPERNAME, w->Settings.Paper.PAPERNAME);
    std::vector<PageRect> rects;
    CollectPageRects(4, rects, project);
    // CollectPageRects returns one rect more than there are report pages.
    EXPECT_EQ(int(rects.size()) - 1, w->PageCount);
    // The category holds the report: its texts as text boxes, one header per page.
    int headers = 0, texts = 0;
    bool total = false;
    for (int i = 0; i < project.Figures().count(); ++i) {
        const engine::Figure *f = project.Figures().item(i);
        if (f->LayerName().compare(layer, Qt::CaseInsensitive) != 0)
            continue;
        // A header insert shows up as a figure of type VDINSERT. The test expects exactly one per
        // page.
        headers += f->Type() == QLatin1String("VDINSERT");
        if (auto *t = engine::figure_cast<const engine::TextFigure>(f)) {
            ++texts;
            // The total is looked for in the text's url, not in its shown string.
            total |= t->url().contains(QLatin1String("Total: $"));
        }
    }
    EXPECT_EQ(headers, w->PageCount);
    EXPECT_GT(texts, 40);
    EXPECT_TRUE(total);
    // The temporary drawing is gone.
    EXPECT_TRUE(QDir(Globals().TempFolder).entryList(QDir::Files).isEmpty());
}

// The window cannot be wider than the screen plus 8 pixels. The divider stays between 600 and 100
// pixels from the splitter's right edge.
TEST_F(ReportsWindow, TheWindowAndItsDividerKeepTheirLimits)
{
    auto w = Open();
    const int screen = w->screen()->geometry().width();
    // Asks for 600 pixels more than the screen width, to reach the width limit.
    w->resize(screen + 600, 700);
    QApplication::processEvents();
    EXPECT_EQ(w->width(), screen + 8);

    // The divider dragged as far as it goes each way stops 600 and 100 pixels from the right.
    QSplitter *divider = w->WindowDividerVertical;
    const auto drag = [&](int x) { return DragDivider(*w, x); };
    const int client = divider->width();
    // A drag to 0 stops at client - 600, and a drag to client stops at client - 100. A target
    // between the two, client - 300, is kept as given.
    EXPECT_EQ(drag(0), client - 600);
    EXPECT_EQ(drag(client), client - 100);
    EXPECT_EQ(drag(client - 300), client - 300);
}

// A stored header that cannot load is still named and can be removed. Choosing a real one loads it
// at once, and removing it clears the controls and page 1's reference.
TEST_F(ReportsWindow, ThePageHeaderIsChosenShownAndRemoved)
{
    // A stored header that cannot be loaded: named, removable, not editable.
    {
        ReportSettings s = LoadReportSettings({});
        s.HeaderBlockPath = m_home.path() + QStringLiteral("/No Such Header Block.vdf");
        SaveReportSettings(s);
    }
    auto w = Open();
    // The stored path names no file, so loading at setup fails.
    EXPECT_TRUE(w->HeaderLoadFailed);
    // The name is cut to the label's width as laid out, and again whenever that changes.
    const QString whole = QStringLiteral("(No Such Header Block)");
    // True when the label's current text, measured in the label's font, is no wider than the
    // label.
    const auto fits = [&] {
        const QString shown = w->lblHeaderName->text();
        return QFontMetrics(w->lblHeaderName->font()).horizontalAdvance(shown) <=
               w->lblHeaderName->width();
    };
    // The label starts wide enough for the whole name, so the untruncated comparison below is
    // meaningful.
    ASSERT_GT(w->lblHeaderName->width(),
              QFontMetrics(w->lblHeaderName->font()).horizontalAdvance(whole));
    EXPECT_EQ(w->lblHeaderName->text(), whole);
    const int client = w->WindowDividerVertical->width();
    // Moving the divider to its right limit narrows the label. The name is shortened and ends in
    // "...)".
    DragDivider(*w, client);
    EXPECT_TRUE(w->lblHeaderName->text().endsWith(QStringLiteral("...)")))
        << w->lblHeaderName->text().toStdString();
    EXPECT_TRUE(fits());
    // Widening the label again brings back the whole name.
    DragDivider(*w, client - 500);
    EXPECT_EQ(w->lblHeaderName->text(), whole);
    // A header that failed to load cannot be edited but can still be removed.
    EXPECT_FALSE(w->ctcmdEditHeader->isEnabled());
    EXPECT_TRUE(w->ctcmdRemoveHeader->isEnabled());

    // Choosing a header lays it out at once and brings its own description.
    const QString header = WriteHeader();
    const QFileInfo chosen(header);
    // The file dialog is replaced by one that returns the header's folder and file name and
    // reports success.
    testsupport::ScopedOverride<SmartBlockFileDialogRunner> dialog(
        SmartBlockFileDialogOverride(), [&](QWidget *, const QString &, bool, int32_t,
                                            const QString &, QString &folder, QString &name) {
            folder = chosen.absolutePath();
            name = chosen.fileName();
            return true;
        });
    QTest::mouseClick(w->ctcmdSelectHeader, Qt::LeftButton);
    EXPECT_EQ(w->Settings.HeaderBlockPath, header);
    EXPECT_EQ(w->HeaderDescription, QStringLiteral("Acme"));
    EXPECT_EQ(w->ctcmdSelectHeader->text(), QStringLiteral("Change Page Header..."));
    EXPECT_TRUE(w->ctcmdEditHeader->isEnabled());
    EXPECT_TRUE(w->ctchkHeaderFirstPage->isEnabled());
    // Choosing the header lays it out at once, so page 1 now references it.
    EXPECT_NE(w->Built.HeaderReferences[1], nullptr);

    QTest::mouseClick(w->ctcmdRemoveHeader, Qt::LeftButton);
    // After removal, every header control returns to the no-header state.
    EXPECT_EQ(w->lblHeaderName->text(), QStringLiteral("(Not Selected)"));
    EXPECT_EQ(w->ctcmdSelectHeader->text(), QStringLiteral("Select Page Header..."));
    EXPECT_FALSE(w->ctcmdEditHeader->isEnabled());
    EXPECT_FALSE(w->ctcmdRemoveHeader->isEnabled());
    EXPECT_FALSE(w->ctchkHeaderFirstPage->isEnabled());
    EXPECT_EQ(w->Built.HeaderReferences[1], nullptr);
}

TEST_F(ReportsWindow, SaveAsCsvWritesTheCountedLines)
{
    QTemporaryDir dir;
    // The save dialog returns a fixed name in a temporary directory, without showing a window.
    testsupport::ScopedOverride<ReportCsvFileDialogRunner> dialog(
        ReportCsvFileDialogOverride(), [&](QWidget *, QString &folder, QString &name) {
            folder = dir.path();
            name = QStringLiteral("estimate.csv");
            return true;
        });
    auto w = Open();
    // The CSV file must equal ReportCsvBytes for the window's counted lines and cost settings.
    w->MenuActions[105]->trigger();
    QFile file(dir.filePath(QStringLiteral("estimate.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ReportCsvBytes(w->Lines, w->Settings.costs()));
    EXPECT_TRUE(w->picSettings[1]->isEnabled());
}
