// Snippet paste onto the current page.
#include "editing/snippetpaste.h"

#include "platform/engine/document.h"

int32_t AppendIdNamePair(IdNamePairs &pairs, int32_t id, const QString &name)
{
    pairs.emplace_back(id, name);
    return int32_t(pairs.size()) - 1;
}
int32_t FindIdNamePair(const IdNamePairs &pairs, int32_t id, const QString &name)
{
    for (size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].first == id && pairs[i].second.compare(name, Qt::CaseInsensitive) == 0)
            return int32_t(i);
    return -1;
}
void PasteSnippetItems(engine::Document &, engine::Document &, int32_t, int32_t) {}
