// Tests of the page information records: create, read, write, bounds and selection bits.
#include "document/pageinfo.h"
#include "document/propertystore.h"
#include "documenttestutil.h"

#include <gtest/gtest.h>

using engine::Document;

TEST(PageInfo, CreatedObjectReadsAsOneLetterPortraitPage)
{
    Document doc;
    // With no id given, the object is created under SinglePageInfoId, as the lookup below shows.
    CreatePageInfoProperties(doc);
    PageInfo info;
    // The record is read with a lowercase id and a trailing space, so the lookup ignores letter
    // case and surrounding spaces.
    ReadPageInfo(QStringLiteral("pageinfoproperties "), info, doc);
    PageInfo expected;
    expected.PAGECOLUMNS = 1;
    expected.PAGEROWS = 1;
    expected.PAPERNAME = QStringLiteral("Generic Letter");
    expected.PAPERORIENTATION = 1;
    expected.PAPERWIDTH = 8.5f;
    expected.PAPERHEIGHT = 11.0f;
    expected.TOPMARGIN = expected.BOTTOMMARGIN = expected.LEFTMARGIN = expected.RIGHTMARGIN = 0.5f;
    EXPECT_EQ(info, expected);
    // A newly created object holds neither selection-bit property; these appear only when later
    // writes add them.
    engine::Figure *object = GetMainPropertyObject(doc, SinglePageInfoId);
    EXPECT_EQ(object->XProperties().FindName(QStringLiteral("PAGESELECTIONBITS")), nullptr);
    EXPECT_EQ(object->XProperties().FindName(QStringLiteral("EXPORTSELECTIONBITS")), nullptr);
}

TEST(PageInfo, EveryCategoryRecordRoundTripsThroughSaveAndOpen)
{
    Document doc;
    PageInfoSet written;
    for (int32_t category = 1; category <= 6; ++category) {
        const QString id = GetCategoryPropertiesId(category);
        engine::Figure *object = CreatePageInfoProperties(doc, id);
        // The page-bits property is written back only when it already exists. It is created here
        // at 0 so that the round trip can carry 0b110.
        SetXpropValue(object, QStringLiteral("PAGESELECTIONBITS"), 0.0); // as templates hold it
        PageInfo &info = written[size_t(category)];
        // Categories 1 to 3 get grids of 1x3, 2x3 and 3x3, and categories 4 to 6 get 1x2. All of
        // these stay within nine pages, so no grid is bounded on read.
        info.PAGECOLUMNS = category <= 3 ? category : 1;
        info.PAGEROWS = category <= 3 ? 3 : 2;
        info.PRINTERNAME = QStringLiteral("  Office Printer %1 ").arg(category);
        info.PRINTERPORT = QStringLiteral("usb:%1").arg(category);
        info.PAPERBININDEX = category;
        info.PAPERBINNAME = QStringLiteral("Tray 1");
        info.PAPERORIENTATION = category % 2 + 1;
        info.PAPERINDEX = 40;
        info.PAPERNAME = QStringLiteral("Custom");
        info.PAPERWIDTH = 11.0f;
        info.PAPERHEIGHT = 17.0f;
        info.TOPMARGIN = 1.0f;
        info.BOTTOMMARGIN = 0.25f;
        info.LEFTMARGIN = 0.75f;
        info.RIGHTMARGIN = 0.5f;
        info.MINMARGINX = 0.125f;
        info.MINMARGINY = 0.2f;
        info.PAGESELECTIONBITS = 0b110;
        info.EXPORTSELECTIONBITS = 0b1010;
        // The record is written through a lowercase id, and the write still finds the object.
        WritePageInfo(id.toLower(), info, doc);
        info.PRINTERNAME = info.PRINTERNAME.trimmed(); // texts are kept trimmed
    }
    // Saves the document and opens the result as a new one, so the values checked below come from
    // the file rather than from memory.
    auto reopened = SaveAndOpen(doc);
    for (int32_t category = 1; category <= 6; ++category) {
        PageInfo read;
        ReadPageInfo(GetCategoryPropertiesId(category), read, *reopened);
        EXPECT_EQ(read, written[size_t(category)]) << category;
    }
}

// The created object lacks both bit properties. Writing adds the export bits as a real value but
// leaves the page bits absent, so the page bits read back as 0.
TEST(PageInfo, ExportBitsAreAddedWhenMissingButPageBitsNever)
{
    Document doc;
    CreatePageInfoProperties(doc, QStringLiteral("FLOORPLANPROPERTIES"));
    PageInfo info;
    ReadPageInfo(QStringLiteral("FLOORPLANPROPERTIES"), info, doc);
    info.PAGESELECTIONBITS = 0b10;
    info.EXPORTSELECTIONBITS = 0b100;
    WritePageInfo(QStringLiteral("FLOORPLANPROPERTIES"), info, doc);
    engine::Figure *object = GetMainPropertyObject(doc, QStringLiteral("FLOORPLANPROPERTIES"));
    EXPECT_EQ(object->XProperties().FindName(QStringLiteral("PAGESELECTIONBITS")), nullptr);
    const engine::XProperty *exportBits =
        object->XProperties().FindName(QStringLiteral("EXPORTSELECTIONBITS"));
    ASSERT_NE(exportBits, nullptr);
    EXPECT_EQ(exportBits->groupCode(), engine::GroupCode::Real);
    PageInfo read;
    ReadPageInfo(QStringLiteral("FLOORPLANPROPERTIES"), read, doc);
    EXPECT_EQ(read.EXPORTSELECTIONBITS, 0b100);
    EXPECT_EQ(read.PAGESELECTIONBITS, 0);
}

// A missing object resets the record to its defaults instead of keeping the old values, and
// writing to it creates nothing.
TEST(PageInfo, AMissingObjectReadsEmptyAndIsNotWritten)
{
    Document doc;
    PageInfo info;
    info.PAGECOLUMNS = 3;
    ReadPageInfo(QStringLiteral("INVOICEPROPERTIES"), info, doc);
    EXPECT_EQ(info, PageInfo());
    WritePageInfo(QStringLiteral("INVOICEPROPERTIES"), info, doc);
    EXPECT_EQ(doc.Figures().count(), 0);
}

TEST(PageInfo, GridsAndLengthsFromADamagedDocumentAreBounded)
{
    struct Case
    {
        // A grid is read as 1x1 when it exceeds nine pages, has a negative side, has one side zero
        // and the other not, or has a product that would overflow. A 0x0 grid stays as no pages,
        // and grids up to nine pages are kept.
        int columns, rows, wantColumns, wantRows;
    } cases[] = {
        {3, 3, 3, 3},
        {1, 9, 1, 9},
        {0, 0, 0, 0},
        {5, 2, 1, 1},
        {-1, 2, 1, 1},
        {0, 4, 1, 1},
        {2147483647, 2147483647, 1, 1},
    };
    for (const Case &c : cases) {
        Document doc;
        engine::Figure *object = CreatePageInfoProperties(doc, QStringLiteral("LABELPROPERTIES"));
        SetXpropValue(object, QStringLiteral("PAGECOLUMNS"), c.columns);
        SetXpropValue(object, QStringLiteral("PAGEROWS"), c.rows);
        // A negative length and a NaN margin both read as 0.
        SetXpropValue(object, QStringLiteral("PAPERWIDTH"), -4.0);
        SetXpropValue(object, QStringLiteral("TOPMARGIN"),
                      std::numeric_limits<double>::quiet_NaN());
        PageInfo info;
        ReadPageInfo(QStringLiteral("LABELPROPERTIES"), info, doc);
        EXPECT_EQ(info.PAGECOLUMNS, c.wantColumns) << c.columns << "x" << c.rows;
        EXPECT_EQ(info.PAGEROWS, c.wantRows) << c.columns << "x" << c.rows;
        EXPECT_EQ(info.PAPERWIDTH, 0.0f);
        EXPECT_EQ(info.TOPMARGIN, 0.0f);
    }
}

TEST(PageInfo, UnusedPageBitsAreClearedBeyondEachCategorysPageCount)
{
    PageInfoSet pages;
    // Bit n stands for page n, so bit 0 is never a page.
    for (PageInfo &info : pages) {
        info.PAGESELECTIONBITS = 0x3FE; // pages 1 to 9
        info.EXPORTSELECTIONBITS = 0x3FE;
    }
    pages[1].PAGECOLUMNS = 2;
    pages[1].PAGEROWS = 2; // 9 pages reduced to 4
    pages[2].PAGECOLUMNS = 3;
    pages[2].PAGEROWS = 3;
    ClearUnusedPageBits(pages);
    // Four pages keep bits 1 to 4, which is 0x1E.
    EXPECT_EQ(pages[1].PAGESELECTIONBITS, 0x1E);
    EXPECT_EQ(pages[1].EXPORTSELECTIONBITS, 0x1E);
    // A 3x3 grid has all nine pages, so every bit stays. A default record has no pages, so all its
    // bits are cleared.
    EXPECT_EQ(pages[2].PAGESELECTIONBITS, 0x3FE);
    EXPECT_EQ(pages[3].PAGESELECTIONBITS, 0);     // no pages
    EXPECT_EQ(pages[0].PAGESELECTIONBITS, 0x3FE); // entry 0 is not a category
}
