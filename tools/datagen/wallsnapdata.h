// The shipped wall-snap defaults as "owsi_default.dat", generated from data/wallsnap/defaults.json.
#pragma once

#include "platform/errorresult.h"

#include <QString>

// Reads the defaults' source (every kind of the kind table exactly once, else an error naming
// the row) and writes "owsi_default.dat" into the generated "Program Files/Temp" under
// `outputFolder`, where start-up merges it into "owsi.dat".
ErrorResult GenerateWallSnapDefaults(const QString &sourceFile, const QString &outputFolder);
