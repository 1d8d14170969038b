// A fixture library folder for the wall-snap settings window: the three files of a sub library
// (keypad and cache drawings holding one block per symbol, and the data file with its header,
// symbol records and layout record).
#pragma once

#include "platform/engine/block.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtEndian>
#include <vector>

namespace walltest {

struct FixtureSymbol
{
    QString name;
    int32_t mode = 1; // the kind's sub item type
    double width = 4, height = 2;
};

template <typename T> void putLE(QByteArray &bytes, int offset, T value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// Writes the library of (1, sub, item) into `folder`; returns its base name.
inline QString writeLibrary(const QString &folder, int32_t sub, int32_t item,
                            const std::vector<FixtureSymbol> &symbols)
{
    const QString name = GETLIBRARYNAMEFROMCATEGORIES(1, sub, item);
    engine::Document doc;
    for (const FixtureSymbol &s : symbols) {
        engine::Block *block = doc.Blocks().Add(s.name);
        auto body = std::make_unique<engine::RectFigure>();
        body->setWidth(s.width);
        body->setHeight(s.height);
        block->Figures().Add(std::move(body));
        // A mark on the top edge: the side that faces the wall.
        auto mark = std::make_unique<engine::LineFigure>();
        mark->setStartPoint(QPointF(s.width * 0.25, s.height));
        mark->setEndPoint(QPointF(s.width * 0.75, s.height * 0.6));
        block->Figures().Add(std::move(mark));
    }
    const QString lib = folder + QLatin1Char('/') + name + QStringLiteral("_lib.vdf");
    const QString cache = folder + QLatin1Char('/') + name + QStringLiteral("_cache.vdf");
    doc.Save(lib);
    doc.Save(cache);
    QByteArray data(20 + 5579 * int(symbols.size()) + 60, '\0');
    putLE<double>(data, 0, 12345.54321);
    putLE<int32_t>(data, 8, int32_t(symbols.size()));
    putLE<int32_t>(data, 12, int32_t(QFileInfo(lib).size()));
    putLE<int32_t>(data, 16, int32_t(QFileInfo(cache).size()));
    for (size_t i = 0; i < symbols.size(); ++i) {
        const int at = 20 + 5579 * int(i);
        putLE<float>(data, at, 1.0f);
        putLE<int32_t>(data, at + 4, 1);
        putLE<int32_t>(data, at + 8, sub);
        putLE<int32_t>(data, at + 12, item);
        putLE<int32_t>(data, at + 16, symbols[i].mode);
        const QByteArray text = symbols[i].name.toLatin1().leftJustified(50, ' ', true);
        data.replace(at + 24, 50, text);
    }
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".dat"));
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return name;
}

} // namespace walltest
