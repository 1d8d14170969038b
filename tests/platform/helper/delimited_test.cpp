// Delimited fields, text sets, Long arrays, record ids and bits.
#include "platform/helper/klvdll.h"
#include "qstringprint.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Single-character delimiters outside printable ASCII, used below for the record-delimiter and
// field-count cases.
const QString Comma = QStringLiteral(",");
const QString Sep127 = QString(QChar(0x7F));
const QString Sep255 = QString(QChar(0xFF));

// Fields count from 1: a position below 1 or past the last field, an empty field, or a field with
// no leading number reads 0. Reading skips leading blanks and stops at the first character that
// cannot continue the number, so "12.5abc" gives 12.5 and "4e,2" gives 4 because the exponent has
// no digits.
TEST(DelimitedFields, ValueByPositionReadsTheLeadingNumber)
{
    struct Case
    {
        const char *Text;
        int32_t Position;
        double Expected;
    } cases[] = {
        {"1,2,3", 2, 2},
        {"1,2,3", 4, 0},
        {"1,,3", 2, 0},
        {"", 1, 0},
        {"a,b", 1, 0},
        {"12.5abc", 1, 12.5},
        {" -3.25 ,x", 1, -3.25},
        {"1e3,2", 1, 1000},
        {"4e,2", 1, 4},
        {".5", 1, 0.5},
        {"1,2", 0, 0},
        {"1,2", -1, 0},
        {"7,-254,1", 2, -254},
        {"+8", 1, 8},
        // Whole numbers read directly, and where the direct reading hands over.
        {"12abc", 1, 12},
        {" 42 ,1", 1, 42},
        {"1,2,-", 3, 0},
        {"-,1", 1, 0},
        {"123456789012345", 1, 123456789012345.0},
        {"12345678901234567", 1, 12345678901234567.0},
        {"3e2", 1, 300},
        {"3.", 1, 3},
        {"1,2,3,", 4, 0},
        {"1,2,3,", 5, 0},
    };
    // Every case uses a comma; the trace names the text and field that failed.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GETVALUEFROMSTRINGBYPOSITION(QString::fromUtf8(c.Text), c.Position, Comma),
                         c.Expected)
            << c.Text << " field " << c.Position;
    // Multi-character and record delimiters.
    EXPECT_DOUBLE_EQ(GETVALUEFROMSTRINGBYPOSITION(QStringLiteral("1<>22<>333"), 3, "<>"), 333);
    EXPECT_DOUBLE_EQ(GETVALUEFROMSTRINGBYPOSITION("5" + Sep255 + "6", 2, Sep255), 6);
}

// Empty parts are dropped rather than leaving doubled delimiters, so "a", "", "c" joins to "a,c",
// and a call with no parts gives empty text.
TEST(DelimitedFields, CreateJoinsTheNonEmptyParts)
{
    EXPECT_EQ(CREATEDELIMITEDSTRING(Comma, "255", "128", "0"), "255,128,0");
    EXPECT_EQ(CREATEDELIMITEDSTRING(Comma, "1", "0", "0", "3", "2"), "1,0,0,3,2");
    EXPECT_EQ(CREATEDELIMITEDSTRING(Comma, "4", ""), "4");
    EXPECT_EQ(CREATEDELIMITEDSTRING(";", "", "12"), "12"); // appending to an empty list
    EXPECT_EQ(CREATEDELIMITEDSTRING(";", "3;4", "12"), "3;4;12");
    EXPECT_EQ(CREATEDELIMITEDSTRING(Comma, "a", "", "c"), "a,c");
    EXPECT_EQ(CREATEDELIMITEDSTRING(Comma), "");
    EXPECT_EQ(CREATEDELIMITEDSTRING(Comma, "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"),
              "1,2,3,4,5,6,7,8,9,10");
}

// Unlike the join above, an empty item is kept: "h1" plus "" gives "h1,". Only an empty list gets
// the item with no delimiter before it.
TEST(DelimitedFields, AddAppendsOneItem)
{
    EXPECT_EQ(ADDTODELIMITEDSTRING("", "h1", Comma), "h1");
    EXPECT_EQ(ADDTODELIMITEDSTRING("h1", "h2", Comma), "h1,h2");
    EXPECT_EQ(ADDTODELIMITEDSTRING("h1", "", Comma), "h1,");
}

// A non-empty text has one more field than it has delimiters, so a trailing delimiter adds an
// empty field ("a,b," has 3). An empty delimiter leaves the whole text as one field.
TEST(DelimitedFields, ParseCountCountsFields)
{
    EXPECT_EQ(PARSECOUNTDLL("", Comma), 0); // so that a field can be set in an empty text
    EXPECT_EQ(PARSECOUNTDLL("a", Comma), 1);
    EXPECT_EQ(PARSECOUNTDLL("a,b", Comma), 2);
    EXPECT_EQ(PARSECOUNTDLL("a,b,", Comma), 3);
    EXPECT_EQ(PARSECOUNTDLL(",", Comma), 2);
    EXPECT_EQ(PARSECOUNTDLL("TEXTBOX PRIMARY" + Sep127 + Sep127, Sep127), 3);
    EXPECT_EQ(PARSECOUNTDLL("a,b", ""), 1);
}

// The result is the 1-based position of the first whole element equal to the text, or 0 when none
// matches. A fourth argument of 1 compares without case. A fifth argument of 1 lets "Bath" match "
// Bath" in "Kitchen ; Bath".
TEST(DelimitedFields, StringInDelimitedStringGivesThePosition)
{
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("3;12;7", "12", ";"), 2);
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("3;12;7", "1", ";"), 0); // whole elements only
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("3;12;12", "12", ";"), 2);
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("", "", ";"), 0);
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("a;;b", "", ";"), 2);
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("Kitchen;Bath", "kitchen", ";"), 0);
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("Kitchen;Bath", "kitchen", ";", 1), 1);
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("Kitchen ; Bath", "Bath", ";", 0, 1), 2);
}

// The character test gives 1 when any character of the set appears in the text. The strip cuts the
// text at its first NUL, dropping what follows it.
TEST(Texts, ContainsStripAndTheTemporarySet)
{
    EXPECT_EQ(STRINGCONTAINSCHARACTERS("Main,Panel", ",;"), 1);
    EXPECT_EQ(STRINGCONTAINSCHARACTERS("Main Panel", ",;"), 0);
    EXPECT_EQ(STRINGCONTAINSCHARACTERS("abc", ""), 0);
    EXPECT_EQ(STRIPNULL(QStringLiteral("C:\\a...") + QChar(0) + "   "), "C:\\a...");
    EXPECT_EQ(STRIPNULL("no nul"), "no nul");

    // The temporary set is shared state, so it is emptied first with -1. Here -2 gives the count,
    // 1 adds an item (a duplicate "1A" is not added twice, so the count is 2), and 0 looks an item
    // up by exact case. 2 removes an item, giving 1. INITIALIZEDLL empties the set as well.
    ACCESSTEMPSTRINGARRAY(-1, {});
    EXPECT_EQ(ACCESSTEMPSTRINGARRAY(-2, {}), 0);
    ACCESSTEMPSTRINGARRAY(1, "1A");
    ACCESSTEMPSTRINGARRAY(1, "2B");
    ACCESSTEMPSTRINGARRAY(1, "1A");
    EXPECT_EQ(ACCESSTEMPSTRINGARRAY(-2, {}), 2);
    EXPECT_GT(ACCESSTEMPSTRINGARRAY(0, "2B"), 0);
    EXPECT_EQ(ACCESSTEMPSTRINGARRAY(0, "2b"), 0);
    EXPECT_EQ(ACCESSTEMPSTRINGARRAY(2, "2B"), 1);
    EXPECT_EQ(ACCESSTEMPSTRINGARRAY(0, "2B"), 0);
    INITIALIZEDLL();
    EXPECT_EQ(ACCESSTEMPSTRINGARRAY(-2, {}), 0);
}

// The last two arguments are the last and first index searched, both inclusive. The result is the
// index found or -1. Bounds 0..3 find 4 at index 1, and bounds 1..3 find 9 at index 3. A last
// index of -1 or a null array finds nothing.
TEST(LongArrays, ValueInArrayGivesItsIndex)
{
    const int32_t marked[] = {0, 4, 9, 4};
    EXPECT_EQ(ISVALUEINLONGARRAY(4, marked, 3, 0), 1);
    EXPECT_EQ(ISVALUEINLONGARRAY(5, marked, 3, 0), -1);
    EXPECT_EQ(ISVALUEINLONGARRAY(9, marked, 3, 1), 3);   // array counted from 1
    EXPECT_EQ(ISVALUEINLONGARRAY(0, marked, -1, 0), -1); // empty array
    EXPECT_EQ(ISVALUEINLONGARRAY(0, nullptr, 3, 0), -1);
    const std::vector<int32_t> kinds{254, 10101};
    EXPECT_EQ(ISVALUEINLONGARRAY(10101, kinds), 1);
    EXPECT_EQ(ISVALUEINLONGARRAY(1, kinds), -1);
}

// The largest id plus one: {5, 2, 9} gives 10. With no ids, or only negative ones, it gives 1.
// When the largest is INT32_MAX, adding one would overflow, and 3, the smallest unused positive
// id, comes back instead.
TEST(LongArrays, UniqueRecordIdIsPositiveAndUnused)
{
    const int32_t ids[] = {0, 5, 2, 9};
    EXPECT_EQ(GETUNIQUERECORDID(ids, 3), 10);
    const int32_t none[] = {0};
    EXPECT_EQ(GETUNIQUERECORDID(none, 0), 1);
    const int32_t negative[] = {0, -4};
    EXPECT_EQ(GETUNIQUERECORDID(negative, 1), 1);
    const std::vector<int32_t> full{0, 1, 2, 2147483647};
    EXPECT_EQ(GETUNIQUERECORDID(full), 3);
}

// Bits are numbered 0..31. Setting 0, 9 and 31 gives 0x80000201, which is negative. A second
// argument of 0 counts all three set bits, while 20 leaves bit 31 uncounted and gives 2. Clearing
// bits 31 and 0 leaves only bit 9, which is 512.
TEST(Bits, SetClearExamineAndCount)
{
    int32_t v = 0;
    SETBIT(v, 0);
    SETBIT(v, 9);
    SETBIT(v, 31);
    EXPECT_EQ(EXAMINEBIT(v, 9), 1);
    EXPECT_EQ(EXAMINEBIT(v, 31), 1);
    EXPECT_EQ(EXAMINEBIT(v, 8), 0);
    EXPECT_LT(v, 0); // bit 31 is the sign
    EXPECT_EQ(GETTOTALBITSSET(v, 0), 3);
    EXPECT_EQ(GETTOTALBITSSET(v, 20), 2);
    CLEARBIT(v, 31);
    CLEARBIT(v, 0);
    EXPECT_EQ(v, 512);
    // Bit numbers outside 0..31 change nothing and read 0.
    SETBIT(v, 32);
    SETBIT(v, -1);
    CLEARBIT(v, 40);
    EXPECT_EQ(v, 512);
    EXPECT_EQ(EXAMINEBIT(-1, 32), 0);
    EXPECT_EQ(GETTOTALBITSSET(-1, 0), 32);
    EXPECT_EQ(GETTOTALBITSSET(0, 0), 0);
}

// The first bit search looks for the lowest set bit within the given bounds, giving -1 if there is
// none. The bounds -5 and 99 still find bit 31. Bits shifted past 31 are lost, so 3 << 31 keeps
// only the top bit and a shift of 32 gives 0. A negative count shifts right and fills with zeros:
// 0xFFFFFFF0 shifted right by 4 is 0x0FFFFFFF.
TEST(Bits, FirstBitAndShift)
{
    EXPECT_EQ(GETFIRSTBITSET(0b101000, 0, 31), 3);
    EXPECT_EQ(GETFIRSTBITSET(0b101000, 4, 31), 5);
    EXPECT_EQ(GETFIRSTBITSET(0b101000, 6, 31), -1);
    EXPECT_EQ(GETFIRSTBITSET(int32_t(0x80000000u), -5, 99), 31);
    EXPECT_EQ(SHIFTBITSLEFT(1, 4), 16);
    EXPECT_EQ(SHIFTBITSLEFT(1, 31), int32_t(0x80000000u));
    EXPECT_EQ(SHIFTBITSLEFT(3, 31), int32_t(0x80000000u));
    EXPECT_EQ(SHIFTBITSLEFT(1, 32), 0);
    EXPECT_EQ(SHIFTBITSLEFT(-16, -4), 0x0FFFFFFF);
}

} // namespace
