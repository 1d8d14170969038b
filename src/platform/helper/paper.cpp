// The paper table of the helper library: slots 0 to 40 of generic papers in inches (portrait),
// every margin 0.5; only the Custom slot 40 can be written.
#include "platform/helper/helperstate.h"
#include "platform/helper/klvdll.h"

#include <cmath>

namespace {

// The only slot the setters accept; paperAt reads it from the shared helper library state, so
// written values reach every reader.
constexpr int32_t CustomSlot = 40;
constexpr int32_t HighestSlot = 40;
// Size matching accepts a difference up to this on each side; for example 8.26 x 11.70 inches
// finds A4 (8.27 x 11.69), each side being 0.01 off.
constexpr double SizeTolerance = 0.02; // inches; the table keeps two decimals

struct FixedPaper
{
    const char *Name;
    double Width;
    double Height;
};

// Slots 0 to 26; 27 to 39 are unused. Slot numbers are stored in documents and settings.
constexpr FixedPaper FixedPapers[] = {
    {"Letter", 8.5, 11},  {"Legal", 8.5, 14},   {"Ledger", 11, 17},   {"D", 17, 22},
    {"F", 22, 34},        {"G", 34, 44},        {"H", 28, 40},        {"I", 11, 42},
    {"J", 28, 48},        {"K", 34, 48},        {"L", 40, 48},        {"2A0", 46.81, 66.22},
    {"A0", 33.11, 46.81}, {"A1", 23.39, 33.11}, {"A2", 16.54, 23.39}, {"A3", 11.69, 16.54},
    {"A4", 8.27, 11.69},  {"A5", 5.83, 8.27},   {"A6", 4.13, 5.83},   {"A7", 2.91, 4.13},
    {"B0", 40.48, 57.32}, {"B1", 28.66, 40.48}, {"B2", 20.24, 28.66}, {"B3", 14.33, 20.24},
    {"B4", 10.12, 14.33}, {"B5", 7.17, 10.12},  {"B6", 5.04, 7.17},
};

// The slot's row; an unused slot has an empty name and no size; false outside 0..40.
bool paperAt(int32_t slot, PaperInfo &paper)
{
    // Outside 0..40 the caller sees false, so readField gives 0 and GETPAPERINFONAME an empty
    // string.
    if (slot < 0 || slot > HighestSlot)
        return false;
    if (slot == CustomSlot) {
        paper = helperLibraryState().CustomPaper;
        return true;
    }
    paper = PaperInfo{};
    // Slots below std::size(FixedPapers), that is 0 to 26, copy their row; 27 to 39 fall to the
    // else branch.
    if (slot < int32_t(std::size(FixedPapers))) {
        paper.Name = QString::fromLatin1(FixedPapers[slot].Name);
        paper.Width = FixedPapers[slot].Width;
        paper.Height = FixedPapers[slot].Height;
    } else {
        // Unused slots keep the default name and size but get zero margins.
        paper.TopMargin = paper.BottomMargin = paper.LeftMargin = paper.RightMargin = 0;
    }
    return true;
}

// Shared by the six setters through a pointer to member. It returns -1 for any slot but 40, a NaN
// or infinite value, a size of 0 or less, or a negative margin. Otherwise it stores the value and
// returns 0, so a zero margin is accepted but a zero width is not.
int32_t writeCustom(int32_t slot, double value, bool isSize, double PaperInfo::*field)
{
    if (slot != CustomSlot || !std::isfinite(value) || (isSize ? value <= 0 : value < 0))
        return -1;
    helperLibraryState().CustomPaper.*field = value;
    return 0;
}

double readField(int32_t slot, double PaperInfo::*field)
{
    PaperInfo paper;
    return paperAt(slot, paper) ? paper.*field : 0;
}

} // namespace

QString GETPAPERINFONAME(int32_t slot)
{
    PaperInfo paper;
    return paperAt(slot, paper) ? paper.Name : QString();
}

// Orientation 2 swaps the fields: GETPAPERINFOWIDTH(0, 2) reads Letter's Height, 11; any other
// orientation reads portrait. The height getter mirrors this.
double GETPAPERINFOWIDTH(int32_t slot, int32_t orientation)
{
    return readField(slot, orientation == 2 ? &PaperInfo::Height : &PaperInfo::Width);
}

double GETPAPERINFOHEIGHT(int32_t slot, int32_t orientation)
{
    return readField(slot, orientation == 2 ? &PaperInfo::Width : &PaperInfo::Height);
}

double GETPAPERINFOTOPMARGIN(int32_t slot)
{
    return readField(slot, &PaperInfo::TopMargin);
}

double GETPAPERINFOBOTTOMMARGIN(int32_t slot)
{
    return readField(slot, &PaperInfo::BottomMargin);
}

double GETPAPERINFOLEFTMARGIN(int32_t slot)
{
    return readField(slot, &PaperInfo::LeftMargin);
}

double GETPAPERINFORIGHTMARGIN(int32_t slot)
{
    return readField(slot, &PaperInfo::RightMargin);
}

int32_t GETPAPERINDEXFROMPAPERNAME(const QString &name)
{
    // Trimmed and compared case-insensitively, so ' letter ' gives 0; the lowest matching slot
    // wins and a blank name gives -1.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int32_t slot = 0; slot <= HighestSlot; ++slot) {
        if (GETPAPERINFONAME(slot).compare(wanted, Qt::CaseInsensitive) == 0)
            return slot;
    }
    return -1;
}

int32_t GETPAPERINDEXFROMPAPERSIZE(int32_t unit, double width, double height)
{
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0)
        return -1;
    // Unit 1 means millimetres and is converted; any other unit is taken as inches.
    if (unit == 1) {
        width = MILLIMETERSTOINCHES(width);
        height = MILLIMETERSTOINCHES(height);
    }
    auto near = [](double a, double b) { return std::abs(a - b) <= SizeTolerance; };
    // Both orientations match, so 11 x 8.5 inches returns 0 (Letter); the first slot in order
    // wins, so Custom slot 40 is found only when no fixed paper fits.
    for (int32_t slot = 0; slot <= HighestSlot; ++slot) {
        PaperInfo paper;
        // Unnamed slots, the unused ones and a Custom paper without a name, are never matched.
        if (!paperAt(slot, paper) || paper.Name.isEmpty())
            continue;
        if ((near(paper.Width, width) && near(paper.Height, height)) ||
            (near(paper.Width, height) && near(paper.Height, width)))
            return slot;
    }
    return -1;
}

int32_t GETUBPAPERINFOARRAY()
{
    return HighestSlot;
}

int32_t SETPAPERINFOWIDTH(int32_t slot, double value)
{
    return writeCustom(slot, value, true, &PaperInfo::Width);
}

int32_t SETPAPERINFOHEIGHT(int32_t slot, double value)
{
    return writeCustom(slot, value, true, &PaperInfo::Height);
}

int32_t SETPAPERINFOTOPMARGIN(int32_t slot, double value)
{
    return writeCustom(slot, value, false, &PaperInfo::TopMargin);
}

int32_t SETPAPERINFOBOTTOMMARGIN(int32_t slot, double value)
{
    return writeCustom(slot, value, false, &PaperInfo::BottomMargin);
}

int32_t SETPAPERINFOLEFTMARGIN(int32_t slot, double value)
{
    return writeCustom(slot, value, false, &PaperInfo::LeftMargin);
}

int32_t SETPAPERINFORIGHTMARGIN(int32_t slot, double value)
{
    return writeCustom(slot, value, false, &PaperInfo::RightMargin);
}
