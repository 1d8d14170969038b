// A small floor plan for the plan tests: the standard layers, the five sub-category state
// records (all shown) and circuits of power and structured wiring, and figures with Labels.
#pragma once

#include "canvas/figurerecords.h"
#include "core/textencoding.h"
#include "document/categorylayers.h"
#include "document/propertystore.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/figures.h"

#include <QStringList>

namespace plantest {

// A Label of 20 fields with main, sub, kind code, wire or tool type, description and circuit.
inline QString Label(int main, int sub, int kind, int type = 0, const QString &description = {},
                     const QString &circuit = {})
{
    QStringList f(20);
    f[0] = QString::number(main);
    f[1] = QString::number(sub);
    f[2] = QString::number(kind);
    f[3] = QString::number(type);
    f[12] = description;
    f[16] = circuit;
    return f.join(QLatin1Char(','));
}

inline void AddCircuit(engine::Document &doc, int sub, const QString &name, int bits)
{
    engine::Figure *object = GetMainPropertyObject(doc, GetCircuitPropertiesId(sub));
    if (!object)
        object = CreatePropertyObject(doc, GetCircuitPropertiesId(sub));
    const QString d = QString(QChar(Delimiter255));
    SetXpropValue(object, name, QStringList{"0", "0", QString::number(bits), "", "0", ""}.join(d));
}

inline void SetSubCategoryBits(engine::Document &doc, int sub, int bits)
{
    engine::Figure *object = GetMainPropertyObject(doc, GetSubCategoryPropertiesId(1, sub));
    if (!object)
        object = CreatePropertyObject(doc, GetSubCategoryPropertiesId(1, sub));
    const QString d = QString(QChar(Delimiter255));
    SetXpropValue(object, QStringLiteral("1"), QString(QString::number(bits) + d + d + "0"));
}

inline void MakePlan(engine::Document &doc)
{
    CreateStandardLayers(doc);
    for (int sub = 1; sub <= 5; ++sub)
        SetSubCategoryBits(doc, sub, 1);
    AddCircuit(doc, 4, "A", 5);
    AddCircuit(doc, 4, "B", 5);
    AddCircuit(doc, 4, "Kitchen 2", 5);
    AddCircuit(doc, 5, "Network", 5);
}

inline engine::Figure *AddFigure(engine::Document &doc, const QString &layer, const QString &label,
                                 double x = 0)
{
    auto f = engine::CreateFigure(engine::ObjectKind::Line);
    f->setLayerName(layer);
    f->setLabel(label);
    f->SetMember(QStringLiteral("StartPoint"), QPointF(x, 0));
    f->SetMember(QStringLiteral("EndPoint"), QPointF(x + 1, 1));
    return doc.AddFigure(std::move(f));
}

} // namespace plantest
