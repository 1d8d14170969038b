// The installed sample worked with the mouse and keys as a user works it: a new circuit offers
// the category's organizers, a dimension pressed on its text moves, a copy across two circuits
// is refused, no context menu opens during a drag, and collapsing a node keeps the choice in
// sight.
#include "composedprogram.h"
#include "core/commandline.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "core/startup.h"
#include "datagen/shippeddata.h"
#include "datagen/symboldata.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "libraries/organizers.h"
#include "mainwindow/contextmenu.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "plan/circuitsections.h"
#include "plan/frmnewcircuit.h"
#include "platform/engine/figures.h"
#include "platform/engine/selection.h"
#include "platform/engine/view.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The started program with the window active and the sample's house in view. Windows the
// tests open stay open for them to answer.
class SampleEditing : public ComposedProgram
{
protected:
    void SetUp() override
    {
        dismissModals = false;
        ComposedProgram::SetUp();
        if (HasFatalFailure())
            return;
        w = window;
        w->resize(1600, 1000);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        view = w->VDPro1;
        view->ZoomWindow({0.5, 3.5}, {8, 10});
        QApplication::processEvents();
    }

    // Chooses the tree node of the sub category (and circuit) with the mouse.
    QTreeWidgetItem *Choose(int32_t sub, const char *circuit = "")
    {
        QTreeWidgetItem *node = FindOrAddTreeNode(ObjectKindKey{1, sub, 0, 0, circuit});
        if (!node)
            return nullptr;
        for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        w->TreeView1->scrollToItem(node);
        const QRect at = w->TreeView1->visualItemRect(node);
        QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                          QPoint(at.right() - 5, at.center().y()));
        QApplication::processEvents();
        return node;
    }
    QPoint Pixel(const QPointF &p) const { return view->worldToPixel(p).toPoint(); }
    void Click(const QPointF &p, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseMove(view, Pixel(p));
        QTest::mouseClick(view, Qt::LeftButton, mods, Pixel(p));
        QApplication::processEvents();
    }
    // The first figure whose Label starts with `label` (and names the circuit, when given).
    static engine::Figure *Find(const QString &label, const QString &circuit = QString())
    {
        for (const auto &f : ProjectDocument().Figures())
            if (f->Label().startsWith(label) &&
                (circuit.isEmpty() || f->Label().split(',').value(16) == circuit))
                return f.get();
        return nullptr;
    }
    static engine::Selection *Working()
    {
        return ProjectDocument().Selections().FindName(QStringLiteral("0"));
    }
    static QPointF Centre(const engine::Figure *f) { return f->GetBoundingBox().center(); }

    frmMain *w = nullptr;
    engine::DrawingView *view = nullptr;
};

TEST_F(SampleEditing, ANewCircuitOffersTheOrganizersWithAllChosen)
{
    // Two more organizers of power, stored out of name order: the dialog lists them sorted, as
    // every other organizer list does.
    for (const char *name : {"Zones", "Basement"}) {
        LibraryOrganizerRecord r;
        r.MainCategory = 1;
        r.SubCategory = 4;
        r.OrganizerName = QString::fromLatin1(name);
        r.ItemTypes[0] = 2;
        r.Marker = OrganizerMarker;
        ASSERT_TRUE(WriteLibraryOrganizerRecord(LibraryOrganizerFilePath(), 0, r).ok());
    }
    ASSERT_NE(Choose(4), nullptr);
    QPushButton *add =
        CircuitSections().General ? CircuitSections().General->ctcmdPropertiesAddCircuit : nullptr;
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isVisible());
    QStringList offered;
    QString chosen;
    bool okEnabled = false;
    QTimer::singleShot(50, [&] {
        auto *dialog = qobject_cast<frmNewCircuit *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (int i = 0; i < dialog->ctCombo1->count(); ++i)
            offered << dialog->ctCombo1->itemText(i);
        chosen = dialog->ctCombo1->currentText();
        QTest::keyClicks(dialog->Text1, QStringLiteral("Garage"));
        okEnabled = dialog->Command1[0]->isEnabled();
        QTest::mouseClick(dialog->Command1[0], Qt::LeftButton);
    });
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(offered.contains(QStringLiteral("All"))) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Zones")));
    QStringList sorted = offered;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(offered, sorted);
    EXPECT_EQ(chosen, QStringLiteral("All"));
    EXPECT_TRUE(okEnabled);
    QTreeWidgetItem *garage = FindOrAddTreeNode(ObjectKindKey{1, 4, 0, 0, "Garage"});
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->text(0), QStringLiteral("Garage"));
}

TEST_F(SampleEditing, APressOnADimensionsTextMovesTheDimension)
{
    auto *dim = engine::figure_cast<engine::DimensionFigure>(Find(QStringLiteral("1,0,-10")));
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(Choose(0), nullptr); // the floor plans
    // Selected by a click on its dimension line, away from every grip.
    const QPointF onLine = (dim->gripPoints()[3] + dim->gripPoints()[2]) / 2 +
                           (dim->gripPoints()[3] - dim->gripPoints()[2]) / 4;
    Click(onLine);
    ASSERT_TRUE(Working() && Working()->count() == 1 && Working()->contains(dim));
    const QPointF text = dim->gripPoints()[2];
    const QPointF before1 = dim->DefPoint1(), before2 = dim->DefPoint2();
    const QPointF by(0.5, -0.25);
    QTest::mouseMove(view, Pixel(text));
    QTest::mousePress(view, Qt::LeftButton, {}, Pixel(text));
    QTest::mouseMove(view, Pixel(text + by / 2));
    QTest::mouseMove(view, Pixel(text + by));
    QTest::mouseRelease(view, Qt::LeftButton, {}, Pixel(text + by));
    QApplication::processEvents();
    // The whole dimension went with the pointer (to the pixel): both points by the same.
    const QPointF moved1 = dim->DefPoint1() - before1, moved2 = dim->DefPoint2() - before2;
    EXPECT_NEAR(moved1.x(), by.x(), 0.02);
    EXPECT_NEAR(moved1.y(), by.y(), 0.02);
    EXPECT_NEAR(moved2.x(), moved1.x(), 1e-9);
    EXPECT_NEAR(moved2.y(), moved1.y(), 1e-9);
}

TEST_F(SampleEditing, CopyRefusesTwoCircuitsOfOneSubCategory)
{
    engine::Figure *kitchen = Find(QStringLiteral("1,4,2,"), QStringLiteral("Kitchen"));
    engine::Figure *living = Find(QStringLiteral("1,4,2,"), QStringLiteral("Living Room"));
    ASSERT_NE(kitchen, nullptr);
    ASSERT_NE(living, nullptr);
    struct Case
    {
        const char *what;
        std::vector<engine::Figure *> figures;
        bool refused;
    };
    const Case cases[] = {{"one circuit", {kitchen}, false},
                          {"two circuits of Power", {kitchen, living}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Click(Centre(c.figures[0]));
        for (size_t i = 1; i < c.figures.size(); ++i)
            Click(Centre(c.figures[i]), Qt::ControlModifier);
        ASSERT_EQ(Working() ? Working()->count() : 0, int(c.figures.size()));
        MessageAnswerer answerer;
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(answerer.Titles.contains(QStringLiteral("Copying")), c.refused);
        if (!c.refused) {
            EXPECT_TRUE(CopyDrawingHasFigures());
        }
        Click({0.7, 3.7}); // empty paper: the selection goes
    }
}

TEST_F(SampleEditing, NoContextMenuAndNoEditMenuWhileTheSelectionIsDragged)
{
    testsupport::ScopedOverride<std::function<QAction *(QMenu &)>> runner{ContextMenuOverride()};
    int menusShown = 0;
    ContextMenuOverride() = [&](QMenu &) {
        ++menusShown;
        return nullptr;
    };
    engine::Figure *symbol = Find(QStringLiteral("1,4,2,"), QStringLiteral("Kitchen"));
    ASSERT_NE(symbol, nullptr);
    QAction *edit = w->MenuOf(2)->menuAction();
    struct Case
    {
        const char *what;
        Qt::KeyboardModifiers mods;
        int heldKey; // R held with Ctrl turns the selection
    };
    for (const Case &c :
         {Case{"move", Qt::NoModifier, 0}, Case{"Ctrl+R turn", Qt::ControlModifier, 'R'}}) {
        SCOPED_TRACE(c.what);
        const QPointF at = Centre(symbol);
        Click(at);
        ASSERT_TRUE(Working() && Working()->contains(symbol));
        ASSERT_TRUE(edit->isEnabled());
        // R goes down before Ctrl: Ctrl+R is Reports > Project Report, whose window would take
        // the keyboard, and R with it.
        if (c.heldKey) {
            QTest::keyPress(view, Qt::Key_R);
            QTest::keyPress(view, Qt::Key_Control, c.mods);
        }
        QTest::mousePress(view, Qt::LeftButton, c.mods, Pixel(at));
        QTest::mouseMove(view, Pixel(at + QPointF(0.3, 0.2)));
        EXPECT_FALSE(edit->isEnabled());
        QTest::mouseClick(view, Qt::RightButton, {}, Pixel(at + QPointF(0.3, 0.2)));
        QApplication::processEvents();
        EXPECT_EQ(menusShown, 0);
        QTest::mouseRelease(view, Qt::LeftButton, c.mods, Pixel(at + QPointF(0.3, 0.2)));
        if (c.heldKey) {
            QTest::keyRelease(view, Qt::Key_R, c.mods);
            QTest::keyRelease(view, Qt::Key_Control);
        }
        QApplication::processEvents();
        EXPECT_TRUE(edit->isEnabled());
    }
    // Without a drag, a right click opens it.
    QTest::mouseClick(view, Qt::RightButton, {}, Pixel({0.7, 3.7}));
    EXPECT_EQ(menusShown, 1);
}

TEST_F(SampleEditing, CollapsingTheNodeAboveTheChoiceChoosesIt)
{
    QTreeWidgetItem *kitchen = Choose(4, "Kitchen");
    ASSERT_NE(kitchen, nullptr);
    QTreeWidgetItem *power = kitchen->parent();
    QTreeWidgetItem *structured = FindOrAddTreeNode(ObjectKindKey{1, 5, 0, 0, ""});
    ASSERT_NE(structured, nullptr);
    QTreeWidget *tree = w->TreeView1;
    // A click on a node's expand mark collapses it.
    const auto collapse = [tree](QTreeWidgetItem *node) {
        node->setExpanded(true);
        const QRect r = tree->visualItemRect(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() - tree->indentation() / 2, r.center().y()));
        QApplication::processEvents();
        return !node->isExpanded();
    };
    ASSERT_TRUE(collapse(structured));
    EXPECT_EQ(tree->currentItem(), kitchen) << "a node beside the choice changes nothing";
    ASSERT_TRUE(collapse(power));
    EXPECT_EQ(tree->currentItem(), power);
    EXPECT_EQ(CurrentTreeSelection().SubCategory, 4);
}

} // namespace
