// The devices of a shipped project: library symbols placed by the program's own symbol
// placement, and the wires that join them.
#pragma once

#include "platform/engine/document.h"
#include "platform/errorresult.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

// A device of a description: {"type": "symbol", "id", "sub", "itemType", "name" (the symbol's
// block name in the library of (1, sub, itemType)), "at" (the click: the lower left corner of
// the symbol's box), "circuit" (the project tree node chosen while placing), optional
// "rotation" (degrees, before the turn to a nearby wall)}.
bool IsShippedSymbolFigure(const QJsonObject &figure);

// Places every device of `devices` into `document` as a user would: the symbol of its library
// record becomes the cursor at "at", turns to a nearby wall, and a click there places it (wall
// spacing, Label, count in its circuit). `librariesFolder` holds the built libraries; the
// project's scale ratio sizes the inserts. With `defaultItemsFile` ("Default Inventory
// Database.dat"), each device gets its kind's default items as placement gives them, and the
// items go into the document's "SYMBOLDBINFOPROPERTIES" as a save stores them. The program's
// placement state, the shared project document, its inventory, the undo history and the
// settings it reads are given back as they were.
// `placed` receives each device's insert by its "id". A missing library, symbol or a refused
// placement fails, naming the device.
ErrorResult PlaceShippedSymbols(const QJsonArray &devices, engine::Document &document,
                                const QString &librariesFolder, double scaleFactor,
                                QMap<QString, engine::Figure *> &placed,
                                const QString &defaultItemsFile = QString());

// The end of a wire at a device: where the way from the middle of the device's box towards
// `toward` leaves the box (the middle when `toward` lies inside it).
QPointF DeviceJoint(const engine::Figure &device, const QPointF &toward);
