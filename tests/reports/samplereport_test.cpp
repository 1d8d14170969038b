// The shipped sample project counted into its report: every line with its quantity and price,
// the totals, and the CSV file compared byte for byte with the one kept under tests/data.
#include "canvas/figurerecords.h"
#include "core/versionrecord.h"
#include "datagen/shippeddata.h"
#include "document/pagemodel.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "inventory/fieldvalues.h"
#include "inventory/projectinventory.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "reports/reportcsv.h"
#include "reports/reportpreview.h"
#include "support/testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SampleReport : public ::testing::Test
{
protected:
    // Generates the shipped data only once for the suite; every test then opens its sample project
    // from this folder, which lives until TearDownTestSuite.
    static void SetUpTestSuite()
    {
        // s_dir is a raw pointer owned by the suite: it is created here and deleted in
        // TearDownTestSuite.
        s_dir = new QTemporaryDir;
        const ErrorResult r = GenerateShippedData(
            testsupport::sourcePath(QStringLiteral("data/projects")), s_dir->path());
        // ErrorText is printed with the failure so the reason the data could not be generated
        // shows in the test output.
        ASSERT_TRUE(r.ok()) << qPrintable(r.ErrorText);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the generated folder with it; the pointer is reset so
        // nothing refers to the freed object.
        delete s_dir;
        s_dir = nullptr;
    }
    // Every test starts from the same state: the sample project opened, then its version info
    // read, then the project inventory loaded.
    void SetUp() override
    {
        // Where the sample project lands inside the generated data tree.
        const QString sample =
            s_dir->path() + QStringLiteral("/documents/Tarvik Software/Kelvane 4.0/Project "
                                           "Samples/Zazi Vorivavo colored wires.vdf");
        ASSERT_TRUE(ProjectDocument().Open(sample).ok());
        // ReadVersionInfo fills views as well; the tests use only its effect on
        // CurrentVersionInfo().
        VersionInfoPageViews views;
        ASSERT_TRUE(ReadVersionInfo(CurrentVersionInfo(), views).ok());
        ASSERT_TRUE(LoadProjectInventory().ok());
    }
    // Undoes SetUp: a new empty document, an empty inventory, and the version info put back to the
    // copy m_version took.
    void TearDown() override
    {
        ProjectDocument().New();
        ClearProjectInventory();
        CurrentVersionInfo() = m_version;
    }
    static QTemporaryDir *s_dir;
    // Member initializers run when the fixture is constructed, before SetUp, so this copy holds
    // the version info from before ReadVersionInfo changed it.
    VersionInfo m_version = CurrentVersionInfo();
};
QTemporaryDir *SampleReport::s_dir = nullptr;

} // namespace

// Counts the sample's inventory into report lines and checks each line's name, quantity and unit
// price under default cost settings; then the subtotal must equal the sum of quantity times price,
// and the total must equal the subtotal.
TEST_F(SampleReport, EveryDeviceIsCountedWithItsItems)
{
    ReportLineList lines;
    CountProjectInventory(ProjectDocument(), lines);
    // One expected report line, in the order CountProjectInventory produces them.
    struct Expected
    {
        const char *name;
        int32_t quantity;
        float unitPrice;
    };
    // Last placed device first: the access point, the two data outlets, the media panel, then
    // the power devices from the smoke alarm back to the panel.
    const Expected expected[] = {
        {"Wireless Access Point Ceiling", 1, 139},
        {"Cat 6 Cable Per Ft Blue", 175, 0.25f},
        {"RJ45 Plug Cat 6", 2, 0.55f},
        {"LABOR Network Equipment Install", 1, 90},
        {"Cat 6 Jack White", 2, 5.95f},
        {"Keystone Wall Plate 1 Port", 2, 1.79f},
        {"Low Voltage Bracket 1G", 2, 1.59f},
        {"LABOR Data Outlet", 2, 80},
        {"Structured Media Enclosure 28 In", 1, 105},
        {"Patch Panel 12 Port Cat 6", 1, 59.95f},
        {"Media Enclosure Power Module", 1, 29.95f},
        {"Phone Distribution Module", 1, 46.95f},
        {"LABOR Media Panel Install", 1, 300},
        {"Photoelectric Smoke Alarm 120V", 1, 31.95f},
        {"Round Ceiling Box 4 In", 3, 2.39f},
        {"Twist Connector Yellow", 21, 0.15f},
        {"LABOR Smoke Alarm Install", 1, 60},
        {"LED Flush Mount 11 In", 2, 31.5f},
        {"LABOR Light Fixture Install", 2, 85},
        {"Single Pole 15A White", 2, 1.29f},
        {"1G Nail-On Box 18 cu in", 4, 0.98f},
        {"1G Toggle Plate White", 2, 0.89f},
        {"LABOR Switch Install", 2, 45},
        {"Duplex 15A White", 2, 1.35f},
        {"1G Duplex Plate White", 3, 0.89f},
        {"LABOR Receptacle Install", 3, 45},
        {"Duplex 20A White", 1, 3.98f},
        {"1G Nail-On Box 22.5 cu in", 2, 1.39f},
        {"GFCI 20A White", 1, 28.5f},
        {"1G Decorator Plate White", 1, 0.99f},
        {"LABOR GFCI Receptacle Install", 1, 60},
        {"Main Breaker Panel 200A 40 Space", 1, 449},
        {"Ground Bar Kit 21 Terminal", 1, 15.5f},
        {"Panel Directory Labels", 1, 7.25f},
        {"Arc Flash Warning Label (Pack 10)", 1, 12.95f},
        {"LABOR Panel Install", 1, 900},
    };
    // Default cost settings; under them, as the last check asserts, the total adds nothing to the
    // subtotal.
    const ReportCostSettings retail;
    // The table has 36 entries, so 37 lines are expected: index 0 is never compared, and the
    // counted devices start at index 1.
    ASSERT_EQ(lines.size(), std::size(expected) + 1);
    double sum = 0;
    for (size_t n = 0; n < std::size(expected); ++n) {
        // Table entry n is compared with report line n + 1 because of that leading entry.
        const ReportLine &line = lines[n + 1];
        // The streamed number is the line's index, so a failure names the line that differs.
        EXPECT_EQ(line.Name, QLatin1String(expected[n].name)) << n + 1;
        EXPECT_EQ(line.Quantity, expected[n].quantity) << expected[n].name;
        // EXPECT_FLOAT_EQ accepts a difference of up to four units in the last place, which
        // absorbs float rounding of prices such as 0.55.
        EXPECT_FLOAT_EQ(ReportUnitPrice(line, retail), expected[n].unitPrice) << expected[n].name;
        // Accumulated in double, e.g. 175 feet of cable at 0.25 adds 43.75 and 21 connectors at
        // 0.15 add 3.15.
        sum += double(expected[n].quantity) * double(expected[n].unitPrice);
    }
    const ReportTotals totals = ComputeReportTotals(lines, retail);
    // The 0.01 tolerance covers the gap between this double sum and the report's own rounding of
    // the float prices.
    EXPECT_NEAR(totals.SubTotal, sum, 0.01);
    // With the default settings the total must match the subtotal to within 1e-9.
    EXPECT_NEAR(totals.Total, totals.SubTotal, 1e-9);
}

// The report prices each receptacle as the device its symbol shows: a "20 A" on the plan is a
// 20 A device in the report, not the 15 A one that comes first in the item table.
TEST_F(SampleReport, ReceptaclesArePricedAtTheRatingThePlanShows)
{
    // Finds a number followed by a space and "A" as whole words; for "... 20 A ..." capture 1 is
    // "20".
    static const QRegularExpression amps(QStringLiteral("\\b(\\d+) A\\b"));
    QMap<QString, int32_t> placed; // the main item's Name -> receptacles that bring it
    QSet<int32_t> ratings;
    // Only Insert figures whose SubCategory field reads 4 and whose description mentions
    // "Receptacle" are checked; a field that is not a number reads as 0 and is skipped.
    for (const auto &f : ProjectDocument().Figures()) {
        if (f->kind() != engine::ObjectKind::Insert ||
            GetLabelField(*f, LabelField::SubCategory).toInt() != 4)
            continue;
        const QString description = GetLabelField(*f, LabelField::Description);
        if (!description.contains(QLatin1String("Receptacle")))
            continue;
        const QRegularExpressionMatch rating = amps.match(description);
        // Every receptacle's description must state its rating, or the test stops here.
        ASSERT_TRUE(rating.hasMatch()) << qPrintable(description);
        // MainInventoryItem is a 1-based index into ProjectInventory(); the two asserts keep it
        // within 1..ProjectInventoryCount() before it is used to index.
        const int32_t index = GetLabelField(*f, LabelField::MainInventoryItem).toInt();
        ASSERT_GE(index, 1) << qPrintable(description);
        ASSERT_LE(index, ProjectInventoryCount()) << qPrintable(description);
        const ProjectItem &item = ProjectInventory()[size_t(index)];
        // The item's field 9 must hold the same number as the rating in the description, e.g. 20
        // for a "20 A" symbol.
        EXPECT_EQ(GetInventoryFieldValue(item, item.ItemType, 9).toInt(),
                  rating.captured(1).toInt())
            << qPrintable(description) << " brings " << qPrintable(FixedText(item.Name));
        // ratings keeps each distinct rating once; placed counts the receptacles that bring each
        // item, so three figures bringing one item give it a count of 3.
        ratings.insert(rating.captured(1).toInt());
        ++placed[FixedText(item.Name)];
    }
    // The plan holds both 15 A and 20 A receptacles.
    EXPECT_EQ(ratings, (QSet<int32_t>{15, 20}));
    // Counted afresh so the report lines can be checked against the receptacle counts gathered
    // above.
    ReportLineList lines;
    CountProjectInventory(ProjectDocument(), lines);
    // Each item the receptacles bring must have its own report line, searched from index 1, whose
    // quantity equals the number of receptacles that bring it.
    for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
        const auto line = std::find_if(lines.begin() + 1, lines.end(),
                                       [&](const ReportLine &l) { return l.Name == it.key(); });
        // ASSERT ends the test when no line matches, so the end iterator is never dereferenced.
        ASSERT_NE(line, lines.end()) << qPrintable(it.key());
        EXPECT_EQ(line->Quantity, it.value()) << qPrintable(it.key());
    }
}

// Writes the CSV with tax settings and compares it with the kept file byte for byte, so any change
// in formatting, line order, line endings or the totals rows shows up here.
TEST_F(SampleReport, TheCsvFileIsTheKeptOne)
{
    ReportLineList lines;
    CountProjectInventory(ProjectDocument(), lines);
    ReportCostSettings settings;
    settings.IncludeTax = true;
    settings.TaxLocation = QStringLiteral("Ohio");
    settings.TaxValue = 7.25f;
    QFile kept(testsupport::dataPath(QStringLiteral("reports/sample report.csv")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // readAll returns the raw bytes, so encoding and line endings are compared too.
    EXPECT_EQ(ReportCsvBytes(lines, settings), kept.readAll());
}

// Lays out the itemized report on Letter paper with half-inch margins, gathers the texts of all
// text figures in figure order, and checks that each counted line's four cells follow the "Total
// Price" header in the counted order, then the total and the page footer.
TEST_F(SampleReport, TheItemizedReportShowsEveryLineAndTheTotals)
{
    ReportLineList lines;
    CountProjectInventory(ProjectDocument(), lines);
    ReportSettings settings;
    settings.ReportType = 1;
    settings.Paper.PAPERNAME = QStringLiteral("Letter");
    settings.Paper.PAPERWIDTH = 8.5f;
    settings.Paper.PAPERHEIGHT = 11;
    settings.Paper.PAPERINDEX = 1;
    settings.Paper.PAPERORIENTATION = 1;
    settings.Paper.TOPMARGIN = settings.Paper.BOTTOMMARGIN = settings.Paper.LEFTMARGIN =
        settings.Paper.RIGHTMARGIN = 0.5f;
    // The pages are built into this separate engine document rather than into the open project.
    engine::Document preview;
    const ReportBuildResult built = BuildReportPages(preview, lines, settings, QString(), false);
    // A build that reports TooManyPages fails the test at once.
    ASSERT_FALSE(built.TooManyPages);
    QStringList texts;
    // figure_cast yields null for figures that are not text figures, and those are skipped; texts
    // keeps the order of the figures.
    for (int i = 0; i < preview.Figures().count(); ++i)
        if (auto *t = engine::figure_cast<const engine::TextFigure>(preview.Figures().item(i)))
            texts << t->TextString();
    // Row by row: quantity, description, unit price and line total, in the counted order.
    const ReportCostSettings costs = settings.costs();
    // The column header anchors the search: the first row must come after it.
    qsizetype at = texts.indexOf(QStringLiteral("Total Price"));
    ASSERT_GE(at, 0);
    for (size_t n = 1; n < lines.size(); ++n) {
        const ReportLine &line = lines[n];
        const QStringList row = {QString::number(line.Quantity), line.Name,
                                 FormatReportPrice(ReportUnitPrice(line, costs), 2),
                                 FormatReportPrice(ReportLineTotal(line, costs), 2)};
        // Searches forward for the quantity text and takes the first place where four texts in a
        // row equal the whole row; a lone "2" belonging to some other cell fails the comparison
        // and the search moves on.
        qsizetype next = texts.indexOf(row[0], at + 1);
        // mid returns fewer than four texts near the end of the list, which never equals the row.
        while (next >= 0 && texts.mid(next, 4) != row)
            next = texts.indexOf(row[0], next + 1);
        ASSERT_GE(next, 0) << qPrintable(row.join(u'|'));
        // at moves to the row's last cell, e.g. a row found at 40 sets at to 43, so the next row
        // must start after 43.
        at = next + 3;
    }
    const ReportTotals totals = ComputeReportTotals(lines, costs);
    // filter matches substrings, so exactly one text may contain "Total: ", and it must show the
    // subtotal with two decimals; "Total Price" does not match because it has no colon.
    EXPECT_EQ(texts.filter(QStringLiteral("Total: ")),
              QStringList{QStringLiteral("Total: ") + FormatReportPrice(totals.SubTotal, 2)});
    // Both %1 take the page count, e.g. "Page 2 of 2", which is the footer of the last page.
    EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 of %1").arg(built.PageCount)));
}

// Writes the CSV with two extra lines, reads it back with Python's csv module in cp1252, and
// checks the field count of every row, the escaping of awkward text and the form of the prices.
TEST_F(SampleReport, TheCsvOpensInASpreadsheetReaderWithEveryFieldWhole)
{
    ReportLineList lines;
    CountProjectInventory(ProjectDocument(), lines);
    // The added line holds a comma, double quotes and a newline in one field, and texts starting
    // with "=", "+" and "@" in others.
    lines.push_back({QStringLiteral("Cable, \"12/2\" NM-B\nper foot"),
                     QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("+1"),
                     QStringLiteral("@sum"), 0.5f, 0, 3});
    // A line total computed in single precision: 6 x 0.12 holds 0.71999997.
    lines.push_back({QStringLiteral("Plate"), {}, {}, {}, 0.1f, 0.12f, 6});
    ReportCostSettings settings;
    settings.IncludeTax = true;
    settings.TaxLocation = QStringLiteral("Ohio");
    settings.TaxValue = 7.25f;
    // The temporary folder and the CSV in it are removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    ASSERT_TRUE(WriteReportCsv(path, lines, settings).ok());
    // The script receives the CSV path as sys.argv[1]; newline='' lets the reader keep the newline
    // inside the quoted field, and the rows are printed as one JSON array of string arrays.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], newline='', "
                                 "encoding='cp1252')))\n"
                                 "print(json.dumps(rows))"),
                  path});
    // The script gets at most 30 seconds.
    ASSERT_TRUE(python.waitForFinished(30000));
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // Row 0 is the header, row n holds line n for n from 1, and three more rows follow the last
    // line, giving lines.size() + 3 rows in all.
    ASSERT_EQ(rows.size(), qsizetype(lines.size()) + 3);
    // Every row, header and totals included, must have exactly seven fields.
    for (const QJsonValue &row : rows)
        EXPECT_EQ(row.toArray().size(), 7);
    EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("Quantity"));
    // Prices are plain numbers of at most seven significant digits.
    const QRegularExpression price(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    for (size_t n = 1; n < lines.size(); ++n) {
        const QJsonArray row = rows[qsizetype(n)].toArray();
        EXPECT_EQ(row[0].toString(), QString::number(lines[n].Quantity));
        // The name column must read back as CsvText makes it from the line's name.
        EXPECT_EQ(row[3].toString(), CsvText(lines[n].Name));
        // Columns 5 and 6 hold the unit price and the line total.
        for (int column : {5, 6}) {
            const QString text = row[column].toString();
            EXPECT_TRUE(price.match(text).hasMatch()) << qPrintable(text);
            // Counts significant digits: sign and point are dropped, then leading and trailing
            // zeros, keeping at least one digit; "0.72" becomes "072", then "72", two digits.
            QString digits = text;
            digits.remove(u'-').remove(u'.');
            while (digits.startsWith(u'0') && digits.size() > 1)
                digits.remove(0, 1);
            while (digits.endsWith(u'0') && digits.size() > 1)
                digits.chop(1);
            EXPECT_LE(digits.size(), 7) << qPrintable(text);
        }
    }
    // The last added line sits at row lines.size() - 1; its 0.71999997 total must be written as
    // 0.72.
    const QJsonArray computed = rows[qsizetype(lines.size()) - 1].toArray();
    EXPECT_EQ(computed[5].toString(), QStringLiteral("0.12"));
    EXPECT_EQ(computed[6].toString(), QStringLiteral("0.72"));
    // Text that starts with "=", "+" or "@" comes back with a leading apostrophe, while the field
    // with comma, quotes and newline comes back whole and unchanged.
    const QJsonArray tricky = rows[qsizetype(lines.size()) - 2].toArray();
    EXPECT_EQ(tricky[1].toString(), QStringLiteral("'=HYPERLINK(\"x\")"));
    EXPECT_EQ(tricky[2].toString(), QStringLiteral("'+1"));
    EXPECT_EQ(tricky[3].toString(), QStringLiteral("Cable, \"12/2\" NM-B\nper foot"));
    EXPECT_EQ(tricky[4].toString(), QStringLiteral("'@sum"));
    EXPECT_EQ(tricky[5].toString(), QStringLiteral("0.5"));
    // The last of the three rows after the lines carries "Total Cost:" in column 5.
    EXPECT_EQ(rows.last().toArray()[5].toString(), QStringLiteral("Total Cost:"));
}
