// The helper routines: small routines and name tables shared by every subsystem
// (delimited fields, bits, measurements, angles, name tables, paper table, folders, input state).
#pragma once

#include <QString>
#include <cstdint>
#include <span>

// Conventions: texts are QString (record delimiters chr(127), chr(255) are the code points
// U+007F, U+00FF); Long is int32_t; lengths are inches; angles say their unit; bits count from
// 0; field and list positions count from 1. No routine fails loudly: bad input gives the
// documented neutral answer (0, "", -1).

// ---- Life cycle ---------------------------------------------------------------------------

// Puts the library's tables into their start state (the Custom paper slot back to 8.5 x 11,
// the temporary text set emptied). Called once at start-up; returns 0.
int32_t INITIALIZEDLL();
// Seeds the library's random generator at the end of start-up; returns 0.
int32_t RANDOMIZEDLLGENERATOR();

// ---- Delimited texts and sets --------------------------------------------------------------

// The record separators, the one set every record writer and name check takes them from: ","
// and ";" (a figure's Label and its lists), chr(127) (the url), chr(129) and chr(141) (the
// program's other lists) and chr(255) (circuit and sub-category records).
QString RecordSeparatorCharacters();

// Field n (from 1) read as a number: its leading number in the C locale ("12.5abc" gives 12.5);
// 0 when the field is empty, missing or does not start with a number.
double GETVALUEFROMSTRINGBYPOSITION(const QString &text, int32_t position,
                                    const QString &delimiter);
// The non-empty parts joined by the delimiter: ("," , "a", "", "c") gives "a,c", ("," , "", "x")
// gives "x"; so appending to an empty list never leaves a leading delimiter.
QString CREATEDELIMITEDSTRING(const QString &delimiter, const QString &part1 = {},
                              const QString &part2 = {}, const QString &part3 = {},
                              const QString &part4 = {}, const QString &part5 = {},
                              const QString &part6 = {}, const QString &part7 = {},
                              const QString &part8 = {}, const QString &part9 = {},
                              const QString &part10 = {});
// list + delimiter + item; the item alone when the list is empty.
QString ADDTODELIMITEDSTRING(const QString &list, const QString &item, const QString &delimiter);
// Number of fields: 0 for an empty text, else the delimiter count + 1 ("a,b," has 3).
int32_t PARSECOUNTDLL(const QString &text, const QString &delimiter);
// Position (from 1) of the first element equal to the text, else 0. ignoreCase nonzero compares
// without regard to case; trimElements nonzero compares the trimmed element and text.
int32_t ISSTRINGINDELIMITEDSTRING(const QString &list, const QString &text,
                                  const QString &delimiter, int32_t ignoreCase = 0,
                                  int32_t trimElements = 0);
// 1 when the text holds any of the characters, else 0.
int32_t STRINGCONTAINSCHARACTERS(const QString &text, const QString &characters);
// The text up to (not including) its first character 0.
QString STRIPNULL(const QString &text);
// A library-held set of texts (exact comparison). Operation -1 empties it (0), 1 adds the text
// (1), 2 removes it (1 when it was there), 0 gives 1 when the text is held else 0, -2 gives the
// number of texts; any other operation gives 0.
int32_t ACCESSTEMPSTRINGARRAY(int32_t operation, const QString &text);

// ---- Arrays and ids ------------------------------------------------------------------------

// The index of the value in an array whose elements lowestIndex..upperBound start at
// firstElement; -1 when absent or the array is empty.
int32_t ISVALUEINLONGARRAY(int32_t value, const int32_t *firstElement, int32_t upperBound,
                           int32_t lowestIndex);
// The same over a span; the index counts from 0.
int32_t ISVALUEINLONGARRAY(int32_t value, std::span<const int32_t> values);
// A positive id that is not among elements 0..upperBound: one above the largest id in use, or
// the smallest free positive id when the largest is already 2147483647.
int32_t GETUNIQUERECORDID(const int32_t *firstElement, int32_t upperBound);
int32_t GETUNIQUERECORDID(std::span<const int32_t> idsInUse);

// ---- Bits of a Long (bit 0 to 31; other bit numbers change nothing and read 0) -------------

void SETBIT(int32_t &value, int32_t bit);
void CLEARBIT(int32_t &value, int32_t bit);
// 1 when bit n is set, else 0.
int32_t EXAMINEBIT(int32_t value, int32_t bit);
// Number of set bits among bits 0..highestBit; highestBit 0 (or outside 1..31) counts all 32.
int32_t GETTOTALBITSSET(int32_t value, int32_t highestBit = 0);
// The lowest set bit from firstBit to lastBit (clamped to 0..31), -1 when none.
int32_t GETFIRSTBITSET(int32_t value, int32_t firstBit, int32_t lastBit);
// The 32 bits moved count places to the left (bits shifted out are lost; a negative count
// moves right, filling with 0; 32 or more gives 0).
int32_t SHIFTBITSLEFT(int32_t value, int32_t count);

// ---- Measurements --------------------------------------------------------------------------

namespace MeasurementSystem {
constexpr int32_t US = 0;
constexpr int32_t Metric = 1;
} // namespace MeasurementSystem

namespace PartialInchMode {
constexpr int32_t Fraction = 0; // precision = largest denominator (2, 4, ... 64, 128; 0 whole)
constexpr int32_t Decimal = 1;  // precision = number of decimal places (0 to 8)
} // namespace PartialInchMode

// Display formats; the sample is the text for 126 inches (or 10500 mm).
namespace UsDisplayFormat {
constexpr int32_t FeetInchesWords = 0;  // 10 Feet 6 Inches
constexpr int32_t FtInDotted = 1;       // 10 Ft. 6 In.
constexpr int32_t FtIn = 2;             // 10 Ft 6 In
constexpr int32_t DecimalFeetWords = 3; // 10.5 Feet
constexpr int32_t DecimalFtDotted = 4;  // 10.5 Ft.
constexpr int32_t DecimalFt = 5;        // 10.5 Ft
constexpr int32_t TicMarks = 6;         // 10' 6''
constexpr int32_t TicMarksDash = 7;     // 10' - 6''
constexpr int32_t DecimalTicMarks = 8;  // 10.5'
constexpr int32_t InchesWords = 9;      // 126 Inches
constexpr int32_t InDotted = 10;        // 126 In.
constexpr int32_t In = 11;              // 126 In
constexpr int32_t TicInches = 12;       // 126''
constexpr int32_t PlainNumber = 13;     // 126 (inches, no unit: symbol captions without format)
} // namespace UsDisplayFormat

namespace MetricDisplayFormat {
constexpr int32_t MetersMillimetersWords = 0; // 10 Meters 500 Millimeters
constexpr int32_t MMm = 1;                    // 10 M, 500 mm
constexpr int32_t DecimalMetersWords = 2;     // 10.5 Meters
constexpr int32_t DecimalM = 3;               // 10.5 M
constexpr int32_t Millimeters = 4;            // 10500 mm
constexpr int32_t PlainNumber = 5;            // 10500 (millimetres, no unit)
constexpr int32_t RulerMeters = 6;            // 10.5 m
constexpr int32_t Centimeters = 7;            // 1050 cm
} // namespace MetricDisplayFormat

// The length as display text. Fractions are reduced ("6 1/2"), decimals lose trailing zeros,
// a negative length starts with "-", values round half to even at the precision. In fraction
// mode a metric or decimal-feet format shows as many decimals as that fraction of an inch needs.
// An unknown format, or a length that is not finite, gives "".
QString GETFORMATEDTEXTFROMINCHES(int32_t system, int32_t displayFormat, int32_t partialInchMode,
                                  double inches, int32_t precision, int32_t reserved = 0);
// The typed text in the canonical form the converter reads: numbers and units apart
// ("12'6\"" gives "12' 6\"", "350mm" gives "350 mm"), '' read as ", blanks collapsed.
QString SEPARATEMEASUREMENTSINTEXTSTRING(const QString &text);
// The length in inches of a typed or formatted measurement, 0 when the text is none.
// Accepts feet/inches (', ", '', ft, feet, foot, in, inch, inches, yd), metric (mm, cm, m and
// their words), whole, decimal, fraction and mixed numbers ("3 1/4", "3-1/4"), a leading sign,
// parts from larger to smaller unit ("2 Feet 3 Inches", "1 m 50 cm"). A bare number after feet
// is inches; a bare number alone is inches, or millimetres when bareNumberSystem is 1.
// foundSystem receives 0 (inch units or bare), 1 (metric units) or -1 (not a measurement);
// partCount the number of number-and-unit parts read (0 when not a measurement).
double CONVERTTEXTSTRINGVALUETOINCHES(const QString &text, int32_t bareNumberSystem,
                                      int32_t &foundSystem, int32_t &partCount);
double CONVERTTEXTSTRINGVALUETOINCHES(const QString &text, int32_t bareNumberSystem = 0);
double INCHESTOMILLIMETERS(double inches);
double MILLIMETERSTOINCHES(double millimeters);

// ---- Geometry and angles -------------------------------------------------------------------

// Reorders the corners so that (x1, y1) is the lower left and (x2, y2) the upper right.
void SETRECTLOWERLEFTJUSTIFIED(double &x1, double &y1, double &x2, double &y2);
// 1 when (x, y) lies in the rectangle (corners in any order, edges included, widened by the
// tolerance on every side), else 0.
int32_t ISPOINTINRECTDOUBLE(double x, double y, double x1, double y1, double x2, double y2,
                            double tolerance = 0);
// angle + delta in radians, within [0, 2 pi).
double ROTATERADIANSVALUE(double angle, double delta);
// angle + delta in degrees, within [0, 360).
double ROTATEDEGREESVALUE(double angle, double delta);
// The next multiple of |step| in the direction of the step's sign, within [0, 360); an angle
// already on the step grid moves one whole step, one between grid lines moves to the next line.
// A step of 0 gives the angle within [0, 360).
double ROTATETONEXTDEGREEVALUE(double degrees, double step);
// angle + offset in degrees, within [0, 360).
double ADDANGLEOFFSET(double angle, double offset);
// The signed difference to - from, in the unit of the arguments, not wrapped (callers fold it).
// The last two arguments are accepted for the callers' sake and do not change the result.
double GETOFFSETFROMANGLES(double from, double to, int32_t reserved1 = 0, int32_t reserved2 = 0);

// ---- Names tables and kind codes -----------------------------------------------------------

// Display name of a category: main 1-6 the page categories ("Floor Plan" ... "Label"),
// 7 "Ruler", 11 "Smart Block Designer"; sub 1-5 of main 1 the floor-plan sub categories; sub 0
// gives the main category; "" when none.
QString GETDESCRIPTIONFORCATEGORYTYPE(int32_t mainCategory, int32_t subCategory);
// Wire variant 1 curved, 2 straight, 3 sweeping; "" for others.
QString GETDESCRIPTIONFORWIRETYPE(int32_t wireVariant);
// Drawing tool 1-19 ("Line" ... "Dynamic Symbol Size"); "" for others.
QString GETDESCRIPTIONFORDRAWINGTOOLTYPE(int32_t toolCode);
// Name of an item type: plural nonzero gives the list name ("Receptacles"), 0 the singular
// ("Receptacle"). Floor-plan symbol kinds by (sub, item), drawing-tool libraries 240-249,
// wires 254, Smart Blocks 10101 and graphic objects 10201; "" when none.
QString GETSYMBOLITEMNAMEFROMTYPE(int32_t mainCategory, int32_t subCategory, int32_t itemType,
                                  int32_t plural);
// Library base name: "Lib_<main>_<sub>" for item type 0 (the main keypad), else
// "Lib_<main>_<sub>_<item>"; "" outside main 1-99, sub 0-99, item 0-9999.
QString GETLIBRARYNAMEFROMCATEGORIES(int32_t mainCategory, int32_t subCategory, int32_t itemType);
// Parses a library file name (with or without folder, "_lib.vdf", ".vdf" or ".dat"; letter case
// ignored) back into its numbers: 0 on success, -1 (numbers 0) when it is no library name.
int32_t GETCATEGORIESFROMLIBRARYNAME(const QString &fileName, int32_t &mainCategory,
                                     int32_t &subCategory, int32_t &itemType);
// 1 when the file name names a library, else 0.
int32_t ISVALIDLIBRARYNAME(const QString &fileName);
// Kind codes as decimal numbers separated by chr(255): the floor-plan sub categories of a main
// category, the item types of a sub category, the sub item types of an item type; "" for none.
QString GETSUBCATEGORIESCODESTRING(int32_t mainCategory);
QString GETITEMTYPESCODESTRING(int32_t mainCategory, int32_t subCategory);
QString GETSUBITEMTYPESCODESTRING(int32_t mainCategory, int32_t subCategory, int32_t itemType);
// Export file name without extension: base + "_" + category word + page ("Kitchen_Floorplan1").
// Path characters in the base become "_", so the name always stays in the export folder.
QString GETEXPORTFILENAME(const QString &baseName, int32_t category, int32_t page);

// ---- Figure tests --------------------------------------------------------------------------

// Text-box part by url field 1: 1 "TEXTBOX PRIMARY", 2 "TEXTBOX SECONDARY", 3 "TEXTBOX BOUNDRY",
// 4 "TEXTBOX BACKGROUND", 0 otherwise.
int32_t ISOBJECTPARTOFTEXTBOX(const QString &url);
// 1 when Label fields 1, 2, 3 read 1, 1, 1 (a wall), else 0.
int32_t ISOBJECTAWALL(const QString &label);
// 1 when Label field 3 is 254 or a wire tool code -12, -13, -14, else 0.
int32_t ISOBJECTAWIRE(const QString &label);

// ---- Wall-snap table -----------------------------------------------------------------------

// The stable index (1..H) of a floor-plan symbol kind in the wall-snap table, 0 when the kind
// has no entry. Usable before INITIALIZEDLL.
int32_t GETOBJECTWALLSNAPINDEXFROMCATEGORIES(int32_t mainCategory, int32_t subCategory,
                                             int32_t itemType, int32_t subItemType);
// The highest index H. Usable before INITIALIZEDLL.
int32_t GETHIGHESTOBJECTWALLSNAPINFOARRAYINDEX();

// ---- Characters refused in names -----------------------------------------------------------
// Every set holds the record separators , ; chr(127) chr(129) chr(141) chr(255), the path
// characters / \ : * ? " < > | and character 0; the category set also "_".

QString GETFOLDERNAMEINVALIDCHARACTERS();
QString GETCIRCUITNAMEINVALIDCHARACTERS();
QString GETCATEGORYNAMEINVALIDCHARACTERS();
QString GETSYMBOLNAMEINVALIDCHARACTERS();

// ---- Paper table (slots 0-40, inches as in portrait) --------------------------------------

// Slot name; "" for an unused or unknown slot.
QString GETPAPERINFONAME(int32_t slot);
// Width and height; orientation 2 (landscape) exchanges them, any other gives portrait;
// 0 for an unknown slot.
double GETPAPERINFOWIDTH(int32_t slot, int32_t orientation);
double GETPAPERINFOHEIGHT(int32_t slot, int32_t orientation);
double GETPAPERINFOTOPMARGIN(int32_t slot);
double GETPAPERINFOBOTTOMMARGIN(int32_t slot);
double GETPAPERINFOLEFTMARGIN(int32_t slot);
double GETPAPERINFORIGHTMARGIN(int32_t slot);
// Slot of a named paper (trimmed, letter case ignored), -1 when none.
int32_t GETPAPERINDEXFROMPAPERNAME(const QString &name);
// Slot of the first paper of that size in either orientation (unit 1 millimetres, 0 inches;
// within 0.02 inch), -1 when none.
int32_t GETPAPERINDEXFROMPAPERSIZE(int32_t unit, double width, double height);
// The upper bound of the table: 40.
int32_t GETUBPAPERINFOARRAY();
// Writers of the Custom slot 40 (the only writable slot): 0 written; -1 refused (another slot,
// a size not above 0, a negative margin or a value that is not finite).
int32_t SETPAPERINFOWIDTH(int32_t slot, double value);
int32_t SETPAPERINFOHEIGHT(int32_t slot, double value);
int32_t SETPAPERINFOTOPMARGIN(int32_t slot, double value);
int32_t SETPAPERINFOBOTTOMMARGIN(int32_t slot, double value);
int32_t SETPAPERINFOLEFTMARGIN(int32_t slot, double value);
int32_t SETPAPERINFORIGHTMARGIN(int32_t slot, double value);

// ---- Folders and paths ---------------------------------------------------------------------

namespace SpecialFolder {
constexpr int32_t CreateFlag = 0x8000;
constexpr int32_t Desktop = 0x10;
constexpr int32_t UserDocuments = 0x05;
constexpr int32_t UserAppData = 0x1A;
constexpr int32_t LocalAppData = 0x1C;
constexpr int32_t CommonAppData = 0x23;
constexpr int32_t MyPictures = 0x27;
constexpr int32_t CommonDocuments = 0x2E;
} // namespace SpecialFolder

// The folder for a folder id (optionally with CreateFlag, which makes the folder): application
// data (user and common) is the generic data folder, documents (user and common) the documents
// folder; "" for an unknown id or a folder that could not be made. "/" separators, no trailing
// separator.
QString GETSPECIALFOLDERLOCATION(int32_t folderId);
// Parts of a path; "/" and "\" both separate. File name: after the last separator. Folder: up to
// and including the last separator ("" when none). Drive: always "" (no drives here).
QString GETFILENAMEFROMPATH(const QString &path);
QString GETDIRECTORYFROMPATH(const QString &path);
QString GETDRIVEFROMPATH(const QString &path);

// ---- Key and mouse state -------------------------------------------------------------------

// 1 while the key with that virtual key code (16 Shift, 17 Ctrl, 18 Alt, 37-40 arrows, 48-57
// digits, 65-90 letters ...) is held, else 0. Shift, Ctrl and Alt are also read from the
// application's keyboard modifiers.
int32_t GETKEYSTATE(int32_t virtualKey);
// Button 0 (any): 1 while the left button is down, else 2 right, 4 middle, 8 another, 0 none.
// Button 1, 2 or 4: 1 while that button is down, else 0.
int32_t GETMOUSEBUTTON(int32_t button);
// The held-keys registry behind GETKEYSTATE, fed by the main window's event filter.
void SetHeldKey(int32_t virtualKey, bool held);
void ReleaseAllHeldKeys();
// The virtual key code of a Qt key (Qt::Key), 0 when it has none.
int32_t VirtualKeyFromQtKey(int qtKey);
