// The shipped graphic objects: every source becomes a graphic object file, in a folder of its
// kind, that reads back, saves again byte for byte, comes into a plan at its real size and shows
// in the Graphic Objects panel.
#include "datagen/graphicobjectdata.h"
#include "document/pageinfo.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/undohistory.h"
#include "libraries/graphicobjects.h"
#include "libraries/librarytilepanels.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Generates the shipped graphic-object library from the data folder into a temporary directory and
// checks it. The checks cover the folder layout, the file count, each file's properties, an
// unchanged re-save, insertion into a new 1:48 project at real size, and the tile count of the
// Graphic Objects panel. The project info and the graphic-object file hooks are held by
// ScopedOverride objects for the whole test. bytesOf returns an empty array for a file it cannot
// open, so a missing re-save compares unequal to a non-empty original.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ShippedGraphicObjects, EveryObjectReadsBackAndComesInAtItsRealSize)
{
    testsupport::ScopedOverride<ProjectInfo> info{CurrentProjectInfo()};
    testsupport::ScopedOverride<GraphicObjectFileSlots> hooks{GraphicObjectFileSeam()};
    QTemporaryDir out;
    ASSERT_TRUE(GenerateGraphicObjects(
                    testsupport::dataPath(QStringLiteral("../../data/graphicobjects")), out.path())
                    .ok());
    // The generator writes below a documents path inside the temporary directory. That root must
    // hold no loose files, only the five kind folders listed by name.
    const QString root = out.path() + "/documents/Tarvik Software/Kelvane 4.0/Graphic Objects";
    // Each kind in a folder of its own: the panel lists the files one folder down.
    EXPECT_EQ(QDir(root).entryList(QDir::Files), QStringList());
    EXPECT_EQ(
        QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{"Appliances", "Furniture", "Mechanical", "Plan Marks", "Plumbing Fixtures"}));
    QStringList files;
    // Collects every .vdf file in all subfolders as a root-relative path such as "Furniture/Queen
    // Bed.vdf". The list is sorted so the loop below runs in a fixed order.
    QDirIterator it(root, {"*.vdf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    EXPECT_EQ(files.size(), 15);
    EXPECT_TRUE(files.contains("Plan Marks/North Arrow.vdf"));
    EXPECT_TRUE(files.contains("Appliances/Refrigerator.vdf"));
    EXPECT_TRUE(files.contains("Furniture/Queen Bed.vdf"));
    // At scale 1/48, a bed drawn 60 by 80 comes in at 60/48 = 1.25 by 80/48 ≈ 1.667 paper inches.
    CurrentProjectInfo().ScaleFactor = 1.0 / 48;
    ProjectDocument().New();
    ResetUndoHistory();
    struct Size
    {
        const char *name;
        double width, height; // paper inches in a 1:48 plan (page objects: as drawn)
    } sizes[] = {{"Queen Bed.vdf", 60.0 / 48, 80.0 / 48},
                 {"Bathtub.vdf", 60.0 / 48, 30.0 / 48},
                 {"North Arrow.vdf", 0.9, -1}};
    for (const QString &relative : files) {
        const QString folder = QFileInfo(root + "/" + relative).absolutePath();
        const QString file = QFileInfo(relative).fileName();
        const QString path = folder + "/" + file;
        engine::Document doc;
        ASSERT_TRUE(doc.Open(path).ok()) << file.toStdString();
        // newer starts true, so EXPECT_FALSE proves that CheckGraphicFileProperties wrote false
        // into it rather than leaving it unset.
        bool newer = true;
        EXPECT_TRUE(CheckGraphicFileProperties(doc, GraphicFileKind::GraphicObject, &newer).ok());
        EXPECT_FALSE(newer);
        // Every file is re-saved to the same again.vdf, overwriting the previous one before the
        // comparison.
        const QString again = out.path() + "/again.vdf";
        ASSERT_TRUE(doc.Save(again).ok());
        EXPECT_EQ(bytesOf(again), bytesOf(path)) << file.toStdString();
        QString f = folder, n = file;
        // Each object is placed at (50, 50). The new insert is then taken as the project's last
        // figure.
        ASSERT_TRUE(LoadGraphicObjectProcedure(f, n, false, false, 50, 50).ok());
        const auto *insert = engine::figure_cast<engine::InsertFigure>(
            ProjectDocument().Figures().item(ProjectDocument().Figures().count() - 1));
        ASSERT_NE(insert, nullptr);
        // Every object except the North Arrow comes in with an x scale of 2.0; the North Arrow
        // comes in at 1.0.
        EXPECT_DOUBLE_EQ(insert->Xscale(), file == "North Arrow.vdf" ? 1.0 : 2.0);
        for (const Size &s : sizes) {
            if (file != s.name)
                continue;
            const QRectF box = insert->GetBoundingBox();
            EXPECT_NEAR(box.width(), s.width, 1e-9) << s.name;
            if (s.height > 0)
                EXPECT_NEAR(box.height(), s.height, 1e-9) << s.name;
        }
    }
    // Starts a new project and clears the undo history so the inserted objects do not outlast the
    // test's project work.
    ProjectDocument().New();
    ResetUndoHistory();

    // The Graphic Objects panel shows every one of them.
    testsupport::ScopedOverride<std::function<bool(TilePanelKind, const QString &)>> kind{
        TileFileOfKindOverride(), [](TilePanelKind, const QString &) { return true; }};
    // With the file-kind override returning true for every file, the panel's tile count equals the
    // 15 files counted above.
    QWidget host;
    LibraryTilePanel panel(TilePanelKind::GraphicObjects, &host);
    panel.resize(300, 400);
    panel.Load(root);
    EXPECT_EQ(panel.TileCount(), 15);
}
