// Copy and paste through the program's own copy drawing.
#include "editing/copypaste.h"

#include "platform/engine/document.h"

#include <algorithm>

engine::Document &CopyDrawing()
{
    static engine::Document copy;
    return copy;
}
int32_t CopySelection(engine::Document &, engine::Document &, const QString &)
{
    return 0;
}
void PasteProcedure(engine::Document &, engine::Document &, int32_t, int32_t) {}
int32_t GetSmartBlockItemInfo(const engine::Figure *, QString &text1, QString &text2)
{
    text1.clear();
    text2.clear();
    return 0;
}
bool HasKindOutsideList(const engine::Document &, const std::vector<int32_t> &)
{
    return true;
}
const std::vector<int32_t> &PageCategoryKinds()
{
    static const std::vector<int32_t> kinds{-3, -11, -4, -5, -6, -1, -2, -7, -9, 10101};
    return kinds;
}
void CountCircuitMembersByKind(int32_t, const QString &, std::vector<int32_t> &counts)
{
    std::fill(counts.begin(), counts.end(), 0);
}
void CountCircuitMembersByKind(const engine::Document &, int32_t, const QString &,
                               std::vector<int32_t> &counts)
{
    std::fill(counts.begin(), counts.end(), 0);
}
void RecountTouchedCircuits(const QStringList &) {}
