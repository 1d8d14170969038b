// The small-file fetch over libcurl, with the limits that keep a bad server from holding the
// program: short time-outs, a size cap, no redirects and only four schemes.
#include "platform/transfer/transfer.h"

#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace {

// State handed to WriteChunk through CURLOPT_WRITEDATA. The Oversized flag lets the caller tell
// the size cap apart from other write errors, since both end the transfer the same way.
struct Sink
{
    QByteArray *Content = nullptr;
    int32_t MaxBytes = 0;
    bool Oversized = false;
};

// Appends each chunk only while the total stays within MaxBytes. Example: with MaxBytes 1000, 900
// bytes stored and a 200-byte chunk arriving, nothing of that chunk is kept and the transfer
// stops.
size_t WriteChunk(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t bytes = size * count;
    if (sink->Content->size() + qsizetype(bytes) > sink->MaxBytes) {
        sink->Oversized = true;
        return 0; // makes libcurl stop with a write error
    }
    sink->Content->append(data, qsizetype(bytes));
    return bytes;
}

// curl_global_init must not run concurrently with other libcurl calls. call_once runs it a single
// time for the process, even when fetches start on several threads.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool IsTransferSchemeAllowed(const QString &url)
{
    // An address without a scheme gives an empty scheme and is refused. The comparison is made in
    // lower case, so "HTTP" passes.
    const QString scheme = QUrl(url.trimmed()).scheme().toLower();
    return scheme == QLatin1String("ftp") || scheme == QLatin1String("ftps") ||
           scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

ErrorResult FetchSmallFile(const QString &url, const TransferLimits &limits, QByteArray &content)
{
    content.clear();
    const QString address = url.trimmed();
    const QUrl parsed(address);
    if (!parsed.isValid() || parsed.host().isEmpty() || !IsTransferSchemeAllowed(address))
        return ErrorResult::badInput(QStringLiteral("The address \"%1\" is not an ftp, ftps, "
                                                    "http or https address with a host.")
                                         .arg(address));
    InitCurlOnce();
    CURL *curl = curl_easy_init();
    if (!curl)
        return ErrorResult::failure(-3, QStringLiteral("The transfer could not be prepared."));

    Sink sink{&content, limits.MaxBytes, false};
    // libcurl writes its detailed message here. Zeroing the buffer makes an empty first byte mean
    // that no message was written.
    char errorText[CURL_ERROR_SIZE] = {0};
    const QByteArray encoded = parsed.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
    // The protocol list also limits libcurl itself. With redirects off, a 3xx answer ends the
    // transfer and is reported below instead of being followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps,http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Time-outs then work without signals, as libcurl requires in multithreaded programs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits.ConnectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limits.TotalTimeoutMs));
    // This time-out is in whole seconds, with one added to the truncated value. Example:
    // TotalTimeoutMs 8500 gives 9.
    curl_easy_setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT, long(1 + limits.TotalTimeoutMs / 1000));
    // A size the server announces above the cap is refused before any download. Files sent without
    // a size are caught by WriteChunk.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE, long(limits.MaxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kelvane update check");

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // For FTP, the response code is the FTP reply. That is why the status checks below apply only
    // to http and https.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const bool isHttp = parsed.scheme().toLower().startsWith(QLatin1String("http"));
    curl_easy_cleanup(curl);

    ErrorResult result;
    // The size failure is tested first, because WriteChunk's refusal makes perform return a write
    // error that would otherwise be reported as a plain failure.
    if (sink.Oversized || code == CURLE_FILESIZE_EXCEEDED)
        result = ErrorResult::invalidData(
            QStringLiteral("The file is larger than %1 bytes.").arg(limits.MaxBytes));
    else if (code != CURLE_OK)
        result = ErrorResult::failure(int32_t(code),
                                      errorText[0] ? QString::fromUtf8(errorText)
                                                   : QString::fromUtf8(curl_easy_strerror(code)));
    else if (isHttp && status >= 300 && status < 400)
        result = ErrorResult::failure(
            int32_t(status),
            QStringLiteral("The server sent the file elsewhere (HTTP %1); redirects are not "
                           "followed.")
                .arg(status));
    else if (isHttp && status != 200)
        result = ErrorResult::failure(int32_t(status),
                                      QStringLiteral("The server answered HTTP %1.").arg(status));
    // On any failure the partial content is dropped, so callers see either the whole file or
    // nothing.
    if (!result.ok())
        content.clear();
    return result;
}
