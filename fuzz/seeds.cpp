// Writes the fuzz targets' seeds, one folder a target, from files the program itself writes:
// the shipped inventory's item files, groups and symbol defaults as the inventory generator
// makes them, the Reports window's settings as it saves them, background image records as the
// editor writes them, and pictures and PDF pages as the program saves them.
//   fuzz_seeds <data/inventory folder> <output folder>
#include "background/backgroundrecord.h"
#include "datagen/inventorydata.h"
#include "fuzzsupport.h"
#include "inventory/inventoryrecord.h"
#include "inventory/symboldefaults.h"
#include "platform/engine/imagetable.h"
#include "platform/pdf/pdfwriter.h"
#include "platform/registry/settingsstore.h"
#include "reports/reportsettings.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// Seeds above this size would only be cut by the fuzzer's length limit.
constexpr qint64 LargestSeed = 64 * 1024;

// Creates the parent folder first, then reports false if the file cannot be opened or the write
// comes up short.
bool Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Gives an empty array when the file cannot be opened, and CopySeeds then writes no seed for that
// file.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files of a folder matching the pattern, in name order, as seeds: whole files up to the
// largest seed, larger ones cut into whole records.
bool CopySeeds(const QString &from, const QString &pattern, int recordSize, const QString &to)
{
    // The pattern may be a single exact file name, as it is for the symbol defaults file.
    const QStringList names = QDir(from).entryList({pattern}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return false;
    // The slice is the largest multiple of recordSize that fits in LargestSeed, so recordSize must
    // be positive: for 300-byte records 65536 / 300 is 218, and 218 × 300 gives parts of 65400
    // bytes; a record size of 1 gives 65536.
    const qint64 slice = LargestSeed / recordSize * recordSize;
    for (const QString &name : names) {
        const QByteArray bytes = Read(from + u'/' + name);
        for (qsizetype at = 0, part = 0; at < bytes.size(); at += slice, ++part)
            if (!Write(to + QStringLiteral("/%1-%2").arg(name).arg(part), bytes.mid(at, slice)))
                return false;
    }
    // True only when at least one file matched, so an empty folder makes the whole inventory step
    // fail.
    return true;
}

// The generator writes the shipped tree into the private home. The three copies are joined by &&,
// so the first failure skips the rest.
bool InventorySeeds(const QString &source, const QString &out)
{
    const QString tree = fuzzsupport::Home() + QStringLiteral("/shipped");
    if (!GenerateShippedInventory(source, tree).ok())
        return false;
    // The symbol defaults are one file: its folder is searched with its own name as the pattern.
    const QFileInfo defaults(ShippedSymbolDefaultFile(tree));
    return CopySeeds(ShippedInventoryFolder(tree), QStringLiteral("*.kvi"), InventoryRecordSize,
                     out + QStringLiteral("/item_file")) &&
           CopySeeds(ShippedInventoryGroupsFolder(tree), QStringLiteral("*.dbg"), 1,
                     out + QStringLiteral("/inventory_groups")) &&
           CopySeeds(defaults.path(), defaults.fileName(), SymbolDefaultRecordSize,
                     out + QStringLiteral("/symbol_defaults"));
}

// Read before any file override is set, after Start has already moved HOME into the private home.
bool ReportSettingsSeeds(const QString &out)
{
    ReportSettings defaults = LoadReportSettings(ReportScreen{});
    ReportSettings stored = defaults;
    // The second seed differs from the defaults in every group of fields, and its Legal paper (8.5
    // by 14) lies within the 1 to 200 sizes the report target requires.
    stored.ReportType = 1;
    stored.HeaderBlockPath = QStringLiteral("Title Blocks/Company Header.vdf");
    stored.IncludeTax = 1;
    stored.TaxLocation = QStringLiteral("Ohio");
    stored.TaxValue = 7.25f;
    stored.Columns = {1, 1, 1, 1, 1, 0, 1, 1};
    PageInfo &p = stored.Paper;
    p.PAPERNAME = QStringLiteral("Legal");
    p.PAPERINDEX = 5;
    p.PAPERWIDTH = 8.5f;
    p.PAPERHEIGHT = 14;
    p.PAPERORIENTATION = 2;
    p.PRINTERNAME = QStringLiteral("Office");
    p.LEFTMARGIN = p.RIGHTMARGIN = 0.5f;
    p.TOPMARGIN = p.BOTTOMMARGIN = 0.75f;
    p.MINMARGINX = p.MINMARGINY = 0.25f;
    int n = 0;
    // Each seed gets its own file, removed first so that it holds only what this save writes. The
    // save's own result is not checked; success is judged by whether the file exists.
    for (const ReportSettings &settings : {defaults, stored}) {
        const QString path = out + QStringLiteral("/report_settings/reports-%1.ini").arg(++n);
        QDir().mkpath(QFileInfo(path).path());
        QFile::remove(path);
        SettingsStore::setFilePathOverride(path);
        SaveReportSettings(settings);
        // Cleared after each save so the override never outlives its seed.
        SettingsStore::setFilePathOverride(QString());
        if (!QFileInfo(path).isFile())
            return false;
    }
    return true;
}

bool BackgroundRecordSeeds(const QString &out)
{
    BackgroundImageRecord picture{
        QStringLiteral("/home/user/Plans/first floor.png"), 1.25, 0.5, 9.75, 0, 1, 150};
    BackgroundImageRecord page{QStringLiteral("/home/user/Plans/site, rev 2.pdf"),
                               -3.5,
                               2.125,
                               14.2,
                               1.5707963267949,
                               3,
                               300};
    // Each seed is a label line, a newline, then the record, matching the split the
    // background_record target makes at the first newline.
    return Write(out + QStringLiteral("/background_record/picture"),
                 (BackgroundImageLabel(1, 2, 3) + u'\n' + FormatBackgroundImageRecord(picture))
                     .toUtf8()) &&
           Write(out + QStringLiteral("/background_record/pdf-page"),
                 (BackgroundImageLabel(3, 1, 7) + u'\n' + FormatBackgroundImageRecord(page))
                     .toUtf8());
}

// One 24 by 16 drawing is saved as three picture formats and also embedded in both PDFs.
bool BackgroundSourceSeeds(const QString &out)
{
    const QString folder = out + QStringLiteral("/background_sources");
    QDir().mkpath(folder);
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(2, 2, 19, 11);
    painter.drawLine(2, 2, 21, 13);
    painter.end();
    const auto picture = engine::ImageDefinition::fromImage(QStringLiteral("plan"), image);
    for (const char *extension : {"png", "bmp", "jpg"})
        if (!picture->SaveToFile(folder + QStringLiteral("/plan.") + QLatin1String(extension)).ok())
            return false;
    // One PDF without compression and one with zlib, so both kinds of page content are seeded.
    // Both begin with "%PDF", which sends them down the target's PDF branch.
    for (const auto &[name, compression] : {std::pair{"plain.pdf", pdf::Compression::None},
                                            std::pair{"deflated.pdf", pdf::Compression::Zlib}}) {
        pdf::PdfWriter writer;
        writer.setCompression(compression);
        writer.SetPageDimensions(612, 792);
        writer.SetLineWidth(2);
        writer.DrawLine(36, 36, 576, 756);
        writer.DrawRotatedBox(72, 72, 200, 100, 15, 0);
        writer.DrawArc(306, 396, 80, 0, 270);
        writer.SelectImage(writer.AddImage(image));
        writer.DrawRotatedImage(300, 500, 48, 32, 0);
        if (!writer.SaveToFile(folder + u'/' + QLatin1String(name)).ok())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <data/inventory folder> <output folder>\n");
        return 2;
    }
    // Called before any step so that the settings, generator and temporary files all stay in the
    // private home.
    fuzzsupport::Start(&argc, &argv);
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // The output folder is cleared so that no seeds from an earlier run remain beside the new
    // ones.
    QDir(out).removeRecursively();
    // All four steps run in order while the array is built, before any result is checked, so one
    // failure does not stop the later steps; only the first failure is reported.
    const struct
    {
        const char *what;
        bool done;
    } steps[] = {{"inventory", InventorySeeds(source, out)},
                 {"report settings", ReportSettingsSeeds(out)},
                 {"background records", BackgroundRecordSeeds(out)},
                 {"background sources", BackgroundSourceSeeds(out)}};
    for (const auto &step : steps)
        if (!step.done) {
            std::fprintf(stderr, "fuzz_seeds: the %s seeds could not be written\n", step.what);
            return 1;
        }
    // The empty stamp file is written last, and only after every step has succeeded.
    return Write(out + QStringLiteral("/stamp"), QByteArray()) ? 0 : 1;
}
