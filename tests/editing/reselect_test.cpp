// Selecting many figures by their handles at once (as undo and redo do) gives each the display
// it would get one by one: several show the highlight without grips, a lone one its grips.
#include "planfixture.h"

using namespace editingtest;

class SelectByHandlesTest : public PlanTest
{
};

TEST_F(SelectByHandlesTest, FiguresSelectedByHandlesShowAsIfAddedOneByOne)
{
    struct Case
    {
        const char *name;
        std::function<std::vector<engine::Figure *>(SelectByHandlesTest &)> figures;
        bool grips;
    };
    const std::vector<Case> cases = {
        {"several plain figures",
         [](SelectByHandlesTest &t) {
             return std::vector{t.line, t.wire, t.wall};
         },
         false},
        {"a lone line", [](SelectByHandlesTest &t) { return std::vector{t.line}; }, true},
        {"a plain figure and a text box",
         [](SelectByHandlesTest &t) {
             return std::vector{t.line, t.primary};
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::vector<engine::Figure *> figures = c.figures(*this);
        // One by one, the way a user clicks them.
        for (engine::Figure *f : figures)
            AddObjectToSelectionSet(doc(), f, QStringLiteral("0"));
        std::vector<std::pair<int, bool>> expected;
        for (int i = 0; i < Working()->count(); ++i)
            expected.emplace_back(Working()->item(i)->HighLight(), Working()->item(i)->ShowGrips());
        const QString handles = GetSelectionHandleList(QStringLiteral("0"));
        ClearSelection(0);
        Working()->RemoveAll();
        AddHandlesToSelection(handles, QStringLiteral("0"));
        ASSERT_EQ(Working()->count(), int(expected.size()));
        for (int i = 0; i < Working()->count(); ++i) {
            EXPECT_EQ(Working()->item(i)->HighLight(), expected[size_t(i)].first) << i;
            EXPECT_EQ(Working()->item(i)->ShowGrips(), expected[size_t(i)].second) << i;
        }
        EXPECT_EQ(line->ShowGrips(), c.grips);
    }
}
