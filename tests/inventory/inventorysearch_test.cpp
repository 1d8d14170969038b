// Word search over item records: every word, letter case aside, in Name or Description.
#include "inventory/inventorysearch.h"
#include "inventorytestutil.h"

#include <gtest/gtest.h>

using namespace inventorytest;

TEST(InventorySearch, EveryWordLetterCaseAside)
{
    QVector<InventoryRecord> records = {MakeRecord(36, QStringLiteral("Duplex 15A White")),
                                        MakeRecord(36, QStringLiteral("GFCI 20A White")),
                                        MakeRecord(36, QStringLiteral("Duplex 20A Ivory"))};
    // Record 2's name says Ivory, so "WHITE duplex" finds it only by joining Name and Description,
    // and "resistant" appears in its Description alone.
    SetFixedText(records[2].Description, QStringLiteral("Tamper Resistant white face"));
    struct Case
    {
        const char *words;
        QVector<int32_t> found;
    };
    // Every word must be found, so no record holds both "duplex" and "gfci"; an empty search
    // returns nothing, and blanks around a word are ignored.
    const Case cases[] = {
        {"duplex", {0, 2}}, {"WHITE duplex", {0, 2}}, {"  gfci  ", {1}}, {"duplex gfci", {}},
        {"", {}},           {"resistant", {2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindRecordsByWords(records, QString::fromLatin1(c.words)), c.found) << c.words;
}
