// The properties panel of the active drawing tool: its title by tool, and a panel that is set
// up once per tool and interact type, so what the user changed in it stays.
#include "canvas/drawingtools.h"
#include "properties/drawingtoolproperties.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

TEST(DrawingToolPanel, TitleByTool)
{
    struct Case
    {
        int32_t tool, interact;
        const char *title;
    };
    const Case cases[] = {
        {1, 0, "New Line"},
        {2, 1, "New Polyline"},
        {3, 0, "New Rectangle"},
        {7, 0, "New Text"},
        {8, 0, "New Label"},
        {10, 0, "New Aligned Dimension"},
        {10, 7, "New Adjustable Dimension"},
        {11, 0, "New Box"},
        {12, 0, "New Curved Wire"},
        {14, 0, "New Sweeping Wire"},
        {15, 2, "New Wall"},
        {16, 0, ""},
        {19, 6, ""},
        {0, 0, ""},
        {-1, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DrawingToolPanelTitle(c.tool, c.interact), QString::fromLatin1(c.title))
            << c.tool << "," << c.interact;
}

TEST(DrawingToolPanel, TheSameToolIsSetUpOnce)
{
    testsupport::ScopedOverride<QString> record{PropertiesPanelRecord(), QString()};
    testsupport::ScopedOverride<QString> title{PropertiesPanelTitle(), QString()};
    DrawingToolState tool;
    tool.toolCode = DimensionTool;
    tool.interactType = 1;
    SetupDrawingToolProperties(DimensionTool, tool);
    EXPECT_EQ(PropertiesPanelRecord(), QStringLiteral("10,1"));
    EXPECT_EQ(PropertiesPanelTitle(), QStringLiteral("New Aligned Dimension"));
    // A second call for the same tool leaves the panel as the user left it.
    PropertiesPanelTitle() = QStringLiteral("changed");
    SetupDrawingToolProperties(DimensionTool, tool);
    EXPECT_EQ(PropertiesPanelTitle(), QStringLiteral("changed"));
    // Another interact type sets it up again.
    tool.interactType = 7;
    SetupDrawingToolProperties(DimensionTool, tool);
    EXPECT_EQ(PropertiesPanelRecord(), QStringLiteral("10,7"));
    EXPECT_EQ(PropertiesPanelTitle(), QStringLiteral("New Adjustable Dimension"));
}
