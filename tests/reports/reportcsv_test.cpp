// The report CSV: fields that stay whole in a spreadsheet, and the file written byte for byte.
#include "reports/reportcsv.h"
#include "support/testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a ReportLine in the aggregate's field order (name, maker, model, type, my cost, retail,
// quantity), so each case lists only what it tests. The CSV prices come from the retail figure:
// the first item writes 1.35, not its cost of 0.78.
ReportLine Line(const QString &name, float myCost, float retail, int32_t quantity,
                const QString &maker = {}, const QString &model = {}, const QString &type = {})
{
    return ReportLine{name, maker, model, type, myCost, retail, quantity};
}

} // namespace

TEST(ReportCsv, TheFileByteForByte)
{
    // The leading default line yields no row in the expected bytes. The others cover a comma with
    // quotes, which are doubled inside one quoted field, and fields starting with =, @, - or +,
    // each of which gains a leading apostrophe so a spreadsheet keeps it as text. They also cover
    // an embedded newline and a non-ASCII letter written as a single byte.
    const ReportLineList lines = {
        {},
        Line("Duplex, 15 A \"white\"", 0.78f, 1.35f, 3, "Brightline", "BL-5320-W", "Duplex"),
        Line("=SUM(A1:A9)", 1, 2, 1, "@maker", "-12", "+x"),
        Line("Two\nlines", 18, 45, 2),
        Line("Caf\u00e9 plate", 0.5f, 1.125f, 4),
    };
    ReportCostSettings settings;
    // Accuracy 1 lets 1.125 keep its third decimal in the Unit Price column.
    settings.CostAccuracy = 1;
    settings.IncludeTax = true;
    settings.TaxLocation = QStringLiteral("Ohio");
    settings.TaxValue = 8.25f;
    // Every field is quoted and every row ends in CRLF, while the newline inside "Two\nlines"
    // stays a bare LF within its quotes. The Sub Total is 4.05 + 2 + 90 + 4.5 = 100.55. 8.25 % of
    // that is 8.295375, written $8.30, and 100.55 + 8.30 gives 108.85.
    const QByteArray expected =
        "\"Quantity\",\"Manufacturer\",\"Model\",\"Description\",\"Type\",\"Unit Price\","
        "\"Total Price\"\r\n"
        "\"3\",\"Brightline\",\"BL-5320-W\",\"Duplex, 15 A \"\"white\"\"\",\"Duplex\",\"1.35\","
        "\"4.05\"\r\n"
        "\"1\",\"'@maker\",\"'-12\",\"'=SUM(A1:A9)\",\"'+x\",\"2\",\"2\"\r\n"
        "\"2\",\"\",\"\",\"Two\nlines\",\"\",\"45\",\"90\"\r\n"
        "\"4\",\"\",\"\",\"Caf\xe9 plate\",\"\",\"1.125\",\"4.5\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"Sub Total: \",\"$100.55\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"Ohio Tax @ 8.25%:\",\"$8.30\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"Total Cost:\",\"$108.85\"\r\n";
    EXPECT_EQ(ReportCsvBytes(lines, settings), expected);

    // Without the tax the row is left out and the total is the sub total.
    settings.IncludeTax = false;
    // The same lines without tax are also the bytes the file written below must match.
    const QByteArray untaxed = ReportCsvBytes(lines, settings);
    EXPECT_FALSE(untaxed.contains("Tax @"));
    EXPECT_TRUE(untaxed.endsWith("\"Total Cost:\",\"$100.55\"\r\n"));

    // Writing to disk must give exactly the bytes ReportCsvBytes returns, so the file path adds no
    // change of encoding or line ending.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    ASSERT_TRUE(WriteReportCsv(path, lines, settings).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), untaxed);
    // The missing subdirectory is not created, so opening fails and the error text has to name the
    // CSV.
    const ErrorResult refused =
        WriteReportCsv(dir.filePath(QStringLiteral("missing/report.csv")), lines, settings);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.ErrorText.contains(QStringLiteral("CSV"))) << qPrintable(refused.ErrorText);
}

// Unit prices and line totals computed in single precision are written as the shortest text of
// at most seven digits: 6 x 0.12 is 0.72, not the 0.71999997 the Single holds.
TEST(ReportCsv, ComputedSinglesAreWrittenShort)
{
    struct Case
    {
        float retail;
        int32_t quantity, accuracy;
        const char *unit, *total;
    } cases[] = {
        {0.12f, 6, 0, "0.12", "0.72"},     {1.1f, 3, 0, "1.1", "3.3"},
        {19.99f, 7, 0, "19.99", "139.93"}, {0.333f, 9, 1, "0.333", "2.997"},
        {0.07f, 3, 0, "0.07", "0.21"},     {1234.56f, 1000, 0, "1234.56", "1234560"},
    };
    // Each case is one part with no cost; only its retail price, quantity and accuracy vary, and
    // the 0.333 case needs accuracy 1 to keep three decimals.
    for (const Case &c : cases) {
        ReportCostSettings settings;
        settings.CostAccuracy = c.accuracy;
        const QByteArray bytes =
            ReportCsvBytes({{}, Line("Part", 0, c.retail, c.quantity)}, settings);
        // Splitting on LF leaves the CR at the end of each row, which trimmed() strips before
        // comparing; rows[1] is the item row after the titles.
        const QList<QByteArray> rows = bytes.split('\n');
        ASSERT_GE(rows.size(), 2);
        EXPECT_EQ(rows[1].trimmed(), QByteArray("\"") + QByteArray::number(c.quantity) +
                                         "\",\"\",\"\",\"Part\",\"\",\"" + c.unit + "\",\"" +
                                         c.total + "\"")
            << c.unit << " x " << c.quantity;
    }
}

// Money as a spreadsheet reads it: every unit price and line total to the cent (or the tenth of a
// cent), in plain decimals, and the lines add up to the file's own Sub Total, however large.
TEST(ReportCsv, MoneyIsWrittenToTheCentAndTheLinesAddUpToTheSubTotal)
{
    struct Row
    {
        float price;
        int32_t quantity;
        const char *unit, *total;
    };
    // With accuracy 0, 1.125 rounds half to even to 1.12 and the line total uses that rounded
    // price: 1.12 x 7 = 7.84. Accuracy 1 keeps 1.125 and 7.875. The second case sums to
    // 100,123,465.014, written as $100,123,465.01.
    struct Case
    {
        int32_t accuracy;
        std::vector<Row> rows;
        const char *subTotal;
    } cases[] = {
        {0,
         {{0.72f, 13, "0.72", "9.36"},
          {0.10f, 3, "0.1", "0.3"},
          {2.35f, 250, "2.35", "587.5"},
          {123456.78f, 1, "123456.78", "123456.78"},
          {99999.99f, 1000, "99999.99", "99999990"},
          {1.125f, 7, "1.12", "7.84"}},
         "$100,124,051.78"},
        {1,
         {{0.72f, 13, "0.72", "9.36"},
          {123456.78f, 1, "123456.78", "123456.78"},
          {99999.99f, 1000, "99999.99", "99999990"},
          {1.125f, 7, "1.125", "7.875"},
          {0.333f, 3, "0.333", "0.999"}},
         "$100,123,465.01"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        // Starts with one default line, which writes no row, as in the other tests.
        ReportLineList lines = {{}};
        for (const Row &r : c.rows)
            lines.push_back(Line(QStringLiteral("Part"), 0, r.price, r.quantity));
        ReportCostSettings settings;
        settings.CostAccuracy = c.accuracy;
        // The name carries the accuracy so each case writes its own file in the shared directory.
        const QString path = dir.filePath(QStringLiteral("report%1.csv").arg(c.accuracy));
        ASSERT_TRUE(WriteReportCsv(path, lines, settings).ok());
        // Python's csv reader, and its exact decimals for the sum.
        QProcess python;
        // Needs python3 on the PATH. The script reads the file as cp1252 and keeps rows whose
        // first field, the quantity, is not empty, which drops the titles and the total rows. It
        // prints all rows and the exact decimal sum of the line totals, rounded half to even to
        // cents, as JSON.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv, json, sys\n"
                                     "from decimal import Decimal, ROUND_HALF_EVEN\n"
                                     "rows = list(csv.reader(open(sys.argv[1], newline='', "
                                     "encoding='cp1252')))\n"
                                     "items = [r for r in rows[1:] if r[0]]\n"
                                     "print(json.dumps({'rows': rows, 'sum': "
                                     "str(sum(Decimal(r[6]) for r in items).quantize("
                                     "Decimal('0.01'), ROUND_HALF_EVEN))}))"),
                      path});
        // Waits at most 30 seconds for the script to end.
        ASSERT_TRUE(python.waitForFinished(30000));
        const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        const QJsonArray rows = read[QStringLiteral("rows")].toArray();
        // Titles, one row per item, then Sub Total and Total Cost; the three extra rows show that
        // no tax row is written with these settings.
        ASSERT_EQ(rows.size(), qsizetype(c.rows.size()) + 3) << c.accuracy;
        for (size_t n = 0; n < c.rows.size(); ++n) {
            const QJsonArray row = rows[qsizetype(n) + 1].toArray();
            EXPECT_EQ(row[5].toString(), QLatin1String(c.rows[n].unit)) << c.rows[n].unit;
            EXPECT_EQ(row[6].toString(), QLatin1String(c.rows[n].total)) << c.rows[n].unit;
        }
        const QJsonArray subTotal = rows[qsizetype(c.rows.size()) + 1].toArray();
        EXPECT_EQ(subTotal[5].toString(), QStringLiteral("Sub Total: "));
        EXPECT_EQ(subTotal[6].toString(), QLatin1String(c.subTotal));
        QString written = subTotal[6].toString();
        // Stripping the dollar sign and thousands separators from the written Sub Total must give
        // Python's own sum, so the printed line totals add up to it even past a hundred million.
        EXPECT_EQ(written.remove(u'$').remove(u','), read[QStringLiteral("sum")].toString());
    }
}
