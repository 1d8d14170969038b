// The files of a symbol library: the symbol record and the keypad layout record of the data
// file N + ".dat", their readers and writers, and the layout of the main keypad on screen.
#pragma once

#include "platform/errorresult.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Sizes of the data file's parts: a 20-byte header, C records, a 60-byte layout at the end.
constexpr int32_t LibraryHeaderBytes = 20;
constexpr int32_t SymbolRecordBytes = 5579;
constexpr int32_t LibraryLayoutBytes = 60;
constexpr double LibrarySignature = 12345.54321;

// One library symbol. Texts are held trimmed; LibraryText stays padded to its 155 characters.
struct SymbolRecord
{
    float SymbolVersion = 0;
    int32_t MainCategory = 0;
    int32_t SubCategory = 0;
    int32_t ItemType = 0;
    int32_t Mode = 0;
    int32_t SortOrder = 0;
    QString SymbolName;   // 50: the name of the symbol's block in both drawings
    QString CategoryText; // 50: caption under the symbol on the main keypad
    QString Description;  // 50
    int32_t InfoField12 = 0;
    float KeypadScale = 0;
    int32_t KeypadRotation = 0; // degrees
    int32_t LastSizeIndex = 0;
    int32_t IsDynamic = 0;
    float InteractType = 0; // stored rounded to a whole number
    int32_t BitNumber = 0;
    QString DimensionSizeString; // 5000
    QString SizeText;            // 50
    QString Value1Label;         // 50
    QString Value2Label;         // 50
    double Value1Minimum = 0;    // for a symbol with views: the view shown in the libraries
    double Value1Maximum = 0;
    double Value2Minimum = 0;
    double Value2Maximum = 0;
    int32_t ViewCount = 0;
    QString LibraryText; // 155, padded
    bool operator==(const SymbolRecord &) const = default;
};

// The layout values of the library keypads (60 bytes in the file and in memory).
struct LibraryLayout
{
    double SubCellSize = 0;
    int32_t PopupOffsetPixels = 0;
    int32_t ExtraValue = 0;
    int32_t Reserved16 = 0;
    int32_t MainCellSize = 0;
    double CaptionTextHeight = 0;
    double CellsBottom = 0;
    double CaptionY = 0;
    double MainSymbolScale = 0;
    int32_t Reserved56 = 0;
    bool operator==(const LibraryLayout &) const = default;
};

// The layout of the main keypad on screen.
LibraryLayout &MainLibraryLayout();
// Start-up's layout: SubCellSize 10, PopupOffsetPixels 40, ExtraValue 10, the rest 0.
void InitLibraryLayout();

// The record in its file form. Texts are trimmed of blanks and padded; a text longer than its
// field, a character outside Windows-1252 or a number that is not finite refuses the record
// (the text names the field).
ErrorResult EncodeSymbolRecord(const SymbolRecord &record, QByteArray &bytes);
// `bytes` must hold SymbolRecordBytes.
SymbolRecord DecodeSymbolRecord(const QByteArray &bytes);
QByteArray EncodeLibraryLayout(const LibraryLayout &layout);
LibraryLayout DecodeLibraryLayout(const QByteArray &bytes);

// Record n (from 1) of the data file. -1 no signature (also a file under 8 bytes), -2 a count
// below 1, -3 n outside 1..count, -4 a count the file's length cannot hold, -5 the file ends
// before record n; a system failure gives its number. The record is unchanged on failure.
ErrorResult ReadLibrarySymbolRecord(const QString &path, int32_t n, SymbolRecord &record);
// Replaces record n (the file written anew through a temporary name): 0; -5 (nothing written)
// when the file ends before record n or n is below 1; a refused record or a system failure
// gives its number.
int32_t WriteLibrarySymbolRecord(const QString &path, int32_t n, const SymbolRecord &record);
// The layout from the last 60 bytes: 0; -1 when the file does not begin with the signature or
// is shorter than a header and a layout; a system failure gives its number.
int32_t ReadLibraryLayoutRecord(const QString &path, LibraryLayout &layout);
// The record with the larger MainCellSize (on a tie `next`), with SubCellSize 6,
// PopupOffsetPixels 40, ExtraValue 0 and Reserved56 0.
// Takes the keypad values (fields 4 to 8: cell size, symbol scale, caption height, cells'
// bottom, caption y) from a comma-separated layout text; a field that is no finite number
// reads 0.
void ReadKeypadLayoutFields(const QString &text, LibraryLayout &layout);
LibraryLayout MergeLibraryLayouts(const LibraryLayout &accumulated, const LibraryLayout &next);

// The whole data file of C records and a layout, written under a temporary name and renamed.
ErrorResult WriteLibraryDataFile(const QString &path, int32_t keypadBytes, int32_t cacheBytes,
                                 const QList<SymbolRecord> &records, const LibraryLayout &layout);

// What a library's header holds.
struct LibraryDataHeader
{
    int32_t Count = 0;
    int32_t KeypadBytes = 0;
    int32_t CacheBytes = 0;
};
// The check a panel makes before it uses a library: the signature, a count of 1 or more, a
// length of exactly 80 + 5,579 x count, and stored drawing lengths equal to the real sizes of
// the keypad and cache drawings. The text names the file and the fault.
ErrorResult CheckLibraryDataFile(const QString &dataPath, const QString &keypadPath,
                                 const QString &cachePath, LibraryDataHeader *header = nullptr);
