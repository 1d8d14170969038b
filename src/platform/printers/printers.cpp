// Printer queries over libcups: queues, their media with printable borders, their input slots,
// and the program's current printer.
#include "platform/printers/printers.h"

#include <cups/cups.h>
// The PPD interface is the only place a driver-based queue names its trays.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace printers {

namespace {

// One row of the fixed paper table, looked up by both PaperCodeForMedia and paperName, so a listed
// paper gets its fixed number and its fixed English name together.
struct KnownPaper
{
    const char *Prefix; // media keyword up to its size part
    // The number a paper is stored and compared by everywhere else in this file
    // (PrinterPaper::Code, CurrentPrinterState::PaperSize).
    int32_t Code;
    const char *Name;
};

// Well-known papers keep the numbers printer drivers have long used for them, so stored
// settings stay meaningful; the keyword's class and name part is matched.
constexpr KnownPaper KnownPapers[] = {
    {"na_letter", 1, "Letter"},
    {"na_legal", 5, "Legal"},
    {"na_ledger", 4, "Ledger"},
    {"na_executive", 7, "Executive"},
    {"iso_a3", 8, "A3"},
    {"iso_a4", 9, "A4"},
    {"iso_a5", 11, "A5"},
    {"jis_b4", 12, "B4 (JIS)"},
    {"jis_b5", 13, "B5 (JIS)"},
    {"na_10x14", 16, "10x14"},
    {"na_number-10", 20, "Envelope #10"},
    {"na_c", 24, "C"},
    {"na_d", 25, "D"},
    {"na_e", 26, "E"},
    {"iso_dl", 27, "Envelope DL"},
    {"iso_c5", 28, "Envelope C5"},
    {"iso_b5", 34, "B5 (ISO)"},
    {"na_monarch", 37, "Envelope Monarch"},
    {"iso_a2", 66, "A2"},
    {"iso_a6", 70, "A6"},
    {"iso_a1", 200, "A1"},
    {"iso_a0", 201, "A0"},
    {"iso_b4", 202, "B4 (ISO)"},
    {"iso_b3", 203, "B3 (ISO)"},
    {"na_arch-a", 204, "Arch A"},
    {"na_arch-b", 205, "Arch B"},
    {"na_arch-c", 206, "Arch C"},
    {"na_arch-d", 207, "Arch D"},
    {"na_arch-e", 208, "Arch E"},
    {"na_11x17", 209, "11x17"},
};

// Maps an IPP media-source keyword to a fixed bin number; BinCodeForSource checks this table
// before its "tray-N" and checksum rules.
struct KnownBin
{
    const char *Source;
    int32_t Code;
};
constexpr KnownBin KnownBins[] = {
    {"auto", AutomaticBin}, {"top", 1},           {"bottom", 2}, {"middle", 3},
    {"manual", 4},          {"envelope", 5},      {"main", 15},  {"alternate", 16},
    {"large-capacity", 11}, {"by-pass-tray", 17}, {"side", 18},  {"rear", 19},
};

// A media keyword without the variant the scheduler adds for papers without a border.
QString baseMedia(const char *media)
{
    // The raw keyword is kept as given; only an exact "_borderless" ending is dropped, so
    // "iso_a4_210x297mm_borderless" becomes "iso_a4_210x297mm" and later gets the same code as the
    // bordered paper.
    QString keyword = QString::fromUtf8(media);
    if (keyword.endsWith(QLatin1String("_borderless")))
        keyword.chop(11);
    return keyword;
}

// "Govt Letter (8x10in)" of "na_govt-letter_8x10in"; "Tray 1" of "tray-1".
QString readableKeyword(const QString &keyword)
{
    // A keyword of three or more parts is class, name and size; with fewer, every part is treated
    // as name, so "iso_a4" reads "Iso a4".
    QStringList parts = keyword.split(QLatin1Char('_'));
    QString size;
    if (parts.size() >= 3) {
        size = parts.takeLast();
        parts.removeFirst();
    }
    QStringList words = parts.join(QLatin1Char(' ')).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // Words cannot be empty here because SkipEmptyParts dropped them, so word[0] always exists.
    for (QString &word : words)
        word[0] = word[0].toUpper();
    QString text = words.join(QLatin1Char(' '));
    if (!size.isEmpty())
        text += QStringLiteral(" (") + size + QLatin1Char(')');
    return text;
}

// The part of a media keyword before its size ("na_letter" of "na_letter_8.5x11in").
QString mediaClassAndName(const QString &media)
{
    // With no underscore (or one only at the start) the whole keyword is returned unchanged;
    // "iso_a4_210x297mm" gives "iso_a4".
    const int last = media.lastIndexOf(QLatin1Char('_'));
    return last > 0 ? media.left(last) : media;
}

// Numbers above the fixed ones, the same on every run for the same keyword.
int32_t codeFromKeyword(const QString &keyword, int32_t base)
{
    const QByteArray bytes = keyword.toUtf8();
    // qChecksum gives a 16-bit value, so with base 1000 the result lies in 1000..30999, above
    // every number in the fixed tables.
    return base + int32_t(qChecksum(QByteArrayView(bytes)) % 30000);
}

// CUPS gives sizes and borders in hundredths of a millimetre, 2540 to the inch; an A4 width of
// 21000 becomes about 8.27.
double hundredthsOfMmToInches(int value)
{
    return value / 2540.0;
}

// Lets a DestPtr free the single destination returned by cupsGetNamedDest through libcups rather
// than delete.
struct DestDeleter
{
    void operator()(cups_dest_t *dest) const { cupsFreeDests(1, dest); }
};
struct InfoDeleter
{
    void operator()(cups_dinfo_t *info) const { cupsFreeDestInfo(info); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoDeleter>;

// The size part of a driver's own paper ("148.52x209.9mm" of
// "custom_148.52x209.9mm_148.52x209.9mm").
QString customSize(const QString &media)
{
    // Field 1 between underscores; for a keyword with no underscore this is empty.
    return media.section(QLatin1Char('_'), 1, 1);
}

// Papers a driver offers beyond the standard sizes are "custom_" sizes; "custom_min_" and
// "custom_max_" are the limits of sizes the user may enter, no paper.
bool isCustomPaper(const char *media)
{
    // The lengths 7 and 11 are those of "custom_" and "custom_min_"/"custom_max_", so only the
    // prefix is compared.
    return std::strncmp(media, "custom_", 7) == 0 && std::strncmp(media, "custom_min_", 11) != 0 &&
           std::strncmp(media, "custom_max_", 11) != 0;
}

QString paperName(const QString &media, cups_dest_t *dest, cups_dinfo_t *info, cups_size_t &size)
{
    // Custom sizes are named from the keyword's size part here; readPpdNames may later replace the
    // name with the PPD's own.
    if (media.startsWith(QLatin1String("custom_")))
        return QStringLiteral("Custom (%1)").arg(customSize(media));
    const QString prefix = mediaClassAndName(media);
    for (const KnownPaper &known : KnownPapers) {
        if (prefix == QLatin1String(known.Prefix))
            return QString::fromLatin1(known.Name);
    }
    // Only papers outside the fixed table are localized by the scheduler; `size` must be the entry
    // cupsGetDestMediaByIndex filled, since libcups looks the media up from it.
    const char *localized =
        cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    const QString text = QString::fromUtf8(localized ? localized : "");
    // A localization that is empty or just repeats the raw keyword (size.media, which may still
    // carry "_borderless") falls back to the readable form of the base keyword.
    return text.isEmpty() || text == QString::fromUtf8(size.media) ? readableKeyword(media) : text;
}

PrinterPaper paperFromSize(cups_dest_t *dest, cups_dinfo_t *info, cups_size_t &size)
{
    PrinterPaper paper;
    // The borderless suffix is removed before the code is taken, so both variants of a paper map
    // to one code and describe keeps only the first.
    paper.Media = baseMedia(size.media);
    paper.Code = PaperCodeForMedia(paper.Media);
    paper.Name = paperName(paper.Media, dest, info, size);
    paper.Width = hundredthsOfMmToInches(size.width);
    paper.Height = hundredthsOfMmToInches(size.length);
    paper.Top = hundredthsOfMmToInches(size.top);
    paper.Bottom = hundredthsOfMmToInches(size.bottom);
    paper.Left = hundredthsOfMmToInches(size.left);
    paper.Right = hundredthsOfMmToInches(size.right);
    // Held as in portrait.
    if (paper.Width > paper.Height) {
        std::swap(paper.Width, paper.Height);
        const double top = paper.Top, bottom = paper.Bottom;
        paper.Top = paper.Left;
        paper.Bottom = paper.Right;
        paper.Left = bottom;
        paper.Right = top;
    }
    return paper;
}

// A driver-based queue gives its trays' names and choices only in its PPD (its trays come in
// the PPD's order), and the names of its own paper sizes.
void readPpdNames(PrinterDescription &d)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // cupsGetPPD2 fetches the queue's PPD into a file and returns its name, or null when the queue
    // has none; the file is removed at the end.
    const char *file = cupsGetPPD2(CUPS_HTTP_DEFAULT, d.Name.toUtf8().constData());
    if (!file)
        return;
    const QByteArray path(file);
    if (ppd_file_t *ppd = ppdOpenFile(path.constData())) {
        ppd_option_t *slot = ppdFindOption(ppd, "InputSlot");
        // Names are given by position, so they are applied only when the PPD has exactly as many
        // InputSlot choices as IPP reported sources; otherwise the IPP names stay.
        if (slot && slot->num_choices == d.Bins.size()) {
            for (int i = 0; i < slot->num_choices; ++i) {
                const QString text = QString::fromLatin1(slot->choices[i].text).trimmed();
                if (!text.isEmpty())
                    d.Bins[i].Name = text;
                // The PPD choice keyword is kept even when the choice has no readable text.
                d.Bins[i].Choice = QString::fromLatin1(slot->choices[i].choice);
            }
        }
        // A driver's own size: the PPD's name of the size with these dimensions.
        ppd_option_t *sizes = ppdFindOption(ppd, "PageSize");
        for (PrinterPaper &paper : d.Papers) {
            // Only the driver's own sizes are renamed; standard papers keep the names set in
            // paperFromSize.
            if (!paper.Media.startsWith(QLatin1String("custom_")) || !sizes)
                continue;
            // Its width and length in points as the keyword gives them (their order tells
            // "11x17" from "Ledger").
            static const QRegularExpression sizeText(
                QStringLiteral(R"(^([0-9.]+)x([0-9.]+)(mm|in)$)"));
            const QRegularExpressionMatch m = sizeText.match(customSize(paper.Media));
            if (!m.hasMatch())
                continue;
            // Points per unit: 72/25.4 for millimetres, so 148.52mm gives about 421.0 points.
            const double unit = m.captured(3) == QLatin1String("mm") ? 72 / 25.4 : 72;
            const double width = m.captured(1).toDouble() * unit;
            const double length = m.captured(2).toDouble() * unit;
            for (int i = 0; i < ppd->num_sizes; ++i) {
                const ppd_size_t &s = ppd->sizes[i];
                // Width and length are compared separately within half a point, so a 792 by 1224
                // point size does not match a 1224 by 792 one.
                if (std::abs(s.width - width) > 0.5 || std::abs(s.length - length) > 0.5)
                    continue;
                const ppd_choice_t *choice = ppdFindChoice(sizes, s.name);
                const QString text =
                    choice ? QString::fromLatin1(choice->text).trimmed() : QString();
                if (!text.isEmpty()) {
                    paper.Name = QStringLiteral("%1 (%2)").arg(text, customSize(paper.Media));
                    break;
                }
            }
        }
        ppdClose(ppd);
    }
    // Runs whether or not the PPD could be opened, so the fetched file is not left behind.
    QFile::remove(QFile::decodeName(path));
#pragma GCC diagnostic pop
}

std::optional<PrinterDescription> describe(const QString &name)
{
    // A blank name is refused before any CUPS query.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr));
    if (!dest)
        return std::nullopt;
    InfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    PrinterDescription d;
    d.Name = QString::fromUtf8(dest->name);
    d.IsDefault = dest->is_default != 0;
    const char *uri = cupsGetOption("device-uri", dest->num_options, dest->options);
    // Queues without a device URI are identified by their printer URI instead; with neither, Port
    // stays empty.
    if (!uri || !*uri)
        uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    d.Port = QString::fromUtf8(uri ? uri : "");
    // Without destination details the description has a name, default flag and port but no papers
    // and no bins, not even the automatic one.
    if (!info)
        return d;

    const int count =
        cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
        cups_size_t size;
        if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest.get(), info.get(), i,
                                     CUPS_MEDIA_FLAGS_DEFAULT, &size))
            continue;
        // Drops the custom_min_/custom_max_ limits and any entry without a positive size.
        if ((std::strncmp(size.media, "custom_", 7) == 0 && !isCustomPaper(size.media)) ||
            size.width <= 0 || size.length <= 0)
            continue;
        PrinterPaper paper = paperFromSize(dest.get(), info.get(), size);
        // Duplicates by code keep the first entry, so a borderless variant listed after its
        // bordered paper is skipped.
        bool seen = false;
        for (const PrinterPaper &p : d.Papers)
            seen = seen || p.Code == paper.Code;
        if (!seen)
            d.Papers.append(paper);
    }
    cups_size_t defaultSize;
    // The scheduler's default paper is used when it reports one; otherwise the first listed paper.
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT,
                                &defaultSize))
        d.DefaultPaperCode = PaperCodeForMedia(baseMedia(defaultSize.media));
    else if (!d.Papers.isEmpty())
        d.DefaultPaperCode = d.Papers.front().Code;

    if (ipp_attribute_t *sources =
            cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "media-source")) {
        for (int i = 0; i < ippGetCount(sources); ++i) {
            const char *value = ippGetString(sources, i, nullptr);
            if (!value || !*value)
                continue;
            PrinterBin bin;
            bin.Source = QString::fromUtf8(value);
            bin.Code = BinCodeForSource(bin.Source);
            const char *localized = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest.get(), info.get(),
                                                          "media-source", value);
            bin.Name = QString::fromUtf8(localized ? localized : "");
            // As with papers, a localization equal to the keyword is replaced by the readable
            // keyword, so "tray-1" shows as "Tray 1".
            if (bin.Name.isEmpty() || bin.Name == bin.Source)
                bin.Name = readableKeyword(bin.Source);
            d.Bins.append(bin);
        }
    }
    const bool customPapers =
        std::any_of(d.Papers.cbegin(), d.Papers.cend(), [](const PrinterPaper &p) {
            return p.Media.startsWith(QLatin1String("custom_"));
        });
    // The PPD is fetched only when there are tray or custom-size names it could supply.
    if (!d.Bins.isEmpty() || customPapers)
        readPpdNames(d);
    // A printer reporting no sources gets one automatic bin, so Bins is never empty past this
    // point and front() below is valid.
    if (d.Bins.isEmpty())
        d.Bins.append(PrinterBin{AutomaticBin, QStringLiteral("Automatic"), QString(), QString()});
    // The first bin is the default unless the printer's default source maps to a code present in
    // Bins.
    d.DefaultBinCode = d.Bins.front().Code;
    if (ipp_attribute_t *source =
            cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "media-source")) {
        if (const char *value = ippGetString(source, 0, nullptr)) {
            const int32_t code = BinCodeForSource(QString::fromUtf8(value));
            for (const PrinterBin &bin : d.Bins) {
                if (bin.Code == code)
                    d.DefaultBinCode = code;
            }
        }
    }
    return d;
}

// The printer whose device name and port are given; the port must match when one is given.
std::optional<PrinterDescription> describeDevice(const QString &device, const QString &port)
{
    // The given port is trimmed but the printer's port is compared as CUPS reported it.
    std::optional<PrinterDescription> d = describe(device.trimmed());
    if (d && !port.trimmed().isEmpty() && d->Port != port.trimmed())
        return std::nullopt;
    return d;
}

} // namespace

void ReconnectPrinters()
{
    // A null server makes libcups read CUPS_SERVER (or its default) again.
    cupsSetServer(nullptr);
}

// Instances are skipped, so each queue appears once under its plain name; the list cupsGetDests2
// allocated is freed before returning.
QStringList InstalledPrinterNames()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (!dests[i].instance)
            names.append(QString::fromUtf8(dests[i].name));
    }
    cupsFreeDests(count, dests);
    return names;
}

QString DefaultPrinterName()
{
    // A null name asks libcups for the default destination.
    DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    return dest ? QString::fromUtf8(dest->name) : QString();
}

std::optional<PrinterDescription> DescribePrinter(const QString &name)
{
    return describe(name);
}

// Known papers get their fixed number, so "iso_a4_210x297mm" gives 9; any other keyword gets 1000
// plus its checksum.
int32_t PaperCodeForMedia(const QString &media)
{
    const QString prefix = mediaClassAndName(media);
    for (const KnownPaper &known : KnownPapers) {
        if (prefix == QLatin1String(known.Prefix))
            return known.Code;
    }
    return codeFromKeyword(media, 1000);
}

// An empty source is the automatic bin; "tray-3" gives 256 + 3 = 259; "tray-0" or "tray-100" fall
// through to the checksum rule.
int32_t BinCodeForSource(const QString &source)
{
    if (source.isEmpty())
        return AutomaticBin;
    for (const KnownBin &known : KnownBins) {
        if (source == QLatin1String(known.Source))
            return known.Code;
    }
    if (source.startsWith(QLatin1String("tray-"))) {
        bool ok = false;
        const int n = source.mid(5).toInt(&ok);
        if (ok && n > 0 && n < 100)
            return 256 + n;
    }
    return codeFromKeyword(source, 1000);
}

// One shared state for the whole program, created on first use; every Select, Track and Read call
// below works on it.
CurrentPrinterState &CurrentPrinter()
{
    static CurrentPrinterState state;
    return state;
}

// Selecting resets the paper and bin to the printer's defaults and the orientation to 1; on
// failure the current state is left untouched.
bool SelectCurrentPrinter(const QString &name)
{
    const std::optional<PrinterDescription> d = describe(name);
    if (!d)
        return false;
    CurrentPrinterState &p = CurrentPrinter();
    p.DeviceName = d->Name;
    p.Port = d->Port;
    p.PaperSize = d->DefaultPaperCode;
    p.PaperBin = d->DefaultBinCode;
    p.Orientation = 1;
    return true;
}

// With no default printer, or one that cannot be described, the current printer is cleared to an
// empty state.
void TrackDefaultPrinter()
{
    const QString name = DefaultPrinterName();
    if (name.isEmpty() || !SelectCurrentPrinter(name))
        CurrentPrinter() = CurrentPrinterState();
}

// Returns -1 at the first missing or unmatched value, leaving `info` partly filled; 0 means every
// field below was set.
int32_t ReadPrinterPaper(PrinterPaperInfo &info)
{
    const CurrentPrinterState &p = CurrentPrinter();
    info.DeviceName = p.DeviceName;
    if (info.DeviceName.trimmed().isEmpty())
        return -1;
    const std::optional<PrinterDescription> d = describe(info.DeviceName);
    if (!d)
        return -1;
    info.Port = p.Port;
    if (info.Port.trimmed().isEmpty())
        return -1;
    info.PaperCode = p.PaperSize;
    if (info.PaperCode <= 0)
        return -1;
    info.BinNumber = p.PaperBin;
    info.Orientation = p.Orientation;
    if (info.Orientation <= 0)
        return -1;
    const PrinterPaper *paper = nullptr;
    for (const PrinterPaper &candidate : d->Papers) {
        if (candidate.Code == info.PaperCode)
            paper = &candidate;
    }
    info.PaperName = paper ? paper->Name : QString();
    // An empty name here also covers a code not found among the papers, so `paper` is not null
    // past this check.
    if (info.PaperName.trimmed().isEmpty())
        return -1;
    // A bin number of 0 or below skips the bin check and leaves BinName as it was.
    if (info.BinNumber > 0) {
        info.BinName.clear();
        for (const PrinterBin &bin : d->Bins) {
            if (bin.Code == info.BinNumber)
                info.BinName = bin.Name;
        }
        if (info.BinName.trimmed().isEmpty())
            return -1;
    }
    if (paper->Width <= 0 || paper->Height <= 0)
        return -1;
    info.Width = paper->Width;
    info.Height = paper->Height;
    // Half the unprintable width and height, measured in the printer's orientation.
    if (info.Orientation == 2) {
        info.MinMarginX = (paper->Top + paper->Bottom) / 2;
        info.MinMarginY = (paper->Left + paper->Right) / 2;
    } else {
        info.MinMarginX = (paper->Left + paper->Right) / 2;
        info.MinMarginY = (paper->Top + paper->Bottom) / 2;
    }
    return 0;
}

// Tries the current printer, then the default, then each installed printer in order; each try
// changes the current printer, and if none works it is left at the last one tried.
bool FindUsablePrinter(PrinterPaperInfo &info)
{
    bool found = ReadPrinterPaper(info) == 0;
    if (!found) {
        TrackDefaultPrinter();
        found = ReadPrinterPaper(info) == 0;
    }
    if (!found) {
        for (const QString &name : InstalledPrinterNames()) {
            if (SelectCurrentPrinter(name) && ReadPrinterPaper(info) == 0) {
                found = true;
                break;
            }
        }
    }
    // Set even when nothing is found, from whatever minimum margins `info` then holds.
    info.LeftMargin = info.RightMargin = info.MinMarginX;
    info.TopMargin = info.BottomMargin = info.MinMarginY;
    return found;
}

int32_t FindPrinterIndex(const QString &deviceName)
{
    const QStringList names = InstalledPrinterNames();
    const QString wanted = deviceName.toUpper();
    // Matched without regard to case; the index is into InstalledPrinterNames' order, or -1.
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].toUpper() == wanted)
            return i;
    }
    return -1;
}

QVector<int32_t> PrinterBinNumbers(const QString &device, const QString &port)
{
    QVector<int32_t> list;
    // Each of these list calls queries CUPS afresh, and PPD-based names may require fetching the
    // PPD again.
    if (const auto d = describeDevice(device, port)) {
        for (const PrinterBin &bin : d->Bins)
            list.append(bin.Code);
    }
    return list;
}

QVector<int32_t> PrinterPaperNumbers(const QString &device, const QString &port)
{
    QVector<int32_t> list;
    if (const auto d = describeDevice(device, port)) {
        for (const PrinterPaper &paper : d->Papers)
            list.append(paper.Code);
    }
    return list;
}

QStringList PrinterBinNames(const QString &device, const QString &port)
{
    QStringList list;
    if (const auto d = describeDevice(device, port)) {
        for (const PrinterBin &bin : d->Bins)
            list.append(bin.Name);
    }
    return list;
}

QStringList PrinterPaperNames(const QString &device, const QString &port)
{
    QStringList list;
    if (const auto d = describeDevice(device, port)) {
        for (const PrinterPaper &paper : d->Papers)
            list.append(paper.Name);
    }
    return list;
}

QString PaperBinName(const QString &device, const QString &port, int32_t binNumber)
{
    // Numbers and names are fetched by two separate queries and paired by position, relying on
    // both lists coming out in the same order; an unknown number gives an empty string.
    const QVector<int32_t> numbers = PrinterBinNumbers(device, port);
    const QStringList names = PrinterBinNames(device, port);
    const int at = numbers.indexOf(binNumber);
    return at >= 0 && at < names.size() ? names[at] : QString();
}

QString PaperNameOfPrinter(const QString &device, const QString &port, int32_t paperCode)
{
    // Same pairing as for bins, with paper codes and names.
    const QVector<int32_t> numbers = PrinterPaperNumbers(device, port);
    const QStringList names = PrinterPaperNames(device, port);
    const int at = numbers.indexOf(paperCode);
    return at >= 0 && at < names.size() ? names[at] : QString();
}

} // namespace printers
