// The inventory section's row layout, window-free: where each row, band and note goes for the
// main item and the additional items, in the brief and detailed views, and the note's wording.
#include "inventory/itemtypes.h"
#include "properties/inventorysection.h"

#include <gtest/gtest.h>

namespace {

// Every character is 6 pixels wide, and wrapped text takes 15 pixels per line, with the line count
// rounded up: 50 characters in width 250 make 300/250, so 2 lines and 30 pixels.
InventoryRowsMeasure FixedMeasure()
{
    InventoryRowsMeasure m;
    m.TextWidth = [](const QString &t) { return int32_t(t.size() * 6); };
    m.WrappedHeight = [](const QString &t, int32_t width) {
        return int32_t((t.size() * 6 + width - 1) / width) * 15;
    };
    return m;
}

// Every row shows an item of type 1 (a receptacle's fields).
ProjectItem TypeOne(int32_t, bool)
{
    // Both arguments are ignored, so every row gets the same fields.
    ProjectItem item;
    item.ItemType = 1;
    return item;
}

} // namespace

TEST(InventoryRows, LayoutOfRowsBandsAndNote)
{
    // More than one field is required so that the detailed view, which shows every field, and the
    // brief view, which shows one, differ.
    const int32_t fields = int32_t(ItemTypeFieldCodeList(1).size());
    ASSERT_GT(fields, 1);
    InventoryRowsFrame frame; // tool bar at x 9, bottom 40; content 300
    struct Case
    {
        const char *name;
        int32_t main;
        QString additional, quantities, notShared;
        int32_t view;
        int32_t rows;
        QString mainCaption;
        bool note;
    };
    // A main item of 0 or below counts as none, and the button then offers to select. The row
    // count is the main row plus one per item in the ';'-separated list, and a non-empty NotShared
    // adds the note.
    const Case cases[] = {
        {"nothing", 0, "", "", "", 1, 1, "(Select...)", false},
        {"negative main is none", -1, "", "", "", 1, 1, "(Select...)", false},
        {"main and two", 7, "3;9", "2;", "", 1, 3, "(Delete...)", false},
        {"brief view", 7, "3;9", "2;1", "", 0, 3, "(Delete...)", false},
        {"note without rows", 7, "", "", "4", 1, 1, "(Delete...)", true},
        {"note with rows", 7, "3", "1", "4;5", 1, 2, "(Delete...)", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InventoryRowsInput in;
        in.MainItem = c.main;
        in.AdditionalItems = c.additional;
        in.Quantities = c.quantities;
        in.NotShared = c.notShared;
        in.DetailedView = c.view;
        const InventoryRowsPlan plan = PlanInventoryRows(in, frame, TypeOne, FixedMeasure());
        ASSERT_EQ(int32_t(plan.Rows.size()), c.rows);
        EXPECT_EQ(plan.MainButtonCaption, c.mainCaption);
        const InventoryRowPlan &main = plan.Rows[0];
        EXPECT_EQ(main.Caption, QStringLiteral("Main Inventory Item:"));
        EXPECT_EQ(main.CaptionPos, QPoint(11, 52)); // 2 right of the tool bar, 12 below it
        // The button follows the caption: 11, plus the 20 characters of "Main Inventory Item:" at
        // 6 pixels each, plus a 2-pixel gap, gives 133.
        EXPECT_EQ(main.ButtonPos, QPoint(11 + 20 * 6 + 2, 51));
        EXPECT_EQ(main.BandColor, QColor(255, 255, 230));
        EXPECT_EQ(int32_t(main.Fields.size()), c.view ? fields : 1);
        // The brief view moves both columns 80 pixels left.
        EXPECT_EQ(main.Fields[0].ValuePos.x(), c.view ? 11 + 116 : 11 + 116 - 80);
        int32_t previousBottom = main.Band.bottom();
        for (int32_t j = 1; j < c.rows; ++j) {
            const InventoryRowPlan &row = plan.Rows[size_t(j)];
            EXPECT_EQ(row.Caption, QStringLiteral("Additional Inventory Item #%1:").arg(j));
            // Odd rows take (240,255,240) and even rows (230,255,230), so adjacent additional
            // bands alternate.
            EXPECT_EQ(row.BandColor, j % 2 ? QColor(240, 255, 240) : QColor(230, 255, 230));
            // Quantities pair with rows by position; in "2;" the second entry is empty, and
            // value() also gives empty for any row past the list.
            EXPECT_EQ(row.QuantityText, c.quantities.split(u';').value(j - 1));
            // The quantity edit sits 2 pixels above its label.
            EXPECT_EQ(row.QuantityEditPos.y(), row.QuantityLabelPos.y() - 2);
            // Bands follow each other without overlapping; 13 between a row's last line and
            // the next caption, bands 6 above and 8 below.
            EXPECT_EQ(row.Band.top(), previousBottom);
            EXPECT_EQ(row.CaptionPos.y(), row.Band.top() + 6);
            previousBottom = row.Band.bottom();
        }
        // With the frame's defaults the main band is 325 wide.
        EXPECT_EQ(plan.Rows[0].Band.width(), 325);
        EXPECT_EQ(!plan.Note.isEmpty(), c.note);
        if (c.note) {
            EXPECT_EQ(plan.NoteRect.left(), 16);
            EXPECT_EQ(plan.NoteRect.width(), 250);
            // With a note the plan ends 32 pixels below it; QRect::bottom() is the last pixel row,
            // hence the +1.
            EXPECT_EQ(plan.Bottom, plan.NoteRect.bottom() + 1 + 32);
        } else {
            // Without a note the end is the last band's outer edge, less its 8-pixel lower margin,
            // plus 12.
            EXPECT_EQ(plan.Bottom, plan.Rows.back().Band.bottom() + 1 - 8 + 12);
        }
    }
}

TEST(InventoryRows, TheNoteCountsTheItemsNotShared)
{
    // The count appears in parentheses and the wording follows it: "is … item … it" for 1, "are …
    // items … they" for more. With true, a paragraph about the shared items in green comes first.
    EXPECT_EQ(InventoryMixedItemNote(1, false),
              QStringLiteral("There is (1) additional inventory item that is not shown because it "
                             "is not being used by all of the hightlighted objects."));
    EXPECT_EQ(InventoryMixedItemNote(3, false),
              QStringLiteral("There are (3) additional inventory items that are not shown because "
                             "they are not being used by all of the hightlighted objects."));
    EXPECT_TRUE(InventoryMixedItemNote(2, true).startsWith(
        QStringLiteral("The additional inventory items show above in green are being used by all "
                       "of the objects that are currently highlighted.\n\nIn addition to those "
                       "items there are (2) ")));
}

TEST(InventoryRows, ButtonsThatWouldPassTheShownEdgeGoUnderTheirCaption)
{
    InventoryRowsMeasure measure = FixedMeasure();
    measure.ButtonWidth = [](const QString &t) { return int32_t(t.size() * 6 + 10); };
    InventoryRowsInput in;
    in.MainItem = 7;
    in.AdditionalItems = QStringLiteral("3");
    in.Quantities = QStringLiteral("2");
    // The main row's caption ends at 11 + 120, its buttons at 133 + 76 + 2 + 64 = 275; the
    // additional row's caption ends at 11 + 174, its buttons at 187 + 76 + 2 + 64 = 329.
    struct Case
    {
        int32_t shownRight;
        bool mainUnder, additionalUnder;
    };
    // ShownRight 0 leaves every row's buttons beside the caption. At 329 the additional row's
    // buttons end exactly on the edge and stay; at 328 they pass it and drop; at 274 the buttons
    // of both rows pass and drop.
    for (const Case c : {Case{0, false, false}, Case{329, false, false}, Case{328, false, true},
                         Case{274, true, true}}) {
        SCOPED_TRACE(c.shownRight);
        InventoryRowsFrame frame;
        frame.ShownRight = c.shownRight;
        frame.ButtonHeight = 24;
        const InventoryRowsPlan plan = PlanInventoryRows(in, frame, TypeOne, measure);
        ASSERT_EQ(plan.Rows.size(), 2u);
        const bool under[2] = {c.mainUnder, c.additionalUnder};
        for (size_t r = 0; r < 2; ++r) {
            const InventoryRowPlan &row = plan.Rows[r];
            EXPECT_EQ(row.ButtonsUnderCaption, under[r]) << "row " << r;
            // The first line after the caption is the main row's first field label, or an
            // additional row's quantity label.
            const int32_t firstLine =
                row.Main ? row.Fields[0].LabelPos.y() : row.QuantityLabelPos.y();
            if (under[r]) {
                // At the caption's left, on their own line; what follows moves down past them.
                EXPECT_EQ(row.ButtonPos, QPoint(11, row.CaptionPos.y() + 18 + 4 - 1));
                // With ButtonHeight 24, that line starts after the button's 1-pixel offset, its 24
                // pixels and a 4-pixel gap.
                EXPECT_EQ(firstLine, row.ButtonPos.y() + 1 + 24 + 4);
            } else {
                // Beside the caption, the buttons sit 1 pixel above it, and the first line comes
                // 18 plus 4 pixels below the caption.
                EXPECT_EQ(row.ButtonPos.y(), row.CaptionPos.y() - 1);
                EXPECT_EQ(firstLine, row.CaptionPos.y() + 18 + 4);
            }
            EXPECT_GT(row.Band.bottom(), firstLine);
        }
        // Dropped buttons make a row taller, but the second band still starts exactly where the
        // first ends.
        EXPECT_EQ(plan.Rows[1].Band.top(), plan.Rows[0].Band.bottom());
    }
}
