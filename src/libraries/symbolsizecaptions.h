// Captions of size entries as the sizes list shows them: padding to a width in a font, the
// values formatted in the project's symbol-list formats.
#pragma once

#include "libraries/sizelist.h"

#include <QFontMetrics>
#include <QString>
#include <cstdint>

struct ProjectInfo;

// Pads with blanks to just under `width` pixels: alignment 0 right-aligns, 1 centres
// (a blank after first), any other left-aligns.
QString PadTextToWidth(const QString &text, int width, int32_t alignment, const QFontMetrics &fm);
// The caption alone, padded when width > 0; empty for an entry without caption.
QString GetSizeCaptionText(const SizeEntry &entry, int width, int32_t alignment,
                           const QFontMetrics &fm);
// The caption (padded when width > 0), a blank, and the entry's values in its format:
// first value and text, then " x " and the second when the second text is not empty.
QString FormatSizeCaption(const SizeEntry &entry, int width, int32_t alignment,
                          const ProjectInfo &info, const QFontMetrics &fm);
// The widest caption of the measured entries, in pixels; -1 for a blank list.
int WidestSizeCaption(const QString &sizeList, const QFontMetrics &fm);
