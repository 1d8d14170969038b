// Printers, their papers with printable borders and their trays, read from the CUPS scheduler;
// the program's current printer; the paper and tray lists and look-ups the page dialogs use.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>

namespace printers {

// One paper a printer offers. Lengths in inches, as in portrait; the borders are the strips
// the printer cannot print on.
struct PrinterPaper
{
    int32_t Code = 0; // our stable id of the paper (see PaperCodeForMedia)
    QString Name;     // "Letter", "A4", ...
    QString Media;    // the scheduler's media keyword ("na_letter_8.5x11in")
    double Width = 0, Height = 0;
    double Top = 0, Bottom = 0, Left = 0, Right = 0;
};

// One paper tray (input slot) of a printer.
struct PrinterBin
{
    int32_t Code = 0; // our stable id of the tray (see BinCodeForSource)
    QString Name;     // "Automatic", "Tray 1", ...
    QString Source;   // the scheduler's media-source keyword ("" for the printer's choice)
    QString Choice;   // the driver's InputSlot choice of a driver-based queue ("" for others)
};

// What a print queue reports about itself.
struct PrinterDescription
{
    QString Name;
    QString Port; // the queue's device address
    bool IsDefault = false;
    QVector<PrinterPaper> Papers;
    QVector<PrinterBin> Bins; // never empty: a printer without trays has "Automatic"
    int32_t DefaultPaperCode = 0;
    int32_t DefaultBinCode = 0;
};

// Bin code of the printer's own choice of tray, used for printers that name no trays.
constexpr int32_t AutomaticBin = 7;

// Makes the next query connect anew to the scheduler named by CUPS_SERVER (or the default).
void ReconnectPrinters();

// The installed print queues, in the scheduler's order (the printer collection).
QStringList InstalledPrinterNames();
// The scheduler's default queue; "" when there is none.
QString DefaultPrinterName();
// Papers, trays and port of one queue; nothing when it is not installed or cannot be asked.
std::optional<PrinterDescription> DescribePrinter(const QString &name);

// Our stable id of a media keyword (well-known papers keep fixed numbers, others a number
// made from the keyword) and its display name.
int32_t PaperCodeForMedia(const QString &media);
int32_t BinCodeForSource(const QString &source);

// The printer the program prints on and asks about (the toolkit's current printer).
struct CurrentPrinterState
{
    QString DeviceName;
    QString Port;
    int32_t PaperSize = 0;   // paper code
    int32_t PaperBin = 0;    // bin code
    int32_t Orientation = 0; // 1 portrait, 2 landscape
};
CurrentPrinterState &CurrentPrinter();
// Makes a queue the current printer with its default paper and tray, portrait; false when it
// is not installed.
bool SelectCurrentPrinter(const QString &name);
// The track-default flag: the current printer becomes the scheduler's default queue.
void TrackDefaultPrinter();

// What ReadPrinterPaper and FindUsablePrinter give back. Lengths in inches; width and height as
// in portrait, the minimum margins as measured in the printer's orientation.
struct PrinterPaperInfo
{
    QString DeviceName, Port, PaperName, BinName;
    int32_t Orientation = 0, PaperCode = 0, BinNumber = 0;
    double Width = 0, Height = 0;
    double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
    double MinMarginX = 0, MinMarginY = 0;
};

// Reads the paper of the current printer: 0 read, -1 not usable (no name, port, paper,
// orientation, paper name, tray name when it has a tray, or size). Fields that cannot be read
// keep what they held.
int32_t ReadPrinterPaper(PrinterPaperInfo &info);
// The current printer if usable, else the default queue, else the first usable queue; the
// margins become the minimum margins. False when none is usable.
bool FindUsablePrinter(PrinterPaperInfo &info);

// Position of a queue in the printer collection, the name compared without regard to case; -1
// when absent.
int32_t FindPrinterIndex(const QString &deviceName);

// The driver lists, counted from 0; empty when the queue reports none (a queue without trays
// reports the one "Automatic" tray).
QVector<int32_t> PrinterBinNumbers(const QString &device, const QString &port);
QVector<int32_t> PrinterPaperNumbers(const QString &device, const QString &port);
QStringList PrinterBinNames(const QString &device, const QString &port);
QStringList PrinterPaperNames(const QString &device, const QString &port);
// The name at the position of the code in the lists; "" when not found.
QString PaperBinName(const QString &device, const QString &port, int32_t binNumber);
QString PaperNameOfPrinter(const QString &device, const QString &port, int32_t paperCode);

} // namespace printers
