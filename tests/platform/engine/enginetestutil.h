// Shared fixtures of the engine tests: a document holding every figure kind with every
// member set to a value other than its default.
#pragma once

#include "platform/engine/document.h"

#include <QTemporaryDir>

namespace enginetest {

// Texts that must survive byte for byte: separators, chr(127) and chr(255).
inline QString awkwardText(const QString &stem)
{
    return stem + QStringLiteral(",a;b") + QChar(127) + QChar(255) +
           QStringLiteral(" \u00e9\u20ac");
}

// Sets every common member and extended property to non-default values.
void fillCommon(engine::Figure &f, int seed);
// Sets the kind's own members; `imagePath` is a picture file for image figures.
void fillKind(engine::Figure &f, int seed, const QString &imagePath);
// A document with layers, styles, a block, a picture and one figure of every kind.
std::unique_ptr<engine::Document> makeRichDocument(const QString &imagePath);
// Writes a small picture (w x h pixels) as PNG.
QString writePicture(const QTemporaryDir &dir, const QString &name, int w, int h);
// Compares every member by name of two figures; returns the first difference or "".
QString memberDifference(const engine::Figure &a, const engine::Figure &b);
// A readable listing of everything a document holds that its file keeps: defaults,
// palette entries, tables, and every member, bulge and extended property of every
// figure in draw order (blocks first). Two documents with equal listings hold the same.
QString describeDocument(const engine::Document &doc);

} // namespace enginetest
