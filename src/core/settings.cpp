// The settings catalogue: one row per stored value (section, name, how it is read, default,
// limits, where it goes), and the loading and saving that walk it.
#include "core/settings.h"

#include "core/activitylog.h"
#include "core/pathroutines.h"
#include "core/registry.h"
#include "core/settingsconvert.h"
#include "platform/helper/klvdll.h"

#include <QVariant>
#include <algorithm>
#include <functional>
#include <variant>
#include <vector>

namespace {

// How a stored text is read: T text as it is, N its leading number (never fails),
// C converted as a whole (a text that is no number keeps the setting), B true for "True".
enum class ReadKind { T, N, C, B };

using Target = std::variant<QString *, int32_t *, double *, float *, bool *>;

// One catalogue row binds a stored value to a field through the pointer in Value. The rows stay
// usable only while the objects given to buildCatalogue live.
struct SettingRow
{
    QString Section;
    QString Name;
    ReadKind Kind;
    QVariant Default;
    Target Value;
    std::function<void()> Limit; // applied after every read
    // Rows with Saved false are read by LoadSettings but never written by SaveSettings.
    bool Saved = true;
    std::function<bool()> ReadWhen; // empty: always read
    bool Path = false;              // a folder or file path: "\" becomes "/"
};

template <typename T> void clamp(T &value, T low, T high)
{
    // std::clamp needs low not above high. Values below low become low, and values above high
    // become high.
    value = std::clamp(value, low, high);
}

// Values outside the range fall back to `fallback`.
template <typename T> void resetOutside(T &value, T low, T high, T fallback)
{
    // Unlike clamp, an out-of-range value does not move to the nearest bound: a rotate step of 200
    // becomes 45, not 180.
    if (value < low || value > high)
        value = fallback;
}

void readInto(const SettingRow &row, const QString &text)
{
    // A row whose Kind does not fit its target type writes nothing. get_if yields null for a T row
    // without a QString target and a B row without a bool target, and the visits have no branch
    // for a QString target.
    switch (row.Kind) {
    case ReadKind::T:
        if (auto target = std::get_if<QString *>(&row.Value))
            **target = row.Path ? QString(text).replace(QLatin1Char('\\'), QLatin1Char('/')) : text;
        return;
    case ReadKind::B:
        if (auto target = std::get_if<bool *>(&row.Value))
            **target = text == QLatin1String("True");
        return;
    case ReadKind::N: {
        // Computed once for bool and real targets; whole-number targets take LeadingWholeNumber of
        // the text instead.
        const double number = LeadingNumber(text);
        std::visit(
            [&](auto *target) {
                using V = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<V, int32_t>)
                    *target = LeadingWholeNumber(text);
                else if constexpr (std::is_same_v<V, bool>)
                    *target = number != 0.0;
                else if constexpr (std::is_floating_point_v<V>)
                    *target = V(number);
            },
            row.Value);
        return;
    }
    case ReadKind::C: {
        const std::optional<double> number = ConvertNumber(text);
        // A text that is no number leaves the field as it was. A missing or blank value never
        // arrives as no-number, since it comes as the default's text.
        if (!number)
            return;
        std::visit(
            [&](auto *target) {
                using V = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<V, int32_t>) {
                    // When the number cannot be rounded to a whole number, the field keeps its
                    // value.
                    if (const auto whole = TryRoundToLong(*number))
                        *target = *whole;
                } else if constexpr (std::is_same_v<V, bool>) {
                    *target = *number != 0.0;
                } else if constexpr (std::is_floating_point_v<V>) {
                    *target = V(*number);
                }
            },
            row.Value);
        return;
    }
    }
}

QString savedText(const SettingRow &row)
{
    // Each value is written so its own Kind reads it back. A bool under B is stored as "True" or
    // "False", and under N or C as "1" or "0". Everything else goes through RegistryText, with
    // reals in shortest form.
    return std::visit(
        [&](auto *target) -> QString {
            using V = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<V, bool>) {
                if (row.Kind == ReadKind::B)
                    return RegistryText(QVariant(*target));
                return *target ? QStringLiteral("1") : QStringLiteral("0");
            } else {
                return RegistryText(QVariant::fromValue(*target));
            }
        },
        row.Value);
}

std::vector<SettingRow> buildCatalogue(ProgramSettings &s, GlobalValues &g)
{
    // Rows hold pointers into s and g and lambdas that capture them by reference, and their order
    // matters. A row's Limit or ReadWhen may read fields filled by earlier rows, such as Form Left
    // using the already limited Width.
    std::vector<SettingRow> rows;
    // Returns the row just added so the caller can set Path, Saved or ReadWhen at once. Each
    // reference is used before the next add, since push_back may reallocate the vector.
    auto add = [&rows](const QString &section, const QString &name, ReadKind kind,
                       const QVariant &defaultValue, Target target,
                       std::function<void()> limit = {}) -> SettingRow & {
        rows.push_back(SettingRow{
            section, name, kind, defaultValue, target, std::move(limit), true, {}, false});
        return rows.back();
    };
    // Copies of the two documents folders, used for the path defaults below.
    const QString docs = g.ProductDocumentsFolder;
    const QString maker = g.MakerDocumentsFolder;

    // Recent projects and templates.
    for (int n = 1; n <= 4; ++n) {
        // Key n goes to entry n - 1, so "1Description" fills RecentProjects[0].
        MruEntry &entry = s.RecentProjects[size_t(n - 1)];
        const QString key = QString::number(n);
        add("MRUs", key + "Description", ReadKind::T, "", &entry.Description);
        add("MRUs", key + "File Name", ReadKind::T, "", &entry.FileName);
        add("MRUs", key + "File Path", ReadKind::T, "", &entry.Folder).Path = true;
    }
    for (int n = 1; n <= 5; ++n) {
        MruEntry &entry = s.RecentTemplates[size_t(n - 1)];
        const QString key = QString::number(n);
        const QString section = QStringLiteral("New Project Template MRUs");
        add(section, key + "Description", ReadKind::T, "", &entry.Description);
        add(section, key + "File Name", ReadKind::T, "", &entry.FileName);
        add(section, key + "File Path", ReadKind::T, "", &entry.Folder).Path = true;
    }
    // Attached to the last template row, so it runs after all five template entries are read. It
    // fills a blank first entry with the default template.
    rows.back().Limit = [&s, &g] {
        MruEntry &first = s.RecentTemplates[0];
        if (first.Description.trimmed().isEmpty()) {
            first.Description = QStringLiteral("Default New Project.vdf");
            first.FileName = QStringLiteral("Default New Project.vdf");
            first.Folder = g.NewProjectTemplatesFolder;
        }
    };

    // Section "Settings".
    const QString S = QStringLiteral("Settings");
    add(S, "Edit Menu Select Specific Type", ReadKind::T, "", &s.SelectSpecificTypeChoice,
        [&s] { s.SelectSpecificTypeChoice = s.SelectSpecificTypeChoice.trimmed(); });
    struct PathRow
    {
        const char *Name;
        QString Default;
        QString *Target;
    };
    // Each default lies under the product documents folder, except the smart block file name,
    // which defaults to empty.
    const PathRow paths[] = {
        {"Project Path", JoinPath(docs, "Project Samples"), &s.ProjectFolder},
        {"Image Path", docs, &s.ImageFolder},
        {"Logo Path", docs, &s.LogoFolder},
        {"Smart Block Path", JoinPath(docs, "Smart Blocks"), &s.SmartBlockFolder},
        {"Background Image Path", docs, &s.BackgroundImageFolder},
        {"Export Path", JoinPath(docs, "Exported"), &s.ExportFolder},
        {"CSV Path", JoinPath(docs, "Exported"), &s.CsvFolder},
        {"Smart Block File Name", "", &s.SmartBlockFileName},
        {"Snippet Path", JoinPath(docs, "Snippets"), &s.SnippetFolder},
        {"Graphic Object Path", JoinPath(docs, "Graphic Objects"), &s.GraphicObjectFolder},
    };
    for (const PathRow &p : paths)
        add(S, p.Name, ReadKind::T, p.Default, p.Target).Path = true;
    add(S, "Inventory Path", ReadKind::T, JoinPath(maker, "Kelvane Inventory"), &s.InventoryFolder,
        [&s] {
            // These three folders have no rows of their own: they are rebuilt from the inventory
            // folder at every load and never stored.
            s.DatabaseFolder = JoinPath(s.InventoryFolder, "Database");
            s.DatabaseTempFolder = JoinPath(s.DatabaseFolder, "Temp");
            s.InventoryGroupsFolder = JoinPath(s.InventoryFolder, "Inventory Groups");
        })
        .Path = true;
    add(S, "Inventory Import Path", ReadKind::T,
        JoinPath(maker, "Kelvane 3.0/Program Files/Database"), &s.InventoryImportFolder)
        .Path = true;
    add(S, "Image Browse File Ext", ReadKind::T, "All Picture Files", &s.ImageBrowseFilter);
    add(S, "BB Image Browse File Ext", ReadKind::T, "All Picture Files",
        &s.SmartBlockImageBrowseFilter);
    add(S, "Rebuild Libraries Flag", ReadKind::N, 0, &s.RebuildLibrariesFlag).Saved = false;
    add(S, "Inventory Detailed View", ReadKind::N, 0, &s.InventoryDetailedView,
        [&s] { resetOutside(s.InventoryDetailedView, 0, 1, 0); });
    add(S, "Vertical Divider 0", ReadKind::N, 215, &s.VerticalDivider0);
    add(S, "Horizontal Divider 0", ReadKind::N, 250, &s.HorizontalDivider0);

    WindowPlacement &w = s.MainWindowPlacement;
    // Compared against the screen sizes held in g. A height above the screen becomes the screen
    // height less 600, then it is raised to at least 546 pixels' worth, so on a very small screen
    // the minimum wins. With a screen of 11520, a stored 12000 becomes 10920.
    add(S, "Form Height", ReadKind::C, 8490, &w.Height, [&w, &g] {
        if (w.Height > g.ScreenHeightTwips)
            w.Height = g.ScreenHeightTwips - 600;
        if (w.Height < 546 * g.TwipsPerPixelY)
            w.Height = 546 * g.TwipsPerPixelY;
    });
    add(S, "Form Width", ReadKind::C, 10815, &w.Width, [&w, &g] {
        if (w.Width > g.ScreenWidthTwips)
            w.Width = g.ScreenWidthTwips - 600;
        if (w.Width < 514 * g.TwipsPerPixelX)
            w.Width = 514 * g.TwipsPerPixelX;
    });
    // Keeps 1500 of the window on screen at either side. Left is at most the screen width less
    // 1500, and at least 1500 less the width limited just above; with Width 10815 the lowest Left
    // is -9315.
    add(S, "Form Left", ReadKind::C, 1500, &w.Left, [&w, &g] {
        if (w.Left > g.ScreenWidthTwips - 1500)
            w.Left = g.ScreenWidthTwips - 1500;
        if (w.Left < 1500 - w.Width)
            w.Left = 1500 - w.Width;
    });
    // The top stays at least 3000 above the screen's bottom edge, and at least 1500 of the
    // window's height stays below the screen's top.
    add(S, "Form Top", ReadKind::C, 1500, &w.Top, [&w, &g] {
        if (w.Top > g.ScreenHeightTwips - 3000)
            w.Top = g.ScreenHeightTwips - 3000;
        if (w.Top < 1500 - w.Height)
            w.Top = 1500 - w.Height;
    });
    add(S, "Window State", ReadKind::C, 2, &w.WindowState);
    // The default comes from the screen width when the catalogue is built. The limit keeps this
    // divider at least 50 past divider 0, which is read earlier.
    add(S, "Vertical Divider 1", ReadKind::N, g.ScreenWidthPixels - 320, &s.VerticalDivider1,
        [&s, &g] {
            if (s.VerticalDivider1 > g.ScreenWidthPixels - 320)
                s.VerticalDivider1 = g.ScreenWidthPixels - 320;
            if (s.VerticalDivider1 < s.VerticalDivider0 + 50)
                s.VerticalDivider1 = s.VerticalDivider0 + 50;
        });
    // Turning auto rotation off also turns auto spacing off. The next row is then skipped, so a
    // stored "True" cannot turn spacing back on.
    add(S, "Auto Rotate Objects To Wall", ReadKind::B, "True", &s.AutoRotateObjectsToWall, [&s] {
        if (!s.AutoRotateObjectsToWall)
            s.AutoSpaceObjectsFromWall = false;
    });
    add(S, "Auto Space Objects From Wall", ReadKind::B, "True", &s.AutoSpaceObjectsFromWall)
        .ReadWhen = [&s] { return s.AutoRotateObjectsToWall; };
    add(S, "Auto Snap Wall To Wall", ReadKind::B, "True", &s.AutoSnapWallToWall);
    add(S, "Load Last Project", ReadKind::B, "True", &s.LoadLastProject);
    add(S, "Check For Updates On Start Up", ReadKind::B, "True", &s.CheckForUpdatesOnStartUp);
    add(S, "Update Information Address", ReadKind::T, "", &s.UpdateInformationAddress,
        [&s] { s.UpdateInformationAddress = s.UpdateInformationAddress.trimmed(); });
    add(S, "Create All Logs", ReadKind::C, "0", &s.CreateAllLogs, [&s] {
        // Any non-zero number becomes 1.
        if (s.CreateAllLogs != 0)
            s.CreateAllLogs = 1;
    });
    // Read as the text's leading number; outside 0 to 180 the step becomes 45.
    add(S, "Keyboard R Rotate Value", ReadKind::N, "45", &s.RotateKeyStep,
        [&s] { resetOutside(s.RotateKeyStep, 0.0f, 180.0f, 45.0f); });
    add(S, "Show Drawing Tool Tips", ReadKind::N, "1", &s.ShowDrawingToolTips,
        [&s] { clamp(s.ShowDrawingToolTips, 0, 2); });
    add(S, "Properties Positioning Distance Type", ReadKind::N, "0", &s.PositioningDistanceType,
        [&s] { resetOutside(s.PositioningDistanceType, 0, 1, 0); });
    add(S, "Properties Positioning Distance Scale Reference", ReadKind::N, "0",
        &s.PositioningDistanceScaleReference,
        [&s] { resetOutside(s.PositioningDistanceScaleReference, 0, 1, 0); });
    add(S, "Properties Positioning Distance", ReadKind::N, "1", &s.PositioningDistance, [&s] {
        // Zero, negatives and values above 1200 reset to 1.
        if (s.PositioningDistance <= 0.0 || s.PositioningDistance > 1200.0)
            s.PositioningDistance = 1.0;
    });
    add(S, "Properties Angle Direction", ReadKind::N, "1", &s.PropertiesAngleDirection,
        [&s] { clamp(s.PropertiesAngleDirection, -1, 1); });
    add(S, "Scale Ratio Calculator Distance", ReadKind::C, 120, &s.ScaleRatioCalculatorDistance,
        [&s] { clamp(s.ScaleRatioCalculatorDistance, 1, 12000); })
        .Saved = false;

    // Section "Default Settings": the insertion defaults of walls, appliances, plumbing,
    // power and structured wiring (angles in degrees).
    const QString D = QStringLiteral("Default Settings");
    auto &insert = g.SymbolInsertDefaults;
    // Index 1 of the insert defaults is the wall. kinds[0] is unused so that kinds[i] names
    // insert[i] for i from 1 to 5.
    add(D, "Wall Size", ReadKind::C, 6, &insert[1].WallThickness);
    add(D, "Wall Length", ReadKind::C, 120, &insert[1].WallLength);
    const char *const kinds[6] = {"", "Wall", "Appliance", "Plumbing", "Power", "Structured"};
    for (int i = 1; i <= 5; ++i) {
        add(D, QString::fromLatin1(kinds[i]) + " Color", ReadKind::C, 1,
            &insert[size_t(i)].ColorIndex);
        add(D, QString::fromLatin1(kinds[i]) + " Angle", ReadKind::C, 0, &insert[size_t(i)].Angle);
        // Only Power (4) and Structured (5) get a scale percent. A value of 0 or below becomes 1,
        // and one above 1000 becomes 1000.
        if (i >= 4) {
            double &percent = insert[size_t(i)].ScalePercent;
            add(D, QString::fromLatin1(kinds[i]) + " Scale Percent", ReadKind::C, 100, &percent,
                [&percent] {
                    if (percent <= 0.0)
                        percent = 1.0;
                    if (percent > 1000.0)
                        percent = 1000.0;
                });
        }
    }
    add(D, "Drawing Tool Line Wall Alignment", ReadKind::C, 0, &s.LineWallAlignment);
    add(D, "Drawing Tool Line Wall Size", ReadKind::C, 6, &s.LineWallSize,
        [&s] { clamp(s.LineWallSize, 0.125, 24.0); });

    // Section "Drawing Tool Options".
    const QString O = QStringLiteral("Drawing Tool Options");
    DrawingToolDefaults &t = s.DrawingTools;
    add(O, "Wire Bulge", ReadKind::C, 0.25, &t.WireBulge, [&t] {
        clamp(t.WireBulge, 0.0, 1.0);
    }).Saved = false;
    add(O, "Arc Bulge", ReadKind::C, 0.25, &t.ArcBulge, [&t] { clamp(t.ArcBulge, 0.0, 1.0); });
    add(O, "Pen Color", ReadKind::C, 1, &t.PenColor, [&t] { clamp(t.PenColor, 1, 255); });
    add(O, "Pen Style", ReadKind::C, 1, &t.PenStyle, [&t] { clamp(t.PenStyle, 1, 25); });
    add(O, "Pen Width", ReadKind::C, 0.0069444445, &t.PenWidth,
        [&t] { clamp(t.PenWidth, 0.0013888889, 1.000000008); });
    add(O, "Fill Back Color", ReadKind::C, 9, &t.FillBackColor,
        [&t] { clamp(t.FillBackColor, 1, 255); });
    add(O, "Fill Hatch Name", ReadKind::T, "Solid", &t.FillHatchName, [&t] {
        if (t.FillHatchName.trimmed().isEmpty())
            t.FillHatchName = QStringLiteral("Solid");
    });
    add(O, "Fill Hatch Angle", ReadKind::C, 0, &t.FillHatchAngle,
        [&t] { resetOutside(t.FillHatchAngle, 0.0, 359.99, 0.0); });
    add(O, "Set Fill Hatch Angle", ReadKind::N, 0, &t.SetFillHatchAngle,
        [&t] { resetOutside(t.SetFillHatchAngle, 0.0, 359.99, 0.0); });
    add(O, "Fill Hatch Scale Percent", ReadKind::C, 25, &t.FillHatchScalePercent,
        [&t] { resetOutside(t.FillHatchScalePercent, 1, 100, 25); });
    add(O, "Set Fill Hatch Scale Percent", ReadKind::C, 25, &t.SetFillHatchScalePercent,
        [&t] { resetOutside(t.SetFillHatchScalePercent, 1, 100, 25); });
    add(O, "Fill Color", ReadKind::C, 1, &t.FillColor, [&t] { clamp(t.FillColor, 1, 255); });
    add(O, "Fill Mode", ReadKind::C, 0, &t.FillMode, [&t] { clamp(t.FillMode, 0, 1); });
    add(O, "Text Back Color", ReadKind::C, 255, &t.TextBackColor,
        [&t] { clamp(t.TextBackColor, 1, 255); });
    add(O, "Scale Reference", ReadKind::C, 1, &t.ScaleReference,
        [&t] { clamp(t.ScaleReference, 0, 1); });
    add(O, "Include Wall Dimension", ReadKind::C, 1, &t.IncludeWallDimension,
        [&t] { clamp(t.IncludeWallDimension, 0, 2); });
    // Adds six rows per style under keys such as "Text TextStyle Bold". The four flags are clamped
    // to 0 or 1, the font name is trimmed and may end up empty, and the size is kept within 2 to
    // 100.
    auto addStyle = [&](const QString &prefix, TextStyleDefaults &style, int defaultSize) {
        int32_t *bits[4] = {&style.Bold, &style.Italic, &style.Underline, &style.Strikeout};
        const char *const names[4] = {"Bold", "Italic", "Underline", "Strikeout"};
        for (int i = 0; i < 4; ++i) {
            int32_t *bit = bits[i];
            add(O, prefix + " TextStyle " + names[i], ReadKind::C, 0, bit,
                [bit] { clamp(*bit, 0, 1); });
        }
        add(O, prefix + " TextStyle Font Name", ReadKind::T, "Arial", &style.FontName,
            [&style] { style.FontName = style.FontName.trimmed(); });
        add(O, prefix + " TextStyle Font Size", ReadKind::C, defaultSize, &style.FontSize,
            [&style] { clamp(style.FontSize, 2, 100); });
    };
    addStyle("Text", t.TextStyle, 8);
    add(O, "Text Horizontal Align", ReadKind::C, 0, &t.TextHorizontalAlign, [&t] {
        // Only 0, 2 and 6 are accepted; any other value becomes 0.
        if (t.TextHorizontalAlign != 0 && t.TextHorizontalAlign != 2 && t.TextHorizontalAlign != 6)
            t.TextHorizontalAlign = 0;
    });
    add(O, "Text Vertical Align", ReadKind::C, 0, &t.TextVerticalAlign,
        [&t] { resetOutside(t.TextVerticalAlign, 0, 2, 0); });
    addStyle("Dimension", t.DimensionTextStyle, 6);
    // Kept within 0 to 2π (6.28318530717958); outside that it resets to 0.
    add(O, "Rotation Value", ReadKind::C, "0", &t.RotationValue,
        [&t] { resetOutside(t.RotationValue, 0.0, 6.28318530717958, 0.0); });

    // Section "Circuit Id Text".
    const QString CI = QStringLiteral("Circuit Id Text");
    CircuitIdTextSettings &c = s.CircuitIdTextDefaults;
    add(CI, "Border Color", ReadKind::C, 1, &c.BorderColor, [&c] { clamp(c.BorderColor, 1, 255); });
    add(CI, "Text Color", ReadKind::C, 1, &c.TextColor, [&c] { clamp(c.TextColor, 1, 255); });
    add(CI, "Background Color", ReadKind::C, 255, &c.BackgroundColor,
        [&c] { clamp(c.BackgroundColor, 1, 255); });
    add(CI, "Background Type", ReadKind::C, 1, &c.BackgroundType,
        [&c] { resetOutside(c.BackgroundType, 0, 1, 0); });
    add(CI, "Text TextStyle Font Name", ReadKind::T, "Arial", &c.FontName, [&c] {
        // Unlike the text styles' font name, a blank circuit font name falls back to "Arial".
        if (c.FontName.trimmed().isEmpty())
            c.FontName = QStringLiteral("Arial");
    });
    add(CI, "Text TextStyle Font Size", ReadKind::C, 8, &c.FontSize,
        [&c] { clamp(c.FontSize, 2, 100); });
    int32_t *circuitBits[4] = {&c.Bold, &c.Italic, &c.Underline, &c.Strikeout};
    const char *const circuitBitNames[4] = {"Bold", "Italic", "Underline", "Strikeout"};
    for (int i = 0; i < 4; ++i) {
        int32_t *bit = circuitBits[i];
        add(CI, QStringLiteral("Text TextStyle ") + circuitBitNames[i], ReadKind::C, 0, bit,
            [bit] { resetOutside(*bit, 0, 1, 0); });
    }
    add(CI, "Add Text Box", ReadKind::N, 1, &s.AddCircuitIdTextBox);

    // Written by the cursor-size buttons themselves when they are pressed.
    add(S, "Cursor Size", ReadKind::C, 1, &s.CursorSize, [&s] {
        resetOutside(s.CursorSize, 0, 1, 1);
    }).Saved = false;

    // Printer settings of the page categories. Nothing but the name is read for a category
    // without a printer; a stored printer that is not valid is dropped as a whole.
    for (int category = 1; category <= 6; ++category) {
        PrinterSettings &p = s.PrinterPageInfo[size_t(category)];
        const QString P = PrinterSettingsSection(category);
        // Evaluated at read time, after this category's Name row has filled PrinterName.
        auto named = [&p] { return !p.PrinterName.trimmed().isEmpty(); };
        add(P, "Name", ReadKind::T, "", &p.PrinterName);
        add(P, "Paper Width", ReadKind::C, 0, &p.PaperWidth).ReadWhen = named;
        add(P, "Paper Height", ReadKind::C, 0, &p.PaperHeight).ReadWhen = named;
        add(P, "Orientation", ReadKind::C, 0, &p.Orientation).ReadWhen = named;
        add(P, "Paper Index", ReadKind::C, 0, &p.PaperIndex).ReadWhen = named;
        add(P, "Paper Name", ReadKind::T, "0", &p.PaperName).ReadWhen = named;
        add(P, "Bin Index", ReadKind::C, 0, &p.BinIndex).ReadWhen = named;
        SettingRow &binName = add(P, "Bin Name", ReadKind::T, "0", &p.BinName, [&p] {
            // Runs after paper size, orientation, paper index and bin index are read. If any of
            // them is zero or too small, the whole printer, name included, goes back to
            // PrinterSettings().
            const bool valid = p.PaperHeight >= 1.0f && p.PaperWidth >= 1.0f && p.PaperIndex != 0 &&
                               p.BinIndex != 0 && p.Orientation != 0;
            if (!valid)
                p = PrinterSettings();
        });
        // The margin rows test named again, so when the reset leaves no printer name, their reads
        // and the margin limit are skipped.
        binName.ReadWhen = named;
        add(P, "Margin Left", ReadKind::C, 0, &p.LeftMargin).ReadWhen = named;
        add(P, "Margin Right", ReadKind::C, 0, &p.RightMargin).ReadWhen = named;
        add(P, "Margin Top", ReadKind::C, 0, &p.TopMargin).ReadWhen = named;
        add(P, "Margin Bottom", ReadKind::C, 0, &p.BottomMargin).ReadWhen = named;
        add(P, "Margin Minimum X", ReadKind::C, 0, &p.MinimumMarginX).ReadWhen = named;
        SettingRow &last = add(P, "Margin Minimum Y", ReadKind::C, 0, &p.MinimumMarginY, [&p] {
            // Each margin is cut to a third of its paper side, then raised to the minimum margin,
            // which is itself kept within 0 and that third. With a width of 9, a left margin of 4
            // becomes 3, and one of 0.1 with minimum 0.25 becomes 0.25.
            const float thirdX = p.PaperWidth / 3.0f;
            const float thirdY = p.PaperHeight / 3.0f;
            p.MinimumMarginX = std::clamp(p.MinimumMarginX, 0.0f, thirdX);
            p.MinimumMarginY = std::clamp(p.MinimumMarginY, 0.0f, thirdY);
            for (float *margin : {&p.LeftMargin, &p.RightMargin})
                *margin = std::max(std::min(*margin, thirdX), p.MinimumMarginX);
            for (float *margin : {&p.TopMargin, &p.BottomMargin})
                *margin = std::max(std::min(*margin, thirdY), p.MinimumMarginY);
        });
        last.ReadWhen = named;
    }

    // Section "Owner Info": texts trimmed, cut to their length and trimmed again.
    const QString W = QStringLiteral("Owner Info");
    VersionInfo &owner = s.DefaultOwnerInfo;
    struct OwnerRow
    {
        const char *Name;
        QString *Target;
        int MaxLength;
    };
    const OwnerRow ownerRows[] = {
        {"Name", &owner.OWNERNAME, 70},         {"Company", &owner.OWNERCOMPANY, 70},
        {"Address1", &owner.OWNERADDRESS1, 70}, {"Address2", &owner.OWNERADDRESS2, 70},
        {"Address3", &owner.OWNERADDRESS3, 70}, {"Address4", &owner.OWNERADDRESS4, 70},
        {"Email", &owner.OWNEREMAIL, 255},      {"Web", &owner.OWNERWEB, 255},
        {"Phone", &owner.OWNERPHONE, 30},       {"Designer Name", &owner.CREATENAME, 70},
        {"Design Date", &owner.CREATEDATE, 25},
    };
    for (const OwnerRow &o : ownerRows) {
        QString *text = o.Target;
        const int maxLength = o.MaxLength;
        // Trim, cut, trim: a name of 75 characters keeps its first 70, and blanks left at the end
        // of the cut are removed.
        add(W, o.Name, ReadKind::T, "", text,
            [text, maxLength] { *text = text->trimmed().left(maxLength).trimmed(); });
    }
    add(W, "Flag Bits", ReadKind::N, 0, &owner.FLAGBITS);

    return rows;
}

} // namespace

QString PrinterSettingsSection(int category)
{
    // Categories outside 1 to 6 have no section and give an empty name.
    if (category < 1 || category > 6)
        return QString();
    return GETDESCRIPTIONFORCATEGORYTYPE(category, 0) + QStringLiteral(" Printer Settings");
}

ProgramSettings &Settings()
{
    // Built on the first call and shared by the parameterless LoadSettings and SaveSettings.
    static ProgramSettings settings;
    return settings;
}

void LoadSettings(ProgramSettings &settings, GlobalValues &globals)
{
    // One opening of the settings file for all values.
    RegistryBatch batch;
    // Rows are read in catalogue order, which the ReadWhen and Limit functions rely on; the
    // temporary catalogue lives for the whole loop.
    for (const SettingRow &row : buildCatalogue(settings, globals)) {
        // A skipped row keeps the field's current value, and its Limit does not run.
        if (row.ReadWhen && !row.ReadWhen())
            continue;
        // A missing or blank stored value is read as the text of the row's default.
        readInto(row, ReadRegistryValue(row.Section, row.Name, row.Default));
        if (row.Limit)
            row.Limit();
    }
    // Not in the catalogue: set to fixed values on every load and never stored.
    settings.DisplayFormatAccuracy = {128, 3};
}

ErrorResult SaveSettings(const ProgramSettings &settings, const GlobalValues &globals)
{
    // The catalogue points at its targets; a copy keeps the caller's objects untouched.
    ProgramSettings s = settings;
    GlobalValues g = globals;
    // All values reach the file in one write: a write and rename per value made every exit
    // take seconds.
    RegistryBatch batch;
    // Limits are not applied when saving: each field is written as currently held, and rows with
    // Saved false are skipped.
    for (const SettingRow &row : buildCatalogue(s, g))
        if (row.Saved)
            WriteRegistryValue(row.Section, row.Name, savedText(row));
    // Committed here rather than left to the batch's end, so that the error can be logged and
    // returned.
    const ErrorResult r = batch.Commit();
    if (!r.ok())
        LogLine(QStringLiteral("Saving the settings failed: ") + r.ErrorText);
    return r;
}

void LoadSettings()
{
    // Loads into the shared Settings() object, with Globals() supplying folders and screen sizes.
    LoadSettings(Settings(), Globals());
}

ErrorResult SaveSettings()
{
    return SaveSettings(Settings(), Globals());
}
