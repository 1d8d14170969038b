// Figures: factory kinds and type names, members by name, geometry and transforms.
#include "platform/engine/document.h"
#include "platform/engine/geometry.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(FigureFactory, MakesEveryKindWithItsTypeName)
{
    const std::pair<int, const char *> kinds[] = {
        {2, "VDPOLYLINE"}, {3, "VDLINE"},  {5, "VDCIRCLE"}, {6, "VDTEXT"},
        {8, "VDELLIPSE"},  {9, "VDIMAGE"}, {10, "VDRECT"},  {11, "VDDIMENSION"},
        {17, "VDINSERT"},  {30, "VDARC"},  {31, "VDBOX"}};
    for (const auto &[code, name] : kinds) {
        auto f = CreateFigure(code);
        ASSERT_TRUE(f) << code;
        EXPECT_EQ(f->Type(), QString::fromLatin1(name));
        EXPECT_EQ(kindFromTypeName(QString::fromLatin1(name).toLower()), f->kind());
    }
    for (int code : {0, 1, 4, 7, 18, 19, 22, 25, 99})
        EXPECT_FALSE(CreateFigure(code)) << code;
}
