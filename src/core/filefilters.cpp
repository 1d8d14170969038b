// Filter strings for the file dialog and the picture file chooser.
#include "core/filefilters.h"

#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/frmload.h"
#include "core/pathroutines.h"

namespace {

// This is the description of the pair whose pattern lists every picture type; GetImageChooserStart
// uses that pattern as its fallback filter.
const QString kAllPictureFiles = QStringLiteral("All Picture Files");

QStringList FilterFields(const QString &filter)
{
    // A blank filter gives no fields, so every pair count built on it is 0 rather than one empty
    // pair.
    if (filter.trimmed().isEmpty())
        return {};
    // Fields alternate description and pattern: "A|*.a|B|*.b" splits into four fields, two pairs.
    return filter.split(u'|');
}

// Field 2n - 1 (description) or 2n (pattern) of the filter, "" out of range.
QString PairField(int32_t n, const QString &filter, bool pattern)
{
    const QStringList fields = FilterFields(filter);
    // A trailing field with no partner is never reached, since five fields give two pairs; for n =
    // 2 the pattern is field index 3.
    if (n < 1 || n > fields.size() / 2)
        return {};
    return fields[(n - 1) * 2 + (pattern ? 1 : 0)];
}

// True when one of the ";"-separated patterns is exactly "*.<ext>", ignoring case.
bool PatternListHasExtension(const QString &patterns, const QString &extension)
{
    if (extension.isEmpty())
        return false;
    // For extension "png" the wanted entry is "*.png"; an empty piece left by a trailing ";" never
    // equals it.
    const QString wanted = QStringLiteral("*.") + extension;
    for (const QString &p : patterns.split(u';'))
        if (p.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString GetPictureFileFilter(bool withPdf)
{
    // With PDF the filter has eight pairs, PDF first and All Picture Files seventh; without PDF it
    // has seven, All Picture Files sixth.
    if (withPdf)
        return QStringLiteral(
            "PDF Files [*.pdf]|*.pdf|Bitmap Files [*.bmp]|*.bmp|JPEG Files [*.jpg, *.jpeg]|"
            "*.jpg;*.jpeg|GIF [*.gif]|*.gif|TIFF [*.tif, *.tiff]|*.tif;*.tiff|PNG [*.png]|*.png|"
            "All Picture Files|*.bmp;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.png;*.pdf;|All Files|*.*");
    return QStringLiteral(
        "Bitmap Files [*.bmp]|*.bmp|JPEG Files [*.jpg, *.jpeg]|*.jpg;*.jpeg|GIF [*.gif]|*.gif|"
        "TIFF [*.tif, *.tiff]|*.tif;*.tiff|PNG [*.png]|*.png|All Picture "
        "Files|*.bmp;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.png|All Files|*.*");
}

int32_t FilterPairCount(const QString &filter)
{
    return static_cast<int32_t>(FilterFields(filter).size() / 2);
}

QString GetFilterPattern(int32_t n, const QString &filter)
{
    // Upper-cased, so the searches below must compare upper-case text against it.
    return PairField(n, filter, true).toUpper();
}

QString GetFilterName(int32_t n, const QString &filter)
{
    return PairField(n, filter, false).toUpper();
}

int32_t GetFilterIndexByName(const QString &name, const QString &filter)
{
    // Names are trimmed and compared ignoring case; the first matching pair wins, and 0 means
    // none, since pairs count from 1.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty() || filter.trimmed().isEmpty())
        return 0;
    const int32_t count = FilterPairCount(filter);
    for (int32_t n = 1; n <= count; ++n)
        if (PairField(n, filter, false).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return 0;
}

int32_t GetFilterIndexByPattern(const QString &text, const QString &filter)
{
    if (text.trimmed().isEmpty() || filter.trimmed().isEmpty())
        return 0;
    const int32_t count = FilterPairCount(filter);
    for (int32_t n = 1; n <= count; ++n)
        if (GetFilterPattern(n, filter).contains(text))
            return n;
    return 0;
}

int32_t GetFilterIndexForFile(const QString &path, const QString &filter)
{
    if (filter.trimmed().isEmpty())
        return 0;
    // Only the extension is searched for, as a substring: "TIF" is found in pair 4,
    // "*.TIF;*.TIFF", when PDF is left out.
    const QString extension = cFileIO().GetExtension(path).toUpper();
    const int32_t count = FilterPairCount(filter);
    for (int32_t n = 1; n <= count; ++n)
        if (GetFilterPattern(n, filter).contains(extension))
            return n;
    return 0;
}

ImageChooserStart GetImageChooserStart(const QString &currentImage, const QString &defaultFolder,
                                       bool withPdf, const QString &defaultPattern)
{
    const QString filter = GetPictureFileFilter(withPdf);
    // The All Picture Files pair is 6 without PDF and 7 with it; its upper-cased pattern takes in
    // every picture type at once.
    const QString fallback =
        GetFilterPattern(GetFilterIndexByName(kAllPictureFiles, filter), filter);
    QString image = currentImage.trimmed();
    // This placeholder text counts as no image, so the default folder and pattern are used.
    if (image.compare(QStringLiteral("NO IMAGE SELECTED"), Qt::CaseInsensitive) == 0)
        image.clear();

    ImageChooserStart start;
    start.Folder = defaultFolder;
    if (!image.isEmpty()) {
        const cFileIO io;
        const QString extension = io.GetExtension(image);
        bool listed = false;
        const int32_t count = FilterPairCount(filter);
        // Each pair's pattern is searched for an exact "*.ext" entry, ignoring case, so
        // "photo.JPG" matches "*.jpg"; the "*.*" of All Files never counts.
        for (int32_t n = 1; n <= count && !listed; ++n)
            listed = PatternListHasExtension(PairField(n, filter, true), extension);
        // A listed image opens the chooser in its own folder, with its name and a "*.ext" filter
        // in the file's own case; otherwise the default folder stays and the fallback applies.
        if (listed) {
            start.Folder = io.GetParentFolderName(image);
            start.Name = io.GetFileName(image);
            start.DefaultFilter = QStringLiteral("*.") + extension;
        } else {
            start.DefaultFilter = fallback;
        }
        return start;
    }
    // The default pattern is kept only when some pair's pattern contains it once upper-cased:
    // "*.gif" becomes "*.GIF" and is found in pair 3 without PDF.
    const bool known = !defaultPattern.trimmed().isEmpty() &&
                       GetFilterIndexByPattern(defaultPattern.trimmed().toUpper(), filter) > 0;
    start.DefaultFilter = known ? defaultPattern.trimmed() : fallback;
    return start;
}

QString ChooseImageFile(const QString &currentImage, const QString &defaultFolder, bool withPdf,
                        const QString &defaultPattern, QString &filterName, QWidget *owner)
{
    const QString filter = GetPictureFileFilter(withPdf);
    const ImageChooserStart start =
        GetImageChooserStart(currentImage, defaultFolder, withPdf, defaultPattern);
    frmLoad dialog(owner);
    dialog.CustomSettings(QStringLiteral("Load Image File"), 0, 3, 4096, filter,
                          start.DefaultFilter, QString(), QStringLiteral("Ok"),
                          QStringLiteral("Cancel"), false, false);
    QString folder = start.Folder;
    QString name = start.Name;
    // The dialog's results are read from its PRV_ fields after Setup returns.
    dialog.Setup(owner, 31, folder, name, false, false);
    // A cancel, or a blank name or path, gives an empty result and leaves filterName as it was.
    if (dialog.PRV_Cancel || dialog.PRV_RetName.trimmed().isEmpty() ||
        dialog.PRV_RetPath.trimmed().isEmpty())
        return {};
    // The + 1 turns the dialog's format index, which counts from 0, into a pair number, which
    // counts from 1; an index beyond the last pair gives an empty name.
    filterName = GetFilterName(dialog.PRV_RetFileFormatIndex + 1, filter);
    const QString chosen = JoinPath(dialog.PRV_RetPath, dialog.PRV_RetName);
    LogDetail(QStringLiteral("Image file chosen: ") + chosen);
    return chosen;
}
