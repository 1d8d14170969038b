// The page setup of the six page categories (`PageInfo`): grid, printer, paper, orientation,
// margins and the pages chosen for printing and export, kept in one property object per
// category ("FLOORPLANPROPERTIES" ... "LABELPROPERTIES"; "PAGEINFOPROPERTIES" in a separate
// single-page drawing).
#pragma once

#include "core/settings.h"
#include "platform/engine/document.h"

#include <QString>
#include <array>
#include <cstdint>

constexpr int32_t FirstPageCategory = 1;
constexpr int32_t LastPageCategory = 6;
constexpr int32_t MaxPagesPerCategory = 9;
inline const QString SinglePageInfoId = QStringLiteral("PAGEINFOPROPERTIES");

struct PageInfo
{
    int32_t PAGECOLUMNS = 0; // pages per row
    int32_t PAGEROWS = 0;    // rows of pages; columns x rows is 0 to 9
    QString PRINTERNAME;
    QString PRINTERPORT;
    int32_t PAPERBININDEX = 0;
    QString PAPERBINNAME;
    int32_t PAPERORIENTATION = 0; // 1 portrait, 2 landscape, 0 never read
    int32_t PAPERINDEX = 0;       // slot of the paper table (40 custom)
    QString PAPERNAME;
    float PAPERWIDTH = 0.0f; // inches, as for portrait
    float PAPERHEIGHT = 0.0f;
    float TOPMARGIN = 0.0f;
    float BOTTOMMARGIN = 0.0f;
    float LEFTMARGIN = 0.0f;
    float RIGHTMARGIN = 0.0f;
    float MINMARGINX = 0.0f;
    float MINMARGINY = 0.0f;
    int32_t PAGESELECTIONBITS = 0;   // bit n for page n (printing)
    int32_t EXPORTSELECTIONBITS = 0; // bit n for page n (export)

    int32_t pageCount() const { return PAGECOLUMNS * PAGEROWS; }
    // The margins in the order the paper dialog takes them: top, bottom, left, right.
    std::array<float, 4> margins() const
    {
        return {TOPMARGIN, BOTTOMMARGIN, LEFTMARGIN, RIGHTMARGIN};
    }
    bool operator==(const PageInfo &) const = default;
};

// Entries 1 to 6 by page category; entry 0 is unused.
using PageInfoSet = std::array<PageInfo, LastPageCategory + 1>;

// The page setup of the open project.
PageInfoSet &DocumentPageInfo();
// The printer's copy of a category's page setup, from the program settings
// (Settings().PrinterPageInfo); an unknown category gives an empty record.
PageInfo PrinterPageInfo(int32_t category);

// True for a grid the program can hold: 0 x 0, or 1 to 9 pages with both counts positive.
bool IsValidPageGrid(int32_t columns, int32_t rows);

// Fills the record from the document's property object of that id (trimmed, any case); the
// record is emptied first and every property read on its own, a missing one leaving its field
// empty. A grid read from the document that is not valid is cut back to 1 x 1 (no grid of more
// than nine pages is ever taken in); lengths that are negative or not finite read as 0.
void ReadPageInfo(const QString &id, PageInfo &record, engine::Document &document);
// Stores the record into the existing properties of that object (never adds them, except
// EXPORTSELECTIONBITS, which is added when missing); the reserved values are reset.
void WritePageInfo(const QString &id, const PageInfo &record, engine::Document &document);

// Adds a property object with the full page property set and its first values (1 x 1 "Generic
// Letter", portrait, 8.5 x 11, margins 0.5) to a document. The id defaults to
// "PAGEINFOPROPERTIES" (separate single-page drawings); the template generator passes the
// category ids. Returns the object.
engine::Figure *CreatePageInfoProperties(engine::Document &document,
                                         const QString &id = SinglePageInfoId);
// Declares the full property set on a figure with every value 0 or "" (the two bit sets
// included).
void AddPageInfoProperties(engine::Figure &figure);

// Clears bit p of both selection bit sets of every category for the pages p (1 to 9) beyond its
// columns x rows.
void ClearUnusedPageBits(PageInfoSet &pages);
void ClearUnusedPageBits();
