// The helper library's one module-level state object: the writable paper slot, the temporary
// text set, the held keys and the random generator.
#pragma once

#include <QSet>
#include <QString>
#include <cstdint>
#include <random>

struct PaperInfo
{
    QString Name;
    double Width = 0;
    double Height = 0;
    double TopMargin = 0.5;
    double BottomMargin = 0.5;
    double LeftMargin = 0.5;
    double RightMargin = 0.5;
};

struct HelperLibraryState
{
    PaperInfo CustomPaper;        // slot 40, the only writable slot
    QSet<QString> TempStrings;    // ACCESSTEMPSTRINGARRAY
    QSet<int32_t> HeldKeys;       // virtual key codes, fed by the window's event filter
    std::mt19937 RandomGenerator; // seeded by RANDOMIZEDLLGENERATOR

    static PaperInfo defaultCustomPaper();
};

HelperLibraryState &helperLibraryState();
