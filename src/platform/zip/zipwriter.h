// Packs files into one zip file (libzip): entries stored by file name only, deflated.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <QStringList>

// Writes `zipPath` holding each of `files` under its file name without folders, compressed at
// `level` (1-9). The zip is written under a temporary name and renamed over an existing zip of
// that name, which is so replaced rather than added to; on failure the old zip stays.
ErrorResult CreateZipFile(const QString &zipPath, const QStringList &files, int level = 9);
