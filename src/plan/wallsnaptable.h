// How each kind of floor-plan symbol behaves near a wall (`WallSnapTable`), one record per
// kind; entry 0 is never loaded and stays zero. The records live in "owsi.dat", 52 bytes each.
#pragma once

#include "platform/errorresult.h"

#include <QByteArray>
#include <QFile>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct WallSnapInfo
{
    double Marker = 0.0; // 12345.54321 in every valid record
    int32_t RotateFlag = 0;
    int32_t SnapFlag = 0;
    double DetectionDistance = 0.0; // inches
    int32_t PlacementMode = 0;      // 1 one wall, 2 up to two walls
    double DistanceFromWall = 0.0;  // inches; -999 centres the symbol in the wall
    std::array<double, 2> SideAngles{};
    bool operator==(const WallSnapInfo &) const = default;
};

// The value of pi the wall geometry and the wall-snap records use.
constexpr double WallPi = 3.14159265358979;
constexpr double WallSnapMarker = 12345.54321;
constexpr double CenterInWall = -999.0;
constexpr int WallSnapRecordSize = 52;

std::vector<WallSnapInfo> &WallSnapTable();
// One empty entry per wall-snap index of the helper library: the table's start-up state.
void InitializeWallSnapTable();
// The entry of a wall-snap index; an index without an entry reads as entry 0 (all off).
const WallSnapInfo &WallSnapEntry(int32_t index);
// The entry of a kind given by the first four `Label` fields of a figure.
const WallSnapInfo &WallSnapEntryForLabel(const QString &label);

// --- Records ----------------------------------------------------------------------------
QByteArray EncodeWallSnapRecord(const WallSnapInfo &record);
// The marker test: the stored number rounded to 15 significant digits equals the marker.
bool PassesWallSnapMarkerTest(double marker);
// Reads 52 bytes into a record with the reading rules (clamps, or all zero without the
// marker). False when the record is damaged: its marker fails or a number is not finite.
bool DecodeWallSnapRecord(const QByteArray &bytes, WallSnapInfo &record);

// The open "owsi.dat" between the calls of ReadWallSnapInfoRecord with access 1, 2 and 3.
struct WallSnapFileHandle
{
    std::unique_ptr<QFile> file;
};

// Access 0 opens "owsi.dat", reads record n and closes; 1 only opens; 2 reads record n from
// the open file; 3 only closes. -1 "Record index out of range." when the file ends before
// record n; -2 when the file ends inside it (the record is then all zero). `valid`, when
// given, tells whether the record read passed the marker test with finite numbers.
ErrorResult ReadWallSnapInfoRecord(int32_t recordNumber, WallSnapInfo &record, int32_t access,
                                   WallSnapFileHandle &handle, bool *valid = nullptr);
// Sets the record's marker and writes it as record n of "owsi.dat" (the file grows as needed).
ErrorResult WriteWallSnapInfoRecord(int32_t recordNumber, WallSnapInfo &record);
// Stores the values in entry n without changing its marker; true flags are stored as -1.
void SetWallSnapInfo(int32_t entry, bool rotateFlag, bool snapFlag, int32_t placementMode,
                     double detectionDistance, double distanceFromWall, double angle0,
                     double angle1);

// Start-up: fills entries 1 to H from "owsi.dat". A damaged record keeps its kind's default,
// is named in one message and is rewritten with that default; records the file lacks take
// their defaults quietly. Reports its own failures and always succeeds.
ErrorResult LoadWallSnapInfo();
// Start-up, before LoadWallSnapInfo: copies the records of "owsi_default.dat" (left in the
// temporary folder by an update) over the records of "owsi.dat" that are missing or damaged,
// then deletes it. Reports its own failures and always succeeds.
ErrorResult MergeDefaultWallSnapInfo();
// Fills the table with the shipped defaults.
void FillDefaultWallSnapTable();

// --- The shipped defaults ------------------------------------------------------------------
// Reads the defaults' source text (data/wallsnap/defaults.json): one row per kind of the
// helper's kind table, no more, no less. `table` gets entries 0 to H, each with its marker
// and flags 0 or 1; entry 0 stays zero.
ErrorResult ParseWallSnapDefaults(const QByteArray &source, std::vector<WallSnapInfo> &table);
// The defaults compiled into the program (entries 0 to H).
const std::vector<WallSnapInfo> &DefaultWallSnapRecords();
// Writes the defaults as a plain array of records 1 to H ("owsi_default.dat"), through a
// temporary file renamed over the target.
ErrorResult WriteWallSnapRecordFile(const QString &path, const std::vector<WallSnapInfo> &table);
