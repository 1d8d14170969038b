// Image definitions embedded in a drawing, found by file name. The encoded bytes of the
// file are kept and saved with the document, so the source file may be deleted at once.
#pragma once

#include "platform/engine/namedtable.h"
#include "platform/errorresult.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

namespace engine {

class Document;

class ImageDefinition
{
public:
    ImageDefinition(const QString &name, const QByteArray &encoded);
    // Reads and decodes a picture file; nullptr with `error` set when that fails.
    static std::shared_ptr<ImageDefinition> fromFile(const QString &path, ErrorResult *error);
    static std::shared_ptr<ImageDefinition> fromImage(const QString &name, const QImage &image);

    const QString &name() const { return m_name; } // the file name it was loaded from
    const QByteArray &encoded() const { return m_encoded; }
    int pixelWidth() const { return m_size.width(); }
    int pixelHeight() const { return m_size.height(); }
    bool isNull() const { return m_size.isEmpty(); }
    // The decoded picture (decoded once, on first use).
    const QImage &image() const;
    // Saves the picture; the extension names the format (bmp, png, jpg), quality 0-100.
    ErrorResult SaveToFile(const QString &path, int quality = 100) const;

private:
    static int FileErrorCodeForMissing(const QFile &file);
    QString m_name;
    QByteArray m_encoded;
    QSize m_size;
    mutable QImage m_image;
    mutable bool m_decoded = false;
};

class ImageTable
{
public:
    explicit ImageTable(Document *document) : m_document(document) {}
    int count() const { return m_table.count(); }
    std::shared_ptr<ImageDefinition> item(int i) const;
    // By file name, ignoring case.
    std::shared_ptr<ImageDefinition> FindName(const QString &fileName) const;
    // Adds a definition, or returns the one already there under its name.
    std::shared_ptr<ImageDefinition> Add(std::shared_ptr<ImageDefinition> definition);
    // Loads a file unless it is already in the table.
    std::shared_ptr<ImageDefinition> Load(const QString &fileName, ErrorResult *error);
    bool Remove(const QString &fileName);
    void clear();
    auto begin() const { return m_table.begin(); }
    auto end() const { return m_table.end(); }

private:
    friend class DocumentFile;
    friend class BodyReader;
    friend class BodyWriter;
    friend class Document;
    Document *m_document;
    NamedTable<std::shared_ptr<ImageDefinition>> m_table;
};

} // namespace engine
