// Tests of the document property store: lookup, typed reads and writes, fields and totals.
#include "document/propertystore.h"
#include "documenttestutil.h"
#include "platform/engine/figures.h"

#include <gtest/gtest.h>

using engine::Document;
using engine::Figure;
namespace GroupCode = engine::GroupCode;

namespace {

// Single-character delimiter for the field-indexed reads and writes below; the test values are
// built by joining with it, so a comma inside a value stays part of one field.
const QString Sep = QString(QChar(0xFF));

// Adds a rectangle with the given layer name and label and returns the pointer AddFigure hands
// back, which the lookup tests compare against GetMainPropertyObject's result.
Figure *addLabelled(Document &doc, const QString &layer, const QString &label)
{
    auto f = engine::CreateFigure(engine::ObjectKind::Rect);
    f->setLayerName(layer);
    f->setLabel(label);
    return doc.AddFigure(std::move(f));
}

} // namespace

// The lookup matches a trimmed, upper-cased label, but only on a layer named exactly "PROPERTIES":
// a lower-case "properties" layer and layer "0" do not count.
TEST(PropertyStore, LookupTrimsAndUpperCasesTheIdAndWantsTheExactLayer)
{
    Document doc;
    addLabelled(doc, QStringLiteral("properties"), QStringLiteral("VERSIONINFOPROPERTIES"));
    addLabelled(doc, QStringLiteral("0"), QStringLiteral("VERSIONINFOPROPERTIES"));
    // Both candidates so far sit on the wrong layers, so the lookup gives null even though their
    // labels match once upper-cased.
    EXPECT_EQ(GetMainPropertyObject(doc, QStringLiteral("  versioninfoproperties ")), nullptr);

    Figure *first =
        addLabelled(doc, QStringLiteral("PROPERTIES"), QStringLiteral(" VersionInfoProperties"));
    addLabelled(doc, QStringLiteral("PROPERTIES"), QStringLiteral("VERSIONINFOPROPERTIES"));
    // Two objects now match; the earlier-added one with the leading space and mixed case is
    // returned, so the first match in figure order wins.
    EXPECT_EQ(GetMainPropertyObject(doc, QStringLiteral("  versioninfoproperties ")), first);
    EXPECT_EQ(GetMainPropertyObject(doc, QStringLiteral("NOSUCHPROPERTIES")), nullptr);
    // Lookups leave no selections behind.
    EXPECT_EQ(doc.Selections().count(), 0);
}

TEST(PropertyStore, NewPropertiesTakeTheGroupCodeOfTheirFirstValue)
{
    Document doc;
    Figure *object = CreatePropertyObject(doc, QStringLiteral("TESTPROPERTIES"));
    // Each case writes one new property and names the group code it must get: an int gives Int32,
    // a double Real, a short Int16, a string Text, a three-element list Point, and any value
    // written to a field other than 0 is stored as Text.
    struct Case
    {
        const char *name;
        QVariant value;
        int field;
        int code;
    } cases[] = {
        {"LONG", QVariant(int(7)), 0, GroupCode::Int32},
        {"REAL", QVariant(2.5), 0, GroupCode::Real},
        {"SHORT", QVariant::fromValue<short>(3), 0, GroupCode::Int16},
        {"TEXT", QVariant(QStringLiteral("abc")), 0, GroupCode::Text},
        {"ARRAY", QVariant(QVariantList{1, 48, 0}), 0, GroupCode::Point},
        {"FIELDED", QVariant(int(5)), 2, GroupCode::Text},
    };
    for (const Case &c : cases) {
        // The false argument turns off the running total that the later test switches on; field 0
        // writes the whole value.
        SetXpropValue(object, QString::fromLatin1(c.name), c.value, false, c.field);
        const engine::XProperty *p = object->XProperties().FindName(QString::fromLatin1(c.name));
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->groupCode(), c.code) << c.name;
    }
    // Fields count from 1 and the default delimiter is a comma: writing 5 to field 2 of a new
    // property leaves field 1 empty and gives ",5".
    EXPECT_EQ(GetXpropFromPropertyObject(object, QStringLiteral("FIELDED")).toString(),
              QStringLiteral(",5"));
    EXPECT_EQ(object->XProperties().FindName(QStringLiteral("ARRAY"))->valuePoint(),
              (engine::Point3{1, 48, 0}));

    // A text written to an integer property keeps the integer code.
    SetXpropValue(object, QStringLiteral("LONG"), QStringLiteral("2"));
    // Writing a text to an existing Int32 property keeps its code and stores the value, which
    // reads back as the integer 2.
    EXPECT_EQ(object->XProperties().FindName(QStringLiteral("LONG"))->groupCode(),
              GroupCode::Int32);
    EXPECT_EQ(GetXpropFromPropertyObject(object, QStringLiteral("LONG")).toInt(), 2);
}

TEST(PropertyStore, FieldsOfDelimitedValuesAndRunningTotals)
{
    Document doc;
    Figure *object = CreatePropertyObject(doc, QStringLiteral("CIRCUITPROPERTIES_4"));
    SetXpropValue(object, QStringLiteral("1"),
                  QString(QStringLiteral("5") + Sep + "2" + Sep + "7"));
    // With three fields "5", "2", "7", field 3 reads "7" and field 4, past the end, reads as an
    // empty string rather than failing.
    EXPECT_EQ(GetXpropFromPropertyObject(object, QStringLiteral("1"), 3, Sep).toString(),
              QStringLiteral("7"));
    EXPECT_EQ(GetXpropFromPropertyObject(object, QStringLiteral("1"), 4, Sep).toString(),
              QString());

    // Running total in field 3: 7 + 1 gives 8, while fields 1 and 2 keep their values.
    SetXpropValue(object, QStringLiteral("1"), 1, true, 3, Sep);
    EXPECT_EQ(GetXpropFromPropertyObject(object, QStringLiteral("1")).toString(),
              QStringLiteral("5") + Sep + "2" + Sep + "8");
    // A running total in a field that does not exist yet starts from 0.
    SetXpropValue(object, QStringLiteral("1"), 2, true, 5, Sep);
    // Field 5 did not exist, so the total starts from 0 and 0 + 2 gives "2".
    EXPECT_EQ(GetXpropFromPropertyObject(object, QStringLiteral("1"), 5, Sep).toString(),
              QStringLiteral("2"));

    // Totals of plain numbers; a new property simply takes the value.
    SetXpropValue(object, QStringLiteral("COUNT"), 4, true);
    // The first total created COUNT as 4; adding 3 gives 7.
    SetXpropValue(object, QStringLiteral("COUNT"), 3, true);
    EXPECT_EQ(GetXpropFromPropertyObject(object, QStringLiteral("COUNT")).toInt(), 7);
}

TEST(PropertyStore, MissingObjectsAndPropertiesReadEmptyAndWritesToNothingAreIgnored)
{
    // A null object reads as an invalid QVariant, and with a field index as an empty string.
    EXPECT_FALSE(GetXpropFromPropertyObject(nullptr, QStringLiteral("X")).isValid());
    EXPECT_EQ(GetXpropFromPropertyObject(nullptr, QStringLiteral("X"), 2).toString(), QString());
    SetXpropValue(nullptr, QStringLiteral("X"), 1); // nothing happens
    Document doc;
    Figure *object = CreatePropertyObject(doc, QStringLiteral("P"));
    // A property that was never written reads as invalid, not as an empty or zero value.
    EXPECT_FALSE(GetXpropFromPropertyObject(object, QStringLiteral("MISSING")).isValid());
}

TEST(PropertyStore, ValuesAndGroupCodesSurviveSaveAndOpen)
{
    Document doc;
    Figure *object = CreatePropertyObject(doc, QStringLiteral("SYMBOLDBINFOPROPERTIES"));
    SetXpropValue(object, QStringLiteral("LONG"), int(-12));
    SetXpropValue(object, QStringLiteral("REAL"), 0.125);
    // The comma stays inside field 1 because the delimiter is Sep, so field 2 reads "c" after
    // reopening.
    SetXpropValue(object, QStringLiteral("TEXT"), QString(QStringLiteral("a,b") + Sep + "c"));
    SetXpropValue(object, QStringLiteral("ARRAY"), QVariantList{3, 4, 0});
    auto reopened = SaveAndOpen(doc);
    // The lower-case id still finds the object because the lookup upper-cases it.
    Figure *again = GetMainPropertyObject(*reopened, QStringLiteral("symboldbinfoproperties"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetXpropFromPropertyObject(again, QStringLiteral("LONG")).toInt(), -12);
    EXPECT_DOUBLE_EQ(GetXpropFromPropertyObject(again, QStringLiteral("REAL")).toDouble(), 0.125);
    EXPECT_EQ(GetXpropFromPropertyObject(again, QStringLiteral("TEXT"), 2, Sep).toString(),
              QStringLiteral("c"));
    // Group codes survive the file round trip, so a Point stays a Point and an Int32 stays an
    // Int32.
    EXPECT_EQ(again->XProperties().FindName(QStringLiteral("ARRAY"))->groupCode(),
              GroupCode::Point);
    EXPECT_EQ(again->XProperties().FindName(QStringLiteral("LONG"))->groupCode(), GroupCode::Int32);
}

TEST(PropertyStore, IdBuilders)
{
    // Sub-category ids join the category and sub-category numbers with underscores.
    EXPECT_EQ(GetSubCategoryPropertiesId(1, 4), QStringLiteral("SUBCATEGORYPROPERTIES_1_4"));
    // Categories 1 to 6 have ids; 0 and 7 map to the empty string, as does -1 below.
    const char *ids[] = {"",
                         "FLOORPLANPROPERTIES",
                         "DOCUMENTPROPERTIES",
                         "INVOICEPROPERTIES",
                         "ESTIMATEPROPERTIES",
                         "INVENTORYPROPERTIES",
                         "LABELPROPERTIES",
                         ""};
    for (int category = 0; category <= 7; ++category)
        EXPECT_EQ(GetCategoryPropertiesId(category), QString::fromLatin1(ids[category]))
            << category;
    EXPECT_EQ(GetCategoryPropertiesId(-1), QString());
}
