// Tests of the project information record: reading, writing and the scale factor.
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "documenttestutil.h"

#include <gtest/gtest.h>

using engine::Document;

namespace {

ProjectInfo sampleInfo()
{
    ProjectInfo info;
    // MEASUREMENTSCALE 0 keeps the record in its first system, and ScaleFactor is left at its
    // default here, so tests that read the record back must add the factor to their expected value
    // themselves.
    info.MEASUREMENTSCALE = 0;
    info.DISPLAYFORMAT = {6, 3};
    info.DISPLAYFORMATFRACTION = 0;
    info.DISPLAYFORMATACCURACY = {16, 2};
    info.SYMBOLLISTNOFORMAT = {13, 5};
    info.SYMBOLLISTSMALLFORMAT = {12, 4};
    info.SYMBOLLISTLARGEFORMAT = {6, 0};
    info.SYMBOLLISTFORMATFRACTION = 1;
    // SCALERATIO 1:48 is the ratio the read test turns into a ScaleFactor of 1/48, about
    // 0.0208333.
    info.SCALERATIO = {1, 48};
    return info;
}

} // namespace

TEST(ProjectInfo, ReadsTheStoredValuesAndComputesTheScaleFactor)
{
    Document doc;
    // The properties object has to exist before ReadProjectInfo can find it, and reading fills
    // ScaleFactor from SCALERATIO, which is why the expected record is sampleInfo plus 1/48.
    CreateProjectInfoProperties(doc, sampleInfo());
    ProjectInfo read;
    ReadProjectInfo(read, doc);
    ProjectInfo expected = sampleInfo();
    expected.ScaleFactor = 1.0 / 48.0;
    EXPECT_EQ(read, expected);
    EXPECT_NEAR(read.ScaleFactor, 0.0208333, 1e-7);
}

TEST(ProjectInfo, WriteKeepsThreeElementArraysAndSurvivesSaveAndOpen)
{
    Document doc;
    CreateProjectInfoProperties(doc, sampleInfo());
    ProjectInfo info = sampleInfo();
    // Only MEASUREMENTSCALE changes, so DISPLAYFORMAT[0] must still read 6 after reopening.
    info.MEASUREMENTSCALE = 1; // switched to metric: the US format stays in element 0
    info.SCALERATIO = {1, 96};
    WriteProjectInfo(info, doc);

    // SaveAndOpen goes through a file, so the checks below see what was stored rather than values
    // still held in memory.
    auto reopened = SaveAndOpen(doc);
    engine::Figure *object = GetMainPropertyObject(*reopened, ProjectInfoPropertiesId);
    ASSERT_NE(object, nullptr);
    for (const char *name :
         {"SCALERATIO", "DISPLAYFORMAT", "DISPLAYFORMATACCURACY", "SYMBOLLISTNOFORMAT",
          "SYMBOLLISTSMALLFORMAT", "SYMBOLLISTLARGEFORMAT"}) {
        const engine::XProperty *p = object->XProperties().FindName(QString::fromLatin1(name));
        ASSERT_NE(p, nullptr) << name;
        // Each two-element array must be kept as a Point value with z equal to 0, its two numbers
        // held in x and y.
        EXPECT_EQ(p->groupCode(), engine::GroupCode::Point) << name;
        EXPECT_EQ(p->valuePoint().z, 0.0) << name;
    }
    ProjectInfo read;
    ReadProjectInfo(read, *reopened);
    EXPECT_EQ(read.MEASUREMENTSCALE, 1);
    EXPECT_EQ(read.DISPLAYFORMAT[0], 6);
    EXPECT_EQ(read.SCALERATIO[1], 96);
    EXPECT_DOUBLE_EQ(read.ScaleFactor, 1.0 / 96.0);
}

TEST(ProjectInfo, ADocumentWithoutTheObjectReadsZerosAndIsNotWritten)
{
    Document doc;
    ProjectInfo read = sampleInfo();
    // Starting from a filled record with a nonzero ScaleFactor proves that reading without the
    // object sets every field to zero instead of leaving earlier values.
    read.ScaleFactor = 3;
    ReadProjectInfo(read, doc);
    EXPECT_EQ(read, ProjectInfo());
    // Writing must not create a missing object: the document still has no figures afterwards.
    WriteProjectInfo(sampleInfo(), doc);
    EXPECT_EQ(GetMainPropertyObject(doc, ProjectInfoPropertiesId), nullptr);
    EXPECT_EQ(doc.Figures().count(), 0);
}

TEST(ProjectInfo, MissingOrDamagedValuesReadAsZeroAndNeverReachBeyondTheArrays)
{
    Document doc;
    // Build the object by hand with an unknown system, a plain int where an array belongs, a
    // negative fraction, a ratio with a zero second part, and no DISPLAYFORMATACCURACY at all.
    engine::Figure *object = CreatePropertyObject(doc, ProjectInfoPropertiesId);
    SetXpropValue(object, QStringLiteral("MEASUREMENTSCALE"), int(7)); // no such system
    SetXpropValue(object, QStringLiteral("DISPLAYFORMAT"), int(4));    // not an array
    SetXpropValue(object, QStringLiteral("DISPLAYFORMATFRACTION"), int(-3));
    SetXpropValue(object, QStringLiteral("SCALERATIO"), QVariantList{1, 0, 0}); // no ratio
    ProjectInfo read;
    ReadProjectInfo(read, doc);
    EXPECT_EQ(read.MEASUREMENTSCALE, 0);
    EXPECT_EQ(read.DISPLAYFORMAT, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(read.DISPLAYFORMATFRACTION, 0);
    EXPECT_EQ(read.DISPLAYFORMATACCURACY, (std::array<int32_t, 2>{0, 0})); // missing
    EXPECT_EQ(read.ScaleFactor, 0.0);
    // Writing skips the values the object lacks and never adds them.
    WriteProjectInfo(sampleInfo(), doc);
    EXPECT_EQ(object->XProperties().FindName(QStringLiteral("DISPLAYFORMATACCURACY")), nullptr);
}

TEST(ProjectInfo, AMissingOrZeroScaleRatioNeverDividesByZero)
{
    struct Case
    {
        int32_t a, b;
        double factor;
    } cases[] = {{1, 48, 1.0 / 48}, {0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {-1, 48, 0}, {2, 1, 2}};
    for (const Case &c : cases) {
        const double factor = ComputeScaleFactor(c.a, c.b);
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.a << ":" << c.b;
        const double building = PaperToBuildingLength(0.5, factor);
        EXPECT_TRUE(std::isfinite(building));
        // A factor of 0 leaves the length unchanged, 0.5 stays 0.5; otherwise 0.5 divided by 1/48
        // gives 24.
        EXPECT_DOUBLE_EQ(building, factor == 0 ? 0.5 : 0.5 / factor);
        // Converting back must return exactly 0.5 in both branches, so the two functions stay
        // inverse even when the factor is 0.
        EXPECT_DOUBLE_EQ(BuildingToPaperLength(building, factor), 0.5);
    }
}
