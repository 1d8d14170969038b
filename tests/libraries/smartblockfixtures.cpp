// Small Smart Blocks made by the tests.
#include "smartblockfixtures.h"

#include "canvas/figurerecords.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "libraries/smartblockfiles.h"
#include "libraries/smartblocktext.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace smartblockfixture {

// FillBlock's figures all lie within or on the 2 by 1 frame made first, which spans x 3 to 5 and y
// 4 to 5. Every text figure the boxes produce is given the "Arial Narrow" style by name at the
// end.
void FillBlock(engine::Document &document, const QString &pictureFolder, int decimals)
{
    // The style's name and the font it holds differ. The loop at the end refers to the style by
    // this name, not by the font.
    auto *style = document.TextStyles().Add(QStringLiteral("Arial Narrow"));
    style->setFontName(QStringLiteral("Liberation Sans Narrow"));

    auto frame = std::make_unique<engine::RectFigure>();
    frame->setInsertionPoint({3, 4});
    frame->setWidth(2);
    frame->setHeight(1);
    document.AddFigure(std::move(frame));

    // One layout is reused for boxes 1 to 4, so each field keeps its last value until it is set
    // again. ValueType 1 holds for all four, and box 4 keeps box 3's EditOrder 0. Only Kind,
    // Sources and DecimalPlaces differ for the calculated pair.
    SmartBlockTextBoxLayout box;
    box.Frame = QRectF(3.1, 4.6, 0.8, 0.3);
    box.Number = 1;
    box.EditOrder = 1;
    box.ValueType = 1;
    AddSmartBlockTextBox(document, box);
    box.Frame = QRectF(3.1, 4.2, 0.8, 0.3);
    box.Number = 2;
    box.EditOrder = 2;
    AddSmartBlockTextBox(document, box);
    box.Frame = QRectF(4.1, 4.6, 0.8, 0.3);
    box.Number = 3;
    box.EditOrder = 0;
    box.Kind = 1;
    box.Sources = QStringLiteral("1,2");
    AddSmartBlockTextBox(document, box);
    box.Frame = QRectF(4.1, 4.2, 0.8, 0.3);
    box.Number = 4;
    // Kind 3 with sources "3,8" makes box 4 the 8 % of box 3 that the calculation tests check.
    // With box 3 at 150, box 4 shows 12.
    box.Kind = 3;
    box.Sources = QStringLiteral("3,8");
    box.DecimalPlaces = decimals;
    AddSmartBlockTextBox(document, box);
    // Resetting clears Kind, Sources, ValueType and DecimalPlaces, so box 5 is a plain box holding
    // "Notes".
    box = {};
    box.Frame = QRectF(3.1, 4.05, 0.5, 0.12);
    box.Number = 5;
    box.EditOrder = 3;
    box.Text = QStringLiteral("Notes");
    AddSmartBlockTextBox(document, box);
    // This runs after all five boxes are added, so every text figure they made, whatever part it
    // is, names the style.
    for (const auto &f : document.Figures())
        if (auto *t = engine::figure_cast<engine::TextFigure>(f.get()))
            t->setStyleName(QStringLiteral("Arial Narrow"));

    // The circle spans 0 to 1 in block units. Scaled by 0.1 at (4.6, 4.05), it covers 4.6 to 4.7
    // across and 4.05 to 4.15 up, inside the 0.35 by 0.1 boundary.
    engine::Block *nested = document.Blocks().Add(QStringLiteral("NESTED"));
    auto circle = std::make_unique<engine::CircleFigure>();
    circle->setCenterPoint({0.5, 0.5});
    circle->setRadius(0.5);
    nested->Figures().Add(std::move(circle));
    auto boundary = std::make_unique<engine::RectFigure>();
    boundary->setInsertionPoint({4.6, 4.05});
    boundary->setWidth(0.35);
    boundary->setHeight(0.1);
    // These two url texts mark the rectangle and the insert as the boundary and the reference of
    // one symbol item.
    boundary->setUrl(QStringLiteral("LIBRARYSYMBOL BOUNDRY"));
    document.AddFigure(std::move(boundary));
    engine::InsertFigure *insert =
        document.AddBlockReference(QStringLiteral("NESTED"), {4.6, 4.05});
    insert->setXscale(0.1);
    insert->setYscale(0.1);
    insert->setUrl(QStringLiteral("LIBRARYSYMBOL INSERT"));

    // The picture is written to disk so that the image figure refers to a real file in
    // pictureFolder.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    const QString picturePath = pictureFolder + QStringLiteral("/logo.png");
    picture.save(picturePath);
    auto image = std::make_unique<engine::ImageFigure>();
    engine::ImageFigure *placed =
        engine::figure_cast<engine::ImageFigure>(document.AddFigure(std::move(image)));
    placed->setImageFileName(picturePath);
    placed->setInsertionPoint({4.0, 4.05});
    placed->setWidth(0.2);
    placed->setHeight(0.1);
    placed->setUrl(BuildRecord({QStringLiteral("0.4"), QStringLiteral("0.2"), QStringLiteral("4.0"),
                                QStringLiteral("4.05")},
                               UrlDelimiter));

    auto line = std::make_unique<engine::LineFigure>();
    line->setStartPoint({3, 4.5});
    line->setEndPoint({5, 4.5});
    document.AddFigure(std::move(line));
}

QString WriteFile(const QString &folder, const QString &name,
                  const std::function<void(engine::Document &)> &change)
{
    engine::Document document;
    // The picture file goes into the same folder as the block file, and decimals stays at its
    // default of 0.
    FillBlock(document, folder);
    const QString path = folder + QLatin1Char('/') + name;
    // With no change, the normal writer builds and saves the file in one step, at the same path
    // returned below.
    if (!change) {
        WriteSmartBlockFile(document, folder, name, QStringLiteral("Test block"));
        return path;
    }
    // The same parts WriteSmartBlockFile puts in, then the test's change.
    document.Layers().Add(QStringLiteral("PROPERTIES"));
    document.Layers().Add(QStringLiteral("PAPER"));
    WriteSmartBlockFileProperties(document, QStringLiteral("Test block"));
    CreatePageInfoProperties(document);
    CreateLetterPage(document);
    change(document);
    document.Save(path, 100);
    return path;
}

QByteArray SavedBytes(engine::Document &document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes.vdf"));
    // The flag is saved and restored around Save, so the caller's document keeps the modified
    // state it had before.
    const bool modified = document.modified();
    document.Save(path, 100);
    document.setModified(modified);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // The file is read while dir is still in scope, before it removes the folder.
    return file.readAll();
}

} // namespace smartblockfixture
