// Tests of the figure Label and url records: fields of each kind, user texts, kind codes.
#include "canvas/figurerecords.h"
#include "document/projectdocument.h"
#include "platform/engine/document.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Del separates the eight url fields: an empty drawn-figure url is eight of them, and it is
// stripped from any text a user types into a label or url field.
const QChar Del(0x7F);
// Ff is one of the characters both RecordSafeText and UrlSafeText remove from typed text.
const QChar Ff(0xFF);

// Makes a Line figure that belongs to no document, so a test can write its label and url directly.
std::unique_ptr<engine::Figure> newLine()
{
    return engine::CreateFigure(engine::ObjectKind::Line);
}

} // namespace

TEST(FigureRecords, ADrawnFigureStartsWithTheToolsLabelAndEightUrlSeparators)
{
    DrawnFigureLabel v;
    v.MainCategory = 1;
    v.SubCategory = 1;
    v.ToolCode = 1;
    v.InteractType = 2;
    v.ScaleReference = 1;
    v.HatchScalePercent = 25;
    v.LibraryText = QStringLiteral("X");
    v.NodeText = QStringLiteral(" Walls ");
    // Fields are joined with commas and the label ends with one: LibraryText lands in field 16,
    // NodeText " Walls " is trimmed to "Walls" in field 17, and HatchScalePercent 25 is field 18.
    EXPECT_EQ(BuildDrawnFigureLabel(v), QStringLiteral("1,1,-1,0,2,1,1,0,0,0,0,1,,,0,X,Walls,25,"));
    EXPECT_EQ(BuildDrawnFigureUrl(), QString(8, Del));
    v.ToolCode = 14;
    // GetWireVariant reads the variant back out of the built text, so a change to ToolCode alone
    // must reach the label for it to read as Sweeping.
    EXPECT_EQ(GetWireVariant(BuildDrawnFigureLabel(v)), WireVariant::Sweeping);
}

TEST(FigureRecords, FieldsOfEachKindRoundTripThroughSaveAndOpen)
{
    engine::Document doc;
    struct Case
    {
        QString label;  // as a writer builds it
        int32_t field;  // field then set on its own
        QString value;  // value typed or given
        QString stored; // what the field then reads
    } cases[] = {
        {QStringLiteral("1,4,-13,2,1,1,1,0,0,0,0,1,,,0,Wire,Kitchen 1,0,"), 17,
         QStringLiteral("Kitchen, north wall"), QStringLiteral("Kitchen north wall")},
        {QStringLiteral("1,4,254,2,1,1,1,0,0,0,0,1,,,0,,A,0,"), 20, QStringLiteral("2;5"),
         QStringLiteral("2;5")},
        {QStringLiteral("1,2,10101,0,0,0,0,3,0,0,0,0,Panel,Main,0,,,0,"), 13,
         QStringLiteral("Panel ") + Ff + QStringLiteral("A") + Del + QStringLiteral(";B"),
         QStringLiteral("Panel AB")},
        {QStringLiteral("2,0,10201,0,0,0,0,0,0,0,0,0,Logo,,0,,,0,"), 14,
         QStringLiteral("Graphics, misc"), QStringLiteral("Graphics misc")},
        {QStringLiteral("1,3,12,0,0,0,0,0,1.5707963267948966,100,0,0,Sink,Plumbing,3,,,1,"), 9,
         QStringLiteral("0.5"), QStringLiteral("0.5")},
    };
    // Each figure's handle is kept so the same figure can be found again in the reopened document.
    std::vector<QString> handles;
    for (const Case &c : cases) {
        auto f = newLine();
        f->setLabel(c.label);
        // Each url starts as eight empty fields, so setting field 4 later adds no separators.
        f->setUrl(QString(8, Del));
        // The value is cleaned per field. Field 17 loses the comma ("Kitchen north wall"), field
        // 13 loses Ff, Del and the semicolon ("Panel AB"), but field 20 keeps "2;5" as given.
        SetLabelField(*f, c.field, c.value);
        // The url field keeps the comma and loses only the typed Del.
        SetUrlField(*f, 4, QStringLiteral("Text, as typed ") + Del + QStringLiteral("here"));
        handles.push_back(doc.AddFigure(std::move(f))->handle());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.vdf"));
    // The checks run on a saved and reopened copy, so they see what the file stores rather than
    // the in-memory figures.
    ASSERT_TRUE(doc.Save(path).ok());
    engine::Document reopened;
    ASSERT_TRUE(reopened.Open(path).ok());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const engine::Figure *f = reopened.FindFromHandle(handles[i]);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(GetLabelField(*f, cases[i].field), cases[i].stored) << i;
        // The other fields keep their text; only a field beyond the end adds separators.
        const QStringList before = cases[i].label.split(',');
        const QStringList after = f->Label().split(',');
        // Example: the first label splits into 19 parts because of its trailing comma. Setting
        // field 17 keeps 19 parts, while setting field 20 makes max(19, 20) = 20.
        ASSERT_EQ(after.size(), std::max<qsizetype>(before.size(), cases[i].field)) << i;
        for (int n = 0; n < before.size(); ++n) {
            // n counts from 0 and fields from 1, so n + 1 skips only the field that was set.
            if (n + 1 != cases[i].field) {
                EXPECT_EQ(after[n], before[n]) << i << " field " << n + 1;
            }
        }
        // A url keeps commas but never its own separator.
        EXPECT_EQ(GetUrlField(*f, 4), QStringLiteral("Text, as typed here"));
        // Still exactly eight Del after the round trip: the one typed into field 4 was dropped and
        // none were added.
        EXPECT_EQ(f->url().count(Del), 8);
    }
}

TEST(FigureRecords, SettingALaterFieldAppendsSeparatorsOnly)
{
    auto f = newLine();
    f->setLabel(QStringLiteral("1,4,254,2,1,1,1,0,0,0,0,1,,,5,,Circuit A,0"));
    // The label has 18 parts and no trailing comma. AdditionalQuantities is field 20, so one empty
    // field 19 and then "3" are appended, and nothing else changes.
    SetLabelField(*f, LabelField::AdditionalQuantities, QStringLiteral("3"));
    EXPECT_EQ(f->Label(), QStringLiteral("1,4,254,2,1,1,1,0,0,0,0,1,,,5,,Circuit A,0,,3"));
    SetLabelField(*f, LabelField::Angle, 0.25);
    // The numeric setter and getter return the double exactly: 0.25 in, 0.25 out.
    EXPECT_EQ(GetLabelValue(*f, LabelField::Angle), 0.25);
    SetUrlField(*f, 3, 2.5);
    // On an empty url, field 3 is preceded by two Del and followed by none, unlike a built label,
    // which ends with a comma.
    EXPECT_EQ(f->url(), QString(Del) + Del + QStringLiteral("2.5"));
    EXPECT_EQ(GetUrlValue(*f, 3), 2.5);
}

TEST(FigureRecords, RecordSafeTextDropsEverySeparator)
{
    const QString typed =
        QStringLiteral("a,b;c") + Del + QChar(0x81) + QChar(0x8D) + Ff + QStringLiteral("d");
    // RecordSafeText drops commas, semicolons, Del and the 0x81, 0x8D and Ff characters.
    // UrlSafeText drops the same control characters but keeps commas and semicolons.
    EXPECT_EQ(RecordSafeText(typed), QStringLiteral("abcd"));
    EXPECT_EQ(UrlSafeText(typed), QStringLiteral("a,b;cd"));
    // BuildRecord cleans each field ("x,y" becomes "xy") and writes the delimiter after every
    // field, including the last.
    EXPECT_EQ(BuildRecord({QStringLiteral("1"), QStringLiteral("x,y")}, LabelDelimiter),
              QStringLiteral("1,xy,"));
}

TEST(FigureRecords, KindsByLabel)
{
    struct Case
    {
        const char *label;
        FigureKindClass kind;
        int32_t variant;
    } cases[] = {
        {"1,4,-13,0,", FigureKindClass::Wire, WireVariant::Straight}, // not finished yet
        {"1,4,-12,1,", FigureKindClass::Wire, WireVariant::Curved},
        {"1,4,254,3,", FigureKindClass::Wire, WireVariant::Sweeping},
        {"1,0,-1,0,", FigureKindClass::DrawingTool, 0},
        {"1,1,1,1,", FigureKindClass::StudWallOutline, 0},
        {"1,2,1,0,", FigureKindClass::Symbol, 0},
        {"1,2,10101,0,", FigureKindClass::SmartBlock, 0},
        {"2,0,10201,0,", FigureKindClass::GraphicObject, 0},
        {"", FigureKindClass::None, 0},
        {"1,2,,", FigureKindClass::None, 0},
    };
    for (const Case &c : cases) {
        // An empty label, or one whose third field is empty ("1,2,,"), is None. "1,2,1" is a
        // Symbol while "1,2,10101" is a SmartBlock.
        EXPECT_EQ(ClassifyFigureKind(QString::fromLatin1(c.label)), c.kind) << c.label;
        // Every kind other than Wire gives variant 0.
        EXPECT_EQ(GetWireVariant(QString::fromLatin1(c.label)), c.variant) << c.label;
    }
}

TEST(FigureRecords, RulersAndSmartBlockInfo)
{
    auto f = newLine();
    f->setLabel(QStringLiteral("7,0"));
    // "7,0" has only two fields and is not a ruler; "7,0,0" has three and is.
    EXPECT_FALSE(IsRulerFigure(*f));
    f->setLabel(QStringLiteral("7,0,0"));
    EXPECT_TRUE(IsRulerFigure(*f));

    QString t1 = QStringLiteral("old"), t2 = QStringLiteral("old");
    // The ruler label is not a smart block, so the call returns 0 and empties both texts even
    // though they held "old".
    EXPECT_EQ(GetSmartBlockItemInfo(*f, t1, t2), 0);
    EXPECT_TRUE(t1.isEmpty() && t2.isEmpty());
    f->setLabel(QStringLiteral("1,2,10101,0,0,0,0,42,0,0,0,0,Panel,Main,0,"));
    // The item number comes from field 8 (42), and the two texts come from fields 13 and 14.
    EXPECT_EQ(GetSmartBlockItemInfo(*f, t1, t2), 42);
    EXPECT_EQ(t1, QStringLiteral("Panel"));
    EXPECT_EQ(t2, QStringLiteral("Main"));
}
