// The shipped project files: what they hold, and seeding them without replacing a user's files.
#include "canvas/figurerecords.h"
#include "core/textroutines.h"
#include "datagen/shippeddata.h"
#include "document/categorylayers.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "platform/engine/figures.h"
#include "platform/engine/layer.h"
#include "platform/helper/klvdll.h"
#include "projectfiletestutil.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(ShippedDataTest, GeneratedFilesHoldEveryObjectAProjectNeeds)
{
    QTemporaryDir out;
    GenerateShippedFiles(out.path());
    const QString sample =
        out.path() +
        "/documents/Tarvik Software/Kelvane 4.0/Project Samples/Zazi Vorivavo colored wires.vdf";
    engine::Document d;
    ASSERT_TRUE(d.Open(sample).ok());
    // The fixed ids, the category ids for categories 1 to 6 and the sub-category ids 1 to 5 of
    // category 1 must each name a main property object; the id that fails is printed.
    QStringList ids = {"PROJECTINFOPROPERTIES", "VERSIONINFOPROPERTIES", "SYMBOLDBINFOPROPERTIES",
                       "CIRCUITPROPERTIES_4", "CIRCUITPROPERTIES_5"};
    for (int c = 1; c <= 6; ++c)
        ids << GetCategoryPropertiesId(c);
    for (int s = 1; s <= 5; ++s)
        ids << GetSubCategoryPropertiesId(1, s);
    for (const QString &id : ids)
        EXPECT_TRUE(GetMainPropertyObject(d, id)) << id.toStdString();
    // The floor plan object must also carry the PAGESELECTIONBITS property, not just exist.
    EXPECT_TRUE(GetMainPropertyObject(d, "FLOORPLANPROPERTIES")
                    ->XProperties()
                    .FindName("PAGESELECTIONBITS"));
    for (const char *layer : {"WALLS", "FLOORPLAN_PAPER", "RULERGRID_1", "LABEL"})
        EXPECT_TRUE(d.Layers().FindName(QString::fromLatin1(layer))) << layer;
    // Each comparison adds 0 or 1, so each counter tallies the matching figures: walls and texts
    // need at least three each, and there must be exactly one dimension.
    int walls = 0, texts = 0, dims = 0;
    for (const auto &f : d.Figures()) {
        walls += f->LayerName() == "WALLS";
        texts += f->kind() == engine::ObjectKind::Text;
        dims += f->kind() == engine::ObjectKind::Dimension;
        // The house's 6.5 in of paper at 1:48, in feet and inches as the dimension tool
        // writes them.
        if (const auto *dim = engine::figure_cast<engine::DimensionFigure>(f.get())) {
            EXPECT_EQ(dim->dimText(), QStringLiteral("26 Ft"));
            // The label's kind field, found by LabelField::KindCode on commas, must read -10.
            EXPECT_EQ(GetDelimitedField(dim->Label(), LabelField::KindCode, QStringLiteral(",")),
                      QStringLiteral("-10"));
        }
    }
    EXPECT_GE(walls, 3);
    EXPECT_GE(texts, 3);
    EXPECT_EQ(dims, 1);

    // It opens as a user left it: editable, its floor plans shown, the drawing on the page.
    VersionInfo version;
    VersionInfoPageViews views;
    // The levels 2, 1 and -1 are the ones a document without a version object reads as, so the
    // sample opens with nothing locked.
    ASSERT_TRUE(ReadVersionInfo(version, views, d).ok());
    EXPECT_EQ(version.EDITLOCKLEVEL, 2);
    EXPECT_EQ(version.PRINTLOCKLEVEL, 1);
    EXPECT_EQ(version.EXPORTLOCKLEVEL, -1);
    // The drawing layers must not be frozen, while INVOICE must be.
    for (const char *layer : {"FLOORPLAN_PAPER", "FLOORPLAN", "WALLS"})
        EXPECT_FALSE(d.Layers().FindName(QString::fromLatin1(layer))->Frozen()) << layer;
    EXPECT_TRUE(d.Layers().FindName("INVOICE")->Frozen());
    QRectF page;
    // The page is the box of the FLOORPLAN_PAPER figure whose label starts with PAPERWORKRECT; if
    // several match, the last one found wins.
    for (const auto &f : d.Figures())
        if (f->LayerName() == "FLOORPLAN_PAPER" && f->Label().startsWith("PAPERWORKRECT"))
            page = f->GetBoundingBox();
    ASSERT_FALSE(page.isEmpty());
    for (const auto &f : d.Figures()) {
        if (f->LayerName() == "WALLS" || f->LayerName() == "FLOORPLAN") {
            // The page is a rectangle, so having both opposite corners inside means the whole box
            // is inside.
            EXPECT_TRUE(page.contains(f->GetBoundingBox().topLeft()) &&
                        page.contains(f->GetBoundingBox().bottomRight()))
                << f->Label().toStdString() << " lies outside the work area";
        }
    }
}

TEST(ShippedDataTest, BadDescriptionsAreRefusedWithTheirName)
{
    QTemporaryDir src, out;
    QFile f(src.filePath("broken.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ \"file\": \"x.vdf\", \"figures\": [ {\"type\": \"spline\"} ] }");
    f.close();
    // The description holds a figure of an unsupported type, so generation must fail, and its
    // error text must name the bad file.
    const ErrorResult r = GenerateShippedData(src.path(), out.path());
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.ErrorText.contains("broken.json"));
    // A source folder that does not exist also fails.
    EXPECT_FALSE(GenerateShippedData(out.path() + "/none", out.path()).ok());
}

TEST(ShippedDataTest, SeedingCopiesMissingFilesAndKeepsTheUsersOwn)
{
    testsupport::ScopedHome home;
    QTemporaryDir out;
    GenerateShippedFiles(out.path());
    const QString docs =
        GETSPECIALFOLDERLOCATION(SpecialFolder::UserDocuments | SpecialFolder::CreateFlag);
    const QString own = docs + "/Tarvik Software/Kelvane 4.0/New Project Templates";
    // The user's own template is written before seeding, so the check below shows seeding left it
    // byte for byte.
    QDir().mkpath(own);
    QFile mine(own + "/Default New Project.vdf");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("my own template");
    mine.close();

    int32_t copied = -1;
    // The counter starts at -1, so the test can tell that seeding set it; two copies are expected,
    // and the checks below find the blank project and the sample in place while the template keeps
    // its text.
    ASSERT_TRUE(SeedShippedData(out.path(), &copied).ok());
    EXPECT_EQ(copied, 2);
    QFile check(own + "/Default New Project.vdf");
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("my own template"));
    const QString appdata = GETSPECIALFOLDERLOCATION(SpecialFolder::UserAppData);
    EXPECT_TRUE(QFile::exists(appdata + "/Tarvik Software/Kelvane 4.0/_Blank_Project.vdf"));
    EXPECT_TRUE(QFile::exists(
        docs + "/Tarvik Software/Kelvane 4.0/Project Samples/Zazi Vorivavo colored wires.vdf"));
    // A second seeding copies nothing.
    ASSERT_TRUE(SeedShippedData(out.path(), &copied).ok());
    EXPECT_EQ(copied, 0);
}

} // namespace
