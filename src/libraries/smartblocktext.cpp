// Calculated Smart Block text boxes: relinking, ordering, arithmetic and formatting.
#include "libraries/smartblocktext.h"

#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "canvas/textboxlayout.h"
#include "core/textroutines.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Separator inside a url field, both for the source list of a calculated box and for a primary's
// list of line handles.
const QString Comma = QStringLiteral(",");

// Part kind 1 is the primary text; the relinking below treats 2 as a text line, 3 as the boundary
// and 4 as the background.
bool IsPrimary(const engine::Figure &f)
{
    return ISOBJECTPARTOFTEXTBOX(f.url()) == 1;
}

// Rounds the numeric field value to the nearest integer, halves away from zero, so a field read as
// 2.5 gives 3.
int32_t UrlInt(const engine::Figure &f, int32_t field)
{
    return int32_t(std::lround(GetUrlValue(f, field)));
}

// A blank link stays blank, so an unused field never turns into the bare mark.
QString Marked(const QString &handle, const QString &mark)
{
    return handle.isEmpty() ? handle : handle + mark;
}

// The leading number of a text, as the program's number reading takes it: blanks, a sign,
// digits with one decimal point, an exponent.
double LeadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    const int n = int(t.size());
    // One optional sign, then digits with at most one decimal point; `digits` counts both sides,
    // so ".", "-" or "+." alone read as 0.
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    while (i < n && t[i].isDigit())
        ++i, ++digits;
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && t[i].isDigit())
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    // `end` stops before an exponent that has no digits, so "3e" and "3e+" read as 3, while "
    // -12.5e2kg" reads as -1250.
    int end = i;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+')))
            ++j;
        if (j < n && t[j].isDigit()) {
            while (j < n && t[j].isDigit())
                ++j;
            end = j;
        }
    }
    bool ok = false;
    // The C locale makes '.' the decimal point whatever the user's locale; a result that is not
    // finite, as from "1e999", gives 0.
    const double v = QLocale::c().toDouble(t.left(end), &ok);
    return ok && std::isfinite(v) ? v : 0;
}

// A blank handle searches nothing and reports `found` false; otherwise the result is the primary's
// text field, or "" when no figure has that handle.
QString PrimaryText(engine::Document &document, const QString &handle, bool &found)
{
    engine::Figure *f =
        handle.trimmed().isEmpty() ? nullptr : document.FindFromHandle(handle.trimmed());
    found = f != nullptr;
    return f ? GetUrlField(*f, SmartBlockTextField::Text) : QString();
}

} // namespace

// Primaries mark their boundary (field 2), line list (field 6), background (field 7) and own id
// (field 8); lines mark their primary (field 2); boundary and background mark their primary and
// partner (fields 2 and 3). Field 8 of a primary and field 2 of its parts thus carry the same
// marked value, which RelinkCopiedTextBoxes matches.
void MarkTextBoxLinks(engine::Document &document, const QString &mark)
{
    engine::ChangeBatch batch(&document);
    for (const auto &f : document.Figures()) {
        const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
        if (part == 0)
            continue;
        QStringList fields = f->url().split(UrlDelimiter);
        // Fields count from 1; a url with fewer fields than the one asked for is left as it is.
        const auto markField = [&](int field) {
            if (field <= fields.size())
                fields[field - 1] = Marked(fields[field - 1], mark);
        };
        if (part == 1) {
            markField(2);
            markField(7);
            markField(8);
            // Each comma element is trimmed before it is marked, so " a, b" becomes
            // "a<mark>,b<mark>".
            if (fields.size() >= 6) {
                QStringList lines = fields[5].split(Comma);
                for (QString &line : lines)
                    line = Marked(line.trimmed(), mark);
                fields[5] = lines.join(Comma);
            }
        } else if (part == 2) {
            markField(2);
        } else {
            markField(2);
            markField(3);
        }
        // The url is written back for every text box part, even when no field changed.
        f->setUrl(fields.join(UrlDelimiter));
    }
}

void RelinkCopiedTextBoxes(engine::Document &document)
{
    // The parts by the marked handle of their primary (field 2), in figure order.
    QHash<QString, std::vector<engine::Figure *>> parts;
    std::vector<engine::Figure *> primaries;
    // Part kind 0 marks no text box and is skipped; parts are keyed by their trimmed field 2,
    // which is the marked old handle of their primary.
    for (const auto &f : document.Figures()) {
        const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
        if (part == 1)
            primaries.push_back(f.get());
        else if (part > 1)
            parts[GetUrlField(*f, 2).trimmed()].push_back(f.get());
    }
    engine::ChangeBatch batch(&document);
    // Primaries are walked from last to first, and a key is removed once claimed. When two
    // primaries carry the same old id, the later one in figure order takes the parts and the
    // earlier one finds none, so it gets an empty line list.
    for (auto it = primaries.rbegin(); it != primaries.rend(); ++it) {
        engine::Figure *primary = *it;
        const QString oldId = GetUrlField(*primary, 8).trimmed();
        engine::Figure *boundary = nullptr;
        engine::Figure *background = nullptr;
        QStringList lines;
        // `value` returns an empty list for an id with no parts. When several boundaries or
        // backgrounds share one primary, the last one in figure order wins.
        for (engine::Figure *part : parts.value(oldId)) {
            SetUrlField(*part, 2, primary->handle());
            switch (ISOBJECTPARTOFTEXTBOX(part->url())) {
            case 2:
                lines << part->handle();
                break;
            case 3:
                boundary = part;
                break;
            case 4:
                background = part;
                break;
            }
        }
        if (boundary)
            SetUrlField(*primary, 2, boundary->handle());
        // Field 6 is rewritten even when there are no lines, which clears any marked handles it
        // held.
        SetUrlField(*primary, 6, lines.join(Comma));
        if (background)
            SetUrlField(*primary, 7, background->handle());
        // The primary's id becomes its own new handle, so the mark no longer appears in any
        // relinked field.
        SetUrlField(*primary, 8, primary->handle());
        // Boundary and background name each other in field 3, but only when both were found.
        if (boundary && background) {
            SetUrlField(*boundary, 3, background->handle());
            SetUrlField(*background, 3, boundary->handle());
        }
        parts.remove(oldId);
    }
}

engine::Figure *FindSmartBlockTextBoxFigure(engine::Document &document, int32_t number)
{
    // Linear scan in figure order; with duplicate box numbers the first match wins.
    for (const auto &f : document.Figures())
        if (IsPrimary(*f) && UrlInt(*f, SmartBlockTextField::BoxNumber) == number)
            return f.get();
    return nullptr;
}

int32_t GetHighestEditOrder(engine::Document &document)
{
    int32_t highest = 0;
    // Only VDTEXT primaries count, and the maximum starts at 0, so negative edit orders never lift
    // it.
    for (const auto &f : document.Figures())
        if (f->Type() == QLatin1String("VDTEXT") && IsPrimary(*f))
            highest = std::max(highest, UrlInt(*f, SmartBlockTextField::EditOrder));
    return highest;
}

engine::Figure *FindTextBoxByEditOrder(engine::Document &document, int32_t order)
{
    for (const auto &f : document.Figures())
        if (f->Type() == QLatin1String("VDTEXT") && IsPrimary(*f) &&
            UrlInt(*f, SmartBlockTextField::EditOrder) == order)
            return f.get();
    return nullptr;
}

std::vector<CalculationOrderEntry> BuildCalculationWorkList(engine::Document &document)
{
    std::vector<CalculationOrderEntry> work;
    // Entries start unplaced; a blank source field means the box is not calculated, even when its
    // kind is above 0.
    for (const auto &f : document.Figures()) {
        if (!IsPrimary(*f))
            continue;
        const int32_t kind = UrlInt(*f, SmartBlockTextField::CalculationKind);
        const QString sources = GetUrlField(*f, SmartBlockTextField::Sources);
        if (kind > 0 && !sources.trimmed().isEmpty())
            work.push_back(
                {UrlInt(*f, SmartBlockTextField::BoxNumber), f->handle(), false, sources, kind});
    }
    return work;
}

int32_t FindCalculatedBoxIndex(const std::vector<CalculationOrderEntry> &work, int32_t number)
{
    // Number 0 is what a blank or non-numeric source reads as, so it never matches a calculated
    // box.
    if (number == 0)
        return -1;
    for (size_t i = 0; i < work.size(); ++i)
        if (work[i].BoxNumber == number)
            return int32_t(i);
    return -1;
}

// Each pass places every unplaced entry whose sources are plain boxes or already placed; entries
// placed earlier in the same pass count at once. Example: work [box 4 = 3×5, box 3 = 1+2]. Pass
// one skips 4 because 3 is unplaced, then places 3. Pass two places 4, giving the order 3, 4.
std::vector<CalculatedTextBox> OrderCalculatedTextBoxes(engine::Document &document,
                                                        std::vector<CalculationOrderEntry> &work)
{
    std::vector<CalculatedTextBox> ordered;
    // Gives "" for a number that names no box.
    const auto handleOf = [&](int32_t number) {
        engine::Figure *f = FindSmartBlockTextBoxFigure(document, number);
        return f ? f->handle() : QString();
    };
    // A number that is not a calculated box, including 0, is always ready.
    const auto ready = [&](int32_t number) {
        const int32_t i = FindCalculatedBoxIndex(work, number);
        return i < 0 || work[size_t(i)].Placed;
    };
    size_t remaining = work.size();
    while (remaining > 0) {
        size_t placedThisPass = 0;
        for (CalculationOrderEntry &e : work) {
            if (e.Placed)
                continue;
            const QStringList sources = e.Sources.split(Comma);
            CalculatedTextBox box;
            // A percentage entry is "box number,percent": only the first element is a box. The
            // percent is passed on as written, and the target is looked up again by box number.
            if (e.Kind == 3) {
                const int32_t first = int32_t(LeadingNumber(sources.value(0)));
                if (!ready(first))
                    continue;
                box.TargetHandle = handleOf(e.BoxNumber);
                box.Sources = ADDTODELIMITEDSTRING(handleOf(first), sources.value(1), Comma);
            } else {
                bool allReady = true;
                for (const QString &s : sources)
                    allReady = allReady && ready(int32_t(LeadingNumber(s)));
                if (!allReady)
                    continue;
                // Every source element is read as a box number and replaced by that box's handle,
                // keeping the source order.
                box.TargetHandle = e.Handle;
                QString list;
                for (int i = 0; i < sources.size(); ++i)
                    list = i == 0 ? handleOf(int32_t(LeadingNumber(sources[i])))
                                  : ADDTODELIMITEDSTRING(
                                        list, handleOf(int32_t(LeadingNumber(sources[i]))), Comma);
                box.Sources = list;
            }
            e.Placed = true;
            box.Kind = e.Kind;
            // A missing target leaves 0 decimal places and no currency sign.
            if (engine::Figure *target = document.FindFromHandle(box.TargetHandle)) {
                box.DecimalPlaces = UrlInt(*target, SmartBlockTextField::DecimalPlaces);
                box.Currency = UrlInt(*target, SmartBlockTextField::Currency) != 0;
            }
            ordered.push_back(box);
            ++placedThisPass;
            --remaining;
        }
        // A pass that places nothing means the rest read each other in a cycle.
        if (placedThisPass == 0)
            break;
    }
    // Entries left in a cycle get kind 0 and no sources, so CalculateTextBoxValue returns "" and
    // RecalculateTextBoxes blanks them.
    for (CalculationOrderEntry &e : work)
        if (!e.Placed)
            ordered.push_back({e.Handle, QString(), 0, 0, false});
    return ordered;
}

float ReadTextBoxNumber(const QString &text, bool &hasValue)
{
    // Whitespace-only text has no value; text such as "abc" has a value that reads as 0.
    hasValue = !text.trimmed().isEmpty();
    if (!hasValue)
        return 0;
    QString filtered = text;
    // "$1,234.50" becomes "1234.50" and reads as 1234.5. A comma is removed wherever it stands, so
    // "1,5" reads as 15.
    filtered.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    return float(LeadingNumber(filtered));
}

QString FormatCalculatedValue(float value, int32_t decimalPlaces, bool currency)
{
    // Only the upper bound is checked; large negative values are still formatted.
    if (value > 9999999.0f)
        return QStringLiteral("-Overflow-");
    const int places = std::clamp(decimalPlaces, 0, 15);
    // The default QLocale is used, and clearing OmitGroupSeparator turns grouping on. In an
    // English-style locale, 1234.5 with 2 places and currency gives "$1,234.50", which
    // ReadTextBoxNumber reads back as 1234.5 when another box uses this one as a source.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = locale.toString(double(value), 'f', places);
    return currency ? QStringLiteral("$") + text : text;
}

QString CalculateTextBoxValue(engine::Document &document, const CalculatedTextBox &entry)
{
    // Kinds 1 to 7 are sum, product, percentage, difference, quotient, maximum and minimum; any
    // other kind, or no sources, shows "".
    if (entry.Kind < 1 || entry.Sources.isEmpty())
        return {};
    const QStringList handles = entry.Sources.split(Comma);
    bool anyValue = false;
    // A handle with no figure reads as blank text: it adds 0 and does not set `anyValue`.
    const auto valueOf = [&](const QString &handle) {
        bool found = false;
        bool has = false;
        const float v = ReadTextBoxNumber(PrimaryText(document, handle, found), has);
        anyValue = anyValue || has;
        return v;
    };
    const auto twoNonBlank = [&] {
        return handles.size() == 2 && !handles[0].trimmed().isEmpty() &&
               !handles[1].trimmed().isEmpty();
    };
    float value = 0;
    switch (entry.Kind) {
    case 1:
        for (const QString &h : handles)
            if (!h.trimmed().isEmpty())
                value += valueOf(h);
        break;
    case 2:
        if (!twoNonBlank())
            return {};
        value = valueOf(handles[0]) * valueOf(handles[1]);
        break;
    // "h,15" with a source reading "$200" gives 200 × 15 / 100 = 30; the percent is parsed
    // directly and never read from a box.
    case 3: {
        if (handles.size() != 2 || handles[0].trimmed().isEmpty())
            return {};
        const float percent = float(LeadingNumber(handles[1]));
        value = valueOf(handles[0]) * percent / 100.0f;
        break;
    }
    case 4:
        if (!twoNonBlank())
            return {};
        value = valueOf(handles[0]) - valueOf(handles[1]);
        break;
    case 5: {
        if (!twoNonBlank())
            return {};
        const float a = valueOf(handles[0]);
        const float b = valueOf(handles[1]);
        // Negative divisors also give "", not only zero.
        if (b <= 0)
            return {};
        value = a / b;
        break;
    }
    case 6:
    case 7: {
        // Blank handles after the first are skipped. A blank first handle counts as 0 without
        // setting `anyValue`, so the maximum of ["", box reading -5] is 0.
        bool first = true;
        for (const QString &h : handles) {
            if (h.trimmed().isEmpty() && !first)
                continue;
            const float v = h.trimmed().isEmpty() ? 0 : valueOf(h);
            if (first)
                value = v;
            else
                value = entry.Kind == 6 ? std::max(value, v) : std::min(value, v);
            first = false;
        }
        break;
    }
    default:
        return {};
    }
    // When every source text is blank the box shows "" rather than a formatted 0.
    if (!anyValue)
        return {};
    return FormatCalculatedValue(value, entry.DecimalPlaces, entry.Currency);
}

void SetTextBoxText(engine::Document &document, engine::Figure *primary, const QString &text,
                    int32_t justify)
{
    // A null primary changes nothing.
    if (!primary)
        return;
    engine::ChangeBatch batch(&document);
    // The same cleaned text feeds both the text field and the prepared field, so the two stay in
    // step.
    const QString clean = UrlSafeText(text);
    SetUrlField(*primary, SmartBlockTextField::Text, clean);
    // The prepared text keeps the layout's word separator, which the url setter would strip.
    QString url = primary->url();
    SetDelimitedField(url, SmartBlockTextField::PreparedText, EncodeTextSpaces(clean),
                      UrlDelimiter);
    primary->setUrl(url);
    // A negative `justify` keeps the current justification; a figure that is not a TextFigure
    // ignores it.
    if (justify >= 0)
        if (auto *t = engine::figure_cast<engine::TextFigure>(primary))
            t->setHorJustify(justify);
    primary->Update();
    engine::Figure *figure = primary;
    LayoutTextBox(document, figure, false);
}

void RecalculateTextBoxes(engine::Document &document, const std::vector<CalculatedTextBox> &boxes,
                          const QString &skip)
{
    // A single batch covers every box rewritten in this call.
    engine::ChangeBatch batch(&document);
    for (const CalculatedTextBox &box : boxes) {
        // Boxes are written in list order, so a box placed later by OrderCalculatedTextBoxes reads
        // the text just written for the boxes it depends on.
        if (box.TargetHandle == skip)
            continue;
        engine::Figure *target = document.FindFromHandle(box.TargetHandle);
        if (!target)
            continue;
        SetTextBoxText(document, target, CalculateTextBoxValue(document, box));
    }
}

NumberEntryCheck CheckNumberEntry(const QString &text)
{
    const double v = LeadingNumber(text);
    // The range is checked before the characters, so "1e9" is out of range while "1e3" is invalid.
    // Empty text reads as 0 and is accepted, and "+5" or "$5" are invalid.
    if (v < -99999 || v > 99999)
        return NumberEntryCheck::OutOfRange;
    for (QChar c : text)
        if (!QStringLiteral("0123456789.-").contains(c))
            return NumberEntryCheck::InvalidCharacters;
    return NumberEntryCheck::Accepted;
}

QString LockedTextBoxMessage(const engine::Figure &primary)
{
    // Splitting an empty field still yields one element, so a box with no sources reports 1.
    const int n = int(GetUrlField(primary, SmartBlockTextField::Sources).split(Comma).size());
    if (n == 1)
        return QStringLiteral("This textbox is locked. The value is calculated from 1 other text "
                              "box. You cannot edit the text in this box.");
    return QStringLiteral("This textbox is locked. The value is calculated from %1 other text "
                          "boxes. You cannot edit the text in this box.")
        .arg(n);
}

engine::Figure *AddSmartBlockTextBox(engine::Document &document, const SmartBlockTextBoxLayout &box)
{
    // The figures are added background first, then frame, then primary, all built from the same
    // rectangle.
    engine::ChangeBatch batch(&document);
    const auto rect = [&] {
        auto r = std::make_unique<engine::RectFigure>();
        r->setInsertionPoint(box.Frame.topLeft()); // y up: top() is the lowest y
        r->setWidth(box.Frame.width());
        r->setHeight(box.Frame.height());
        return r;
    };
    auto background = rect();
    background->setPenStyle(engine::PenStyles::Null);
    background->setFillMode(engine::FillModes::Solid);
    background->setFillColor(engine::FigureColor::fromIndex(255));
    // A transparent box hides its background, and field 4 of the background's url records "1" or
    // "0" to match.
    background->setHighLight(box.Transparent ? engine::DisplayState::Hidden
                                             : engine::DisplayState::Drawn);
    background->setUrl(
        BuildRecord({QStringLiteral("TEXTBOX BACKGROUND"), QString(), QString(),
                     box.Transparent ? QStringLiteral("1") : QStringLiteral("0"), QString()},
                    UrlDelimiter));
    engine::Figure *back = document.AddFigure(std::move(background));
    auto frame = rect();
    frame->setHighLight(engine::DisplayState::Hidden);
    frame->setUrl(BuildRecord({QStringLiteral("TEXTBOX BOUNDRY"), QString(), QString(), QString()},
                              UrlDelimiter));
    engine::Figure *boundary = document.AddFigure(std::move(frame));
    auto primary = std::make_unique<engine::TextFigure>();
    primary->setHeight(box.Height);
    primary->setTextString(QString(500, QLatin1Char(' ')));
    primary->setHorJustify(box.HorJustify);
    primary->setVerJustify(8);
    const QString text = UrlSafeText(box.Text);
    // Joined by hand: the prepared text keeps the layout's word separator.
    primary->setUrl(QStringList({QStringLiteral("TEXTBOX PRIMARY"), QString(), QStringLiteral("0"),
                                 text, EncodeTextSpaces(text), QString(), QString(), QString(),
                                 QString::number(box.Number), QString::number(box.EditOrder),
                                 QString::number(box.ValueType), QString::number(box.Kind),
                                 UrlSafeText(box.Sources), QString::number(box.DecimalPlaces),
                                 box.Currency ? QStringLiteral("1") : QStringLiteral("0")})
                        .join(UrlDelimiter) +
                    UrlDelimiter);
    engine::Figure *added = document.AddFigure(std::move(primary));
    LinkTextBoxParts(added, boundary, back, QString(), false);
    engine::Figure *layout = added;
    LayoutTextBox(document, layout, false);
    return added;
}
