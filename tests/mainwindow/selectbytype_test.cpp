// The select-by-type list builder, the layer sets of page categories and the remembered choice
// that Ctrl+E repeats.
#include "core/settings.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projectstate.h"
#include "mainwindow/selectbytype.h"
#include "plan/plantestutil.h"
#include "platform/helper/klvdll.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace plantest;

namespace {

TEST(SelectByObjectType, ListBuilder)
{
    // Item names are looked up from the type numbers, so the expected texts follow whatever names
    // the lookup gives.
    const QString receptacles = GETSYMBOLITEMNAMEFROMTYPE(1, 4, 2, 1);
    const QString wires = GETSYMBOLITEMNAMEFROMTYPE(1, 4, 254, 1);
    // Two circuits with the same receptacle kind, one wire kind without a name, and a name
    // holding the separators of the filter list.
    const ObjectKindList kinds = {{},
                                  {1, 4, 2, 0, "Kitchen"},
                                  {1, 4, 254, 2, ""},
                                  {1, 4, 2, 0, "A;B,C"},
                                  {1, 4, 9999, 0, "no item name"}};
    // Entries are sorted by text, and each names the item with its circuit in parentheses. Two
    // circuits of one kind add an "(All)" group entry. The empty kind is left out, and so is the
    // kind whose item type 9999 has no name. The unnamed wire still gives its "(All)" entry. A
    // name holding ";" and "," is kept as it is.
    const SelectByTypeList list = BuildSelectByObjectTypeList(kinds, QString());
    std::vector<QString> texts;
    for (const auto &e : list.Entries)
        texts.push_back(e.Text);
    std::vector<QString> expected = {receptacles + "(A;B,C)", receptacles + "(All)",
                                     receptacles + "(Kitchen)", wires + "(All)"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
    // Each filter joins the four type numbers with the circuit name, or with All for a group
    // entry.
    for (const auto &e : list.Entries) {
        if (e.Text == receptacles + "(All)") {
            EXPECT_EQ(e.Filter, QStringLiteral("1,4,2,0,All"));
        }
        if (e.Text == receptacles + "(Kitchen)") {
            EXPECT_EQ(e.Filter, QStringLiteral("1,4,2,0,Kitchen"));
        }
        if (e.Text == wires + "(All)") {
            EXPECT_EQ(e.Filter, QStringLiteral("1,4,254,2,All"));
        }
    }
    // With no remembered choice, SelectedIndex is 0.
    EXPECT_EQ(list.SelectedIndex, 0);

    // A single named kind gives no group entry; the remembered choice is found exactly.
    const ObjectKindList single = {{}, {1, 4, 2, 0, "Kitchen"}};
    // SelectedIndex counts entries from 1, with 0 meaning no match. The remembered choice matches
    // despite its trailing blank, but the upper-cased choice below finds nothing, so case counts.
    const SelectByTypeList one = BuildSelectByObjectTypeList(single, receptacles + "(Kitchen) ");
    ASSERT_EQ(one.Entries.size(), 1u);
    EXPECT_EQ(one.SelectedIndex, 1);
    EXPECT_EQ(
        BuildSelectByObjectTypeList(single, receptacles.toUpper() + "(KITCHEN)").SelectedIndex, 0);
}

TEST(SelectByObjectType, LayerSets)
{
    // A sub category of -1 lists every layer of the category, and a sub category from 0 up lists
    // just its one layer.
    EXPECT_EQ(ListObjectTypesInDocument(1, -1),
              (QStringList{"FLOORPLAN", "WALLS", "APPLIANCES", "PLUMBING", "POWER", "STRUCTURED"}));
    EXPECT_EQ(ListObjectTypesInDocument(1, 0), (QStringList{"FLOORPLAN"}));
    EXPECT_EQ(ListObjectTypesInDocument(1, 4), (QStringList{"POWER"}));
    EXPECT_EQ(ListObjectTypesInDocument(3, -1), (QStringList{"INVOICE"}));
    // For category 0 the first name is left unchecked; only the five after it are compared.
    EXPECT_EQ(ListObjectTypesInDocument(0, 5).mid(1),
              (QStringList{"DOCUMENT", "ESTIMATE", "INVOICE", "LABEL", "INVENTORY"}));
}

TEST(SelectByObjectType, MissingRememberedChoiceIsForgotten)
{
    testsupport::ScopedHome home;
    // Settings and the tree choice are restored after the test, since the fill reads and clears
    // the remembered choice.
    testsupport::ScopedOverride<ProgramSettings> settings{Settings()};
    testsupport::ScopedOverride<TreeSelection> tree{CurrentTreeSelection()};
    testsupport::ScopeExit clear{[] { ProjectDocument().New(); }};
    frmMain w;
    w.BuildMenu();
    ProjectDocument().New();
    MakePlan(ProjectDocument());
    // Kinds are named by their descriptions: two receptacle kinds give a group entry and one
    // entry each.
    AddFigure(ProjectDocument(), "POWER", Label(1, 4, 2, 0, "Duplex", "A"));
    AddFigure(ProjectDocument(), "POWER", Label(1, 4, 2, 0, "GFCI", "B"));
    CurrentTreeSelection() = TreeSelection{1, 4};
    // POWER is named twice in different cases, yet each of the two receptacles is counted once,
    // and WALLS adds nothing.
    EXPECT_EQ(CountFiguresOnLayers({"power", "POWER", "WALLS"}), 2);

    const QString receptacles = GETSYMBOLITEMNAMEFROMTYPE(1, 4, 2, 1);
    Settings().SelectSpecificTypeChoice = receptacles + "(GFCI)";
    FillSelectByObjectTypeList();
    // Three entries: the group entry plus one entry for each of the two descriptions.
    ASSERT_EQ(w.SelectByObjectTypeCombo->count(), 3);
    EXPECT_EQ(w.SelectByObjectTypeCombo->currentText(), receptacles + "(GFCI)");

    Settings().SelectSpecificTypeChoice = receptacles + "(Gone)";
    FillSelectByObjectTypeList();
    // A remembered choice that is not in the list leaves the combo without a current item and is
    // cleared from the settings, so it is not tried again.
    EXPECT_EQ(w.SelectByObjectTypeCombo->currentIndex(), -1);
    EXPECT_TRUE(Settings().SelectSpecificTypeChoice.isEmpty());
}

} // namespace
