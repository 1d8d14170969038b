// Helpers of the wall tests: a private data folder with the wall-snap table put back, plans
// with walls and symbols built on an engine document, and answering message boxes.
#pragma once

#include "core/globals.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "plan/wallsnaptable.h"
#include "platform/engine/block.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/layer.h"
#include "platform/helper/klvdll.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>

namespace walltest {

// A fresh home with "Program Files" and its "Temp" folder; the folders, the wall-snap table,
// the options and the project's scale factor are put back when it goes.
class WallEnvironment
{
public:
    WallEnvironment()
    {
        Globals().ProgramFilesFolder = m_home.path() + QStringLiteral("/Program Files");
        Globals().TempFolder = Globals().ProgramFilesFolder + QStringLiteral("/Temp");
        Globals().LibrariesFolder = Globals().ProgramFilesFolder + QStringLiteral("/Libraries");
        QDir().mkpath(Globals().TempFolder);
        QDir().mkpath(Globals().LibrariesFolder);
        InitializeWallSnapTable();
        Settings().AutoRotateObjectsToWall = true;
        Settings().AutoSpaceObjectsFromWall = true;
        Settings().AutoSnapWallToWall = true;
        CurrentProjectInfo().ScaleFactor = 1.0;
    }
    ~WallEnvironment() { ReleaseAllHeldKeys(); }
    QString owsiPath() const { return Globals().ProgramFilesFolder + QStringLiteral("/owsi.dat"); }
    QString defaultPath() const
    {
        return Globals().TempFolder + QStringLiteral("/owsi_default.dat");
    }

private:
    testsupport::ScopedHome m_home;
    testsupport::ScopedOverride<GlobalValues> m_globals{Globals()};
    testsupport::ScopedOverride<std::vector<WallSnapInfo>> m_table{WallSnapTable()};
    testsupport::ScopedOverride<ProgramSettings> m_settings{Settings()};
    testsupport::ScopedOverride<ProjectInfo> m_info{CurrentProjectInfo()};
    testsupport::ScopedOverride<VersionInfoState> m_versionGlobals{VersionInfoGlobals()};
};

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QString numberText(double v)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

// The `Label` of a wall as the wall tool writes it: kind 1,1,1, angle (field 9), thickness
// (11) and length (12).
inline QString wallLabel(double angle, double thickness, double length)
{
    return QStringLiteral("1,1,1,1,,,,,%1,,%2,%3")
        .arg(numberText(angle), numberText(thickness), numberText(length));
}

// A plan document with the layer "WALLS" and a symbol block "BOX" w x h with its base at the
// lower-left corner.
class Plan
{
public:
    explicit Plan(double symbolWidth = 4, double symbolHeight = 2)
    {
        doc.Layers().Add(QStringLiteral("WALLS"));
        engine::Block *block = doc.Blocks().Add(QStringLiteral("BOX"));
        auto rect = std::make_unique<engine::RectFigure>();
        rect->setWidth(symbolWidth);
        rect->setHeight(symbolHeight);
        block->Figures().Add(std::move(rect));
    }

    // A wall from `start` (on its right-hand face) along `angle` (radians): vertices 0 and 4
    // at the start on the right-hand face, 1 and 2 at the far end, 3 at the start on the left.
    engine::PolylineFigure *wall(QPointF start, double angle, double length, double thickness)
    {
        const QPointF dir(std::cos(angle), std::sin(angle));
        const QPointF left(-dir.y(), dir.x());
        auto w = std::make_unique<engine::PolylineFigure>();
        w->setVertexList(
            QPolygonF({start, start + length * dir, start + length * dir + thickness * left,
                       start + thickness * left, start}));
        w->setClosed(true);
        w->setLayerName(QStringLiteral("WALLS"));
        w->setLabel(wallLabel(angle, thickness, length));
        return static_cast<engine::PolylineFigure *>(doc.AddFigure(std::move(w)));
    }

    // A symbol insert of the kind (sub, item) at `point`, turned by `angle`.
    engine::InsertFigure *symbol(QPointF point, double angle = 0, int sub = 4, int item = 2)
    {
        engine::InsertFigure *s = doc.AddBlockReference(QStringLiteral("BOX"), point, 1, 1, angle);
        s->setLabel(QStringLiteral("1,%1,%2,1,,,,,%3").arg(sub).arg(item).arg(numberText(angle)));
        return s;
    }

    engine::Document doc;
};

} // namespace walltest
