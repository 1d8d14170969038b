// Name tables, library names, kind code lists, the wall-snap index, refused characters, figure
// tests, export names, the paper table, folders, paths and input state.
#include "platform/helper/klvdll.h"
#include "qstringprint.h"
#include "support/testsupport.h"

#include <QDir>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Separator between the codes in the strings the GET...CODESTRING functions return; the kind-code
// test builds its expected string with it.
const QChar Sep255(0xFF);

// Splits a separator-joined code string into integers. An empty string gives an empty list. Any
// part that is not a number becomes 0, because toInt() returns 0 on failure.
QList<int32_t> codes(const QString &list)
{
    QList<int32_t> result;
    // Without this check, QString::split would turn "" into one empty part, and the list would
    // come out as {0}.
    if (list.isEmpty())
        return result;
    for (const QString &part : list.split(Sep255))
        result.append(part.toInt());
    return result;
}

TEST(CategoryNames, PageCategoriesAndFloorPlanSubCategories)
{
    EXPECT_EQ(GETDESCRIPTIONFORCATEGORYTYPE(1, 0), "Floor Plan");
    EXPECT_EQ(GETDESCRIPTIONFORCATEGORYTYPE(5, 0), "Inventory List");
    EXPECT_EQ(GETDESCRIPTIONFORCATEGORYTYPE(1, 4), "Power");
    // Named sub-categories are checked only under main category 1: the pair (2, 3) gives "", and
    // so do the main types 0 and 8, which lie outside the 1 to 6 range looped over below.
    EXPECT_EQ(GETDESCRIPTIONFORCATEGORYTYPE(2, 3), "");
    EXPECT_EQ(GETDESCRIPTIONFORCATEGORYTYPE(8, 0), "");
    EXPECT_EQ(GETDESCRIPTIONFORCATEGORYTYPE(0, 0), "");
    // The project tree is searched by text and shows the main names with an "s".
    QSet<QString> treeTexts;
    // Collects the texts the tree is searched by: six pluralised main names, five floor plan sub
    // names and "CIRCUIT". That is 6 + 5 + 1 = 12, so a clash between any two, ignoring case,
    // leaves the set smaller and fails the size check.
    for (int32_t main = 1; main <= 6; ++main) {
        const QString name = GETDESCRIPTIONFORCATEGORYTYPE(main, 0);
        ASSERT_FALSE(name.isEmpty());
        // The plural is formed by adding a bare "s", so a name ending in "y" would read "...ys".
        EXPECT_FALSE(name.endsWith(u'y')) << name.toStdString(); // no "...ys"
        treeTexts.insert((name + "s").toUpper());
    }
    for (int32_t sub = 1; sub <= 5; ++sub)
        treeTexts.insert(GETDESCRIPTIONFORCATEGORYTYPE(1, sub).toUpper());
    treeTexts.insert(QStringLiteral("CIRCUIT"));
    EXPECT_EQ(treeTexts.size(), 12);
}

TEST(CategoryNames, WiresToolsAndItems)
{
    EXPECT_EQ(GETDESCRIPTIONFORWIRETYPE(1), "Curved Wire");
    EXPECT_EQ(GETDESCRIPTIONFORWIRETYPE(3), "Sweeping Wire");
    EXPECT_EQ(GETDESCRIPTIONFORWIRETYPE(0), "");
    EXPECT_EQ(GETDESCRIPTIONFORDRAWINGTOOLTYPE(1), "Line");
    EXPECT_EQ(GETDESCRIPTIONFORDRAWINGTOOLTYPE(15), "Stud Wall");
    EXPECT_EQ(GETDESCRIPTIONFORDRAWINGTOOLTYPE(19), "Dynamic Symbol Size");
    EXPECT_EQ(GETDESCRIPTIONFORDRAWINGTOOLTYPE(20), "");
    // The last argument picks plural (1) or singular (0), as "Windows" against "Door" shows. Item
    // 254 names the wire group, 249 the drawing tool group and 10101 the smart blocks. An unknown
    // item such as 99, or main category 0, gives "".
    EXPECT_EQ(GETSYMBOLITEMNAMEFROMTYPE(1, 1, 2, 1), "Windows");
    EXPECT_EQ(GETSYMBOLITEMNAMEFROMTYPE(1, 1, 3, 0), "Door");
    EXPECT_EQ(GETSYMBOLITEMNAMEFROMTYPE(1, 1, 4, 1), "Stairways");
    EXPECT_EQ(GETSYMBOLITEMNAMEFROMTYPE(1, 4, 2, 1), "Receptacles");
    EXPECT_EQ(GETSYMBOLITEMNAMEFROMTYPE(1, 4, 3, 0), "Switch");
    EXPECT_EQ(GETSYMBOLITEMNAMEFROMTYPE(1, 5, 254, 1), "Wires");
    EXPECT_EQ(GETSYMBOLITEMNAMEFROMTYPE(2, 0, 249, 1), "Drawing Tools");
    EXPECT_EQ(GETSYMBOLITEMNAMEFROMTYPE(1, 4, 10101, 1), "Smart Blocks");
    EXPECT_EQ(GETSYMBOLITEMNAMEFROMTYPE(1, 4, 99, 1), "");
    EXPECT_EQ(GETSYMBOLITEMNAMEFROMTYPE(0, 0, 254, 1), "");
}

TEST(CategoryNames, EveryItemNameIsUnique)
{
    // Walks every item listed under every floor plan sub-category. Both the plural and the
    // singular name must be non-empty. Plural names are compared ignoring case, so two items
    // sharing a name leave the set smaller than count.
    QSet<QString> names;
    int32_t count = 0;
    for (const int32_t sub : codes(GETSUBCATEGORIESCODESTRING(1))) {
        for (const int32_t item : codes(GETITEMTYPESCODESTRING(1, sub))) {
            const QString name = GETSYMBOLITEMNAMEFROMTYPE(1, sub, item, 1);
            EXPECT_FALSE(name.isEmpty());
            EXPECT_FALSE(GETSYMBOLITEMNAMEFROMTYPE(1, sub, item, 0).isEmpty());
            names.insert(name.toUpper());
            ++count;
        }
    }
    // Items 240 to 249 under sub-category 0 are not in the code lists, but their names must not
    // clash with the listed ones either.
    for (int32_t item = 240; item <= 249; ++item) {
        names.insert(GETSYMBOLITEMNAMEFROMTYPE(1, 0, item, 1).toUpper());
        ++count;
    }
    EXPECT_EQ(names.size(), count);
}

TEST(LibraryNames, UniquePerTripleParseBackAndPrefixTheKeypad)
{
    // Item 0 names the keypad of a main and sub pair, "Lib_1_4", and any other item is appended to
    // it, "Lib_1_4_12". Main 0, a negative sub and item 10000 are all refused with "".
    EXPECT_EQ(GETLIBRARYNAMEFROMCATEGORIES(1, 4, 0), "Lib_1_4");
    EXPECT_EQ(GETLIBRARYNAMEFROMCATEGORIES(1, 4, 12), "Lib_1_4_12");
    EXPECT_EQ(GETLIBRARYNAMEFROMCATEGORIES(0, 4, 12), "");
    EXPECT_EQ(GETLIBRARYNAMEFROMCATEGORIES(1, -1, 12), "");
    EXPECT_EQ(GETLIBRARYNAMEFROMCATEGORIES(1, 1, 10000), "");
    QSet<QString> seen;
    // The loops give 4 mains times 4 subs times 9 items, 144 triples. Each must give a distinct,
    // non-empty name, and the size check below counts them.
    for (const int32_t main : {1, 2, 6, 11}) {
        for (const int32_t sub : {0, 1, 5, 10}) {
            const QString keypad = GETLIBRARYNAMEFROMCATEGORIES(main, sub, 0);
            for (const int32_t item : {0, 1, 2, 12, 21, 240, 249, 254, 9999}) {
                const QString name = GETLIBRARYNAMEFROMCATEGORIES(main, sub, item);
                ASSERT_FALSE(name.isEmpty());
                seen.insert(name.toUpper());
                // An item library's name is its keypad's name plus "_": for example, "Lib_1_4_12"
                // begins with "Lib_1_4_". Item 0 is the keypad itself, so it is skipped.
                if (item > 0) {
                    EXPECT_TRUE(name.startsWith(keypad + "_")) << name.toStdString();
                }
                // The parser accepts the bare name, the name with "_lib.vdf" or ".dat" added, and
                // a full path with an upper-case suffix. It recovers the same triple from each,
                // including item 0 from a bare keypad name.
                for (const QString &file : QStringList{name, name + "_lib.vdf", name + ".dat",
                                                       "/data/Libraries/" + name + "_LIB.VDF"}) {
                    // Each output starts at -1, so the checks show that a successful parse writes
                    // every one of them.
                    int32_t m = -1, s = -1, t = -1;
                    ASSERT_EQ(GETCATEGORIESFROMLIBRARYNAME(file, m, s, t), 0) << file.toStdString();
                    EXPECT_EQ(m, main);
                    EXPECT_EQ(s, sub);
                    EXPECT_EQ(t, item);
                    EXPECT_EQ(ISVALIDLIBRARYNAME(file), 1);
                }
            }
        }
    }
    EXPECT_EQ(seen.size(), 4 * 4 * 9);
    // Another keypad's sub libraries never match a keypad's prefix pattern.
    EXPECT_FALSE(
        GETLIBRARYNAMEFROMCATEGORIES(1, 1, 3).startsWith(GETLIBRARYNAMEFROMCATEGORIES(11, 1, 0)));
    // These are refused: a missing sub part, a leading zero, four codes, a name without the
    // prefix, the empty string, a non-numeric part, a suffix after ".vdf" and an explicit "_0".
    // Item 0 is written only by leaving it out, so each triple has one spelling. On refusal the
    // parser returns -1 and sets m to 0.
    for (const char *file : {"Lib_1.dat", "Lib_01_2.dat", "Lib_1_2_3_4.dat", "owsi.dat", "",
                             "Lib_1_2_x_lib.vdf", "Lib_1_2_lib.vdf.bak", "Lib_1_2_0.dat"}) {
        int32_t m = -1, s = -1, t = -1;
        EXPECT_EQ(GETCATEGORIESFROMLIBRARYNAME(file, m, s, t), -1) << file;
        EXPECT_EQ(m, 0);
        EXPECT_EQ(ISVALIDLIBRARYNAME(file), 0) << file;
    }
}

TEST(WallSnapTable, EveryFloorPlanKindHasItsOwnStableIndex)
{
    const int32_t highest = GETHIGHESTOBJECTWALLSNAPINFOARRAYINDEX();
    // The table has 124 entries, numbered 1 to 124. Index 0 is returned for kinds that have no
    // entry.
    EXPECT_EQ(highest, 124);
    // The kinds of the built-in wall-snap defaults, in their stable places: the doors and every
    // kind after the windows kept theirs when the stairways came, which went last, and all of
    // them kept theirs when power kinds gained sub item types, which went after the stairways.
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 1, 1, 1), 1);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 1, 3, 4), 5);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 2, 1, 1), 12);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 4, 2, 1), 38);
    // The last kind of sub-category 5 takes 105. The fourth stairway kind takes 109 and the power
    // sub items start at 110, which places both groups after it.
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 5, 39, 1), 105);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 1, 4, 4), 109);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 4, 1, 2), 110);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 4, 2, 2), 111);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 4, 25, 2), highest);
    QSet<int32_t> indexes;
    // Looks up one floor plan kind and records its index, which must lie within 1..highest.
    // Because every kind goes into one set, two kinds sharing an index would show up in the final
    // size check.
    auto cover = [&](int32_t sub, int32_t item, int32_t subItem) {
        const int32_t index = GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, sub, item, subItem);
        EXPECT_GE(index, 1) << sub << "," << item << "," << subItem;
        EXPECT_LE(index, highest);
        indexes.insert(index);
    };
    // Counts per sub-category: 15 kinds in sub 1, 21 in sub 2, 4 in sub 3, 30 in sub 4, 39 in sub
    // 5 and 15 extra power sub items. That makes 124 in all, which equals highest.
    for (int32_t s = 1; s <= 5; ++s)
        cover(1, 2, s);
    for (int32_t s = 1; s <= 5; ++s)
        cover(1, 3, s);
    for (int32_t s = 1; s <= 4; ++s)
        cover(1, 4, s);
    cover(1, 1, 1);
    for (int32_t s = 1; s <= 4; ++s)
        cover(2, 1, s);
    for (int32_t s = 1; s <= 3; ++s)
        cover(2, 2, s);
    cover(2, 3, 1);
    cover(2, 3, 2);
    cover(2, 4, 1);
    cover(2, 4, 2);
    for (int32_t i = 5; i <= 14; ++i)
        cover(2, i, 1);
    for (int32_t i = 1; i <= 4; ++i)
        cover(3, i, 1);
    for (int32_t i = 1; i <= 30; ++i)
        cover(4, i, 1);
    for (int32_t i = 1; i <= 39; ++i)
        cover(5, i, 1);
    // Power items that have more than one sub item, each with its last sub item code. Sub item 1
    // of each is already covered by the 1 to 30 loop, which is why the inner loop starts at 2.
    const struct
    {
        int32_t item, last;
    } powerSubItems[] = {{1, 2}, {2, 7}, {3, 4}, {4, 2}, {12, 4}, {25, 2}};
    for (const auto &[item, last] : powerSubItems)
        for (int32_t s = 2; s <= last; ++s)
            cover(4, item, s);
    // 124 distinct indexes, all within 1..124, means every index is used exactly once.
    EXPECT_EQ(indexes.size(), highest);
    // Kinds without an entry.
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 4, 2, 8), 0);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 4, 5, 2), 0);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 4, 2, 0), 0);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 0, 249, 1), 0);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(2, 4, 2, 1), 0);
    EXPECT_EQ(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 4, 31, 1), 0);
}

TEST(KindCodes, ListsFollowTheKindTable)
{
    // The list of sub-category codes is joined with Sep255. Main category 2 lists none, which
    // gives "".
    EXPECT_EQ(GETSUBCATEGORIESCODESTRING(1), QStringList({"1", "2", "3", "4", "5"}).join(Sep255));
    EXPECT_EQ(GETSUBCATEGORIESCODESTRING(2), "");
    // Walls, doors, windows, stairways: the keypad's order.
    EXPECT_EQ(codes(GETITEMTYPESCODESTRING(1, 1)), QList<int32_t>({1, 3, 2, 4}));
    EXPECT_EQ(codes(GETITEMTYPESCODESTRING(1, 3)), QList<int32_t>({1, 2, 3, 4}));
    // Thirty power items, matching the 1 to 30 loop in the wall-snap test.
    EXPECT_EQ(codes(GETITEMTYPESCODESTRING(1, 4)).size(), 30);
    EXPECT_EQ(codes(GETSUBITEMTYPESCODESTRING(1, 1, 3)), QList<int32_t>({1, 2, 3, 4, 5}));
    EXPECT_EQ(codes(GETSUBITEMTYPESCODESTRING(1, 4, 2)), QList<int32_t>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(GETSUBITEMTYPESCODESTRING(1, 1, 9), "");
    // Every listed kind has a wall-snap entry and a name.
    for (const int32_t sub : codes(GETSUBCATEGORIESCODESTRING(1)))
        for (const int32_t item : codes(GETITEMTYPESCODESTRING(1, sub)))
            for (const int32_t subItem : codes(GETSUBITEMTYPESCODESTRING(1, sub, item)))
                EXPECT_GT(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, sub, item, subItem), 0);
}

TEST(InvalidCharacters, SetsHoldRecordSeparatorsAndPathCharacters)
{
    // Besides the punctuation that breaks records and paths, each set must hold 0x7F, the field
    // separator of the text box test below, 0xFF, which is Sep255, and the null character.
    const QString mustHave = QStringLiteral(",;/\\:*?\"<>|") + QChar(0x7F) + QChar(0x81) +
                             QChar(0x8D) + QChar(0xFF) + QChar(0);
    for (const QString &set :
         {GETFOLDERNAMEINVALIDCHARACTERS(), GETCIRCUITNAMEINVALIDCHARACTERS(),
          GETCATEGORYNAMEINVALIDCHARACTERS(), GETSYMBOLNAMEINVALIDCHARACTERS()})
        for (const QChar c : mustHave)
            EXPECT_TRUE(set.contains(c)) << int(c.unicode());
    // The underscore is refused in category names but allowed in circuit names.
    EXPECT_TRUE(GETCATEGORYNAMEINVALIDCHARACTERS().contains(u'_'));
    EXPECT_FALSE(GETCIRCUITNAMEINVALIDCHARACTERS().contains(u'_'));
    // Returns 1 when any character of the set occurs in the string and 0 otherwise; spaces and
    // digits pass.
    EXPECT_EQ(STRINGCONTAINSCHARACTERS("Kitchen 2", GETSYMBOLNAMEINVALIDCHARACTERS()), 0);
    EXPECT_EQ(STRINGCONTAINSCHARACTERS("a/b", GETSYMBOLNAMEINVALIDCHARACTERS()), 1);
}

TEST(FigureTests, TextBoxPartsWallsAndWires)
{
    // Fields are separated by 0x7F, and field 1 alone decides the result. The four part names map
    // to 1 to 4 whatever follows them. Lower case and an empty string give 0.
    const QChar d(0x7F);
    EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(QStringLiteral("TEXTBOX PRIMARY") + d + "12" + d), 1);
    EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(QStringLiteral("TEXTBOX SECONDARY") + d + "1A"), 2);
    EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(QStringLiteral("TEXTBOX BOUNDRY") + d + d + d), 3);
    EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(QStringLiteral("TEXTBOX BACKGROUND") + d + d + d + "1" + d), 4);
    EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(QString(d) + "TEXTBOX PRIMARY"), 0); // field 1 decides
    EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(QStringLiteral("textbox primary")), 0);
    EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(QString()), 0);

    // The leading fields must read 1, 1, 1, the wall kind covered in the wall-snap test. A third
    // field of 2 or 1.5, fewer than three fields, or an empty string is not a wall.
    EXPECT_EQ(ISOBJECTAWALL("1,1,1,1,1,0,1,0,0.5,0,6,120,Stud Wall,Walls,0,,Kitchen,0,"), 1);
    EXPECT_EQ(ISOBJECTAWALL("1,1,2,1"), 0);
    EXPECT_EQ(ISOBJECTAWALL("1,1,1.5"), 0);
    EXPECT_EQ(ISOBJECTAWALL("1,1"), 0);
    EXPECT_EQ(ISOBJECTAWALL(""), 0);

    // These cases accept item 254 and the negative item codes -12 and -14 with a non-zero last
    // field. They refuse -11 with 0, and ordinary item 2.
    EXPECT_EQ(ISOBJECTAWIRE("1,4,254,1"), 1);
    EXPECT_EQ(ISOBJECTAWIRE("1,4,-12,1"), 1);
    EXPECT_EQ(ISOBJECTAWIRE("1,5,-14,3"), 1);
    EXPECT_EQ(ISOBJECTAWIRE("1,4,-11,0"), 0);
    EXPECT_EQ(ISOBJECTAWIRE("1,4,2,0"), 0);
    EXPECT_EQ(ISOBJECTAWIRE(""), 0);
}

TEST(ExportNames, BaseCategoryAndPage)
{
    // The result is base name, "_", a word for the category, then the page number. Category 1 is
    // "Floorplan", 2 "Document", 4 "Estimate" and 6 "Label", and an unknown one such as 9 gives
    // "Page". An empty base drops the base and the underscore.
    EXPECT_EQ(GETEXPORTFILENAME("Kitchen", 1, 1), "Kitchen_Floorplan1");
    EXPECT_EQ(GETEXPORTFILENAME("Kitchen", 4, 12), "Kitchen_Estimate12");
    EXPECT_EQ(GETEXPORTFILENAME("", 6, 2), "Label2");
    EXPECT_EQ(GETEXPORTFILENAME("Job", 9, 1), "Job_Page1");
    // A base name can never lead out of the export folder.
    EXPECT_EQ(GETEXPORTFILENAME("../../etc/x", 1, 1), "_.._etc_x_Floorplan1");
    // The backslash and the colon each become "_".
    EXPECT_EQ(GETEXPORTFILENAME("a\\b:c", 2, 1), "a_b_c_Document1");
}

TEST(PaperTable, FixedSlotsAndTheCustomSlot)
{
    // Resets the paper table. The custom slot is edited below, so starting from a reset keeps
    // earlier tests from changing what this one reads.
    INITIALIZEDLL();
    // 40 is the highest slot and also the custom one, so the valid indexes run from 0 to 40.
    EXPECT_EQ(GETUBPAPERINFOARRAY(), 40);
    EXPECT_EQ(GETPAPERINFONAME(0), "Letter");
    EXPECT_EQ(GETPAPERINFOWIDTH(0, 1), 8.5);
    EXPECT_EQ(GETPAPERINFOHEIGHT(0, 1), 11);
    // The second argument is the orientation: 1 is portrait and 2 swaps width and height.
    EXPECT_EQ(GETPAPERINFOWIDTH(0, 2), 11); // landscape exchanges the sides
    EXPECT_EQ(GETPAPERINFOHEIGHT(0, 2), 8.5);
    EXPECT_EQ(GETPAPERINFONAME(2), "Ledger");
    EXPECT_EQ(GETPAPERINFOWIDTH(2, 1), 11);
    EXPECT_EQ(GETPAPERINFOHEIGHT(2, 1), 17);
    EXPECT_EQ(GETPAPERINFONAME(16), "A4");
    EXPECT_EQ(GETPAPERINFOWIDTH(16, 1), 8.27);
    EXPECT_EQ(GETPAPERINFOHEIGHT(16, 1), 11.69);
    EXPECT_EQ(GETPAPERINFONAME(20), "B0");
    EXPECT_EQ(GETPAPERINFOHEIGHT(20, 1), 57.32);
    EXPECT_EQ(GETPAPERINFONAME(26), "B6");
    // Only slots 0 to 26 hold fixed sizes. Slots 27 to 39 are empty, with a width of 0, and the
    // indexes 41 and -1 lie outside the table.
    EXPECT_EQ(GETPAPERINFONAME(27), "");
    EXPECT_EQ(GETPAPERINFONAME(39), "");
    EXPECT_EQ(GETPAPERINFOWIDTH(39, 1), 0);
    EXPECT_EQ(GETPAPERINFONAME(41), "");
    EXPECT_EQ(GETPAPERINFONAME(-1), "");
    EXPECT_EQ(GETPAPERINFOTOPMARGIN(5), 0.5);
    EXPECT_EQ(GETPAPERINFORIGHTMARGIN(16), 0.5);

    // Name lookup ignores surrounding spaces and case, and an unknown name gives -1.
    EXPECT_EQ(GETPAPERINDEXFROMPAPERNAME(" ledger "), 2);
    EXPECT_EQ(GETPAPERINDEXFROMPAPERNAME("A4"), 16);
    EXPECT_EQ(GETPAPERINDEXFROMPAPERNAME("Custom"), 40);
    EXPECT_EQ(GETPAPERINDEXFROMPAPERNAME("Tabloid"), -1);
    EXPECT_EQ(GETPAPERINDEXFROMPAPERNAME(""), -1);
    // The first argument is the unit: 0 for inches, and 1 for millimetres, where 210 by 297 finds
    // A4. Either orientation matches, so 17 by 11 finds Ledger. A size close to a paper but not
    // equal to it, such as 9 by 12, gives -1.
    EXPECT_EQ(GETPAPERINDEXFROMPAPERSIZE(0, 8.5, 11), 0);
    EXPECT_EQ(GETPAPERINDEXFROMPAPERSIZE(0, 17, 11), 2);
    EXPECT_EQ(GETPAPERINDEXFROMPAPERSIZE(1, 210, 297), 16);
    EXPECT_EQ(GETPAPERINDEXFROMPAPERSIZE(1, 297, 210), 16);
    EXPECT_EQ(GETPAPERINDEXFROMPAPERSIZE(0, 9, 12), -1);
    EXPECT_EQ(GETPAPERINDEXFROMPAPERSIZE(0, 0, 0), -1);

    EXPECT_EQ(GETPAPERINFONAME(40), "Custom");
    EXPECT_EQ(GETPAPERINFOWIDTH(40, 1), 8.5);
    // Only the custom slot takes new values. Each setter returns 0 on success.
    EXPECT_EQ(SETPAPERINFOWIDTH(40, 9), 0);
    EXPECT_EQ(SETPAPERINFOHEIGHT(40, 13), 0);
    EXPECT_EQ(SETPAPERINFOLEFTMARGIN(40, 0.25), 0);
    EXPECT_EQ(SETPAPERINFOTOPMARGIN(40, 0), 0);
    EXPECT_EQ(GETPAPERINFOWIDTH(40, 2), 13);
    EXPECT_EQ(GETPAPERINFOLEFTMARGIN(40), 0.25);
    EXPECT_EQ(GETPAPERINFOTOPMARGIN(40), 0);
    // After the edit the custom slot's 9 by 13 inches is found by size, like the fixed slots.
    EXPECT_EQ(GETPAPERINDEXFROMPAPERSIZE(0, 9, 13), 40);
    // Fixed slots and bad values are refused; nothing changes.
    EXPECT_EQ(SETPAPERINFOWIDTH(0, 20), -1);
    EXPECT_EQ(SETPAPERINFOWIDTH(40, 0), -1);
    EXPECT_EQ(SETPAPERINFORIGHTMARGIN(40, -1), -1);
    EXPECT_EQ(SETPAPERINFOBOTTOMMARGIN(40, NAN), -1);
    EXPECT_EQ(GETPAPERINFOWIDTH(0, 1), 8.5);
    EXPECT_EQ(GETPAPERINFOWIDTH(40, 1), 9);
    // A second reset brings the custom width back to 8.5, so edits last only until INITIALIZEDLL
    // runs again.
    INITIALIZEDLL();
    EXPECT_EQ(GETPAPERINFOWIDTH(40, 1), 8.5);
}

TEST(Folders, SpecialFoldersFollowTheUsersHome)
{
    testsupport::ScopedHome home;
    const QString data = GETSPECIALFOLDERLOCATION(SpecialFolder::UserAppData);
    ASSERT_FALSE(data.isEmpty());
    // Every folder below is checked against the home held by ScopedHome for the whole test.
    EXPECT_TRUE(data.startsWith(home.path())) << data.toStdString();
    // Common app data with CreateFlag resolves to the same folder as the user's own, and the
    // folder exists afterwards.
    EXPECT_EQ(GETSPECIALFOLDERLOCATION(SpecialFolder::CommonAppData | SpecialFolder::CreateFlag),
              data);
    EXPECT_TRUE(QDir(data).exists());
    const QString documents =
        GETSPECIALFOLDERLOCATION(SpecialFolder::UserDocuments | SpecialFolder::CreateFlag);
    EXPECT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    EXPECT_TRUE(QDir(documents).exists());
    // Common documents resolves to the user's documents folder, which is returned without a
    // trailing slash.
    EXPECT_EQ(GETSPECIALFOLDERLOCATION(SpecialFolder::CommonDocuments), documents);
    EXPECT_FALSE(documents.endsWith(u'/'));
    EXPECT_EQ(GETSPECIALFOLDERLOCATION(0x25), ""); // no system folder here
}

TEST(Paths, FileNameFolderAndDrive)
{
    struct Case
    {
        // Folder keeps its trailing separator, and File is whatever follows the last separator.
        const char *Path, *Folder, *File;
    } cases[] = {
        {"/home/u/Plans/Kitchen.vdf", "/home/u/Plans/", "Kitchen.vdf"},
        {"Kitchen.vdf", "", "Kitchen.vdf"},
        {"/home/u/Plans/", "/home/u/Plans/", ""},
        {"C:\\Data\\x.vdf", "C:\\Data\\", "x.vdf"}, // a stored old path still splits
        {"", "", ""},
        {"/", "/", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GETDIRECTORYFROMPATH(c.Path), c.Folder) << c.Path;
        EXPECT_EQ(GETFILENAMEFROMPATH(c.Path), c.File) << c.Path;
        // The drive part is always empty, even for the stored backslash path, so drive plus folder
        // plus file rebuilds each path exactly, including "" and "/".
        EXPECT_EQ(GETDRIVEFROMPATH(c.Path), "");
        EXPECT_EQ(GETDRIVEFROMPATH(c.Path) + GETDIRECTORYFROMPATH(c.Path) +
                      GETFILENAMEFROMPATH(c.Path),
                  c.Path);
    }
}

TEST(InputState, HeldKeysRegistry)
{
    // Clears keys left held by an earlier test before reading any state.
    ReleaseAllHeldKeys();
    EXPECT_EQ(GETKEYSTATE(85), 0);
    SetHeldKey(VirtualKeyFromQtKey(Qt::Key_U), true);
    // VirtualKeyFromQtKey(Qt::Key_U) gives 85. GETKEYSTATE reports 1 while that code is held
    // through SetHeldKey.
    EXPECT_EQ(GETKEYSTATE(85), 1);
    SetHeldKey(VirtualKeyFromQtKey(Qt::Key_Shift), true);
    EXPECT_EQ(GETKEYSTATE(16), 1);
    // Releasing 85 affects only that key; shift stays held until ReleaseAllHeldKeys.
    SetHeldKey(85, false);
    EXPECT_EQ(GETKEYSTATE(85), 0);
    ReleaseAllHeldKeys();
    EXPECT_EQ(GETKEYSTATE(16), 0);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Control), 17);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Left), 37);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Down), 40);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_A), 65);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Z), 90);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Space), 32);
    // A Qt key without a virtual code maps to 0.
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_unknown), 0);
    EXPECT_EQ(GETMOUSEBUTTON(0), 0); // no button is down in a test run
    EXPECT_EQ(GETMOUSEBUTTON(1), 0);
}

} // namespace
