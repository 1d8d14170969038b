// Builds the shipped project files from their JSON descriptions and seeds them into the user's
// folders.
#include "datagen/shippeddata.h"

#include "canvas/drawingtools.h"
#include "canvas/textboxes.h"
#include "canvas/textstyles.h"
#include "core/pathroutines.h"
#include "core/textencoding.h"
#include "core/textroutines.h"
#include "datagen/inventorydata.h"
#include "datagen/sampledevices.h"
#include "datagen/symboldata.h"
#include "document/categorylayers.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/projectfiles.h"
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "plan/circuits.h"
#include "plan/wires.h"
#include "platform/engine/figures.h"
#include "platform/engine/styles.h"
#include "platform/helper/klvdll.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <utility>

namespace {

QPointF ToPoint(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble()};
}

// Takes a two-element integer array such as "scaleRatio": [1, 96] as {1, 96}. An absent key, or an
// array of any other length, gives `fallback`; an element that is not a number reads as 0.
std::array<int32_t, 2> ToPair(const QJsonValue &value, std::array<int32_t, 2> fallback)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 2)
        return fallback;
    return {a.at(0).toInt(), a.at(1).toInt()};
}

// A text box as the text box tool leaves it: {"type": "textbox", "text", "at" (lower left
// corner), "size": [w, h], "height", "align": [horizontal 0/6/2, vertical 0/1/2],
// "transparent"}; its parts share the layer and Label.
ErrorResult AddTextBoxFigure(const QJsonObject &f, engine::Document &document)
{
    LoadPenStyleTable();
    // The tool state as the text box tool would hold it: an Arial program style whose height comes
    // from "height", 0.2 when it is absent.
    DrawingToolState settings;
    settings.textStyle = std::make_shared<engine::TextStyle>(QStringLiteral("text box"));
    settings.textStyle->setFontName(QStringLiteral("Arial"));
    settings.textStyle->setFlags(engine::TextStyleFlag::ProgramStyle);
    settings.textStyle->setHeight(f.value(QStringLiteral("height")).toDouble(0.2));
    settings.textFlags = engine::TextStyleFlag::ProgramStyle;
    // Without a two-element "align", both alignments are 0.
    const std::array<int32_t, 2> align = ToPair(f.value(QStringLiteral("align")), {0, 0});
    settings.textHorizontalAlignment = align[0];
    settings.textVerticalAlignment = align[1];
    // "transparent" defaults to true, which is background type 1; false gives type 0.
    settings.backgroundType = f.value(QStringLiteral("transparent")).toBool(true) ? 1 : 0;
    settings.textBackgroundColor = 255;
    // The text box tool names a new style by the clock; a shipped file takes a fixed name, so
    // that every build writes the same bytes.
    if (FindTextStyleByFont(document, settings.textStyle.get()).isEmpty()) {
        // A style such as "Text Box Arial" is added only when the document has no style for this
        // font yet, so later text boxes reuse the first one's style.
        engine::TextStyle style(QStringLiteral("Text Box ") + settings.textStyle->FontName());
        style.copyValuesFrom(*settings.textStyle);
        AddTextStyleToDocument(document, style);
    }
    // The frame's insertion point is the box's lower left corner, and "size" gives its width and
    // height.
    auto frame = std::make_unique<engine::RectFigure>();
    frame->setInsertionPoint(ToPoint(f.value(QStringLiteral("at"))));
    const QPointF size = ToPoint(f.value(QStringLiteral("size")));
    frame->setWidth(size.x());
    frame->setHeight(size.y());
    // The layer defaults to "0" and the Label to empty, and the text box's parts take both.
    frame->setLayerName(f.value(QStringLiteral("layer")).toString(QStringLiteral("0")));
    frame->setLabel(f.value(QStringLiteral("label")).toString());
    QString text = f.value(QStringLiteral("text")).toString();
    // The frame is moved into CreateTextBoxParts. A null result is reported with the box's text.
    engine::Figure *primary = CreateTextBoxParts(document, std::move(frame), settings, text);
    if (!primary)
        return ErrorResult::badInput(QStringLiteral("The text box \"") + text +
                                     QStringLiteral("\" could not be made."));
    LayoutTextBox(document, primary, false);
    return ErrorResult::success();
}

// A wire's end named by "from" or "to" moves onto that device (placed before it).
ErrorResult JoinWireEnds(const QJsonObject &f, const QMap<QString, engine::Figure *> &devices,
                         QList<QPointF> &points)
{
    // Two passes: first "from", which moves the first vertex, then "to", which moves the last. A
    // key that is absent or empty leaves that end where the description put it.
    for (const bool first : {true, false}) {
        const QString id =
            f.value(first ? QStringLiteral("from") : QStringLiteral("to")).toString();
        if (id.isEmpty())
            continue;
        // An unknown id fails, and so does a wire of fewer than two points. The message names the
        // wire by field 17 of its comma-separated Label.
        const engine::Figure *device = devices.value(id);
        if (!device || points.size() < 2)
            return ErrorResult::badInput(
                QStringLiteral("The wire of \"") +
                GetDelimitedField(f.value(QStringLiteral("label")).toString(), 17,
                                  QStringLiteral(",")) +
                QStringLiteral("\" joins the unknown device \"") + id + QStringLiteral("\"."));
        // Each end is pulled onto the device's box along the line towards its neighbouring vertex.
        // For a three-point wire, "from" moves point 0 towards point 1 and "to" moves point 2
        // towards point 1. On a two-point wire, "to" aims at point 0 as "from" has already moved
        // it.
        const qsizetype end = first ? 0 : points.size() - 1;
        const qsizetype next = first ? 1 : points.size() - 2;
        points[end] = DeviceJoint(*device, points[next]);
    }
    return ErrorResult::success();
}

// Builds one non-symbol figure from its JSON and hands it to `document`. Text boxes go their own
// way. The other kinds first set their own geometry, then take the shared layer, Label, fill and
// colour here. `devices` is empty by default; a polyline without "from" or "to" never looks at it.
ErrorResult AddFigure(const QJsonObject &f, engine::Document &document,
                      const QMap<QString, engine::Figure *> &devices = {})
{
    const QString type = f.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("textbox"))
        return AddTextBoxFigure(f, document);
    std::unique_ptr<engine::Figure> figure;
    if (type == QLatin1String("polyline")) {
        auto p = std::make_unique<engine::PolylineFigure>();
        QList<QPointF> points;
        for (const QJsonValue &v : f.value(QStringLiteral("points")).toArray())
            points.append(ToPoint(v));
        if (ErrorResult r = JoinWireEnds(f, devices, points); !r.ok())
            return r;
        for (const QPointF &point : points)
            p->appendVertex(point);
        // "closed" defaults to false, giving an open polyline.
        p->setClosed(f.value(QStringLiteral("closed")).toBool());
        figure = std::move(p);
    } else if (type == QLatin1String("text")) {
        auto t = std::make_unique<engine::TextFigure>();
        t->setTextString(f.value(QStringLiteral("text")).toString());
        t->setInsertionPoint(ToPoint(f.value(QStringLiteral("at"))));
        t->setHeight(f.value(QStringLiteral("height")).toDouble(0.2));
        figure = std::move(t);
    } else if (type == QLatin1String("dimension")) {
        // Only the definition points and the line position are set here; BuildShippedProject
        // writes the dimension's text once every figure is in.
        auto d = std::make_unique<engine::DimensionFigure>();
        d->setDefPoint1(ToPoint(f.value(QStringLiteral("from"))));
        d->setDefPoint2(ToPoint(f.value(QStringLiteral("to"))));
        d->setLinePosition(ToPoint(f.value(QStringLiteral("line"))));
        figure = std::move(d);
    } else {
        // Symbol figures never arrive here from BuildShippedProject, which sorts them out first.
        return ErrorResult::badInput(QStringLiteral("Unknown figure type \"") + type +
                                     QStringLiteral("\"."));
    }
    figure->setLayerName(f.value(QStringLiteral("layer")).toString(QStringLiteral("0")));
    figure->setLabel(f.value(QStringLiteral("label")).toString());
    if (f.value(QStringLiteral("filled")).toBool()) // walls of a project whose walls are filled
        figure->setFillMode(engine::FillModes::Solid);
    // Wires: a palette colour per circuit, and the control corners of a curved wire rounded.
    if (f.contains(QStringLiteral("color")))
        figure->setPenColor(
            engine::FigureColor::fromIndex(f.value(QStringLiteral("color")).toInt()));
    // The document takes ownership of the figure; the pointer it returns is what the curve step
    // works on.
    engine::Figure *added = document.AddFigure(std::move(figure));
    if (f.value(QStringLiteral("curved")).toBool())
        BuildCurvedWire(added, 0.5);
    return ErrorResult::success();
}

// Organizer codes by sub category, set through SetShippedOrganizerCodes after the symbols are
// generated. Until then value(sub) gives an empty code.
QMap<int32_t, QString> &shippedOrganizerCodes()
{
    static QMap<int32_t, QString> codes;
    return codes;
}

// The built libraries the devices of the projects being generated come from.
QString &shippedLibrariesFolder()
{
    // Holds a value only while GenerateShippedData builds one project that places devices; it is
    // empty otherwise.
    static QString folder;
    return folder;
}

// The symbol default items the devices of the projects being generated get ("" for none).
QString &shippedDefaultItemsFile()
{
    // Set and restored together with shippedLibrariesFolder.
    static QString file;
    return file;
}

// Dimensions also carry "from" and "to" keys, so they too fall into the second pass, added after
// the devices. AddFigure's dimension branch ignores the devices.
bool JoinsDevices(const QJsonObject &f)
{
    return f.contains(QStringLiteral("from")) || f.contains(QStringLiteral("to"));
}

// Decides whether a description needs libraries and default items looked up at all.
bool PlacesSymbols(const QJsonObject &description)
{
    for (const QJsonValue &f : description.value(QStringLiteral("figures")).toArray())
        if (IsShippedSymbolFigure(f.toObject()))
            return true;
    return false;
}

// The libraries for the devices: those of the output tree when the symbols were generated
// there, or else libraries built once per run from the symbol sources beside the descriptions
// (kept in a temporary folder, so the output holds only what it held before).
ErrorResult FindShippedLibraries(const QString &sourceFolder, const QString &outputFolder,
                                 QString &folder)
{
    // The output tree's own libraries are used when the folder holds at least one ".dat" file.
    const QString inOutput =
        JoinPath(outputFolder,
                 QStringLiteral("documents/Tarvik Software/Kelvane 4.0/Program Files/Libraries"));
    if (!QDir(inOutput).entryList({QStringLiteral("*.dat")}, QDir::Files).isEmpty()) {
        folder = inOutput;
        return ErrorResult::success();
    }
    const QString symbols = QDir(sourceFolder).absoluteFilePath(QStringLiteral("../symbols"));
    // One temporary build per cleaned symbols path, kept in a static map until the program exits,
    // so several descriptions share it. On a failed build the map entry stays null, and the next
    // call tries again.
    static std::map<QString, std::unique_ptr<QTemporaryDir>> built;
    std::unique_ptr<QTemporaryDir> &cache = built[QDir::cleanPath(symbols)];
    if (!cache) {
        auto made = std::make_unique<QTemporaryDir>();
        if (!made->isValid())
            return ErrorResult::failure(-1,
                                        QStringLiteral("No temporary folder for the libraries."));
        if (ErrorResult r = GenerateShippedSymbols(symbols, made->path()); !r.ok())
            return r;
        cache = std::move(made);
    }
    // The same relative path as in an output tree, below the temporary build.
    folder =
        JoinPath(cache->path(),
                 QStringLiteral("documents/Tarvik Software/Kelvane 4.0/Program Files/Libraries"));
    return ErrorResult::success();
}

// The default items for the devices: those of the output tree when the inventory was generated
// there, or else an inventory generated once per run from the tables beside the descriptions
// ("../inventory"), kept in a temporary folder like the libraries.
ErrorResult FindShippedDefaultItems(const QString &sourceFolder, const QString &outputFolder,
                                    QString &file)
{
    // The output tree's own file wins when it exists.
    file = ShippedSymbolDefaultFile(outputFolder);
    if (QFileInfo(file).isFile())
        return ErrorResult::success();
    const QString tables = QDir(sourceFolder).absoluteFilePath(QStringLiteral("../inventory"));
    // Cached per cleaned tables path in the same way as the libraries, with the same retry after a
    // failure.
    static std::map<QString, std::unique_ptr<QTemporaryDir>> built;
    std::unique_ptr<QTemporaryDir> &cache = built[QDir::cleanPath(tables)];
    if (!cache) {
        auto made = std::make_unique<QTemporaryDir>();
        if (!made->isValid())
            return ErrorResult::failure(-1,
                                        QStringLiteral("No temporary folder for the inventory."));
        if (ErrorResult r = GenerateShippedInventory(tables, made->path()); !r.ok())
            return r;
        cache = std::move(made);
    }
    file = ShippedSymbolDefaultFile(cache->path());
    return ErrorResult::success();
}

// Keeps the program's page state as it was: building pages goes through the open project's
// records.
struct PageStateGuard
{
    // Both are copied when the guard is made, and the destructor writes them back on every return
    // of BuildShippedProject, early errors included.
    PageInfoSet pages = DocumentPageInfo();
    std::vector<PageRect> rects = CurrentPageRects();
    ~PageStateGuard()
    {
        DocumentPageInfo() = pages;
        CurrentPageRects() = rects;
    }
};

} // namespace

// Later builds write these codes into their sub-category and circuit properties; main sets them
// after generating the symbols.
void SetShippedOrganizerCodes(const QMap<int32_t, QString> &codes)
{
    shippedOrganizerCodes() = codes;
}

// Builds the project in a fixed order: standard layers, project info, version info, property
// objects, page grids, plan figures, placed devices, joined wires, then dimension texts and
// circuit counts. The devices need the library and default-item folders that GenerateShippedData
// sets around this call.
ErrorResult BuildShippedProject(const QJsonObject &d, engine::Document &document)
{
    PageStateGuard guard;
    CreateStandardLayers(document);

    ProjectInfo info;
    // Defaults when a key is absent: measurement 0, display format {2, 1}, accuracy {16, 2} and
    // scale ratio {1, 48}.
    info.MEASUREMENTSCALE = d.value(QStringLiteral("measurement")).toInt(0);
    info.DISPLAYFORMAT = ToPair(d.value(QStringLiteral("displayFormat")), {2, 1});
    info.DISPLAYFORMATACCURACY = ToPair(d.value(QStringLiteral("accuracy")), {16, 2});
    info.SYMBOLLISTNOFORMAT = {0, 0};
    info.SYMBOLLISTSMALLFORMAT = {0, 0};
    info.SYMBOLLISTLARGEFORMAT = {0, 0};
    info.SCALERATIO = ToPair(d.value(QStringLiteral("scaleRatio")), {1, 48});
    CreateProjectInfoProperties(document, info);

    VersionInfo version;
    ClearVersionInfo(version);
    // "fileVersion" defaults to 1.2 and is narrowed to float.
    version.FILEVERSION = float(d.value(QStringLiteral("fileVersion")).toDouble(1.2));
    version.EDITLOCKLEVEL = 2;
    version.PRINTLOCKLEVEL = 1;
    version.EXPORTLOCKLEVEL = -1;
    version.DESIGNPLATFORM = QStringLiteral("Kelvane 4.0");
    VersionInfoPageViews views;
    ClearPageViews(views);
    if (ErrorResult r = WriteVersionInfo(version, views, document); !r.ok())
        return r;
    // Created even for a project without devices, so every shipped project has the inventory
    // object.
    CreatePropertyObject(document, QStringLiteral("SYMBOLDBINFOPROPERTIES"));

    const QString d255 = QString(QChar(Delimiter255));
    // Sub categories 1 to 5 of category 1. Each value is "1", the code and "0" joined by the
    // Delimiter255 character; with no codes set, the middle field is empty.
    for (int32_t sub = 1; sub <= 5; ++sub) {
        engine::Figure *object = CreatePropertyObject(document, GetSubCategoryPropertiesId(1, sub));
        // Field 1 the layer state (shown), field 2 the organizer code, field 3 the keypad
        // scroll position.
        SetXpropValue(object, QStringLiteral("1"),
                      QString(QStringLiteral("1") + d255 + shippedOrganizerCodes().value(sub) +
                              d255 + QStringLiteral("0")));
    }
    const QJsonObject circuits = d.value(QStringLiteral("circuits")).toObject();
    // Circuits exist only for sub categories 4 and 5, read from "circuits" under the keys "4" and
    // "5". Each trimmed name becomes a property name with zero counts; RecountCircuits fills the
    // real counts at the end.
    for (int32_t sub : {4, 5}) {
        engine::Figure *object = CreatePropertyObject(document, GetCircuitPropertiesId(sub));
        for (const QJsonValue &name : circuits.value(QString::number(sub)).toArray()) {
            // Wires, symbols, state bits (on, show wires), organizer codes, "0", ID text.
            const QStringList fields = {QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("5"), shippedOrganizerCodes().value(sub),
                                        QStringLiteral("0"), QString()};
            SetXpropValue(object, name.toString().trimmed(), fields.join(d255));
        }
    }

    const QJsonObject pages = d.value(QStringLiteral("pages")).toObject();
    // Each page category reads its page info into the program's DocumentPageInfo, which the guard
    // restores afterwards.
    for (int32_t n = FirstPageCategory; n <= LastPageCategory; ++n) {
        engine::Figure *pageObject = CreatePageInfoProperties(document, GetCategoryPropertiesId(n));
        // The print selection is kept with the project, so templates hold its property.
        if (!pageObject->XProperties().FindName(QStringLiteral("PAGESELECTIONBITS")))
            SetXpropValue(pageObject, QStringLiteral("PAGESELECTIONBITS"), int32_t(0));
        ReadPageInfo(GetCategoryPropertiesId(n), DocumentPageInfo()[size_t(n)], document);
        // The pair is [a, b] with b passed first: "pages": {"3": [2, 1]} calls SetPageCount(1, 2,
        // 3, ...). Without an entry the grid is 1 by 1, and a non-zero result fails.
        const std::array<int32_t, 2> grid = ToPair(pages.value(QString::number(n)), {1, 1});
        if (SetPageCount(grid[1], grid[0], n, document) != 0)
            return ErrorResult::badInput(QStringLiteral("Invalid page grid of category ") +
                                         QString::number(n) + QStringLiteral("."));
    }
    // The plan first, then its devices placed as a user places them, then the wires that join
    // them.
    const QJsonArray figures = d.value(QStringLiteral("figures")).toArray();
    // Symbols and joined figures are held back, so the devices are placed onto a finished plan and
    // the wires can find them.
    QJsonArray symbols, joined;
    for (const QJsonValue &v : figures) {
        const QJsonObject f = v.toObject();
        if (IsShippedSymbolFigure(f))
            symbols.append(f);
        else if (JoinsDevices(f))
            joined.append(f);
        else if (ErrorResult r = AddFigure(f, document); !r.ok())
            return r;
    }
    QMap<QString, engine::Figure *> devices;
    if (!symbols.isEmpty()) {
        // The folder is set only when PlacesSymbols found a symbol, so its absence here means the
        // project was built some other way.
        if (shippedLibrariesFolder().isEmpty())
            return ErrorResult::badInput(
                QStringLiteral("The devices need the symbol libraries, and none were built."));
        // The inserts are sized by the project's scale ratio, and `devices` receives each insert
        // by its id.
        if (ErrorResult r =
                PlaceShippedSymbols(symbols, document, shippedLibrariesFolder(),
                                    ComputeScaleFactor(info.SCALERATIO[0], info.SCALERATIO[1]),
                                    devices, shippedDefaultItemsFile());
            !r.ok())
            return r;
    }
    // Runs after the placement, so every "from" and "to" can find its device's insert.
    for (const QJsonValue &f : joined) {
        if (ErrorResult r = AddFigure(f.toObject(), document, devices); !r.ok())
            return r;
    }
    // Dimensions show their length as the dimension tool writes it: in the project's units
    // and format, of the building when the Label's field 12 says so.
    info.ScaleFactor = ComputeScaleFactor(info.SCALERATIO[0], info.SCALERATIO[1]);
    for (const auto &f : document.Figures())
        if (auto *dim = engine::figure_cast<engine::DimensionFigure>(f.get())) {
            // With a scale factor s, a building-flagged dimension whose drawn length is L shows L
            // / s. Otherwise, or when s is 0, it shows L as drawn.
            const bool building =
                GetDelimitedField(dim->Label(), 12, QStringLiteral(",")).trimmed().toInt() != 0;
            const double length = building && info.ScaleFactor != 0
                                      ? dim->DimLength() / info.ScaleFactor
                                      : dim->DimLength();
            dim->setDimText(FormatLengthText(length, false, ProjectLengthSettings(info),
                                             GETFORMATEDTEXTFROMINCHES));
        }
    // Runs after both the symbols and the wires exist, so the counts include both.
    RecountCircuits(document, {4, 5}); // the circuits' wire and symbol counts
    document.setModified(false);
    return ErrorResult::success();
}

// Builds and saves one project per "*.json" of `sourceFolder`. A description with "place":
// "appdata" goes below "appdata"; anything else goes below "documents", with an optional
// "subfolder".
ErrorResult GenerateShippedData(const QString &sourceFolder, const QString &outputFolder)
{
    const QDir source(sourceFolder);
    // Name order makes every run build the projects in the same sequence.
    const QStringList files = source.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return ErrorResult::badInput(QStringLiteral("No project descriptions in ") + sourceFolder);
    for (const QString &file : files) {
        QFile in(source.filePath(file));
        if (!in.open(QIODevice::ReadOnly))
            return ErrorResult::failure(-1, QStringLiteral("Cannot read ") + in.fileName());
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(in.readAll(), &error);
        // Anything that is not a JSON object fails, with the parser's message.
        if (!json.isObject())
            return ErrorResult::invalidData(file + QStringLiteral(": ") + error.errorString());
        const QJsonObject d = json.object();
        const QString place = d.value(QStringLiteral("place")).toString();
        QString folder =
            JoinPath(outputFolder, place == QLatin1String("appdata") ? QStringLiteral("appdata")
                                                                     : QStringLiteral("documents"));
        folder = JoinPath(folder, QStringLiteral("Tarvik Software/Kelvane 4.0"));
        const QString sub = d.value(QStringLiteral("subfolder")).toString();
        if (!sub.isEmpty())
            folder = JoinPath(folder, sub);
        if (!QDir().mkpath(folder))
            return ErrorResult::failure(-1, QStringLiteral("Cannot make the folder ") + folder);
        // Both stay empty for a description without devices, so its build needs neither.
        QString libraries, defaultItems;
        if (PlacesSymbols(d)) {
            ErrorResult r = FindShippedLibraries(sourceFolder, outputFolder, libraries);
            if (r.ok())
                r = FindShippedDefaultItems(sourceFolder, outputFolder, defaultItems);
            if (!r.ok())
                return ErrorResult::failure(r.ErrorNumber,
                                            file + QStringLiteral(": ") + r.ErrorText);
        }
        // std::exchange keeps the earlier values, which are written back right after the build,
        // whether it succeeded or not.
        const QString previous = std::exchange(shippedLibrariesFolder(), libraries);
        const QString previousItems = std::exchange(shippedDefaultItemsFile(), defaultItems);
        engine::Document document;
        const ErrorResult built = BuildShippedProject(d, document);
        shippedLibrariesFolder() = previous;
        shippedDefaultItemsFile() = previousItems;
        if (ErrorResult r = built; !r.ok())
            return ErrorResult::failure(r.ErrorNumber, file + QStringLiteral(": ") + r.ErrorText);
        // Stored as a project saved on its floor plans is: their layers shown.
        if (ErrorResult r = DisplayCategoryLayers(1, 0, document); !r.ok())
            return ErrorResult::failure(r.ErrorNumber, file + QStringLiteral(": ") + r.ErrorText);
        const QString target = JoinPath(folder, d.value(QStringLiteral("file")).toString());
        // A failed save returns the save's own error, without the description's name in front of
        // it.
        if (ErrorResult r = document.Save(target, 100); !r.ok())
            return r;
    }
    return ErrorResult::success();
}

// Copies the generated "appdata" and "documents" subtrees into the user's matching folders, then
// installs the symbols and libraries as a set. A folder that cannot be found stops at once. A
// failed copy only records its error and copying goes on, so `result` holds the last failure;
// `copied` gets the number of files installed.
ErrorResult SeedShippedData(const QString &sourceFolder, int32_t *copied)
{
    // Paths below a relative folder would not come out relative to it.
    const QString root = QFileInfo(sourceFolder).absoluteFilePath();
    int32_t count = 0;
    const std::array<std::pair<QString, int32_t>, 2> places = {
        std::pair{QStringLiteral("appdata"), SpecialFolder::UserAppData},
        std::pair{QStringLiteral("documents"), SpecialFolder::UserDocuments}};
    ErrorResult result;
    for (const auto &[sub, folderId] : places) {
        const QString from = JoinPath(root, sub);
        // The folder is asked for with the create flag.
        const QString to = GETSPECIALFOLDERLOCATION(folderId | SpecialFolder::CreateFlag);
        // A subtree missing from the generated tree is skipped without error.
        if (!QFileInfo(from).isDir())
            continue;
        if (to.isEmpty())
            return ErrorResult::failure(-1, QStringLiteral("No folder for ") + sub);
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Relative paths begin below the "appdata" or "documents" folder, so the tests need
            // the leading "/": only Symbols and Libraries folders below the top level match.
            const QString relative = QDir(from).relativeFilePath(file);
            if (relative.contains(QLatin1String("/Symbols/")) ||
                relative.contains(QLatin1String("/Program Files/Libraries/")))
                continue; // installed below, as a set
            const QString target = JoinPath(to, relative);
            // A user's own file (changed template, saved sample) is never replaced.
            if (QFileInfo::exists(target))
                continue;
            // The result of mkpath is not checked; a folder that cannot be made shows up as a
            // failed copy.
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (QFile::copy(file, target))
                ++count;
            else
                result = ErrorResult::failure(-1, QStringLiteral("Cannot copy ") + file +
                                                      QStringLiteral(" to ") + target);
        }
    }
    SymbolInstallReport symbols;
    // Symbols are seeded even after a failed copy, and their failure takes the place of any
    // earlier one.
    if (ErrorResult r = SeedShippedSymbols(root, &symbols); !r.ok())
        result = r;
    // The count takes in the drawings and library files that the symbol install copied.
    count += symbols.DrawingsCopied + symbols.LibraryFilesCopied;
    if (copied)
        *copied = count;
    return result;
}
