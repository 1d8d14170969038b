// What the background-image tests share: a project with a floor-plan page grid, pictures and
// PDF files made on the spot, and image figures placed on the background-image layer.
#pragma once

#include "background/backgroundimages.h"
#include "background/backgroundrecord.h"
#include "core/globals.h"
#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "platform/engine/figures.h"
#include "platform/engine/imagetable.h"
#include "platform/helper/klvdll.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace backgroundtest {

// A picture of four coloured quarters (red, green / blue, yellow from the top left), so a test
// can tell where its edges went.
inline QImage quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, Qt::red);
    p.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    p.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

// A PDF of `pages` pages of `size` (inches), each with its number and a frame, written with
// Qt's PDF writer.
inline void writePdf(const QString &path, int pages, QSizeF size = {8.5, 11})
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(size, QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter p(&writer);
    for (int i = 1; i <= pages; ++i) {
        if (i > 1)
            writer.newPage();
        p.setPen(QPen(Qt::black, 4));
        p.drawRect(QRectF(18, 18, size.width() * 72 - 36, size.height() * 72 - 36));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 28));
        p.drawText(QRectF(0, 0, size.width() * 72, size.height() * 72), Qt::AlignCenter,
                   QStringLiteral("Page %1").arg(i));
    }
}

// Floor plans of `columns` x `rows` Letter pages, margins 0.5 inch.
inline void setFloorPlanPages(int32_t columns, int32_t rows, int32_t orientation = 1)
{
    const int32_t letter = GETPAPERINDEXFROMPAPERNAME(QStringLiteral("Letter"));
    PageInfo &info = DocumentPageInfo()[1];
    info = PageInfo();
    info.PAGECOLUMNS = columns;
    info.PAGEROWS = rows;
    info.PAPERORIENTATION = orientation;
    info.PAPERINDEX = letter;
    info.PAPERWIDTH = 8.5f;
    info.PAPERHEIGHT = 11.0f;
    info.TOPMARGIN = info.BOTTOMMARGIN = info.LEFTMARGIN = info.RIGHTMARGIN = 0.5f;
}

// An image figure on the background-image layer with a generated picture.
inline engine::ImageFigure *addImage(engine::Document &doc, const QString &label,
                                     const QString &url, QPointF at, double width, double height)
{
    auto *image = static_cast<engine::ImageFigure *>(
        doc.AddFigure(engine::CreateFigure(engine::ObjectKind::Image)));
    image->setDefinition(engine::ImageDefinition::fromImage(QStringLiteral("gen_%1.png").arg(label),
                                                            quarters(40, 30)));
    image->setLayerName(BackgroundImageLayerName);
    image->setLabel(label);
    image->setUrl(url);
    image->setInsertionPoint(at);
    image->setHeight(height);
    image->setWidth(width);
    return image;
}

// The open project with floor-plan pages; everything back afterwards.
class BackgroundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrentProject().Reset();
        Globals().TempFolder = home.path() + QStringLiteral("/Temp");
        QDir().mkpath(Globals().TempFolder);
        files = home.path() + QStringLiteral("/files");
        QDir().mkpath(files);
        CreatePageInfoProperties(doc(), GetCategoryPropertiesId(1));
        Grid(1, 1);
    }
    void TearDown() override { CurrentProject().Reset(); }

    // Makes the floor plans a grid of pages and shows them as the current category.
    void Grid(int32_t columns, int32_t rows)
    {
        setFloorPlanPages(columns, rows);
        DeleteCategoryPages(1, doc());
        CreateCategoryPages(1, doc());
        OrderPageLayers(doc());
        CollectPageRects(1, CurrentPageRects(), doc());
        PageModel().CurrentCategory = 1;
    }

    static engine::Document &doc() { return ProjectDocument(); }
    QString file(const QString &name) const { return files + QLatin1Char('/') + name; }

    testsupport::ScopedHome home;
    testsupport::ScopedOverride<GlobalValues> savedGlobals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> savedSettings{Settings()};
    testsupport::ScopedOverride<PageInfoSet> savedPages{DocumentPageInfo()};
    QString files;
};

} // namespace backgroundtest
