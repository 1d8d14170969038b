// One drawing of lines and circles written twice: as a project whose first floor-plan page holds
// the figures, and (when a DXF path is given) as a DXF file of the same figures. The export
// benchmark and the whole-process comparison with a DXF-to-PDF program both use it.
#pragma once

#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "datagen/shippeddata.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/pagerects.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>
#include <random>

// `count` figures, every other one a line, the others circles, spread over the floor-plan
// page's paper; the project is the program's new-project template with them added. Each carries
// the records the line and circle tools write: opening a project removes figures without them.
inline ErrorResult WritePlanFiles(int count, const QString &projectPath, const QString &dxfPath)
{
    QFile source(QStringLiteral(KELVANE_SOURCE_DIR "/data/projects/default_new_project.json"));
    if (!source.open(QIODevice::ReadOnly))
        return ErrorResult::badInput(QStringLiteral("no project template description"));
    engine::Document built;
    ErrorResult r = BuildShippedProject(QJsonDocument::fromJson(source.readAll()).object(), built);
    QTemporaryDir work;
    if (r.ok())
        r = built.Save(work.filePath(QStringLiteral("template.vdf")));
    // Opened as a project, so that its pages are the program's.
    QString folder = work.path(), name = QStringLiteral("template.vdf");
    if (r.ok())
        r = LoadFileProcedure(false, folder, name, false, false);
    if (!r.ok())
        return r;
    engine::Document &doc = ProjectDocument();
    std::vector<PageRect> rects;
    CollectPageRects(1, rects, doc);
    if (rects.size() < 2)
        return ErrorResult::badInput(QStringLiteral("the template has no floor-plan page"));
    const PageRect page = rects[1];
    const double w = page.x2 - page.x1, h = page.y2 - page.y1;

    const bool withDxf = !dxfPath.isEmpty();
    QFile dxf(dxfPath);
    if (withDxf && !dxf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ErrorResult::badInput(QStringLiteral("cannot write ") + dxfPath);
    QTextStream out(&dxf);
    out.setRealNumberPrecision(10);
    if (withDxf)
        out << "0\nSECTION\n2\nENTITIES\n";
    std::mt19937 rng(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const QString layer = GetCategoryLayerName(1, 0);
    const QString url = BuildDrawnFigureUrl();
    DrawnFigureLabel drawn;
    drawn.MainCategory = 1;
    drawn.ToolCode = LineTool;
    const QString lineLabel = BuildDrawnFigureLabel(drawn);
    drawn.ToolCode = CircleTool;
    const QString circleLabel = BuildDrawnFigureLabel(drawn);
    for (int i = 0; i < count; ++i) {
        const double x = page.x1 + w * (0.05 + 0.9 * unit(rng));
        const double y = page.y1 + h * (0.05 + 0.9 * unit(rng));
        std::unique_ptr<engine::Figure> f;
        if (i % 2 == 0) {
            const QPointF a(x, y), b(x + w * 0.02 * unit(rng), y + h * 0.02 * unit(rng));
            auto line = std::make_unique<engine::LineFigure>();
            line->setStartPoint(a);
            line->setEndPoint(b);
            f = std::move(line);
            f->setLabel(lineLabel);
            if (withDxf)
                out << "0\nLINE\n8\n0\n10\n"
                    << a.x() << "\n20\n"
                    << a.y() << "\n11\n"
                    << b.x() << "\n21\n"
                    << b.y() << "\n";
        } else {
            const double radius = w * (0.001 + 0.01 * unit(rng));
            auto circle = std::make_unique<engine::CircleFigure>();
            circle->setCenterPoint({x, y});
            circle->setRadius(radius);
            f = std::move(circle);
            f->setLabel(circleLabel);
            if (withDxf)
                out << "0\nCIRCLE\n8\n0\n10\n" << x << "\n20\n" << y << "\n40\n" << radius << "\n";
        }
        f->setUrl(url);
        f->setLayerName(layer);
        doc.AddFigure(std::move(f));
    }
    if (withDxf) {
        out << "0\nENDSEC\n0\nEOF\n";
        out.flush();
        if (out.status() != QTextStream::Ok || !dxf.flush())
            return ErrorResult::badInput(QStringLiteral("cannot write ") + dxfPath);
    }
    return doc.Save(QFileInfo(projectPath).absoluteFilePath());
}
