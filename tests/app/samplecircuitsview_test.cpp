// The installed sample as a first start opens it: the project tree lists its circuits, and a
// circuit's section shows the wires and devices the plan holds.
#include "composedprogram.h"
#include "core/commandline.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "core/startup.h"
#include "datagen/shippeddata.h"
#include "datagen/symboldata.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "editing/copypaste.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "plan/circuits.h"
#include "plan/circuitsections.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <numeric>

namespace {

using SampleCircuitsView = ComposedProgram;

TEST_F(SampleCircuitsView, TreeListsTheCircuitsAndTheSectionShowsTheirCounts)
{
    // The sample is the project the start opened, and an empty message list means the start raised
    // no messages.
    ASSERT_EQ(CurrentProjectFile(), QStringLiteral("Zazi Vorivavo colored wires.vdf"));
    frmMain *w = window;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(", ").toStdString();

    struct Case
    {
        int32_t sub;
        const char *circuit;
    };
    // Kitchen and Living Room are looked up under sub category 4 and Network under sub category 5.
    for (const Case &c : {Case{4, "Kitchen"}, Case{4, "Living Room"}, Case{5, "Network"}}) {
        SCOPED_TRACE(c.circuit);
        // The key holds main category 1 with the case's sub category and circuit name; the node's
        // first column must show that name.
        QTreeWidgetItem *node = FindOrAddTreeNode(ObjectKindKey{1, c.sub, 0, 0, c.circuit});
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->text(0), QString::fromLatin1(c.circuit));
        // Chosen with the mouse, as a user would.
        for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        w->TreeView1->scrollToItem(node);
        const QRect at = w->TreeView1->visualItemRect(node);
        ASSERT_FALSE(at.isEmpty());
        // The click lands five pixels inside the row's right edge, on the item's text rather than
        // its expand mark, and must make the node current.
        QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                          QPoint(at.right() - 5, at.center().y()));
        ASSERT_EQ(w->TreeView1->currentItem(), node);

        std::vector<int32_t> counts;
        CountCircuitMembersByKind(ProjectDocument(), c.sub, c.circuit, counts);
        // The per-kind counts are summed by index ranges: entries 250 through 254 count as wires,
        // entries 1 through 244 as devices, so the vector must hold at least 255 entries.
        const int32_t wires = std::accumulate(counts.begin() + 250, counts.begin() + 255, 0);
        const int32_t devices = std::accumulate(counts.begin() + 1, counts.begin() + 245, 0);
        EXPECT_GE(wires, 3);
        EXPECT_GE(devices, 3);
        CircuitInfoSection *section = CircuitSections().Info;
        ASSERT_NE(section, nullptr);
        EXPECT_TRUE(section->isVisible());
        // Labels 2, 4 and 6 of the circuit section must show the circuit's name, its wire total
        // and its device total as counted from the plan.
        EXPECT_EQ(section->lblPropertiesCircuitInfo[2]->text(), QString::fromLatin1(c.circuit));
        EXPECT_EQ(section->lblPropertiesCircuitInfo[4]->text(), QString::number(wires));
        EXPECT_EQ(section->lblPropertiesCircuitInfo[6]->text(), QString::number(devices));
    }
}

} // namespace
