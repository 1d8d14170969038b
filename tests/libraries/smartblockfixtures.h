// Small Smart Blocks made by the tests: a block with a frame, text boxes (entered, a sum and a
// percentage), a symbol item holding a nested block, a picture and a plain line.
#pragma once

#include "platform/engine/document.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace smartblockfixture {

// Fills `document` with the test block's figures in block coordinates: a frame 2 x 1 whose
// lower-left corner is (3, 4), text boxes 1-4 (orders 1, 2, 3; box 3 the sum of 1 and 2, box 4
// 8 % of box 3 with `decimals` places), a symbol item naming block "NESTED" (a circle), a
// picture of 8 x 4 pixels and a line. Uses text style "Arial Narrow".
void FillBlock(engine::Document &document, const QString &pictureFolder, int decimals = 0);

// Writes the test block as a Smart Block file; `change` may alter the document just before the
// save (a version, a missing object). Returns the path.
QString WriteFile(const QString &folder, const QString &name,
                  const std::function<void(engine::Document &)> &change = {});

// The bytes a document saves to.
QByteArray SavedBytes(engine::Document &document);

} // namespace smartblockfixture
