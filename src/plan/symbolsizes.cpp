// Dynamic symbol sizes: the sized block name and the sized block (the parts as drawn for now).
#include "plan/symbolsizes.h"

#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

QString SizedSymbolBlockName(const QString &name, double first, double second)
{
    QString result = name;
    if (first > 0 && second > 0)
        result +=
            u'(' + QString::number(first, 'g', 15) + u'x' + QString::number(second, 'g', 15) + u')';
    result.replace(u'.', u'_');
    return result;
}

engine::Block *BuildResizedSymbolBlock(engine::Document &scratch, const engine::Block &block,
                                       double first, double second)
{
    scratch.New();
    const QString name = block.name() == QLatin1String("_temp_cursor_symbol")
                             ? block.name()
                             : SizedSymbolBlockName(block.name(), first, second);
    engine::Block *sized = scratch.Blocks().Add(name, QPointF(0, 0));
    if (!sized)
        return nullptr;
    for (const auto &f : block.Figures()) {
        if (f->LayerName().compare(QLatin1String("0"), Qt::CaseInsensitive) != 0)
            continue;
        if (GETVALUEFROMSTRINGBYPOSITION(f->url(), 1, QStringLiteral(",")) < 0)
            continue; // construction parts only guide the resize
        auto copy = f->Copy();
        copy->setPenColor(engine::FigureColor::fromIndex(engine::FigureColor::ByBlockIndex));
        sized->Figures().Add(std::move(copy));
    }
    return sized;
}
