// Turning many figures rewrites the angle field of each Label in place: Labels of every shape
// keep their other fields, short ones get the field added, blanks around them go; figures with
// the same Label get the same new one.
#include "editing/rotateselection.h"
#include "editingfixture.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"

#include <QtMath>

using namespace editingtest;

// All cases go through one selection and one RotateItems call, so equal Labels in a row and a
// Label seen again after a different one are rewritten in the same pass.
TEST(RotateItemsLabels, EachLabelTakesItsNewAngleAndKeepsTheRest)
{
    struct Case
    {
        const char *name;
        QString label, expected;
    };
    // Each line starts horizontal, at angle 0, and turns 45 degrees, which is π/4 ≈
    // 0.785398163397448. For 1.5707963267949, π/4 is added to give 2.35619449019234. "1,0,-1" is
    // padded with empty fields up to field 9, and the surrounding blanks are trimmed.
    const Case cases[] = {
        {"a full Label", QStringLiteral("1,0,-1,0,,,,,0,100,,,Line"),
         QStringLiteral("1,0,-1,0,,,,,0.785398163397448,100,,,Line")},
        {"the same Label in a row", QStringLiteral("1,0,-1,0,,,,,0,100,,,Line"),
         QStringLiteral("1,0,-1,0,,,,,0.785398163397448,100,,,Line")},
        {"as long, another last field", QStringLiteral("1,0,-1,0,,,,,0,100,,,Lamp"),
         QStringLiteral("1,0,-1,0,,,,,0.785398163397448,100,,,Lamp")},
        {"the same angle again", QStringLiteral("1,4,-3,0,,,,,0,100,,,Rect"),
         QStringLiteral("1,4,-3,0,,,,,0.785398163397448,100,,,Rect")},
        {"a quarter turn already", QStringLiteral("1,0,-1,0,,,,,1.5707963267949,100"),
         QStringLiteral("1,0,-1,0,,,,,2.35619449019234,100")},
        {"the angle as the last field", QStringLiteral("1,0,-1,0,,,,,1.5707963267949"),
         QStringLiteral("1,0,-1,0,,,,,2.35619449019234")},
        {"a Label without the field", QStringLiteral("1,0,-1"),
         QStringLiteral("1,0,-1,,,,,,0.785398163397448")},
        {"blanks around the Label", QStringLiteral(" 1,0,-1,0,,,,,0,100 "),
         QStringLiteral("1,0,-1,0,,,,,0.785398163397448,100")},
        {"no Label", QString(), QString()},
    };
    // Reset before and after the test, so that neither this test nor another sees figures or
    // selections left in the shared project document.
    CurrentProject().Reset();
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().Add(QStringLiteral("0"));
    std::vector<engine::Figure *> figures;
    // Figures are pushed in case order, so figures[i] pairs with cases[i] in the checks below.
    for (const Case &c : cases) {
        auto *l = engine::figure_cast<engine::LineFigure>(
            doc.AddFigure(engine::CreateFigure(engine::ObjectKind::Line)));
        l->setStartPoint({0, 0});
        l->setEndPoint({1, 0});
        l->setLabel(c.label);
        sel->AddItem(l);
        figures.push_back(l);
    }
    RotateItems(doc, 45, 1, RotateAboutSelectionCenter, RotateAboutSelectionCenter,
                QStringLiteral("0"), 0, 0);
    for (size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(figures[i]->Label(), cases[i].expected);
        auto *l = engine::figure_cast<engine::LineFigure>(figures[i]);
        // Whatever its Label held, each line's direction must be π/4 after the turn, since every
        // line started at angle 0.
        EXPECT_NEAR(engine::GetAngle(l->StartPoint(), l->EndPoint()), M_PI / 4, 1e-9);
    }
    CurrentProject().Reset();
}
