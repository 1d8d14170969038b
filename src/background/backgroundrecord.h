// The record of a floor-plan background image: its Label ("BACKGROUNDIMAGE_<row>_<column>_<page>")
// and its url (source path, x, y, width, rotation, PDF page, DPI joined by ","), and the DPI
// choices at which sources and clipped bitmaps are rendered.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

inline const QString BackgroundImageLabelPrefix = QStringLiteral("BACKGROUNDIMAGE");
constexpr int32_t BackgroundImageRecordFields = 7;

struct BackgroundImageRecord
{
    QString SourceImagePath;
    double SourceImageX = 0;
    double SourceImageY = 0;
    double SourceImageWidth = 0;
    double SourceImageRotation = 0;
    int32_t SourceImagePDFPageNumber = 1;
    int32_t SourceImageDPI = 150;
    bool operator==(const BackgroundImageRecord &) const = default;
};

// A whole-number field of a background image's Label or url (its leading number, the fraction
// dropped); nothing when that is beyond the 32-bit range or not finite (a damaged record), so
// no row, column, page or DPI matches it.
std::optional<int32_t> RecordInteger(const QString &text);

// "BACKGROUNDIMAGE_<row>_<column>_<page>".
QString BackgroundImageLabel(int32_t row, int32_t column, int32_t page);
// The label's row, column and page; false (all 0) unless it begins with "BACKGROUNDIMAGE",
// splits at "_" into exactly four parts and its numbers are in the 32-bit range.
bool ParseBackgroundImageLabel(const QString &label, int32_t &row, int32_t &column, int32_t &page);

// The seven fields joined by ",".
QString FormatBackgroundImageRecord(const BackgroundImageRecord &record);
// Reads a url: the six numbers are the last six fields, the path everything before them, so a
// path that holds "," survives. False for a url of fewer than seven fields (the older form held
// only the path), leaving the record with that whole text as its path. A page or DPI beyond
// the 32-bit range reads as 0, which no page or DPI option is.
bool ParseBackgroundImageRecord(const QString &url, BackgroundImageRecord &record);

// A number as the record writes it: plain decimal with a point, the shortest form that keeps up
// to 15 significant digits, whole numbers without a point.
QString FormatRecordNumber(double value);

// The DPI options, and the option nearest to any value (never 0: a value between two options
// takes the lower one).
inline constexpr std::array<int32_t, 5> BackgroundImageDpiOptions{96, 150, 200, 250, 300};
int32_t NearestDpiOption(double dpi);

// True when the path's last four characters are ".PDF" in any case.
bool IsPdfPath(const QString &path);
