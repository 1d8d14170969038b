// The rulers' settings string, registry values, visibility and lookups. A ruler is a tool, not
// content: nothing here marks the project as changed.
#include "plan/rulers.h"

#include "canvas/canvasviews.h"
#include "core/commandids.h"
#include "core/mainwindowinterface.h"
#include "core/registry.h"
#include "core/textroutines.h"
#include "document/modifiedflag.h"
#include "document/pagemodel.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/selection.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"

#include <QStringList>
#include <cmath>

namespace {

// Two pi. Option 24 accepts rotations up to this value, and StoreRulerPositions reduces rotations
// by it.
constexpr double FullTurn = 6.28318530717958;

// Separator of the settings fields, used by every delimited-field call here.
const QString Comma = QStringLiteral(",");

// The first number of a field, as the settings have always been read; 0 when there is none.
double LeadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int end = 0;
    // Takes the run of number-like characters from the start: for "12 Inches" the space stops the
    // run at "12".
    while (end < t.size() &&
           (t[end].isDigit() || t[end] == QLatin1Char('.') || t[end] == QLatin1Char('-') ||
            t[end] == QLatin1Char('+') || t[end] == QLatin1Char('e') || t[end] == QLatin1Char('E')))
        ++end;
    // Shortens the run until it parses, so a trailing sign or exponent letter is dropped: "3-4"
    // fails, "3-" fails, "3" gives 3.
    for (; end > 0; --end) {
        bool ok = false;
        const double v = t.left(end).toDouble(&ok);
        if (ok)
            return v;
    }
    // An empty field, or one that starts with a letter, leaves no run and gives 0.
    return 0.0;
}

int32_t FlagValue(const QString &field)
{
    const double v = LeadingNumber(field);
    // Examples: "-1" and "2" read as 1, while an empty or unparseable field reads as 0.
    return v == 0.0 ? 0 : 1; // 1 and any other value read as set
}

double FiniteOrZero(double v)
{
    // Insertion-point coordinates fall back to 0 when the parsed value is infinite or NaN.
    return std::isfinite(v) ? v : 0.0;
}

double TextInches(const QString &text, int32_t system)
{
    return CONVERTTEXTSTRINGVALUETOINCHES(text, system);
}

// Width or height text with the clamp of the measurement system.
QString ClampedSideText(const QString &text, int32_t system)
{
    // Clamps a ruler side to 5-250 centimetres in metric, or 2-99 inches otherwise. A text within
    // range is returned unchanged, so its own units survive; a NaN gives the low bound.
    const double v = TextInches(text, system);
    if (system == 1) {
        const QString low = QStringLiteral("5 Centimeters"),
                      high = QStringLiteral("250 Centimeters");
        // The bounds are compared in inches by converting their own texts the same way as the
        // value.
        if (std::isnan(v) || v < TextInches(low, 1))
            return low;
        if (v > TextInches(high, 1))
            return high;
        return text;
    }
    if (std::isnan(v) || v < 2.0)
        return QStringLiteral("2 Inches");
    if (v > 99.0)
        return QStringLiteral("99 Inches");
    return text;
}

QString ClampedTickText(const QString &text, int32_t system)
{
    // Tick texts are split by SEPARATEMEASUREMENTSINTEXTSTRING before conversion, and only a lower
    // bound applies: the minimum tick text replaces anything smaller.
    const double v = TextInches(SEPARATEMEASUREMENTSINTEXTSTRING(text), system);
    if (system == 1) {
        // Within a part in a million of a millimetre, so "1 mm" itself is never replaced.
        if (!std::isfinite(v) || v < MILLIMETERSTOINCHES(1.0) * (1.0 - 1e-6))
            return QStringLiteral("1 Millimeter");
        return text;
    }
    if (!std::isfinite(v) || v < 0.0625 * (1.0 - 1e-6))
        return QStringLiteral("1/16 Inch");
    return text;
}

QString NumberText(const QVariant &value)
{
    // Floating values are written with 15 significant digits, so positions and rotations keep
    // their precision in the string, e.g. 4.71238898038469. Other types use their own text.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

engine::InsertFigure *RulerInsert(int32_t ruler)
{
    // Null for any index but 0 or 1, and for a slot that holds no block reference.
    if (ruler < 0 || ruler > 1)
        return nullptr;
    return engine::figure_cast<engine::InsertFigure>(RulerInserts()[size_t(ruler)].get());
}

engine::InsertFigure *GridInsert(int32_t ruler)
{
    if (ruler < 0 || ruler > 1)
        return nullptr;
    return engine::figure_cast<engine::InsertFigure>(RulerGridInserts()[size_t(ruler)].get());
}

engine::Selection *WorkingSelection()
{
    // The project's named working selection, or null when there is none.
    return ProjectDocument().Selections().FindName(WorkingSelectionName);
}

} // namespace

QString DefaultRulerSettings(int32_t ruler)
{
    const bool floor = ruler == 1;
    // Element f[i] is field i+1: LoadRulerSettings looks for the marker in field 30, which is
    // placed here at f[29]. Unset fields stay empty. Example: option 26 maps to field 19, which is
    // f[18] = "1".
    QStringList f(RulerSettingsFieldCount);
    f[1] = QStringLiteral("0");
    f[2] = QStringLiteral("1");
    f[3] = QStringLiteral("0");
    f[4] = QStringLiteral("1");
    f[5] = QStringLiteral("12 Inches");
    f[6] = QStringLiteral("31 Centimeters");
    f[7] = QStringLiteral("12 Inches");
    f[8] = QStringLiteral("31 Centimeters");
    // The floor-plan ruler starts with coarser real-world ticks (6 inches, 100 mm), while the page
    // ruler starts at the minimum tick texts.
    f[9] = floor ? QStringLiteral("6 Inches") : QStringLiteral("1/16 Inch");
    f[10] = floor ? QStringLiteral("100 Millimeters") : QStringLiteral("1 Millimeter");
    f[11] = QStringLiteral("8");
    f[12] = QStringLiteral("2");
    f[13] = QStringLiteral("2");
    f[14] = QStringLiteral("8");
    f[15] = QStringLiteral("0");
    f[16] = QStringLiteral("0");
    f[17] = QStringLiteral("0");
    f[18] = QStringLiteral("1");
    f[29] = RulerSettingsMarker;
    return f.join(Comma);
}

int32_t RulerOptionField(int32_t option, int32_t system)
{
    const bool metric = system == 1;
    // Options 6/7, 10/11 and 14/15 follow the system: the inch field first, the metric field next.
    // Options 8/9, 12/13 and 16/17 name the inch or the metric field outright. Example: option 15
    // in metric gives field 11, the metric tick.
    switch (option) {
    case 2:
    case 3:
    case 4:
    case 5:
        return option;
    case 6:
    case 7:
        return metric ? 7 : 6;
    case 8:
        return 6;
    case 9:
        return 7;
    case 10:
    case 11:
        return metric ? 9 : 8;
    case 12:
        return 8;
    case 13:
        return 9;
    case 14:
    case 15:
        return metric ? 11 : 10;
    case 16:
        return 10;
    case 17:
        return 11;
    case 18:
    case 19:
    case 20:
    case 21:
        // Colours 18-21 go to fields 12-15.
        return option - 6;
    case 22:
    case 23:
    case 24:
        // Insertion point and rotation (22-24) go to fields 16-18.
        return option - 6;
    case 26:
        return 19;
    default:
        return 0;
    }
}

QVariant ReadRulerOption(const QString &settings, int32_t option, int32_t system)
{
    // Ids 8, 9, 12, 13, 16 and 17 are written only.
    if (option == 8 || option == 9 || option == 12 || option == 13 || option == 16 || option == 17)
        return {};
    // Option 7 reads the same field as 6, so the text and its inches come from one stored value.
    const int32_t n = RulerOptionField(option, system);
    if (n == 0)
        return {};
    const QString field = GetDelimitedField(settings, n, Comma);
    switch (option) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 26:
        return FlagValue(field);
    case 6:
    case 10:
        return ClampedSideText(field, system);
    case 7:
    case 11:
        // Converted after clamping, so the inches always lie within the clamp range.
        return float(TextInches(ClampedSideText(field, system), system));
    case 14:
        return ClampedTickText(field, system);
    case 15:
        // The clamped tick text is split again before conversion, the same way ClampedTickText
        // measured it.
        return float(
            TextInches(SEPARATEMEASUREMENTSINTEXTSTRING(ClampedTickText(field, system)), system));
    case 18:
    case 19:
    case 20:
    case 21: {
        const double v = LeadingNumber(field);
        // A colour outside 0-254 reads as 0. Inside the range the fraction is truncated: 7.9 gives
        // 7.
        return v >= 0.0 && v <= 254.0 ? int32_t(v) : 0;
    }
    case 22:
    case 23:
        return FiniteOrZero(LeadingNumber(field));
    case 24: {
        const double v = LeadingNumber(field);
        // A rotation outside 0 to a full turn, or a non-finite one, reads as 0.
        return std::isfinite(v) && v >= 0.0 && v <= FullTurn ? v : 0.0;
    }
    default:
        return {};
    }
}

int32_t RulerMeasurementSystem()
{
    // Any measurement scale other than 1 counts as inch.
    return CurrentProjectInfo().MEASUREMENTSCALE == 1 ? 1 : 0;
}

double RulerScaleFactor()
{
    return CurrentProjectInfo().ScaleFactor;
}

QVariant GetRulerSetting(int32_t ruler, int32_t option)
{
    const engine::InsertFigure *insert = RulerInsert(ruler);
    // An absent ruler is read from an empty string, so each option gets the value an empty field
    // gives.
    return ReadRulerOption(insert ? insert->url() : QString(), option, RulerMeasurementSystem());
}

QVariant GetRulerSetting(const QString &rulerOrSettings, int32_t option)
{
    // Only the exact texts "0" and "1" name a ruler; " 0" is parsed as a settings string.
    if (rulerOrSettings == QLatin1String("0") || rulerOrSettings == QLatin1String("1"))
        return GetRulerSetting(rulerOrSettings.toInt(), option);
    return ReadRulerOption(rulerOrSettings, option, RulerMeasurementSystem());
}

void SetRulerSetting(int32_t ruler, int32_t option, const QVariant &value)
{
    engine::InsertFigure *insert = RulerInsert(ruler);
    // The field is chosen by the project's system: option 6 in metric writes field 7, while option
    // 8 always writes field 6.
    const int32_t n = RulerOptionField(option, RulerMeasurementSystem());
    if (!insert || n == 0)
        return;
    // Restores the modified flag on leaving scope, so editing a ruler never marks the project
    // changed.
    KeepModifiedFlag keep(ProjectDocument());
    QString url = insert->url();
    // Only the one field is rewritten, and the insert is updated after its record changes.
    SetDelimitedField(url, n, NumberText(value), Comma);
    insert->setUrl(url);
    insert->Update();
}

QString LoadRulerSettings(int32_t ruler)
{
    // Any ruler other than 1 is read and defaulted as ruler 0.
    const int32_t n = ruler == 1 ? 1 : 0;
    const QString fallback = DefaultRulerSettings(n);
    const QString stored = ReadRegistryValue(QStringLiteral("Ruler_") + QString::number(n),
                                             QStringLiteral("URL String"), fallback);
    // A string with fewer than 30 fields, or without the marker in field 30, is replaced whole by
    // the default, not patched.
    if (CountDelimitedFields(stored, Comma) < RulerSettingsFieldCount ||
        GetDelimitedField(stored, RulerSettingsFieldCount, Comma).trimmed().toDouble() !=
            RulerSettingsMarker.toDouble())
        return fallback;
    return stored;
}

void SaveRulerSettings(int32_t ruler)
{
    if (const engine::InsertFigure *insert = RulerInsert(ruler))
        WriteRegistryValue(QStringLiteral("Ruler_") + QString::number(ruler),
                           QStringLiteral("URL String"), insert->url());
}

void StoreRulerPositions(int32_t ruler)
{
    for (int32_t n : {0, 1}) {
        // Ruler -1 stores both rulers; any other number that is not 0 or 1 stores neither.
        if (ruler != -1 && ruler != n)
            continue;
        const engine::InsertFigure *insert = RulerInsert(n);
        if (!insert)
            continue;
        const QPointF p = insert->InsertionPoint();
        // Kept within one turn: a ruler turned clockwise reads back as the same angle, not
        // as 0 (a stored rotation outside 0 to a full turn is read as 0).
        double rotation = std::fmod(insert->Rotation(), FullTurn);
        // fmod keeps the sign: -1.5708 stays -1.5708, and adding a full turn gives 4.7124.
        if (rotation < 0)
            rotation += FullTurn;
        // A non-finite rotation makes fmod give NaN, which is stored as 0.
        if (!std::isfinite(rotation) || rotation > FullTurn)
            rotation = 0;
        // Each write goes through SetRulerSetting, so each one keeps the modified flag.
        SetRulerSetting(n, 22, p.x());
        SetRulerSetting(n, 23, p.y());
        SetRulerSetting(n, 24, rotation);
    }
}

void RebuildRuler(int32_t ruler, const QString &settings)
{
    // Any ruler other than 0 rebuilds the floor-plan ruler.
    if (ruler == 0)
        BuildPageRuler(settings);
    else
        BuildFloorPlanRuler(settings);
}

void DeleteRuler(int32_t ruler)
{
    if (ruler < 0 || ruler > 1)
        return;
    engine::Document &document = ProjectDocument();
    KeepModifiedFlag keep(ProjectDocument());
    // The deletions below are grouped into one change batch.
    engine::ChangeBatch batch(&document);
    // Every reference to the ruler's blocks goes, not only the two the project keeps: a pasted
    // copy of a ruler would otherwise be saved, pointing at a block that no longer exists.
    std::vector<engine::Figure *> doomed;
    // Figures are collected first and deleted afterwards, so the figure list is not changed while
    // it is walked.
    for (const auto &f : document.Figures())
        if (GetRulerIndexOfInsert(f.get()) == ruler)
            doomed.push_back(f.get());
    // Removed from the working selection before deletion, so the selection holds no deleted
    // figure.
    if (engine::Selection *working = WorkingSelection())
        for (engine::Figure *f : doomed)
            working->RemoveItem(f);
    document.DeleteFigures(doomed);
    // Cleared slots make RulerInsert and GridInsert return null, so later calls treat the ruler as
    // absent.
    RulerInserts()[size_t(ruler)] = nullptr;
    RulerGridInserts()[size_t(ruler)] = nullptr;
    const QString n = QString::number(ruler);
    document.Blocks().Delete(QStringLiteral("RULER_") + n);
    document.Blocks().Delete(QStringLiteral("RULERGRID_") + n);
    // Purging removes the blocks left without references.
    document.Purge(QStringLiteral("BLOCKS"));
    // The grid layer's frozen state follows the zoom; without its ruler it is always frozen,
    // so a saved file does not change with where the user last looked.
    if (engine::Layer *grid = document.Layers().FindName(QStringLiteral("RULERGRID_") + n))
        grid->setFrozen(true);
}

bool IsRulerVisible(int32_t ruler)
{
    const engine::InsertFigure *insert = RulerInsert(ruler);
    // A Selected ruler counts as visible as well as a Drawn one.
    return insert && insert->HighLight() != engine::DisplayState::Hidden;
}

void SetVisibleRuler(int32_t ruler, bool redraw)
{
    engine::InsertFigure *inserts[2] = {RulerInsert(0), RulerInsert(1)};
    // Nothing changes unless both ruler inserts exist.
    if (!inserts[0] || !inserts[1])
        return;
    {
        KeepModifiedFlag keep(ProjectDocument());
        const engine::Selection *working = WorkingSelection();
        const bool shown = ruler == 0 || ruler == 1;
        // Read before the highlights change: the chosen ruler becomes Selected only when its
        // insert heads the working selection.
        const bool selected =
            shown && working && working->count() > 0 && working->first() == inserts[size_t(ruler)];
        for (int32_t n : {0, 1}) {
            const bool chosen = shown && n == ruler;
            // Example: ruler 1 selected gives insert 1 Selected, insert 0 Hidden, grid 1 Selected
            // and grid 0 Drawn. Ruler -1 hides both inserts.
            const int state =
                chosen ? (selected ? engine::DisplayState::Selected : engine::DisplayState::Drawn)
                       : engine::DisplayState::Hidden;
            inserts[n]->setHighLight(state);
            inserts[n]->Update();
            // The grid shows by its layer; it wears the selection highlight only with its
            // ruler, never left over from a selection that went.
            if (engine::InsertFigure *grid = GridInsert(n)) {
                grid->setHighLight(chosen && selected ? engine::DisplayState::Selected
                                                      : engine::DisplayState::Drawn);
                grid->Update();
            }
        }
        // The inner scope ends after this call, so the modified flag is restored before the
        // registry write and the redraw.
        UpdateRulerGridVisibility(0);
    }
    // Any number but 0 or 1 is stored as -1.
    SaveVisibleRulerSetting(ruler == 0 || ruler == 1 ? ruler : -1);
    if (redraw)
        RedrawCanvas();
}

int32_t GetVisibleRulerSetting()
{
    const QString text = ReadRegistryValue(QStringLiteral("Ruler"), QStringLiteral("Visible"), 1);
    bool ok = false;
    const int32_t v = text.trimmed().toInt(&ok);
    // A missing, unparseable or out-of-range value such as "2" reads as 1, the floor-plan ruler.
    return ok && v >= -1 && v <= 1 ? v : 1;
}

void SaveVisibleRulerSetting(int32_t ruler)
{
    // -2 stores whatever GetSelectedRulerIndex finds, which is -1 when no ruler is selected.
    const int32_t v = ruler == -2 ? GetSelectedRulerIndex() : ruler;
    WriteRegistryValue(QStringLiteral("Ruler"), QStringLiteral("Visible"), QString::number(v));
}

void UpdateRulerMenuChecks()
{
    // With -1 nothing is checked and button 33 is disabled.
    const int32_t v = GetVisibleRulerSetting();
    if (MainWindowInterface *window = CurrentMainWindow()) {
        window->SetCommandChecked(CommandId::ShowPageRuler, v == 0);
        window->SetCommandChecked(CommandId::ShowFloorPlanRuler, v == 1);
    }
    // Button 33 selects the visible ruler, so it is usable while one of the two is shown.
    if (MainWindowInterface *window = CurrentMainWindow()) {
        window->SetToolbarButtonChecked(31, v == 0);
        window->SetToolbarButtonChecked(32, v == 1);
        window->SetToolbarButtonEnabled(33, v == 0 || v == 1);
    }
}

int32_t GetSelectedRulerIndex()
{
    const engine::Selection *working = WorkingSelection();
    const engine::Figure *page = RulerInsert(0), *floor = RulerInsert(1);
    // Needs at least two figures: SelectVisibleRuler puts the ruler insert first and its grid
    // second, so a ruler insert picked alone does not count.
    if (!working || !page || !floor || working->count() < 2)
        return -1;
    if (working->first() == page)
        return 0;
    if (working->first() == floor)
        return 1;
    return -1;
}

int32_t GetRulerIndexOfBlock(const QString &blockName)
{
    // Matched trimmed and case-insensitively: " ruler_1 " gives 1.
    const QString name = blockName.trimmed().toUpper();
    if (name == QLatin1String("RULER_0") || name == QLatin1String("RULERGRID_0"))
        return 0;
    if (name == QLatin1String("RULER_1") || name == QLatin1String("RULERGRID_1"))
        return 1;
    return -1;
}

int32_t GetRulerIndexOfInsert(const engine::Figure *figure)
{
    const auto *insert = engine::figure_cast<engine::InsertFigure>(figure);
    // Any block reference naming a ruler block matches, including copies besides the two the
    // project keeps.
    return insert ? GetRulerIndexOfBlock(insert->BlockName()) : -1;
}

bool IsRulerFigure(const engine::Figure *figure)
{
    return GetRulerIndexOfInsert(figure) >= 0;
}

engine::Figure *GetPreviousNonRulerEntity(engine::Figure *figure)
{
    const engine::FigureList &figures = ProjectDocument().Figures();
    // A figure not in the list, or a null one, gives -1, so the loop does not run and the result
    // is null.
    const int k = figure ? figures.indexOf(figure) : -1;
    const engine::Figure *page = RulerInsert(0), *floor = RulerInsert(1);
    for (int i = k - 1; i >= 0; --i) {
        engine::Figure *f = figures.item(i);
        // Only the two ruler inserts held by the project are skipped.
        if (f != page && f != floor)
            return f;
    }
    return nullptr;
}

void MoveEntityInDrawOrder(engine::Figure *reference, engine::Figure *figure, bool after)
{
    if (!reference || !figure || reference == figure)
        return;
    KeepModifiedFlag keep(ProjectDocument());
    // The list method takes the moved figure first and the reference second.
    ProjectDocument().Figures().MoveEntityInDrawOrder(figure, reference, after);
    figure->Update();
}

void GetRulerSize(int32_t ruler, const QString &settings, double &width, double &height)
{
    const int32_t system = RulerMeasurementSystem();
    width = 0;
    height = 0;
    // Option 3 is Auto Size: the ruler takes the paper of the tree-selected category.
    if (ReadRulerOption(settings, 3, system).toInt() != 0) {
        const int32_t category = CurrentTreeSelection().Category;
        width = PageWorkSize(category, PageSize::Paper, PageSize::Width);
        height = PageWorkSize(category, PageSize::Paper, PageSize::Height);
    }
    // A category without paper has nothing to size to: the ruler's own size stands in.
    if (!(width > 0) || !(height > 0)) {
        // The test is written as !(x > 0), so NaN falls back as well as zero or a negative size.
        width = ReadRulerOption(settings, 7, system).toDouble();
        height = ReadRulerOption(settings, 11, system).toDouble();
    }
    (void)ruler;
}

void ExecuteRulerCommand(int32_t ruler)
{
    if (ruler != 0 && ruler != 1)
        return;
    if (IsRulerVisible(ruler)) {
        engine::Selection *working = WorkingSelection();
        const engine::Figure *insert = RulerInsert(ruler);
        // A shown ruler that heads the working selection is deselected before it is hidden, so no
        // hidden figure stays selected.
        if (working && working->count() > 0 && working->first() == insert) {
            working->RemoveAll();
            RunSelectionChangeSteps(0, 0, 0, true);
        }
        SetRulerSnap(0);
        SetVisibleRuler(-1, true);
    } else {
        SetRulerSnap(ruler == 0 ? 2 : 3);
        SetRulerSnap(0);
        SetVisibleRuler(ruler, true);
    }
    UpdateRulerMenuChecks();
}

bool SelectVisibleRuler()
{
    // The page ruler wins when both rulers are shown.
    const int32_t ruler = IsRulerVisible(0) ? 0 : IsRulerVisible(1) ? 1 : -1;
    engine::Selection *working = WorkingSelection();
    if (ruler < 0 || !working)
        return false;
    working->RemoveAll();
    // Ruler insert first, then its grid: the order GetSelectedRulerIndex relies on.
    working->AddItem(RulerInsert(ruler));
    working->AddItem(GridInsert(ruler));
    // Called after the selection is filled, so the ruler and its grid get the Selected highlight.
    SetVisibleRuler(ruler, true);
    RunSelectionChangeSteps(0, 0, 0, true);
    return true;
}

void AlignVisibleRuler(int32_t command, int32_t pageRow, int32_t pageColumn)
{
    // Picks the page ruler when it is shown, else ruler 1, whose visibility is then checked.
    const int32_t ruler = IsRulerVisible(0) ? 0 : 1;
    if (!IsRulerVisible(ruler) || pageRow < 1 || pageColumn < 1)
        return;
    // Rows and columns become 0-based; command 145 gives 0 and 146 gives 1.
    AlignRuler(ruler, pageRow - 1, pageColumn - 1, command - 145);
}
