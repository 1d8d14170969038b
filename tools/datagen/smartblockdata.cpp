// The shipped Smart Blocks, built from their descriptions and written by the Smart Block writer.
#include "datagen/smartblockdata.h"

#include "canvas/figurerecords.h"
#include "core/pathroutines.h"
#include "datagen/symboldata.h"
#include "libraries/smartblockfiles.h"
#include "libraries/smartblocktext.h"
#include "platform/engine/document.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <algorithm>

namespace {

// Reads a JSON array as x, y, width and height in that order; an entry past the array's end reads
// as 0, so a short array yields a zero-sized or origin-placed rectangle rather than an error.
QRectF RectOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

// Turns a rectangle from RectOf into a rectangle figure anchored at its top-left corner, keeping
// the width and height as given.
std::unique_ptr<engine::RectFigure> MakeRect(const QRectF &r)
{
    auto rect = std::make_unique<engine::RectFigure>();
    rect->setInsertionPoint(r.topLeft()); // y up: top() is the lowest y
    rect->setWidth(r.width());
    rect->setHeight(r.height());
    return rect;
}

// A placeholder picture drawn without text, so its bytes never depend on the fonts.
std::shared_ptr<engine::ImageDefinition> PlaceholderPicture(const QString &name)
{
    // The 160 by 80 size gives a 2:1 picture, the same ratio AddFigures assumes when it fits the
    // picture into its box, so the two numbers must change together.
    QImage image(160, 80, QImage::Format_RGB32);
    image.fill(qRgb(235, 235, 235));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(120, 120, 120), 3));
    // Frame and both diagonals are kept two pixels in, so the three-pixel pen stays inside the
    // image.
    painter.drawRect(2, 2, 155, 75);
    painter.drawLine(2, 2, 157, 77);
    painter.drawLine(2, 77, 157, 2);
    painter.end();
    return engine::ImageDefinition::fromImage(name, image);
}

// The figures of one list (the drawing or a block's), appended through `add`.
ErrorResult AddFigures(engine::Document &document, const QJsonArray &figures,
                       const std::function<engine::Figure *(std::unique_ptr<engine::Figure>)> &add,
                       bool topLevel)
{
    // Each entry is matched by the first key it holds, in the order rect, line, circle, text, box,
    // symbol, picture. Box, symbol and picture entries are accepted only in the top-level list;
    // inside a block they fall through to the unknown-figure error. The first failing entry stops
    // the loop, and figures added before it remain.
    for (const QJsonValue &value : figures) {
        const QJsonObject o = value.toObject();
        if (o.contains("rect")) {
            auto rect = MakeRect(RectOf(o.value("rect")));
            if (o.contains("pen"))
                rect->setPenWidth(o.value("pen").toDouble());
            add(std::move(rect));
        } else if (o.contains("line")) {
            const QJsonArray a = o.value("line").toArray();
            auto line = std::make_unique<engine::LineFigure>();
            line->setStartPoint({a.at(0).toDouble(), a.at(1).toDouble()});
            line->setEndPoint({a.at(2).toDouble(), a.at(3).toDouble()});
            add(std::move(line));
        } else if (o.contains("circle")) {
            const QJsonArray a = o.value("circle").toArray();
            auto circle = std::make_unique<engine::CircleFigure>();
            circle->setCenterPoint({a.at(0).toDouble(), a.at(1).toDouble()});
            circle->setRadius(a.at(2).toDouble());
            if (o.value("filled").toBool())
                circle->setFillMode(engine::FillModes::Solid);
            add(std::move(circle));
        } else if (o.contains("text")) {
            const QJsonArray a = o.value("at").toArray();
            auto text = std::make_unique<engine::TextFigure>();
            text->setTextString(o.value("text").toString());
            // Text height defaults to 0.1 and horizontal justification to 0 when the description
            // leaves them out.
            text->setHeight(o.value("height").toDouble(0.1));
            text->setHorJustify(o.value("justify").toInt(0));
            text->setVerJustify(engine::VerJustify::Bottom);
            text->setInsertionPoint({a.at(0).toDouble(), a.at(1).toDouble()});
            add(std::move(text));
        } else if (o.contains("box") && topLevel) {
            // The text box goes straight into the document through AddSmartBlockTextBox, not
            // through `add`, which is only valid because boxes are limited to the top-level list.
            SmartBlockTextBoxLayout box;
            box.Frame = RectOf(o.value("box"));
            box.Text = o.value("value").toString();
            box.Height = o.value("height").toDouble(0.1);
            box.Number = o.value("number").toInt();
            box.EditOrder = o.value("order").toInt();
            box.ValueType = o.value("type").toInt();
            box.Kind = o.value("kind").toInt();
            box.Sources = o.value("sources").toString();
            box.DecimalPlaces = o.value("decimals").toInt();
            box.Currency = o.value("currency").toBool();
            box.HorJustify = o.value("justify").toInt();
            AddSmartBlockTextBox(document, box);
        } else if (o.contains("symbol") && topLevel) {
            const QRectF r = RectOf(o.value("symbol"));
            // An invisible frame marks the symbol's box in the drawing, and the block reference is
            // placed inside it.
            auto boundary = MakeRect(r);
            boundary->setPenStyle(engine::PenStyles::Null);
            boundary->setUrl(QStringLiteral("LIBRARYSYMBOL BOUNDRY"));
            add(std::move(boundary));
            // A library symbol's block carries the symbol's own name, as in the libraries.
            const QString name =
                o.value("librarySymbol")
                    .toString(o.value("block").toString(QStringLiteral("EMPTYBLOCK")));
            // The reference is named by "librarySymbol", else by "block", else "EMPTYBLOCK". The
            // named block must already exist for it to be sized, which is why
            // BuildShippedSmartBlock adds blocks before top-level figures.
            engine::InsertFigure *insert = document.AddBlockReference(name, r.topLeft());
            insert->setUrl(QStringLiteral("LIBRARYSYMBOL INSERT"));
            const engine::Block *block = document.Blocks().FindName(name);
            const QRectF box = block ? block->GetBoundingBox() : QRectF();
            if (box.width() > 0 && box.height() > 0) {
                const double margin = 0.025;
                // Uniform scale that fits the block's bounding box into the frame less a 0.025
                // margin on each side. For a 1 by 0.5 frame and a 2 by 1 block: min(0.95/2,
                // 0.45/1) = 0.45, so the height decides.
                const double s = std::min((r.width() - 2 * margin) / box.width(),
                                          (r.height() - 2 * margin) / box.height());
                insert->setXscale(s);
                insert->setYscale(s);
                const QPointF base = block->BasePoint();
                // Moves the insertion point so that the scaled centre of the block's box, measured
                // from its base point, lands on the frame's centre.
                insert->setInsertionPoint({r.center().x() - (box.center().x() - base.x()) * s,
                                           r.center().y() - (box.center().y() - base.y()) * s});
            } else {
                // A missing block or one with an empty bounding box leaves the reference hidden
                // instead of failing.
                insert->setVisible(false);
            }
        } else if (o.contains("picture") && topLevel) {
            const QRectF r = RectOf(o.value("picture"));
            auto image = std::make_unique<engine::ImageFigure>();
            auto *placed =
                engine::figure_cast<engine::ImageFigure>(document.AddFigure(std::move(image)));
            placed->setDefinition(PlaceholderPicture(o.value("image").toString("placeholder.png")));
            // The picture is shrunk into its box and centred, keeping its proportions.
            const double aspect = 2.0;
            // Fits a 2:1 picture inside the box. For a 3 by 1 box: w = 3 gives h = 1.5, which is
            // too tall, so h becomes 1 and w becomes 2. The insertion point then moves half a unit
            // in x to centre it.
            double w = r.width(), h = w / aspect;
            if (h > r.height())
                h = r.height(), w = h * aspect;
            placed->setWidth(w);
            placed->setHeight(h);
            placed->setInsertionPoint({r.x() + (r.width() - w) / 2, r.y() + (r.height() - h) / 2});
            // The record keeps the whole box's width, height and position, not the shrunk
            // picture's, so the box the description gave survives in the file.
            placed->setUrl(BuildRecord({RecordNumber(r.width()), RecordNumber(r.height()),
                                        RecordNumber(r.x()), RecordNumber(r.y())},
                                       UrlDelimiter));
        } else {
            // The offending entry is quoted as compact JSON so the description can be found and
            // corrected.
            return ErrorResult::invalidData(
                QStringLiteral("Unknown Smart Block figure: ") +
                QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        }
    }
    return ErrorResult::success();
}

// The block of a shipped library symbol, named after it and drawn by its own figures (layer
// "0" of its symbol drawing, as the library build takes them), so that a Smart Block showing
// it shows what the keypad places.
ErrorResult AddLibrarySymbolBlock(engine::Document &document, const QString &symbolSources,
                                  const QString &name)
{
    // A block already in the document is reused, so a symbol named by several figures is built
    // only once.
    if (document.Blocks().FindName(name))
        return ErrorResult::success();
    // Symbol source files are searched in name order, and the first symbol whose name matches
    // wins. An unreadable file stops the search with an error, while a file that is not valid JSON
    // reads as an empty object and is skipped.
    const QStringList files =
        QDir(symbolSources).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        QFile source(JoinPath(symbolSources, file));
        if (!source.open(QIODevice::ReadOnly))
            return ErrorResult::failure(-1, QStringLiteral("Cannot read ") + source.fileName());
        const QJsonObject folder = QJsonDocument::fromJson(source.readAll()).object();
        for (const QJsonValue &value : folder.value("symbols").toArray()) {
            const QJsonObject symbol = value.toObject();
            if (symbol.value("name").toString() != name)
                continue;
            // The symbol is drawn into a scratch document first, and only its layer "0" figures,
            // compared without case, are copied into a block based at the origin. That block is
            // then copied into the target document.
            engine::Document drawing;
            if (ErrorResult r = BuildSymbolDrawing(folder, symbol, drawing); !r.ok())
                return r;
            engine::Block *block = drawing.Blocks().Add(name, QPointF(0, 0));
            for (const auto &f : drawing.Figures())
                if (f->LayerName().compare(QStringLiteral("0"), Qt::CaseInsensitive) == 0)
                    block->Figures().Add(f->Copy());
            document.CopyBlockFrom(drawing, name);
            return ErrorResult::success();
        }
    }
    return ErrorResult::invalidData(QStringLiteral("No library symbol is named ") + name);
}

} // namespace

// Smart Blocks are written under the documents part of the generated tree, beside the other
// shipped documents.
QString ShippedSmartBlockFolder(const QString &outputFolder)
{
    return JoinPath(outputFolder,
                    QStringLiteral("documents/Tarvik Software/Kelvane 4.0/Smart Blocks"));
}

ErrorResult BuildShippedSmartBlock(const QJsonObject &description, engine::Document &document,
                                   const QString &symbolSources)
{
    // Library symbol blocks are loaded before anything else, so that the references built by
    // AddFigures can find them and scale to their bounds.
    for (const QJsonValue &value : description.value("figures").toArray()) {
        const QString symbol = value.toObject().value("librarySymbol").toString();
        if (symbol.isEmpty())
            continue;
        if (ErrorResult r = AddLibrarySymbolBlock(document, symbolSources, symbol); !r.ok())
            return r;
    }
    // The description's own blocks are built next, in the key order the JSON object gives. Their
    // figures go into the block, and only plain shapes and text are allowed there.
    const QJsonObject blocks = description.value("blocks").toObject();
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        engine::Block *block = document.Blocks().Add(it.key());
        if (ErrorResult r = AddFigures(
                document, it.value().toArray(),
                [block](std::unique_ptr<engine::Figure> f) {
                    return block->Figures().Add(std::move(f));
                },
                false);
            !r.ok())
            return r;
    }
    // Top-level figures come last, once every block they may refer to exists.
    return AddFigures(
        document, description.value("figures").toArray(),
        [&document](std::unique_ptr<engine::Figure> f) { return document.AddFigure(std::move(f)); },
        true);
}

// Descriptions are processed in file-name order, and the first failure ends the run. Files already
// written by then stay on disk.
ErrorResult GenerateShippedSmartBlocks(const QString &sourceFolder, const QString &outputFolder)
{
    const QString target = ShippedSmartBlockFolder(outputFolder);
    if (!QDir().mkpath(target))
        return ErrorResult::failure(-1, QStringLiteral("Cannot make the folder ") + target);
    const QStringList sources =
        QDir(sourceFolder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : sources) {
        QFile file(JoinPath(sourceFolder, name));
        if (!file.open(QIODevice::ReadOnly))
            return ErrorResult::failure(-1, QStringLiteral("Cannot read ") + file.fileName());
        QJsonParseError parse;
        const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parse);
        if (parse.error != QJsonParseError::NoError)
            return ErrorResult::invalidData(file.fileName() + QStringLiteral(": ") +
                                            parse.errorString());
        const QJsonObject description = json.object();
        engine::Document document;
        // Library symbols are looked up in the "symbols" folder beside the descriptions' folder.
        // Any build error is prefixed with the description's file name.
        if (ErrorResult r = BuildShippedSmartBlock(
                description, document, JoinPath(sourceFolder, QStringLiteral("../symbols")));
            !r.ok())
            return ErrorResult::invalidData(file.fileName() + QStringLiteral(": ") + r.ErrorText);
        // Each kind in a folder of its own: the panel lists the files one folder down.
        const QString kind = description.value("folder").toString();
        // The "folder" value must pass IsPlainFileName before it is joined to the target, so it
        // names a single folder directly under it.
        if (!IsPlainFileName(kind))
            return ErrorResult::invalidData(file.fileName() +
                                            QStringLiteral(": \"folder\" names no folder"));
        const QString into = JoinPath(target, kind);
        if (!QDir().mkpath(into))
            return ErrorResult::failure(-1, QStringLiteral("Cannot make the folder ") + into);
        // Each Smart Block file is written under the name and description its JSON gives, with no
        // check made here for two descriptions using the same file.
        if (ErrorResult r =
                WriteSmartBlockFile(document, into, description.value("file").toString(),
                                    description.value("description").toString());
            !r.ok())
            return r;
    }
    return ErrorResult::success();
}
