// A figure's complete record as a value: kind, handle, the block holding it, its
// draw-order place and every member and extended property (the file's encoding), so
// that an edit can be undone exactly and an edit that changed nothing can be told apart.
#pragma once

#include "platform/engine/enginetypes.h"

#include <QByteArray>
#include <QString>

namespace engine {

struct FigureRecord
{
    ObjectKind kind{};
    QString handle;
    QString block;  // the block holding the figure; "" for the drawing's figure list
    int order = -1; // draw-order place in its list; -1 for a detached figure
    QByteArray data;
    friend bool operator==(const FigureRecord &, const FigureRecord &) = default;
};

class Figure;

// Reads a record's members into a figure just made of the record's kind and in no drawing
// yet, without the intermediate copy `Figure::restore` makes to leave a live figure untouched
// by damaged data (undo re-creates thousands of figures at a time). False with `fault` set
// when the data is damaged; the figure is then to be thrown away.
bool DecodeFigureRecord(Figure &fresh, const FigureRecord &record, QString *fault);

} // namespace engine
