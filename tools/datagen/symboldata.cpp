// Our electrical symbol set: JSON sources to symbol drawings, the shipped libraries and
// organizers, and their install into a user's folders.
#include "datagen/symboldata.h"

#include "core/fileio.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "libraries/librarybuild.h"
#include "libraries/organizers.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <cmath>

namespace {

// The product folder name is used on both the appdata side and the documents side, so generated
// trees and a user's installed folders share one layout below it.
const QString ProductFolder = QStringLiteral("Tarvik Software/Kelvane 4.0");

// The generated drawings are written here, and SeedShippedSymbols reads from here when it copies
// them into the user's appdata folder.
QString symbolsRoot(const QString &output)
{
    return JoinPath(JoinPath(JoinPath(output, QStringLiteral("appdata")), ProductFolder),
                    QStringLiteral("Symbols"));
}
// Holds the built libraries and the organizer file; SeedShippedSymbols mirrors this path under the
// user's documents folder.
QString programFilesRoot(const QString &output)
{
    return JoinPath(JoinPath(JoinPath(output, QStringLiteral("documents")), ProductFolder),
                    QStringLiteral("Program Files"));
}

// Returns the table of symbols folder names, indexed [sub][main]. A table that already has entry
// [0][1] filled is used as it is; otherwise the globals are initialized just long enough to copy
// the table out.
LibraryFolderTable libraryFolders()
{
    if (!Globals().LibraryBuildFolders[0][1].isEmpty())
        return Globals().LibraryBuildFolders;
    // The whole global state is copied before InitializeGlobalValues and written back once the
    // table is taken, so whatever that call sets lasts only for this read.
    const GlobalValues saved = Globals();
    InitializeGlobalValues();
    LibraryFolderTable folders = Globals().LibraryBuildFolders;
    Globals() = saved;
    return folders;
}

// Prefixes a message with where it arose; nested calls build chains, e.g. a file name, then symbol
// "A", then the figure's own text.
ErrorResult fault(const QString &where, const QString &text)
{
    return ErrorResult::invalidData(where + QStringLiteral(": ") + text);
}

// Succeeds only for an array of exactly `count` finite numbers; a string, null, NaN or infinity
// fails. A value that is not an array reads as empty, so it fails for any positive count.
bool numbers(const QJsonValue &value, int count, std::vector<double> &out)
{
    const QJsonArray a = value.toArray();
    if (a.size() != count)
        return false;
    out.clear();
    for (const QJsonValue &v : a) {
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            return false;
        out.push_back(v.toDouble());
    }
    return true;
}

// Sources give angles in degrees, and the arc and ellipse setters receive this product; e.g. 180
// becomes about 3.1416.
constexpr double DegreesToRadiansFactor = 3.14159265358979 / 180.0;

// One figure of a symbol: {"line": [x1, y1, x2, y2]}, {"circle": [cx, cy, r]},
// {"arc": [cx, cy, r, start, end]} (degrees), {"ellipse": [cx, cy, major, minor, angle]},
// {"rect": [x, y, w, h]}, {"poly": [[x, y], ...], "closed": true},
// {"text": "S", "at": [x, y], "h": 4}; each may add "fill": true, "layer" and "url".
ErrorResult makeFigure(const QJsonObject &f, std::unique_ptr<engine::Figure> &figure)
{
    // Keys are tested in a fixed order, so an object holding both "line" and "circle" is taken as
    // a line.
    std::vector<double> v;
    if (f.contains(QStringLiteral("line"))) {
        if (!numbers(f.value(QStringLiteral("line")), 4, v))
            return ErrorResult::badInput(QStringLiteral("a line needs four numbers"));
        auto line = std::make_unique<engine::LineFigure>();
        line->setStartPoint({v[0], v[1]});
        line->setEndPoint({v[2], v[3]});
        figure = std::move(line);
    } else if (f.contains(QStringLiteral("circle"))) {
        // Written as !(v[2] > 0), so a radius of zero or below is refused; NaN has already been
        // refused by numbers.
        if (!numbers(f.value(QStringLiteral("circle")), 3, v) || !(v[2] > 0))
            return ErrorResult::badInput(QStringLiteral("a circle needs a centre and a radius"));
        auto c = std::make_unique<engine::CircleFigure>();
        c->setCenterPoint({v[0], v[1]});
        c->setRadius(v[2]);
        figure = std::move(c);
    } else if (f.contains(QStringLiteral("arc"))) {
        if (!numbers(f.value(QStringLiteral("arc")), 5, v) || !(v[2] > 0))
            return ErrorResult::badInput(QStringLiteral("an arc needs a centre, a radius and two "
                                                        "angles"));
        auto a = std::make_unique<engine::ArcFigure>();
        a->setCenterPoint({v[0], v[1]});
        a->setRadius(v[2]);
        // An arc of [0, 0, 5, 0, 180] reaches the setters with start 0 and end about 3.1416.
        a->setStartAngle(v[3] * DegreesToRadiansFactor);
        a->setEndAngle(v[4] * DegreesToRadiansFactor);
        figure = std::move(a);
    } else if (f.contains(QStringLiteral("ellipse"))) {
        // Both axes must be above zero; the fifth number is the major axis angle in degrees.
        if (!numbers(f.value(QStringLiteral("ellipse")), 5, v) || !(v[2] > 0) || !(v[3] > 0))
            return ErrorResult::badInput(QStringLiteral("an ellipse needs a centre, two axes and "
                                                        "an angle"));
        auto e = std::make_unique<engine::EllipseFigure>();
        e->setCenterPoint({v[0], v[1]});
        e->setMajorLength(v[2]);
        e->setMinorLength(v[3]);
        e->setMajorAngle(v[4] * DegreesToRadiansFactor);
        figure = std::move(e);
    } else if (f.contains(QStringLiteral("rect"))) {
        // Width and height go through without a sign check, measured from the insertion point x,
        // y.
        if (!numbers(f.value(QStringLiteral("rect")), 4, v))
            return ErrorResult::badInput(QStringLiteral("a rectangle needs four numbers"));
        auto r = std::make_unique<engine::RectFigure>();
        r->setInsertionPoint({v[0], v[1]});
        r->setWidth(v[2]);
        r->setHeight(v[3]);
        figure = std::move(r);
    } else if (f.contains(QStringLiteral("poly"))) {
        auto p = std::make_unique<engine::PolylineFigure>();
        // A missing or non-array "poly" reads as empty and fails the size check; vertices are
        // appended in source order.
        const QJsonArray points = f.value(QStringLiteral("poly")).toArray();
        if (points.size() < 2)
            return ErrorResult::badInput(QStringLiteral("a polyline needs two points or more"));
        for (const QJsonValue &point : points) {
            if (!numbers(point, 2, v))
                return ErrorResult::badInput(QStringLiteral("a polyline point needs two numbers"));
            p->appendVertex({v[0], v[1]});
        }
        // A missing or non-boolean "closed" reads as false, so the polyline stays open.
        p->setClosed(f.value(QStringLiteral("closed")).toBool());
        figure = std::move(p);
    } else if (f.contains(QStringLiteral("text"))) {
        // Only "at" is checked; a non-string "text" becomes an empty string.
        if (!numbers(f.value(QStringLiteral("at")), 2, v))
            return ErrorResult::badInput(QStringLiteral("a text needs its point"));
        auto t = std::make_unique<engine::TextFigure>();
        t->setTextString(f.value(QStringLiteral("text")).toString());
        t->setInsertionPoint({v[0], v[1]});
        // An absent or non-numeric "h" gives the default 4; an explicit 0 or negative value is
        // refused on the next lines.
        const double h = f.value(QStringLiteral("h")).toDouble(4);
        if (!(h > 0) || !std::isfinite(h))
            return ErrorResult::badInput(QStringLiteral("a text needs a height above 0"));
        t->setHeight(h);
        // Centred both ways, so "at" marks the middle of the text, not a corner.
        t->setHorJustify(engine::HorJustify::Center);
        t->setVerJustify(engine::VerJustify::Middle);
        figure = std::move(t);
    } else {
        return ErrorResult::badInput(QStringLiteral("a figure of an unknown kind"));
    }
    // Parts follow the colour of the insert, so keypads and placed symbols recolour them.
    figure->setPenColor(engine::FigureColor::byBlock());
    // Only a true "fill" makes the fill solid in the insert's colour; otherwise the fill is left
    // as constructed.
    if (f.value(QStringLiteral("fill")).toBool()) {
        figure->setFillMode(engine::FillModes::Solid);
        figure->setFillColor(engine::FigureColor::byBlock());
    }
    // A figure without "layer" goes on layer "0"; BuildSymbolDrawing adds each figure's layer to
    // the document before the figure.
    figure->setLayerName(f.value(QStringLiteral("layer")).toString(QStringLiteral("0")));
    figure->setUrl(f.value(QStringLiteral("url")).toString());
    return ErrorResult::success();
}

// Fifteen significant digits in 'g' form: 0.85 prints as "0.85" and 9 as "9", while very large
// values such as 1e20 take an exponent.
QString plain(double v)
{
    return QString::number(v, 'g', 15);
}

// The nine fields of a size entry: [order, caption, first, second, first text, second text,
// format class, small limit, custom mode].
ErrorResult sizeEntries(const QJsonArray &entries, QStringList &fields)
{
    // Appends nine fields per entry, in entry order, onto whatever `fields` already holds. Numbers
    // go through plain; any other value goes through toString, so a boolean or null becomes empty
    // text. A comma is refused because the fields are later joined with commas, and one would
    // shift every field after it.
    for (const QJsonValue &e : entries) {
        const QJsonArray a = e.toArray();
        if (a.size() != 9)
            return ErrorResult::badInput(QStringLiteral("a size entry needs nine fields"));
        for (int i = 0; i < 9; ++i) {
            const QJsonValue v = a.at(i);
            // isDouble is true for every JSON number, integers included.
            if (v.isDouble()) {
                if (!std::isfinite(v.toDouble()))
                    return ErrorResult::badInput(QStringLiteral("a size is not finite"));
                fields.append(plain(v.toDouble()));
            } else {
                const QString text = v.toString();
                if (text.contains(u','))
                    return ErrorResult::badInput(QStringLiteral("a size text holds a comma"));
                fields.append(text);
            }
        }
    }
    return ErrorResult::success();
}

// True when both folders hold the same files with the same bytes.
bool sameTree(const QString &a, const QString &b)
{
    // Sorted relative paths of every file below the root, so the comparison does not depend on
    // iteration order; a missing root gives an empty list.
    auto list = [](const QString &root) {
        QStringList files;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(root).relativeFilePath(it.next()));
        files.sort();
        return files;
    };
    const QStringList files = list(a);
    // The names must match first; two missing folders compare equal because both lists are empty.
    if (files != list(b))
        return false;
    for (const QString &f : files) {
        // A file that cannot be opened on either side makes the trees count as different.
        QFile fa(JoinPath(a, f)), fb(JoinPath(b, f));
        if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) ||
            fa.readAll() != fb.readAll())
            return false;
    }
    return true;
}

} // namespace

ErrorResult BuildSymbolDrawing(const QJsonObject &folder, const QJsonObject &s,
                               engine::Document &document)
{
    const QString name = s.value(QStringLiteral("name")).toString();
    const QString where = QStringLiteral("symbol \"%1\"").arg(name);
    const QStringList texts = {name,
                               s.value(QStringLiteral("caption")).toString(),
                               s.value(QStringLiteral("description")).toString(),
                               s.value(QStringLiteral("sizeText")).toString(),
                               s.value(QStringLiteral("value1Label")).toString(),
                               s.value(QStringLiteral("value2Label")).toString(),
                               s.value(QStringLiteral("libraryText")).toString()};
    // All seven texts become comma-joined fields of INFO#1, so a comma in any of them is refused,
    // quoting that text.
    for (const QString &t : texts) {
        if (t.contains(u','))
            return fault(where, QStringLiteral("the text \"%1\" holds a comma").arg(t));
    }
    // New empties the document; layer "PROPERTIES" holds the two information figures, and layer
    // "1" exists even if no figure uses it.
    document.New();
    document.Layers().Add(QStringLiteral("PROPERTIES"));
    document.Layers().Add(QStringLiteral("1"));
    for (const QJsonValue &value : s.value(QStringLiteral("figures")).toArray()) {
        std::unique_ptr<engine::Figure> figure;
        if (ErrorResult r = makeFigure(value.toObject(), figure); !r.ok())
            return fault(where, r.ErrorText);
        // The layer is added before the figure, so every layer a source names exists in the
        // drawing.
        document.Layers().Add(figure->LayerName());
        document.AddFigure(std::move(figure));
    }

    // INFO#1: the symbol's record; its ToolTip the dimension size string.
    QStringList info(24);
    // Reads a symbol key as a number with a fallback and prints it through plain; e.g. an absent
    // "keypadScale" writes "1".
    auto number = [&](const char *key, double fallback) {
        return plain(s.value(QLatin1String(key)).toDouble(fallback));
    };
    info[0] = number("version", 1);
    // Category numbers come from the folder source through toInt, so a missing key writes "0".
    info[1] = plain(folder.value(QStringLiteral("main")).toInt());
    info[2] = plain(folder.value(QStringLiteral("sub")).toInt());
    info[3] = number("itemType", 0);
    info[4] = number("mode", 1);
    info[5] = number("sort", 0);
    info[6] = texts[0];
    info[7] = texts[1];
    info[8] = texts[2];
    info[9] = number("keypadScale", 1);
    info[10] = number("keypadRotation", 0);
    info[11] = number("field12", 0);
    // "dynamic" becomes "1" or "0"; positions 13 and 14 are always "0".
    info[12] =
        s.value(QStringLiteral("dynamic")).toBool() ? QStringLiteral("1") : QStringLiteral("0");
    info[13] = QStringLiteral("0");
    info[14] = QStringLiteral("0");
    info[15] = number("views", 0);
    info[16] = texts[3];
    info[17] = texts[4];
    info[18] = number("value1Min", 0);
    info[19] = number("value1Max", 0);
    info[20] = texts[5];
    info[21] = number("value2Min", 0);
    info[22] = number("value2Max", 0);
    info[23] = texts[6];
    QString sizeString;
    const QJsonObject sizes = s.value(QStringLiteral("sizes")).toObject();
    // Layout: the US entry count, "0", the default index, "0", then nine fields per US entry, then
    // nine per metric entry. Two US entries and one metric entry give 4 + 18 + 9 = 31 fields; only
    // the US count is written.
    if (!sizes.isEmpty()) {
        const QJsonArray us = sizes.value(QStringLiteral("us")).toArray();
        QStringList fields = {plain(us.size()), QStringLiteral("0"),
                              plain(sizes.value(QStringLiteral("default")).toInt(0)),
                              QStringLiteral("0")};
        // A fault in any entry fails the whole symbol, naming it.
        if (ErrorResult r = sizeEntries(us, fields); !r.ok())
            return fault(where, r.ErrorText);
        if (ErrorResult r = sizeEntries(sizes.value(QStringLiteral("metric")).toArray(), fields);
            !r.ok())
            return fault(where, r.ErrorText);
        sizeString = fields.join(u',');
    }
    // A rectangle with no geometry set; the record rides in its URL and the size string in its
    // tooltip.
    auto info1 = std::make_unique<engine::RectFigure>();
    info1->setLayerName(QStringLiteral("PROPERTIES"));
    info1->setLabel(QStringLiteral("INFO#1"));
    info1->setUrl(info.join(u','));
    info1->setToolTip(sizeString);
    document.AddFigure(std::move(info1));

    // INFO#2: the keypad layout the folder's symbols share.
    const QJsonObject layout = folder.value(QStringLiteral("layout")).toObject();
    // The tooltip holds three "0" fields, then cell, scale, caption height, cells bottom and
    // caption y, defaulting to 9, 0.85, 0.9, 2.5 and 1.0. Every symbol of one source gets the same
    // values.
    auto info2 = std::make_unique<engine::RectFigure>();
    info2->setLayerName(QStringLiteral("PROPERTIES"));
    info2->setLabel(QStringLiteral("INFO#2"));
    info2->setToolTip(
        QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                    plain(layout.value(QStringLiteral("cell")).toDouble(9)),
                    plain(layout.value(QStringLiteral("scale")).toDouble(0.85)),
                    plain(layout.value(QStringLiteral("captionHeight")).toDouble(0.9)),
                    plain(layout.value(QStringLiteral("cellsBottom")).toDouble(2.5)),
                    plain(layout.value(QStringLiteral("captionY")).toDouble(1.0))}
            .join(u','));
    document.AddFigure(std::move(info2));
    document.setModified(false);
    return ErrorResult::success();
}

ErrorResult GenerateShippedSymbols(const QString &sourceFolder, const QString &outputFolder,
                                   OrganizerCodes *codes)
{
    const QDir source(sourceFolder);
    // Sources are read in name order, so a repeated symbol is reported against the later file and
    // organizers are written in that order.
    const QStringList files = source.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // An empty source folder fails before the old Symbols tree is removed, so the earlier output
    // stays.
    if (files.isEmpty())
        return ErrorResult::badInput(QStringLiteral("No symbol sources in ") + sourceFolder);
    // The folder table is read before anything is deleted or written.
    const LibraryFolderTable folders = libraryFolders();
    const QString symbols = symbolsRoot(outputFolder);
    // The tree is ours: made anew, so a renamed source leaves no drawing behind.
    if (QFileInfo(symbols).isDir() && !QDir(symbols).removeRecursively())
        return ErrorResult::failure(-1, QStringLiteral("Cannot empty ") + symbols);

    // Named organizers are only collected here; they are written after the library build, behind
    // the "All" records.
    struct OrganizerSource
    {
        int32_t Sub;
        QString Name;
        QList<int32_t> ItemTypes;
    };
    QList<OrganizerSource> organizers;
    // Filled only for main category 1: for each sub, each item type once, with the lowest sort
    // among its symbols.
    QMap<int32_t, QList<std::pair<int32_t, int32_t>>> itemTypesBySub; // (sort, item type)
    // Keys take the form "main/sub/NAME" in upper case, so two names differing only in case within
    // one category count as the same symbol.
    QSet<QString> seen;
    for (const QString &file : files) {
        QFile in(source.filePath(file));
        if (!in.open(QIODevice::ReadOnly))
            return ErrorResult::failure(-1, QStringLiteral("Cannot read ") + in.fileName());
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(in.readAll(), &error);
        if (!json.isObject())
            return fault(file, error.errorString());
        const QJsonObject folder = json.object();
        // A missing main or sub reads as -1 and fails the range check below.
        const int32_t main = folder.value(QStringLiteral("main")).toInt(-1);
        const int32_t sub = folder.value(QStringLiteral("sub")).toInt(-1);
        const QString entry = folder.value(QStringLiteral("folder")).toString();
        // A source names one of the symbols folders of the build, so it writes nowhere else.
        if (main < 1 || main >= LibraryBuildMainCategories || sub < 0 ||
            sub >= LibraryBuildSubCategories || entry.isEmpty() ||
            folders[size_t(sub)][size_t(main)] != entry)
            return fault(file, QStringLiteral("\"%1\" is not the symbols folder of category %2, "
                                              "%3")
                                   .arg(entry)
                                   .arg(main)
                                   .arg(sub));
        const QString target = JoinPath(symbols, entry);
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(target))
            return ErrorResult::failure(-1, QStringLiteral("Cannot make the folder ") + target);
        for (const QJsonValue &value : folder.value(QStringLiteral("symbols")).toArray()) {
            const QJsonObject s = value.toObject();
            const QString name = s.value(QStringLiteral("name")).toString();
            // Only the name and item type are set, and only for SymbolRecordFault to judge; a name
            // with leading or trailing blanks is refused too, with the reason "blanks".
            SymbolRecord probe;
            probe.SymbolName = name;
            probe.ItemType = s.value(QStringLiteral("itemType")).toInt();
            QString detail;
            const QString refused = SymbolRecordFault(probe, &detail);
            if (!refused.isEmpty() || name != name.trimmed())
                return fault(
                    file, QStringLiteral("the symbol name \"%1\" cannot be used (%2)")
                              .arg(name, refused.isEmpty() ? QStringLiteral("blanks") : refused));
            // Main 1, sub 2 and "Outlet" give the key "1/2/OUTLET".
            const QString key =
                QString::number(main) + u'/' + QString::number(sub) + u'/' + name.toUpper();
            if (seen.contains(key))
                return fault(file, QStringLiteral("the symbol name \"%1\" comes twice").arg(name));
            seen.insert(key);
            engine::Document drawing;
            if (ErrorResult r = BuildSymbolDrawing(folder, s, drawing); !r.ok())
                return fault(file, r.ErrorText);
            const QString path = JoinPath(target, name + QStringLiteral(".vdf"));
            // A name holding a path separator, such as "a/b", would land in a subfolder; the
            // file's parent must be the target folder itself, or the symbol fails.
            if (QFileInfo(path).absolutePath() != QFileInfo(target).absoluteFilePath())
                return fault(file, QStringLiteral("the symbol \"%1\" would be written outside its "
                                                  "folder")
                                       .arg(name));
            if (ErrorResult r = drawing.Save(path, 100); !r.ok())
                return fault(file, r.ErrorText);
            // Two symbols of item type 5 with sorts 3 and 1 leave one pair, (1, 5), for their sub.
            if (main == 1) {
                auto &list = itemTypesBySub[sub];
                const int32_t t = probe.ItemType;
                const int32_t sort = s.value(QStringLiteral("sort")).toInt();
                auto it = std::find_if(list.begin(), list.end(),
                                       [t](const auto &p) { return p.second == t; });
                if (it == list.end())
                    list.append({sort, t});
                else if (sort < it->first)
                    it->first = sort;
            }
        }
        // A source's organizers belong to its sub category; item types keep source order, and a
        // non-number entry becomes 0.
        for (const QJsonValue &value : folder.value(QStringLiteral("organizers")).toArray()) {
            const QJsonObject o = value.toObject();
            OrganizerSource org{sub, o.value(QStringLiteral("name")).toString(), {}};
            for (const QJsonValue &t : o.value(QStringLiteral("itemTypes")).toArray())
                org.ItemTypes.append(t.toInt());
            organizers.append(org);
        }
    }

    // The build the program runs, into the shipped libraries folder.
    const QString programFiles = programFilesRoot(outputFolder);
    const QString libraries = JoinPath(programFiles, QStringLiteral("Libraries"));
    if (!QDir().mkpath(libraries))
        return ErrorResult::failure(-1, QStringLiteral("Cannot make the folder ") + libraries);
    LibraryBuildOptions options;
    options.SymbolsFolder = symbols;
    options.LibrariesFolder = QFileInfo(libraries).absoluteFilePath();
    options.MeasurementSystem = 0;
    options.Folders = folders;
    // The build reads the drawings just written; its individual errors are added line by line
    // after the result text.
    const LibraryBuildReport report = BuildSymbolLibraryFiles(options);
    if (!report.Result.ok())
        return ErrorResult::failure(
            report.Result.ErrorNumber,
            QStringLiteral("The library build failed: ") + report.Result.ErrorText +
                (report.Errors.isEmpty() ? QString() : u'\n' + report.Errors.join(u'\n')));

    // Organizers: "All" per floor-plan sub category (the drawing tools of sub category 0 go
    // with every one), then the named ones of the sources.
    const QString organizerFile = JoinPath(programFiles, QStringLiteral("Library Organizer.dat"));
    // Any earlier organizer file is deleted before the records below are written; the result is
    // ignored, so a missing file is no error.
    QFile::remove(organizerFile);
    // Stable sort on the sort value, so equal sorts keep first-seen order; a sub with no symbols
    // gives an empty list.
    auto sortedTypes = [&](int32_t sub) {
        auto list = itemTypesBySub.value(sub);
        std::stable_sort(list.begin(), list.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<int32_t> types;
        for (const auto &p : list)
            types.append(p.second);
        return types;
    };
    // Each record is main category 1; at most OrganizerItemTypeSlots types are copied, narrowed to
    // int16_t, and any beyond are dropped.
    auto write = [&](int32_t sub, const QString &name, const QList<int32_t> &types) {
        LibraryOrganizerRecord r;
        r.MainCategory = 1;
        r.SubCategory = sub;
        r.OrganizerName = name;
        for (int i = 0; i < types.size() && i < OrganizerItemTypeSlots; ++i)
            r.ItemTypes[size_t(i)] = int16_t(types.at(i));
        r.Marker = OrganizerMarker;
        return WriteLibraryOrganizerRecord(organizerFile, 0, r);
    };
    // Sub 0 gets no "All" of its own; its types follow each sub's own, e.g. sub 2 with [7, 3] and
    // sub 0 with [1] gives [7, 3, 1].
    for (int32_t sub = 1; sub < LibraryBuildSubCategories; ++sub) {
        const QList<int32_t> types = sortedTypes(sub) + sortedTypes(0);
        if (ErrorResult r = write(sub, QStringLiteral("All"), types); !r.ok())
            return r;
        // The code string is cut to the same slots as the record, with unused slots left zero.
        if (codes) {
            std::array<int16_t, OrganizerItemTypeSlots> typeSlots{};
            for (int i = 0; i < types.size() && i < OrganizerItemTypeSlots; ++i)
                typeSlots[size_t(i)] = int16_t(types.at(i));
            (*codes)[sub] = ItemTypesToCodeString(typeSlots);
        }
    }
    // Named organizers follow all the "All" records; a failure names the organizer.
    for (const OrganizerSource &o : organizers) {
        if (ErrorResult r = write(o.Sub, o.Name, o.ItemTypes); !r.ok())
            return fault(QStringLiteral("organizer \"%1\"").arg(o.Name), r.ErrorText);
    }
    return ErrorResult::success();
}

ErrorResult SeedShippedSymbols(const QString &folder, SymbolInstallReport *report)
{
    // Made absolute once, so both source roots resolve against one directory.
    const QString generatedFolder = QFileInfo(folder).absoluteFilePath();
    SymbolInstallReport done;
    const QString appData =
        GETSPECIALFOLDERLOCATION(SpecialFolder::UserAppData | SpecialFolder::CreateFlag);
    const QString documents =
        GETSPECIALFOLDERLOCATION(SpecialFolder::UserDocuments | SpecialFolder::CreateFlag);
    // With no location for either folder, nothing is copied at all.
    if (appData.isEmpty() || documents.isEmpty())
        return ErrorResult::failure(-1, QStringLiteral("No folder for the shipped symbols."));
    // Copies go on past a failure: the counts tell what succeeded and `result` keeps the last
    // error.
    ErrorResult result;
    const QString fromSymbols = symbolsRoot(generatedFolder);
    const QString toSymbols = JoinPath(JoinPath(appData, ProductFolder), QStringLiteral("Symbols"));
    if (QFileInfo(fromSymbols).isDir()) {
        QDirIterator it(fromSymbols, QDir::Files, QDirIterator::Subdirectories);
        QStringList found;
        while (it.hasNext())
            found.append(it.next());
        // Sorted so files are copied in the same order on every run.
        found.sort();
        for (const QString &file : found) {
            const QString target = JoinPath(toSymbols, QDir(fromSymbols).relativeFilePath(file));
            if (QFileInfo::exists(target))
                continue; // a user's own drawing is never replaced
            // The result of mkpath is not checked; a folder that cannot be made shows up as a
            // failed copy.
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (ErrorResult r = CopyOneFile(file, target); r.ok())
                ++done.DrawingsCopied;
            else
                result = r;
        }
    }
    // The library files go only as a whole set, into a folder that holds no library: a
    // library's three files must match one another.
    const QString fromLibraries =
        JoinPath(programFilesRoot(generatedFolder), QStringLiteral("Libraries"));
    const QString toLibraries =
        JoinPath(JoinPath(JoinPath(documents, ProductFolder), QStringLiteral("Program Files")),
                 QStringLiteral("Libraries"));
    // Any one valid library name in the target blocks the whole set.
    QStringList held;
    if (QFileInfo(toLibraries).isDir()) {
        for (const QString &name : QDir(toLibraries).entryList(QDir::Files)) {
            if (ISVALIDLIBRARYNAME(name))
                held.append(name);
        }
    }
    // When libraries are held, or the generated tree has none, only newly copied drawings can set
    // the flag below.
    if (held.isEmpty() && QFileInfo(fromLibraries).isDir()) {
        QDir().mkpath(toLibraries);
        // Every file of the generated folder is copied, not only those with library names.
        QStringList names = QDir(fromLibraries).entryList(QDir::Files, QDir::Name);
        for (const QString &name : names) {
            if (ErrorResult r =
                    CopyOneFile(JoinPath(fromLibraries, name), JoinPath(toLibraries, name));
                r.ok())
                ++done.LibraryFilesCopied;
            else
                result = r;
        }
        // Libraries built from our drawings do not show a user's own: when the installed
        // drawings differ from the shipped ones, the next start rebuilds.
        if (!sameTree(fromSymbols, toSymbols)) {
            // The comparison runs after the missing drawings were copied, so it differs only for
            // the user's extra or changed drawings, or for copies that failed.
            SetRebuildLibrariesFlag(1);
            done.RebuildFlagSet = true;
        }
    } else if (done.DrawingsCopied > 0) {
        // New drawings beside kept libraries: the next start rebuilds them.
        SetRebuildLibrariesFlag(1);
        done.RebuildFlagSet = true;
    }
    // The report is filled even when `result` holds an error.
    if (report)
        *report = done;
    return result;
}
