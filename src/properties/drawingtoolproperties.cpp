// The properties panel for the active drawing tool: the record that keeps it from being built
// again for the same tool, and its title.
#include "properties/drawingtoolproperties.h"

#include "canvas/drawingtools.h"
#include "properties/propertiespanel.h"

#include <array>

QString &PropertiesPanelRecord()
{
    static QString record;
    return record;
}

QString &PropertiesPanelTitle()
{
    static QString title;
    return title;
}

QString DrawingToolPanelTitle(int32_t toolCode, int32_t interactType)
{
    static const std::array<const char *, 16> titles{"",
                                                     "New Line",
                                                     "New Polyline",
                                                     "New Rectangle",
                                                     "New Circle",
                                                     "New Ellipse",
                                                     "New Arc",
                                                     "New Text",
                                                     "New Label",
                                                     "New Image",
                                                     "New Aligned Dimension",
                                                     "New Box",
                                                     "New Curved Wire",
                                                     "New Straight Wire",
                                                     "New Sweeping Wire",
                                                     "New Wall"};
    if (toolCode == DimensionTool && interactType == 7)
        return QStringLiteral("New Adjustable Dimension");
    if (toolCode < 1 || toolCode >= static_cast<int32_t>(titles.size()))
        return QString();
    return QString::fromLatin1(titles[toolCode]);
}

void SetupDrawingToolProperties(int32_t toolCode, const DrawingToolState &tool)
{
    const QString record =
        QString::number(toolCode) + QLatin1Char(',') + QString::number(tool.interactType);
    if (PropertiesPanelRecord() == record)
        return;
    PropertiesPanelRecord() = record;
    PropertiesPanelTitle() = DrawingToolPanelTitle(toolCode, tool.interactType);
    ResetPropertiesScrollPosition();
    UpdatePropertiesScrollBar();
}
