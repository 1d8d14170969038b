// The clean-up after opening: figures whose Label lacks its three leading fields go, texts and
// complete figures stay, and each removal is listed.
#include "canvas/textboxmaintenance.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <gtest/gtest.h>

namespace {

TEST(CleanProjectFigures, RemovesFiguresWithIncompleteLabels)
{
    struct Case
    {
        const char *Label;
        bool Text;
        bool Stays;
    };
    const Case cases[] = {
        {"1,2,3", false, true},      // complete
        {"1,2,3,4,5", false, true},  // more fields
        {"TITLE", false, true},      // a name of its own, no fields
        {"1,,-3", false, false},     // a field missing
        {"", false, false},          // no Label at all
        {" , ,x", false, false},     // blank fields
        {"", true, true},            // texts follow the text boxes' rule
    };
    engine::Document d;
    for (const Case &c : cases) {
        std::unique_ptr<engine::Figure> f;
        if (c.Text)
            f = std::make_unique<engine::TextFigure>();
        else
            f = std::make_unique<engine::LineFigure>();
        f->setLabel(QString::fromLatin1(c.Label));
        d.AddFigure(std::move(f));
    }
    QStringList removed;
    EXPECT_EQ(CleanProjectFigures(d, &removed), 3);
    ASSERT_EQ(removed.size(), 3);
    EXPECT_TRUE(removed.join('|').contains("\"1,,-3\""));
    QStringList kept;
    for (int i = 0; i < d.Figures().count(); ++i)
        kept << d.Figures().item(i)->Label();
    EXPECT_EQ(kept, QStringList({"1,2,3", "1,2,3,4,5", "TITLE", ""}));
}

} // namespace
