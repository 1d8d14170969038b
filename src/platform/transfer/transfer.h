// Fetching one small file from an FTP or HTTP server into memory (libcurl): the update check's
// only network call. Nothing is written to disk and redirects are never followed.
#pragma once

#include "platform/errorresult.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

struct TransferLimits
{
    int32_t ConnectTimeoutMs = 2000; // reaching the server
    int32_t TotalTimeoutMs = 4000;   // the whole transfer, a silent server included
    int32_t MaxBytes = 4096;         // a larger file is refused, not truncated
};

// True for the schemes a fetch accepts: ftp, ftps, http and https (any case).
bool IsTransferSchemeAllowed(const QString &url);

// Reads the file at `url` into `content`. Anonymous for FTP. Fails (and leaves `content`
// empty) on a refused scheme, a connection or time-out error, an HTTP status other than 200
// (a redirect included) or a file larger than `limits.MaxBytes`; the text names the cause.
ErrorResult FetchSmallFile(const QString &url, const TransferLimits &limits, QByteArray &content);
