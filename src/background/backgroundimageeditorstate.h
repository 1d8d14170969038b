// What one editing cycle of a floor-plan page's background image holds: the page, the editor's
// own document, the DPI, and the results the editor hands back (the source as placed, the
// clipped bitmap and the region it covers). The image sources, the clipped output and the
// editing cycle share it; the editor window keeps one for its lifetime.
#pragma once

#include "document/pageinfo.h"
#include "document/pagerects.h"
#include "platform/engine/document.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

struct BackgroundImageEditorState
{
    int32_t PageNumber = 0; // floor-plan page being edited
    int32_t PageColumn = 0;
    int32_t PageRow = 0;
    PageRect PageRectangle; // the floor-plan page's paper rectangle in the project drawing
    PageInfo FloorPlanInfo; // the floor plans' page setup
    std::shared_ptr<engine::Document> Document = std::make_shared<engine::Document>();

    bool PRV_Cancel = false;
    int32_t PRV_RetError = 0;
    QString PRV_RetSourceImagePath;
    double PRV_RetSourceImageX = 0;
    double PRV_RetSourceImageY = 0;
    double PRV_RetSourceImageWidth = 0;
    double PRV_RetSourceImageRotation = 0;
    int32_t PRV_RetSourceImagePDFPageNumber = 1;
    int32_t PRV_RetSourceImageDPI = 150;
    QString PRV_RetClippedImagePath;
    double PRV_RetClippedImageX = 0;
    double PRV_RetClippedImageY = 0;
    double PRV_RetClippedImageWidth = 0;
};

// The editor for one page: fills the state's results (or sets PRV_Cancel). Tests replace it;
// the program's runner shows frmBackgroundImageEditor.
using BackgroundImageEditorRunnerFn = std::function<void(BackgroundImageEditorState &)>;
BackgroundImageEditorRunnerFn &BackgroundImageEditorRunnerSlot();
