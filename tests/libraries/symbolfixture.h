// A symbol drawing file as the library build reads it, shared by the library panel tests.
#pragma once

#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

// Writes `file` in `folder`: a small circle and the two property records (item type, sort
// order, name, description, size string, dynamic flag and mode).
inline void WriteFixtureSymbol(const QString &folder, const QString &file, int item, int sort,
                               const QString &name, const QString &description,
                               const QString &sizes, int dynamic = 0, int mode = 0)
{
    engine::Document d;
    d.Layers().Add(QStringLiteral("PROPERTIES"));
    auto c = std::make_unique<engine::CircleFigure>();
    c->setCenterPoint({0, -5});
    c->setRadius(4);
    d.AddFigure(std::move(c));
    QStringList info(24, QStringLiteral("0"));
    info[0] = "1";
    info[1] = "1";
    info[2] = "4";
    info[3] = QString::number(item);
    info[4] = QString::number(mode);
    info[5] = QString::number(sort);
    info[6] = name;
    info[7] = QStringLiteral("Type%1").arg(item);
    info[8] = description;
    info[9] = "1";
    info[12] = QString::number(dynamic);
    info[23] = "lib";
    auto i1 = std::make_unique<engine::RectFigure>();
    i1->setLayerName(QStringLiteral("PROPERTIES"));
    i1->setLabel(QStringLiteral("INFO#1"));
    i1->setUrl(info.join(u','));
    i1->setToolTip(sizes);
    d.AddFigure(std::move(i1));
    auto i2 = std::make_unique<engine::RectFigure>();
    i2->setLayerName(QStringLiteral("PROPERTIES"));
    i2->setLabel(QStringLiteral("INFO#2"));
    i2->setToolTip(QStringLiteral("0,0,0,9,0.85,0.9,2.5,1"));
    d.AddFigure(std::move(i2));
    ASSERT_TRUE(d.Save(QDir(folder).filePath(file), 100).ok());
}
