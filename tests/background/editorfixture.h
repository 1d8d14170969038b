// A project for the background image editor's tests: one Letter floor-plan page with walls,
// a plumbing fixture (its sub category switched off), a symbol block, and the page's background
// image whose record names a 300 x 200 source picture turned by 30 degrees.
#pragma once

#include "backgroundfixture.h"
#include "plan/categorystates.h"
#include "platform/engine/block.h"

namespace backgroundtest {

class EditorProject : public BackgroundTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, because everything below uses its file() and doc().
        BackgroundTest::SetUp();
        source = file("plan.png");
        // The 300 x 200 picture gives the source width of 300 pixels and the 1.5 aspect ratio that
        // the editor tests check. A failed save stops the setup.
        ASSERT_TRUE(quarters(300, 200).save(source, "PNG"));
        engine::Document &d = doc();
        // The layers exist before any figure names one of them as its layer.
        for (const char *layer : {"FLOORPLAN", "WALLS", "PLUMBING", "POWER"})
            d.Layers().Add(QLatin1String(layer));
        WriteSubCategoryStateBits(d, 1, 1, 1); // walls shown
        WriteSubCategoryStateBits(d, 1, 3, 0); // plumbing switched off
        WriteSubCategoryStateBits(d, 1, 4, 1);
        wall = addRect(QStringLiteral("WALLS"), {1, 1}, 6, 8);
        addRect(QStringLiteral("PLUMBING"), {2, 2}, 1, 1);
        addRect(QStringLiteral("WALLS"), {30, 30}, 1, 1); // off the page
        // The OUTLET block holds one 0.2 x 0.2 square and is referenced once at (3, 3) on POWER.
        engine::Block *block = d.Blocks().Add(QStringLiteral("OUTLET"));
        auto *mark = static_cast<engine::RectFigure *>(
            block->Figures().Add(engine::CreateFigure(engine::ObjectKind::Rect)));
        mark->setWidth(0.2);
        mark->setHeight(0.2);
        d.AddBlockReference(QStringLiteral("OUTLET"), {3, 3})
            ->setLayerName(QStringLiteral("POWER"));

        // These fields are written into the image's record by FormatBackgroundImageRecord. The Ok
        // test parses them back, and the path and DPI come through unchanged.
        record.SourceImagePath = source;
        record.SourceImageX = 1;
        record.SourceImageY = 2;
        record.SourceImageWidth = 6;
        // π/6 is 30 degrees, which the editor shows as "Angle:  30°".
        record.SourceImageRotation = M_PI / 6;
        record.SourceImagePDFPageNumber = 1;
        record.SourceImageDPI = 200;
        // The image covers 0.5 .. 8 by 0.5 .. 10.5. That is the Letter page, 8.5 x 11, inside
        // half-inch margins.
        clipped = addImage(d, BackgroundImageLabel(1, 1, 1), FormatBackgroundImageRecord(record),
                           {0.5, 0.5}, 7.5, 10);
        OrderPageLayers(d);
        // This clears the flag, so a later modified() reports only what the editor did.
        d.setModified(false);
    }

    engine::RectFigure *addRect(const QString &layer, QPointF at, double w, double h)
    {
        auto *r = static_cast<engine::RectFigure *>(
            doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Rect)));
        r->setLayerName(layer);
        r->setInsertionPoint(at);
        r->setWidth(w);
        r->setHeight(h);
        return r;
    }

    // Tests call this again before reopening the editor, because a run writes its results into the
    // state it was given.
    BackgroundImageEditorState freshState() const
    {
        BackgroundImageEditorState s;
        s.PageNumber = 1;
        GetPageColumnRow(1, 1, s.PageColumn, s.PageRow);
        s.PageRectangle = CurrentPageRects()[1];
        s.FloorPlanInfo = DocumentPageInfo()[1];
        return s;
    }

    QString source;
    BackgroundImageRecord record;
    // Kept so tests can check that the locked wall never moves.
    engine::RectFigure *wall = nullptr;
    engine::ImageFigure *clipped = nullptr;
};

} // namespace backgroundtest
