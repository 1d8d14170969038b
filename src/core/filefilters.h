// Filter strings for the file dialog ("description|pattern|description|pattern ...", several
// patterns of one pair joined by ";") and ChooseImageFile, the picture file chooser.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// The picture file types, with or without PDF files.
QString GetPictureFileFilter(bool withPdf);

// Pairs are counted from 1; texts compare in upper case; nothing found gives 0 or "".
// The upper-case pattern / description of pair n; "" when n is out of range or the filter is
// blank.
QString GetFilterPattern(int32_t n, const QString &filter);
QString GetFilterName(int32_t n, const QString &filter);
// The first pair whose trimmed description equals the trimmed name, ignoring case.
int32_t GetFilterIndexByName(const QString &name, const QString &filter);
// The first pair whose upper-case pattern contains `text` as given (callers pass upper case).
int32_t GetFilterIndexByPattern(const QString &text, const QString &filter);
// The first pair whose upper-case pattern contains the upper-case extension of the path; a
// path without an extension matches pair 1.
int32_t GetFilterIndexForFile(const QString &path, const QString &filter);

// The number of complete pairs of the filter.
int32_t FilterPairCount(const QString &filter);

// Where ChooseImageFile opens the dialog: start folder, start name and the default filter
// handed to the dialog.
struct ImageChooserStart
{
    QString Folder;
    QString Name;
    QString DefaultFilter;
};
ImageChooserStart GetImageChooserStart(const QString &currentImage, const QString &defaultFolder,
                                       bool withPdf, const QString &defaultPattern);

// Lets the user pick a picture file, starting at the current image. Returns the chosen file's
// full path, or "" when nothing was chosen; on success `filterName` receives the upper-case
// description of the chosen file type (callers keep it and pass its pattern back next time).
QString ChooseImageFile(const QString &currentImage, const QString &defaultFolder, bool withPdf,
                        const QString &defaultPattern, QString &filterName,
                        QWidget *owner = nullptr);
