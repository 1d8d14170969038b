// The version information of the open project and its storage in the project document.
#include "document/versioninfo.h"

#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "document/lockpasswords.h"
#include "document/pagemodel.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "platform/engine/figures.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

// VersionInfoPageViews must be the same type as PageViewSet, so ClearPageViews and the views
// indexing below work on it.
static_assert(std::is_same_v<VersionInfoPageViews, PageViewSet>);

namespace {

using engine::Figure;

// Binds a stored property name to a QString member of VersionInfo, so reading, writing and
// creating all walk the same table.
struct TextField
{
    const char *Name;
    QString VersionInfo::*Field;
};
const TextField OwnerTexts[] = {
    {"OWNERNAME", &VersionInfo::OWNERNAME},         {"OWNERCOMPANY", &VersionInfo::OWNERCOMPANY},
    {"OWNERADDRESS1", &VersionInfo::OWNERADDRESS1}, {"OWNERADDRESS2", &VersionInfo::OWNERADDRESS2},
    {"OWNERADDRESS3", &VersionInfo::OWNERADDRESS3}, {"OWNERADDRESS4", &VersionInfo::OWNERADDRESS4},
    {"OWNERPHONE", &VersionInfo::OWNERPHONE},       {"OWNEREMAIL", &VersionInfo::OWNEREMAIL},
    {"OWNERWEB", &VersionInfo::OWNERWEB},           {"OWNERNOTE", &VersionInfo::OWNERNOTE},
    {"CREATENAME", &VersionInfo::CREATENAME},       {"CREATETIME", &VersionInfo::CREATETIME},
    {"CREATEDATE", &VersionInfo::CREATEDATE},       {"MODIFYNAMES", &VersionInfo::MODIFYNAMES},
    {"MODIFYTIMES", &VersionInfo::MODIFYTIMES},     {"MODIFYDATES", &VersionInfo::MODIFYDATES},
};
// Stored names of the passwords 1 to 4.
const char *const PasswordNames[5] = {nullptr, "OWNERINFOPASSWORD", "EDITLOCKPASSWORD",
                                      "PRINTLOCKPASSWORD", "EXPORTLOCKPASSWORD"};

QString Name(const char *name)
{
    return QString::fromLatin1(name);
}
QString ViewName(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QString::number(n);
}

// Reads the fixed values, each of which must exist; the first missing one names the fault.
class FixedReader
{
public:
    explicit FixedReader(const Figure *object) : m_object(object) {}
    // Only the first missing name is kept, so the error names the earliest missing value in
    // reading order. Reading goes on after a miss and returns the fallbacks.
    QVariant Get(const QString &name)
    {
        const QVariant value = GetXpropFromPropertyObject(m_object, name);
        if (!value.isValid() && m_missing.isEmpty())
            m_missing = name;
        return value;
    }
    QString Text(const char *name) { return Get(Name(name)).toString(); }
    // A number outside the field's range (or not finite) reads as the field's default: a cast
    // would turn a huge level into an arbitrary one (1e300 into full access).
    int32_t Long(const char *name, int32_t fallback)
    {
        const QVariant value = Get(Name(name));
        if (!value.isValid())
            return fallback;
        // A stored 1e300 is finite but above INT32_MAX, so it reads as the fallback and writes a
        // log line.
        const double d = value.toDouble();
        if (!std::isfinite(d) || d < double(INT32_MIN) || d > double(INT32_MAX))
            return OutOfRange(name, value, fallback);
        return static_cast<int32_t>(d);
    }
    double Real(const char *name, double fallback)
    {
        const QVariant value = Get(Name(name));
        if (!value.isValid())
            return fallback;
        const double d = value.toDouble();
        return std::isfinite(d) ? d : OutOfRange(name, value, fallback);
    }
    float Single(const char *name, float fallback)
    {
        const QVariant value = Get(Name(name));
        if (!value.isValid())
            return fallback;
        const double d = value.toDouble();
        // The magnitude is checked against the largest float, so the cast below cannot overflow to
        // infinity.
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
            return OutOfRange(name, value, fallback);
        return static_cast<float>(d);
    }
    const QString &Missing() const { return m_missing; }

private:
    template <typename T> T OutOfRange(const char *name, const QVariant &value, T fallback)
    {
        // The log line names the value, shows the stored text and gives the fallback used in its
        // place.
        LogLine(QStringLiteral("Version information value out of range: ") + Name(name) +
                QStringLiteral(" = ") + value.toString() + QStringLiteral(", read as ") +
                QString::number(fallback));
        return fallback;
    }
    const Figure *m_object;
    QString m_missing;
};

// Sets a value that must already exist; the first missing one names the fault.
class FixedWriter
{
public:
    explicit FixedWriter(Figure *object) : m_object(object) {}
    void Set(const char *name, const QVariant &value)
    {
        const QString n = Name(name);
        // Unlike SetOrAdd, this never creates a property. The value is skipped and its name is
        // kept for the error.
        if (!m_object->XProperties().FindName(n)) {
            if (m_missing.isEmpty())
                m_missing = n;
            return;
        }
        // SetXpropValue writes with the code the existing property already has.
        SetXpropValue(m_object, n, value);
    }
    const QString &Missing() const { return m_missing; }

private:
    Figure *m_object;
    QString m_missing;
};

// Sets a value, adding it with that type code when missing.
void SetOrAdd(Figure *object, const QString &name, int code, const QVariant &value)
{
    // Adding with an invalid value fixes the type code given here, and SetXpropValue then keeps
    // that code.
    if (!object->XProperties().FindName(name))
        object->XProperties().Add(name, code, QVariant());
    SetXpropValue(object, name, value);
}

engine::ImageFigure *FindLogoFigure(engine::Document &document)
{
    Figure *f = GetMainPropertyObject(document, VersionInfoImageId);
    // Only an image figure counts as the logo. If the first figure with the logo id is not an
    // image, the result is nullptr.
    return f && f->kind() == engine::ObjectKind::Image ? static_cast<engine::ImageFigure *>(f)
                                                       : nullptr;
}

// Drops an image definition that no figure of the document shows any more.
void ForgetUnusedImage(engine::Document &document, const QString &name)
{
    // An empty name refers to no image, so nothing is removed.
    if (name.isEmpty())
        return;
    // Names are compared ignoring case. Any image figure that still shows the name keeps its
    // definition, so this must run after the old logo figure is deleted or repointed.
    for (const auto &f : document.Figures())
        if (f->kind() == engine::ObjectKind::Image &&
            static_cast<const engine::ImageFigure *>(f.get())->ImageFileName().compare(
                name, Qt::CaseInsensitive) == 0)
            return;
    document.Images().Remove(name);
}

} // namespace

VersionInfo &CurrentVersionInfo()
{
    return CurrentProject().Version;
}

VersionInfoState &VersionInfoGlobals()
{
    return CurrentProject().VersionState;
}

void ClearVersionInfo(VersionInfo &record)
{
    // Everything returns to its default except three things: the file version, which is set to
    // CurrentFileVersion, and the design platform and the two inventory strings, which are carried
    // over.
    VersionInfo cleared;
    cleared.FILEVERSION = CurrentFileVersion;
    cleared.DESIGNPLATFORM = record.DESIGNPLATFORM;
    cleared.INVENTORYINDEXSTRING = record.INVENTORYINDEXSTRING;
    cleared.INVENTORYQUANTITYSTRING = record.INVENTORYQUANTITYSTRING;
    record = cleared;
}

void ResetVersionInfoState()
{
    VersionInfo &record = CurrentVersionInfo();
    ClearVersionInfo(record);
    // These are the same lock levels ReadVersionInfo gives a project that has no version object.
    // Every password-entered flag is cleared as well.
    record.EDITLOCKLEVEL = 2;
    record.PRINTLOCKLEVEL = 1;
    record.EXPORTLOCKLEVEL = -1;
    VersionInfoGlobals().PasswordEntered.fill(false);
}

engine::Figure *CreateVersionInfoProperties(engine::Document &document, const VersionInfo &record)
{
    using namespace engine::GroupCode;
    Figure *object = CreatePropertyObject(document, VersionInfoPropertiesId);
    engine::XPropertyList &x = object->XProperties();
    // Only FILEVERSION takes the record's value here; every other value starts empty or 0. Each of
    // these names must exist because the fixed writer in WriteVersionInfo never adds one.
    x.Add(QStringLiteral("FILEVERSION"), Real, double(record.FILEVERSION));
    x.Add(QStringLiteral("DESIGNPLATFORM"), Int32, 0);
    x.Add(QStringLiteral("EDITLOCKLEVEL"), Int32, 0);
    x.Add(QStringLiteral("PRINTLOCKLEVEL"), Int32, 0);
    // EXPORTLOCKLEVEL is added with the real code while the other levels are Int32, and later
    // writes keep that code.
    x.Add(QStringLiteral("EXPORTLOCKLEVEL"), Real, 0.0);
    for (const TextField &t : OwnerTexts)
        x.Add(Name(t.Name), Text, QString());
    // The passwords are added in the order 2, 3, 4, 1.
    for (int k : {2, 3, 4, 1})
        x.Add(Name(PasswordNames[k]), Text, QString());
    x.Add(QStringLiteral("FLAGBITS"), Int32, 0);
    x.Add(QStringLiteral("EXTRASTRING1"), Text, QString());
    x.Add(QStringLiteral("EXTRASTRING2"), Text, QString());
    x.Add(QStringLiteral("EXTRALONG1"), Int32, 0);
    x.Add(QStringLiteral("EXTRALONG2"), Int32, 0);
    x.Add(QStringLiteral("EXTRADOUBLE1"), Real, 0.0);
    x.Add(QStringLiteral("EXTRADOUBLE2"), Real, 0.0);
    x.Add(QStringLiteral("RETAILCOSTPERCENT"), Real, 0.0);
    // The views of pages 1 to LastPageCategory start at NoPageView with their origin at 0,0.
    for (int n = 1; n <= LastPageCategory; ++n) {
        x.Add(ViewName("PROJECTZOOM_VIEWSIZE_", n), Real, NoPageView);
        x.Add(ViewName("PROJECTZOOM_ORIGINX_", n), Real, 0.0);
        x.Add(ViewName("PROJECTZOOM_ORIGINY_", n), Real, 0.0);
    }
    return object;
}

ErrorResult ReadVersionInfo(VersionInfo &record, VersionInfoPageViews &views,
                            engine::Document &document)
{
    // All values are read into copies, and record and views are assigned only on success. After
    // the missing-value error below, the caller's values are left as they were.
    VersionInfo r = record;
    ClearVersionInfo(r);
    VersionInfoPageViews v = views;
    ClearPageViews(v);
    const Figure *object = GetMainPropertyObject(document, VersionInfoPropertiesId);
    // A document without the version object is not an error: the cleared record with default lock
    // levels is returned.
    if (!object) {
        r.EDITLOCKLEVEL = 2;
        r.PRINTLOCKLEVEL = 1;
        r.EXPORTLOCKLEVEL = -1;
        record = r;
        views = v;
        return ErrorResult::success();
    }

    FixedReader in(object);
    // defaults holds the cleared values, which are the fallbacks for numbers that are missing or
    // out of range.
    const VersionInfo defaults = r;
    r.FILEVERSION = in.Single("FILEVERSION", defaults.FILEVERSION);
    r.DESIGNPLATFORM = in.Text("DESIGNPLATFORM");
    r.EDITLOCKLEVEL = in.Long("EDITLOCKLEVEL", defaults.EDITLOCKLEVEL);
    r.PRINTLOCKLEVEL = in.Long("PRINTLOCKLEVEL", defaults.PRINTLOCKLEVEL);
    r.EXPORTLOCKLEVEL = in.Long("EXPORTLOCKLEVEL", defaults.EXPORTLOCKLEVEL);
    for (const TextField &t : OwnerTexts)
        r.*t.Field = in.Text(t.Name);
    // The stored passwords are held aside and upgraded only after every required value has been
    // found.
    std::array<QString, 5> stored;
    for (int k = 1; k <= 4; ++k)
        stored[k] = in.Text(PasswordNames[k]);
    r.FLAGBITS = in.Long("FLAGBITS", defaults.FLAGBITS);
    r.EXTRASTRING1 = in.Text("EXTRASTRING1");
    r.EXTRASTRING2 = in.Text("EXTRASTRING2");
    r.EXTRALONG1 = in.Long("EXTRALONG1", defaults.EXTRALONG1);
    r.EXTRALONG2 = in.Long("EXTRALONG2", defaults.EXTRALONG2);
    r.EXTRADOUBLE1 = in.Real("EXTRADOUBLE1", defaults.EXTRADOUBLE1);
    r.EXTRADOUBLE2 = in.Real("EXTRADOUBLE2", defaults.EXTRADOUBLE2);
    // A fixed value that is missing is the error of an object that is not set (91), not -2,
    // which the load would report as "File not found.".
    if (!in.Missing().isEmpty())
        return ErrorResult::failure(
            91, QStringLiteral("The project's version information lacks the value \"%1\".")
                    .arg(in.Missing()));
    // Older files kept the passwords as typed: only their hashes stay in memory.
    for (int k = 1; k <= 4; ++k)
        r.LockPassword[k] = UpgradeStoredLockPassword(stored[k]);

    // The inventory strings are optional and trimmed. The quantity string is read only when there
    // is an index string; otherwise it stays empty.
    r.INVENTORYINDEXSTRING =
        GetXpropFromPropertyObject(object, QStringLiteral("INVENTORYINDEXSTRING"))
            .toString()
            .trimmed();
    r.INVENTORYQUANTITYSTRING =
        r.INVENTORYINDEXSTRING.isEmpty()
            ? QString()
            : GetXpropFromPropertyObject(object, QStringLiteral("INVENTORYQUANTITYSTRING"))
                  .toString()
                  .trimmed();

    for (int n = 1; n <= LastPageCategory; ++n) {
        const QVariant size =
            GetXpropFromPropertyObject(object, ViewName("PROJECTZOOM_VIEWSIZE_", n));
        const QVariant x = GetXpropFromPropertyObject(object, ViewName("PROJECTZOOM_ORIGINX_", n));
        const QVariant y = GetXpropFromPropertyObject(object, ViewName("PROJECTZOOM_ORIGINY_", n));
        // A missing view value keeps that page's cleared default.
        if (size.isValid())
            v[n].ViewSize = size.toDouble();
        if (x.isValid())
            v[n].CenterX = x.toDouble();
        if (y.isValid())
            v[n].CenterY = y.toDouble();
    }

    VersionInfoState &g = VersionInfoGlobals();
    // These may be missing (older files): the reader's own missing name is not looked at.
    FixedReader optional(object);
    // These write straight into the project's shared state, not into the copy, and only after the
    // required values have all been found. They fall back to 1, 0 and 0.2.
    g.WallFillType = optional.Long("WALLFILLTYPE", 1);
    g.RetailCostPercent = optional.Single("RETAILCOSTPERCENT", 0.0f);
    g.SymbolsPointSize = optional.Single("SYMBOLSPOINTSIZE", 0.2f);

    record = r;
    views = v;
    return ErrorResult::success();
}

ErrorResult ReadVersionInfo(VersionInfo &record, VersionInfoPageViews &views)
{
    return ReadVersionInfo(record, views, ProjectDocument());
}

ErrorResult WriteVersionInfo(const VersionInfo &record, const VersionInfoPageViews &views,
                             engine::Document &document)
{
    using namespace engine::GroupCode;
    Figure *object = GetMainPropertyObject(document, VersionInfoPropertiesId);
    // A document without the object gets a complete one, so the fixed writer finds every name it
    // sets.
    if (!object)
        object = CreateVersionInfoProperties(document, record);

    FixedWriter out(object);
    out.Set("FILEVERSION", double(record.FILEVERSION));
    out.Set("DESIGNPLATFORM", record.DESIGNPLATFORM);
    out.Set("EDITLOCKLEVEL", record.EDITLOCKLEVEL);
    out.Set("PRINTLOCKLEVEL", record.PRINTLOCKLEVEL);
    out.Set("EXPORTLOCKLEVEL", record.EXPORTLOCKLEVEL);
    for (const TextField &t : OwnerTexts)
        out.Set(t.Name, (record.*t.Field).trimmed());
    // Only hashes reach the document; a plain text that slipped into the record is hashed here.
    for (int k = 1; k <= 4; ++k)
        out.Set(PasswordNames[k], UpgradeStoredLockPassword(record.LockPassword[k]));
    out.Set("FLAGBITS", record.FLAGBITS);
    out.Set("EXTRASTRING1", record.EXTRASTRING1.trimmed());
    out.Set("EXTRASTRING2", record.EXTRASTRING2.trimmed());
    out.Set("EXTRALONG1", record.EXTRALONG1);
    out.Set("EXTRALONG2", record.EXTRALONG2);
    out.Set("EXTRADOUBLE1", record.EXTRADOUBLE1);
    out.Set("EXTRADOUBLE2", record.EXTRADOUBLE2);
    // A missing value is reported only after every other fixed value has been written, so those
    // values have already changed in the document. The optional values below are then skipped.
    if (!out.Missing().isEmpty())
        return ErrorResult::invalidData(
            QStringLiteral("The project's version information lacks the value \"%1\".")
                .arg(out.Missing()));

    // Optional values are added when absent, so a document from an older file gains them when
    // saved.
    SetOrAdd(object, QStringLiteral("INVENTORYINDEXSTRING"), Text, record.INVENTORYINDEXSTRING);
    SetOrAdd(object, QStringLiteral("INVENTORYQUANTITYSTRING"), Text,
             record.INVENTORYQUANTITYSTRING);
    for (int n = 1; n <= LastPageCategory; ++n) {
        SetOrAdd(object, ViewName("PROJECTZOOM_VIEWSIZE_", n), Real, views[n].ViewSize);
        SetOrAdd(object, ViewName("PROJECTZOOM_ORIGINX_", n), Real, views[n].CenterX);
        SetOrAdd(object, ViewName("PROJECTZOOM_ORIGINY_", n), Real, views[n].CenterY);
    }
    const VersionInfoState &g = VersionInfoGlobals();
    SetOrAdd(object, QStringLiteral("WALLFILLTYPE"), Int32, g.WallFillType);
    SetOrAdd(object, QStringLiteral("RETAILCOSTPERCENT"), Real, double(g.RetailCostPercent));
    SetOrAdd(object, QStringLiteral("SYMBOLSPOINTSIZE"), Real, double(g.SymbolsPointSize));
    return ErrorResult::success();
}

ErrorResult WriteVersionInfo(const VersionInfo &record, const VersionInfoPageViews &views)
{
    return WriteVersionInfo(record, views, ProjectDocument());
}

ErrorResult WriteOwnerLogoImage(const QString &imageFilePath, engine::Document &document)
{
    const QString path = imageFilePath.trimmed();
    engine::ImageFigure *logo = FindLogoFigure(document);
    const QString oldName = logo ? logo->ImageFileName() : QString();
    // An empty path removes the logo figure and, if no other figure uses it, its image definition.
    // Having no logo to remove still counts as success.
    if (path.isEmpty()) {
        if (logo) {
            document.DeleteFigure(logo);
            ForgetUnusedImage(document, oldName);
        }
        return ErrorResult::success();
    }
    // The picture is read before the document is touched, so a bad file keeps the old logo.
    ErrorResult error;
    std::shared_ptr<engine::ImageDefinition> picture =
        engine::ImageDefinition::fromFile(path, &error);
    // A failed read that set no error still returns a failure.
    if (!picture)
        return error.ok()
                   ? ErrorResult::invalidData(QStringLiteral("The image file could not be read."))
                   : error;
    if (!logo) {
        auto figure = engine::CreateFigure(engine::ObjectKind::Image);
        figure->setLayerName(PropertiesLayerName);
        figure->setLabel(VersionInfoImageId);
        document.Layers().Add(PropertiesLayerName);
        logo = static_cast<engine::ImageFigure *>(document.AddFigure(std::move(figure)));
    }
    const ErrorResult set = logo->setImageFileName(path);
    if (!set.ok()) {
        // A logo figure made by this call is removed again when setting its image fails, while an
        // existing logo figure is kept.
        if (oldName.isEmpty())
            document.DeleteFigure(logo);
        return set;
    }
    // The old definition is dropped only when the name actually changed, compared ignoring case.
    if (oldName.compare(path, Qt::CaseInsensitive) != 0)
        ForgetUnusedImage(document, oldName);
    return ErrorResult::success();
}

ErrorResult WriteOwnerLogoImage(const QString &imageFilePath)
{
    return WriteOwnerLogoImage(imageFilePath, ProjectDocument());
}

int32_t GetOwnerLogoFileName(QString &outName, engine::Document &document)
{
    outName.clear();
    const engine::ImageFigure *logo = FindLogoFigure(document);
    // The result is -1 with an empty name when there is no logo figure, else 0 with the figure's
    // image name, which may be empty.
    if (!logo)
        return -1;
    outName = logo->ImageFileName();
    return 0;
}

int32_t ExtractOwnerLogoImage(QString &outPath, engine::Document &document)
{
    outPath.clear();
    QString name;
    // -1 covers no logo figure, an empty name, or a name with no image definition in the document.
    // 1 means both saves failed, and 0 means outPath is set.
    if (GetOwnerLogoFileName(name, document) != 0 || name.isEmpty())
        return -1;
    const std::shared_ptr<engine::ImageDefinition> picture = document.Images().FindName(name);
    if (!picture)
        return -1;
    // The temp folder setting is used when it is set, else the system temp path. The stored name's
    // extension is kept, with "png" when it has none.
    const QString folder = Globals().TempFolder.isEmpty() ? QDir::tempPath() : Globals().TempFolder;
    QString extension = cFileIO().GetExtension(name);
    if (extension.isEmpty())
        extension = QStringLiteral("png");
    // The callback reports whether a name is already held as an image definition in the document.
    const QString tempName = GetUniqueTempName(
        [&document](const QString &n) { return bool(document.Images().FindName(n)); }, extension,
        QString(), folder);
    const QString path = QDir(folder).filePath(tempName);
    if (!picture->SaveToFile(path, 100).ok()) {
        // A format the writer lacks (gif, tga) is still shown: fall back to PNG.
        const QString png = path + QStringLiteral(".png");
        if (!picture->SaveToFile(png, 100).ok())
            return 1;
        outPath = png;
        return 0;
    }
    outPath = path;
    return 0;
}

int32_t ExtractOwnerLogoImage(QString &outPath)
{
    return ExtractOwnerLogoImage(outPath, ProjectDocument());
}

void MarkProjectModified()
{
    // Only sets the document's modified flag; nothing is written.
    ProjectDocument().setModified(true);
}
