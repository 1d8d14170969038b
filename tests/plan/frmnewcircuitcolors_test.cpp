// The "Add A New Circuit" dialog in the program's colours: its panel, its organizer button and
// its organizer box take their entries of the colour table, and the panel shows that colour.
#include "core/colortable.h"
#include "plan/frmnewcircuit.h"
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(NewCircuitDialogColors, PanelButtonAndOrganizerBoxTakeTheirColorTableEntries)
{
    testsupport::ScopedOverride table(ColorTable());
    testsupport::ScopedOverride hooks(NewCircuitDialogSeam());
    NewCircuitDialogSeam().OrganizerNames = [](int, int) { return QStringList{"All Power"}; };
    // Colours no style would pick by itself, each entry its own.
    struct Entry
    {
        int index;
        QColor colour;
    };
    const Entry entries[] = {{0, QColor(10, 120, 60)},   {12, QColor(200, 0, 150)},
                             {31, QColor(250, 240, 20)}, {32, QColor(30, 30, 220)},
                             {33, QColor(240, 160, 90)}, {34, QColor(90, 20, 20)}};
    for (const Entry &e : entries)
        ColorTable()[size_t(e.index)] = ValueFromColor(e.colour);

    frmNewCircuit dialog;
    dialog.Setup(1, 4);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    struct Case
    {
        const char *what;
        QWidget *widget;
        QPalette::ColorRole role;
        int entry;
    };
    const Case cases[] = {
        {"panel", dialog.Frame1, QPalette::Window, 0},
        {"organizer button text", dialog.ctCommand1, QPalette::ButtonText, 12},
        {"organizer box field", dialog.ctCombo1, QPalette::Base, 31},
        {"organizer box button", dialog.ctCombo1, QPalette::Button, 32},
        {"organizer list", dialog.ctCombo1->view(), QPalette::Base, 33},
        {"organizer box text", dialog.ctCombo1, QPalette::Text, 34},
        {"organizer box button text", dialog.ctCombo1, QPalette::ButtonText, 34},
        {"organizer list text", dialog.ctCombo1->view(), QPalette::Text, 34},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.widget->palette().color(c.role), ColorTableColor(c.entry)) << c.what;

    // The panel holds the name and organizer boxes and is painted in its colour; OK and Cancel
    // stay outside it.
    EXPECT_TRUE(dialog.Frame1->isAncestorOf(dialog.Text1));
    EXPECT_TRUE(dialog.Frame1->isAncestorOf(dialog.ctCombo1));
    EXPECT_TRUE(dialog.Frame1->isAncestorOf(dialog.ctCommand1));
    EXPECT_FALSE(dialog.Frame1->isAncestorOf(dialog.Command1[0]));
    const QImage panel = dialog.Frame1->grab().toImage();
    const QPoint margin(panel.width() / 2, 4); // above the first label, inside the border
    EXPECT_EQ(QColor(panel.pixel(margin)), ColorTableColor(0));

    // A second Setup after the table changed takes the new box colours.
    ColorTable()[31] = ValueFromColor(QColor(1, 2, 3));
    dialog.Setup(1, 4);
    EXPECT_EQ(dialog.ctCombo1->palette().color(QPalette::Base), QColor(1, 2, 3));
}

} // namespace
