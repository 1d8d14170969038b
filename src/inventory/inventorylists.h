// The small inventory files beside the item files: sub-category name files ("<PATH>.kvc",
// 30-character names), selection lists ("<MAIN CATEGORY>_<list>.kvl", one offered value a
// record at the list's width) and "QuickLink.dat" (304-byte links, -1 marks a divider).
#pragma once

#include "platform/errorresult.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

constexpr int32_t CategoryNameWidth = 30;
constexpr int32_t QuickLinkRecordSize = 304;
constexpr int32_t QuickLinkDivider = -1;

struct QuickLinkRecord
{
    char LinkText[150];
    char LinkTarget[150];
    int32_t LinkRecordNumber;

    QuickLinkRecord();
    QString Text() const;
    QString Target() const;
    void SetText(const QString &text);
    void SetTarget(const QString &target);
    bool IsDivider() const { return LinkRecordNumber == QuickLinkDivider; }
};
static_assert(sizeof(QuickLinkRecord) == QuickLinkRecordSize);

// ---- Names -------------------------------------------------------------------------------------

// The list name of a selection-list file: the text after its last "_" up to the following ".",
// trimmed; "" when the name has no "_" or does not end in ".kvl" (any case).
QString GetSelectionListName(const QString &fileName);
// The record width of a list name ("MANUFACTURER" 30, "COLOR" 15, ...); 0 for any other name.
int32_t GetSelectionListWidth(const QString &listName);
// Opens and closes the quick-link file (the Database folder's "QuickLink.dat" for an empty
// path), creating it empty when missing; the result says whether it can be used now.
ErrorResult CheckQuickLinkFile(const QString &path);

// ---- Text records ------------------------------------------------------------------------------

// Element 0 empty, element i record i trimmed.
ErrorResult ReadTextRecordFile(QFile &file, int32_t width, QStringList &texts);
ErrorResult ReadTextRecord(QFile &file, int32_t width, int32_t n, QString &text);
ErrorResult ReadCategoryRecord(QFile &file, int32_t n);
// Width 0 or less writes nothing; n of 0 or less appends; a text longer than the width is
// refused and nothing is written.
ErrorResult WriteTextRecord(QFile &file, int32_t n, int32_t width, const QString &text);
ErrorResult WriteSelectionListRecord(QFile &file, int32_t width, int32_t n, const QString &text);
// The first record equal to the text (both trimmed; letter case aside unless `caseSensitive`)
// sets `index`; no match leaves it.
ErrorResult FindSelectionListValue(QFile &file, int32_t width, const QString &text,
                                   bool caseSensitive, int32_t &index);
// Number of the first name equal to `name` letter case aside; 0 when none.
int32_t FindCategoryName(QFile &file, const QString &name, ErrorResult &result);
ErrorResult DeleteTextRecord(QFile &file, int32_t width, int32_t n);
ErrorResult DeleteCategoryRecord(QFile &file, int32_t n);

// ---- Quick links -------------------------------------------------------------------------------

int32_t CountQuickLinks(QFile &file);
ErrorResult ReadQuickLink(QFile &file, int32_t n, QuickLinkRecord &record);
ErrorResult ReadAllQuickLinks(QFile &file, QVector<QuickLinkRecord> &records);
ErrorResult WriteQuickLink(QFile &file, int32_t &n, const QuickLinkRecord &record);
ErrorResult InsertQuickLink(QFile &file, int32_t &p, const QuickLinkRecord &record);
ErrorResult DeleteQuickLink(QFile &file, int32_t n);
ErrorResult SwapQuickLinks(QFile &file, int32_t a, int32_t b);
// The first link from `start` (1 when 0 or less) whose target equals `target` (trimmed, case
// aside) and, when recordNumber > 0, whose record number equals it; 0 when none.
int32_t FindQuickLinkByTarget(QFile &file, int32_t start, const QString &target,
                              int32_t recordNumber, ErrorResult &result);
// Equal text and target (trimmed, case included) and record number.
bool QuickLinksEqual(const QuickLinkRecord &a, const QuickLinkRecord &b);
int32_t FindQuickLinkInArray(const QuickLinkRecord &record,
                             const QVector<QuickLinkRecord> &records);
