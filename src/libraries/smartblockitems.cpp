// Symbol and image items of Smart Blocks: fitting, shrinking and filling them.
#include "libraries/smartblockitems.h"

#include "canvas/figurerecords.h"
#include "canvas/imagefigures.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "document/propertystore.h"
#include "libraries/graphicobjects.h"
#include "libraries/smartblockfiles.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <algorithm>
#include <cmath>

int32_t GetItemPartKind(const QString &url)
{
    // The boundary prefix is tested first; a url shorter than a prefix yields itself from left(),
    // so it simply fails to match, and the test is case-sensitive.
    if (url.left(21) == QLatin1String("LIBRARYSYMBOL BOUNDRY"))
        return 2;
    if (url.left(20) == QLatin1String("LIBRARYSYMBOL INSERT"))
        return 1;
    return 0;
}

void FitItemInBoundary(engine::Figure &boundary, engine::InsertFigure &reference)
{
    const QString name = reference.BlockName().trimmed();
    // An empty name, "EMPTYBLOCK" in any case, or a reference whose block is not found returns
    // before anything is turned, so neither figure moves.
    if (name.isEmpty() || name.compare(QLatin1String("EMPTYBLOCK"), Qt::CaseInsensitive) == 0 ||
        !reference.referencedBlock())
        return;
    // Only a RectFigure carries its own rotation; any other boundary is treated as unturned (r =
    // 0).
    const auto *rect = engine::figure_cast<engine::RectFigure>(&boundary);
    const double r = rect ? rect->Rotation() : 0;
    // The boundary's own box, unturned, and its centre in the drawing.
    boundary.Rotate(-r, QPointF(0, 0));
    const QRectF straight = boundary.GetBoundingBox();
    boundary.Rotate(r, QPointF(0, 0));
    const double W = straight.width(), H = straight.height();
    const QPointF c = QTransform().rotateRadians(r).map(straight.center());
    // Both figures are turned about c into an axis-aligned frame, so the fit below works with
    // plain boxes.
    boundary.Rotate(-r, c);
    reference.Rotate(-r, c);
    // Straight inside the straightened boundary, so that it ends turned as the boundary is.
    reference.setRotation(0);
    const QRectF b = boundary.GetBoundingBox();
    const double x0 = b.left(), y0 = b.top(); // y up: top() is the lowest y
    const QRectF before = reference.GetBoundingBox();
    const double w0 = before.width(), h0 = before.height();
    const double m = W <= 0.05 ? 0 : 0.025;
    const double p = boundary.PenWidth();
    // E.g. W = 2, H = 1, p = 0.01, w0 = h0 = 1: sx = 1.93, sy = 0.93, s = 0.93; height limits, so
    // the else branch puts y at the margin and centres x.
    const double sx = (W - 2 * p - 2 * m) / w0;
    const double sy = (H - 2 * p - 2 * m) / h0;
    const double s = std::min(sx, sy);
    // A block without extent makes s infinite or NaN; scaling is skipped but both figures are
    // still turned back below.
    if (w0 > 0 && h0 > 0 && std::isfinite(s) && s > 0) {
        // The scale origin does not matter for placement, since the Move below puts the box's
        // corner where it belongs.
        reference.Scale(QPointF(x0, y0), s, s);
        const QRectF after = reference.GetBoundingBox();
        double x, y;
        // Width limits: x sits at pen width plus margin from the left and y is centred.
        if (sx < sy) {
            x = x0 + p + m;
            y = y0 + (H - after.height()) / 2;
        } else {
            y = y0 + p + m;
            x = x0 + (W - after.width()) / 2;
        }
        // The block's box, wherever its base point lies, lands on the computed corner.
        reference.Move(after.topLeft(), QPointF(x, y));
    }
    // Turning both back about c restores the boundary and carries the fitted reference to the
    // boundary's angle.
    reference.Rotate(r, c);
    reference.Update();
    boundary.Rotate(r, c);
    boundary.Update();
}

QRectF ShrinkPictureIntoBox(const QSizeF &natural, const QRectF &box)
{
    double width = natural.width(), height = natural.height();
    const double w = box.width(), h = box.height();
    // A zero natural height falls back to aspect 1.
    const double aspect = height > 0 ? width / height : 1;
    const auto setWidth = [&](double v) { width = v, height = v / aspect; };
    const auto setHeight = [&](double v) { height = v, width = v * aspect; };
    // When both sides overshoot, the larger overshoot is cut first and the other side rechecked;
    // e.g. 400 x 300 into 200 x 200 gives 200 x 150, placed 25 up from the box's y.
    if (width > w && height > h) {
        if (width - w > height - h) {
            setWidth(w);
            if (height > h)
                setHeight(h);
        } else {
            setHeight(h);
            if (width > w)
                setWidth(w);
        }
    } else if (width > w) {
        setWidth(w);
    } else if (height > h) {
        setHeight(h);
    }
    return QRectF(box.x() + (w - width) / 2, box.y() + (h - height) / 2, width, height);
}

int32_t ReplaceImageItemPicture(engine::Document &document, engine::ImageFigure &image,
                                const QString &file, QSize *pixels)
{
    // Url fields 1-4 hold width, height, x and y, the same order written back below.
    QRectF box(GetUrlValue(image, 3), GetUrlValue(image, 4), GetUrlValue(image, 1),
               GetUrlValue(image, 2));
    if (box.width() <= 0 || box.height() <= 0)
        box = QRectF(image.InsertionPoint(), QSizeF(image.width(), image.height()));
    QSize size;
    const int32_t loaded = SetImageFile(document, &image, file, file, true, 16, 16, size);
    if (pixels)
        *pixels = size;
    if (loaded != 0)
        return loaded;
    // After the load, width() and height() are the new picture's natural size.
    const QRectF placed = ShrinkPictureIntoBox(QSizeF(image.width(), image.height()), box);
    image.setHeight(placed.height());
    image.setWidth(placed.width());
    image.setInsertionPoint(placed.topLeft());
    // The remembered box, not the placed picture, is written back, so a later replacement shrinks
    // into the same box again.
    image.setUrl(BuildRecord({RecordNumber(box.width()), RecordNumber(box.height()),
                              RecordNumber(box.x()), RecordNumber(box.y())},
                             UrlDelimiter));
    image.Update();
    return 0;
}

namespace {

void GiveExplicitPen(engine::InsertFigure &reference)
{
    const engine::FigureColor pen = reference.PenColor();
    // A pen that follows layer or block becomes explicit colour index 0; an explicit colour is
    // kept.
    if (pen.isByLayer() || pen.isByBlock())
        reference.setPenColor(engine::FigureColor::fromIndex(0));
}

} // namespace

ErrorResult LoadLibrarySymbolIntoItem(engine::Document &document, engine::InsertFigure &reference,
                                      int32_t mainCategory, int32_t subCategory, int32_t itemType,
                                      int32_t index)
{
    const QString path =
        JoinPath(Globals().LibrariesFolder,
                 GETLIBRARYNAMEFROMCATEGORIES(mainCategory, subCategory, itemType) +
                     QStringLiteral("_lib.vdf"));
    engine::Document keypad;
    engine::Block *block = nullptr;
    // The symbol is block index + 1 of the opened library file.
    if (keypad.Open(path).ok())
        block = keypad.Blocks().item(index + 1);
    // Not opened, no such block, or a reserved block all give this one failure.
    if (!block || block->isReserved())
        return ErrorResult::badInput(QStringLiteral("The library file could not be loaded"));
    // The texts and layer are changed only in the opened library copy, before its block is copied
    // into the document.
    if (!document.Blocks().FindName(block->name())) {
        for (const auto &f : block->Figures())
            if (auto *text = engine::figure_cast<engine::TextFigure>(f.get())) {
                text->setStyleName(QStringLiteral("STANDARD"));
                text->setTextString(QString(text->TextString()));
            }
        block->KeepOnlyLayer(QStringLiteral("0"));
        document.CopyBlockFrom(keypad, block->name());
    }
    // The reference is hidden while its block, layer and pen change and drawn again after.
    reference.setHighLight(engine::DisplayState::Hidden);
    // The name is read back from the document's own block, whether just copied or already there.
    reference.setBlockName(document.Blocks().FindName(block->name())->name());
    reference.setLayerName(QStringLiteral("0"));
    GiveExplicitPen(reference);
    reference.setHighLight(engine::DisplayState::Drawn);
    reference.Update();
    return ErrorResult::success();
}

ErrorResult LoadGraphicObjectIntoItem(engine::Document &document, engine::InsertFigure &reference,
                                      const QString &path)
{
    engine::Document file;
    if (!file.Open(path).ok())
        return ErrorResult::failure(-2,
                                    QStringLiteral("The graphic object file could not be loaded"));
    bool newer = false;
    // Both checks run before the batch and before any merge, so a refused file leaves the document
    // as it was.
    if (ErrorResult r = CheckGraphicFileProperties(file, GraphicFileKind::GraphicObject, &newer);
        !r.ok())
        return r;
    if (newer)
        return ErrorResult::failure(
            1, QStringLiteral("The graphic object file was created with a newer version of the "
                              "program and cannot be loaded. You will need to upgrade to a newer "
                              "version of the program before you can load this graphic object "
                              "file."));
    engine::ChangeBatch batch(&document);
    MergeBlocksFrom(document, file);
    MergeTextStylesFrom(document, file);
    // The main property object and the properties layer are removed from the opened file so they
    // do not become part of the new block.
    if (engine::Figure *object = GetMainPropertyObject(file, QStringLiteral("MAINPROPERTIES")))
        file.DeleteFigure(object);
    file.Layers().Remove(PropertiesLayerName);
    ErrorResult made;
    // Mode 1 puts the new block's base point at the lower-left corner of its extents.
    engine::Block *block = MakeBlockFromFigures(document, file, 1, &made);
    if (!block)
        return made;
    reference.setHighLight(engine::DisplayState::Hidden);
    reference.setBlockName(block->name());
    reference.setLayerName(QStringLiteral("0"));
    // Unlike the library symbol path, the pen is set to index 0 whatever it was.
    reference.setPenColor(engine::FigureColor::fromIndex(0));
    reference.setHighLight(engine::DisplayState::Drawn);
    reference.Update();
    return ErrorResult::success();
}
