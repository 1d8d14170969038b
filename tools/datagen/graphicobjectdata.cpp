// Our shipped graphic objects, drawn from their JSON sources into graphic object files.
#include "datagen/graphicobjectdata.h"

#include "core/pathroutines.h"
#include "libraries/graphicobjects.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

// Succeeds only for an array of exactly `count` finite numbers. A value that is not an array reads
// as empty, so it fails unless `count` is 0. `out` is cleared only after the size check, so a
// later non-number returns false with `out` partly filled.
bool numbers(const QJsonValue &value, int count, std::vector<double> &out)
{
    const QJsonArray a = value.toArray();
    if (a.size() != count)
        return false;
    out.clear();
    for (const QJsonValue &v : a) {
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            return false;
        out.push_back(v.toDouble());
    }
    return true;
}

// {"line": [x1, y1, x2, y2]}, {"rect": [x, y, w, h]}, {"circle": [cx, cy, r]},
// {"poly": [[x, y], ...], "closed": true}, {"text": "N", "at": [x, y], "h": 0.2}; "fill": true.
ErrorResult buildFigure(const QJsonObject &f, double k, std::unique_ptr<engine::Figure> &out)
{
    // `v` is reused by every branch, and each branch checks it through `numbers` before indexing
    // it.
    std::vector<double> v;
    // The keys are tried in this order, so an object that has both "line" and "rect" becomes a
    // line.
    if (f.contains("line")) {
        if (!numbers(f.value("line"), 4, v))
            return ErrorResult::badInput("a line needs four numbers");
        auto l = std::make_unique<engine::LineFigure>();
        l->setStartPoint({v[0] * k, v[1] * k});
        l->setEndPoint({v[2] * k, v[3] * k});
        out = std::move(l);
    } else if (f.contains("rect")) {
        // The `!(x > 0)` form fails on zero and on negative sizes.
        if (!numbers(f.value("rect"), 4, v) || !(v[2] > 0) || !(v[3] > 0))
            return ErrorResult::badInput("a rectangle needs a corner and a size above 0");
        auto r = std::make_unique<engine::RectFigure>();
        r->setInsertionPoint({v[0] * k, v[1] * k});
        r->setWidth(v[2] * k);
        r->setHeight(v[3] * k);
        out = std::move(r);
    } else if (f.contains("circle")) {
        if (!numbers(f.value("circle"), 3, v) || !(v[2] > 0))
            return ErrorResult::badInput("a circle needs a centre and a radius above 0");
        auto c = std::make_unique<engine::CircleFigure>();
        c->setCenterPoint({v[0] * k, v[1] * k});
        c->setRadius(v[2] * k);
        out = std::move(c);
    } else if (f.contains("poly")) {
        // Every coordinate is multiplied by `k`. At floor scale the point [48, 24] becomes [0.5,
        // 0.25].
        auto p = std::make_unique<engine::PolylineFigure>();
        const QJsonArray points = f.value("poly").toArray();
        if (points.size() < 2)
            return ErrorResult::badInput("a polyline needs two points or more");
        for (const QJsonValue &point : points) {
            if (!numbers(point, 2, v))
                return ErrorResult::badInput("a polyline point needs two numbers");
            p->appendVertex({v[0] * k, v[1] * k});
        }
        // A missing "closed" reads as false, so a polyline is open unless it is marked closed.
        p->setClosed(f.value("closed").toBool());
        out = std::move(p);
    } else if (f.contains("text")) {
        // A missing "h" reads as 0 and fails the check below. The "text" string itself is not
        // checked and may be empty.
        const double h = f.value("h").toDouble();
        if (!numbers(f.value("at"), 2, v) || !(h > 0) || !std::isfinite(h))
            return ErrorResult::badInput("a text needs its point and a height above 0");
        auto t = std::make_unique<engine::TextFigure>();
        t->setTextString(f.value("text").toString());
        t->setInsertionPoint({v[0] * k, v[1] * k});
        t->setHeight(h * k);
        // Each text is centred horizontally on its "at" point.
        t->setHorJustify(engine::HorJustify::Center);
        out = std::move(t);
    } else {
        return ErrorResult::badInput("a figure of an unknown kind");
    }
    // A missing "fill" reads as false. Any kind of figure can take it, including lines and texts.
    if (f.value("fill").toBool()) {
        out->setFillMode(engine::FillModes::Solid);
        out->setFillColor(engine::FigureColor::fromIndex(7));
    }
    return ErrorResult::success();
}

} // namespace

ErrorResult BuildGraphicObjectFigures(const QJsonObject &source, engine::Document &document)
{
    // The check is case sensitive, so "Floor" or "PAGE" are rejected.
    const QString name = source.value("name").toString();
    const QString scale = source.value("scale").toString();
    if (name.trimmed().isEmpty() || (scale != "floor" && scale != "page"))
        return ErrorResult::badInput(QStringLiteral("a graphic object needs a name and the scale "
                                                    "\"floor\" or \"page\""));
    const bool floor = scale == "floor";
    // Floor objects are given in real inches and are shrunk to the saved scale; page objects are
    // given in paper inches and kept as they are. For example, a 36-inch-wide floor object becomes
    // 36 / 96 = 0.375 wide.
    const double k = floor ? ShippedGraphicObjectScale : 1.0;
    // Every figure of the object gets the same label. Only its last value differs, 1 for a floor
    // object and 0 for a page object, and it always ends with a comma.
    const QString label = QStringLiteral("1,1,10201,1,1,1,1,0,0,100,0,") +
                          (floor ? QStringLiteral("1") : QStringLiteral("0")) + u',';
    // A missing "figures" gives no passes here and is caught below as "no figures". An entry that
    // is not an object reads as an empty object and fails as an unknown kind.
    for (const QJsonValue &v : source.value("figures").toArray()) {
        std::unique_ptr<engine::Figure> figure;
        // The first bad figure ends the build. Figures added before it stay in `document`, and the
        // error text is prefixed with the object's name.
        if (ErrorResult r = buildFigure(v.toObject(), k, figure); !r)
            return ErrorResult::badInput(name + QStringLiteral(": ") + r.ErrorText);
        figure->setLayerName(QStringLiteral("0"));
        figure->setLabel(label);
        document.AddFigure(std::move(figure));
    }
    // The count includes any figures the document already held, which is why the caller must pass
    // a new one.
    if (document.Figures().count() == 0)
        return ErrorResult::badInput(name + QStringLiteral(": no figures"));
    return ErrorResult::success();
}

ErrorResult GenerateGraphicObjects(const QString &sourceFolder, const QString &outputFolder)
{
    // Every object goes under this folder of `outputFolder`, one subfolder per "folder" value.
    const QString target =
        outputFolder + QStringLiteral("/documents/Tarvik Software/Kelvane 4.0/Graphic Objects");
    // A failure here shows up as the per-kind mkpath failure below.
    QDir().mkpath(target);
    const QFileInfoList sources =
        QDir(sourceFolder).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : sources) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return ErrorResult::badInput(info.fileName() + QStringLiteral(": cannot be read"));
        QJsonParseError error;
        // A valid document whose top level is an array gives an empty object without a parse
        // error. That object then fails in BuildGraphicObjectFigures for lacking a name and scale.
        const QJsonObject source = QJsonDocument::fromJson(file.readAll(), &error).object();
        if (error.error != QJsonParseError::NoError)
            return ErrorResult::badInput(info.fileName() + QStringLiteral(": ") +
                                         error.errorString());
        // A fresh Document per source keeps one object's figures out of the next one's file.
        engine::Document drawing;
        if (ErrorResult r = BuildGraphicObjectFigures(source, drawing); !r)
            return r;
        // The pointers do not own the figures. `drawing` owns them and lives until the end of this
        // pass, past the write.
        std::vector<const engine::Figure *> figures;
        for (const auto &f : drawing.Figures())
            figures.push_back(f.get());
        // Each kind in a folder of its own: the panel lists the files one folder down.
        const QString kind = source.value("folder").toString();
        // The kind is checked only after the figures are built, so a figure error is reported
        // before a bad "folder".
        if (!IsPlainFileName(kind))
            return ErrorResult::badInput(info.fileName() +
                                         QStringLiteral(": \"folder\" names no folder"));
        if (!QDir().mkpath(target + u'/' + kind))
            return ErrorResult::failure(-1, QStringLiteral("Cannot make the folder ") + target +
                                                u'/' + kind);
        // For example, the name "Sofa" in the folder "Furniture" is written as ".../Graphic
        // Objects/Furniture/Sofa.vdf".
        const QString path = target + u'/' + kind + u'/' + source.value("name").toString() + ".vdf";
        // Every file is written with the shipped scale, page objects included; their figures were
        // kept at a factor of 1 above.
        if (ErrorResult r = WriteGraphicFile(GraphicFileKind::GraphicObject, figures, path,
                                             ShippedGraphicObjectScale, {1, 96});
            !r)
            return ErrorResult::badInput(info.fileName() + QStringLiteral(": ") + r.ErrorText);
    }
    return ErrorResult::success();
}
