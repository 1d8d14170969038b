// The snippet paste's slots as the program fills them: hidden categories and circuits turned on
// (locks left alone), circuits looked up, counted and made.
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "editing/snippethooks.h"
#include "plan/categorystates.h"
#include "plan/circuits.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

// Declared here, not in a header. It fills SnippetSeam()'s slots with the program's routines.
void InstallSnippetHooks();

namespace {

class SnippetWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hooks are installed before the project is made. The `saved` copy taken in the member
        // initialisers still holds the slots from before this call.
        InstallSnippetHooks();
        NewProject();
    }
    static void NewProject()
    {
        // Reset, then layers for category 1's sub-categories 0 to 5, plus circuit property objects
        // for sub-categories 4 and 5, so a circuit can be added to sub-category 4.
        CurrentProject().Reset();
        for (int sub = 0; sub <= 5; ++sub)
            ProjectDocument().Layers().Add(GetCategoryLayerName(1, sub));
        for (int sub : {4, 5})
            CreatePropertyObject(ProjectDocument(), GetCircuitPropertiesId(sub));
    }
    void TearDown() override { CurrentProject().Reset(); }
    engine::Document &doc() { return ProjectDocument(); }

    testsupport::ScopedHome home;
    const SnippetSlots saved = SnippetSeam();
    // Runs when the fixture is destroyed, after TearDown, and puts the slots back as they were
    // before InstallSnippetHooks.
    testsupport::ScopeExit restore{[this] { SnippetSeam() = saved; }};
};

TEST_F(SnippetWiringTest, HiddenTargetsAreTurnedOnAndLocksStay)
{
    // State bits: 1 shown, 2 locked, 4 wires shown. For "circuit hidden and locked", the circuit
    // goes from 2|4 = 6 to 7, and the power sub-category stays at 1|2 = 3: only the shown bit is
    // added.
    constexpr int32_t visible = 1, locked = 2, wires = 4;
    struct Case
    {
        const char *name;
        int32_t subBits;     // power's state
        int32_t circuitBits; // circuit "Kitchen"'s state
        bool wire;
        bool turnedOn;
        int32_t subAfter, circuitAfter;
    };
    const Case cases[] = {
        {"all shown", visible, visible | wires, true, false, visible, visible | wires},
        {"circuit hidden", visible, wires, false, true, visible, visible | wires},
        {"wires hidden, a wire pasted", visible, visible, true, true, visible, visible | wires},
        {"wires hidden, a symbol pasted", visible, visible, false, false, visible, visible},
        {"power hidden", 0, visible | wires, false, true, visible, visible | wires},
        {"circuit hidden and locked", visible | locked, locked | wires, false, true,
         visible | locked, visible | locked | wires},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case, so states from an earlier case cannot leak in.
        NewProject();
        AddCircuit(doc(), 4, QStringLiteral("Kitchen"), QString(), false);
        WriteSubCategoryStateBits(doc(), 1, 4, c.subBits);
        WriteCircuitStateBits(doc(), 4, QStringLiteral("Kitchen"), c.circuitBits);
        EXPECT_EQ(SnippetSeam().TurnTargetOn(doc(), 1, 4, QStringLiteral("Kitchen"), c.wire),
                  c.turnedOn);
        EXPECT_EQ(ReadSubCategoryStateBits(doc(), 1, 4), c.subAfter);
        EXPECT_EQ(ReadCircuitStateBits(doc(), 4, QStringLiteral("Kitchen")), c.circuitAfter);
        // A second look finds nothing left to turn on.
        EXPECT_FALSE(SnippetSeam().TurnTargetOn(doc(), 1, 4, QStringLiteral("Kitchen"), c.wire));
    }
}

TEST_F(SnippetWiringTest, CircuitsAreFoundCountedAndMadeWithoutAnOrganizerFile)
{
    SnippetSlots &h = SnippetSeam();
    // -1 means not found, on an empty category.
    EXPECT_EQ(h.FindCircuitIndex(doc(), 4, QStringLiteral("Kitchen")), -1);
    EXPECT_EQ(h.CountCircuitsInCategory(doc(), 4), 0);
    EXPECT_EQ(h.MaxCircuitsInCategory(4), MaxCircuitsInCategory(4));
    h.AddCircuit(doc(), 1, 4, QStringLiteral("Kitchen"));
    // Circuit names are matched regardless of case: "KITCHEN" finds the "Kitchen" just added, at
    // index 0.
    EXPECT_EQ(h.FindCircuitIndex(doc(), 4, QStringLiteral("KITCHEN")), 0);
    EXPECT_EQ(h.CountCircuitsInCategory(doc(), 4), 1);
    CircuitRecord record;
    ASSERT_TRUE(ReadCircuitRecord(doc(), 4, QStringLiteral("Kitchen"), record));
    EXPECT_EQ(record.OrganizerCodes, QString()); // no "All" organizer to take codes from
}

} // namespace
