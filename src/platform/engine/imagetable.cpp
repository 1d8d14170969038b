// Embedded image definitions.
#include "platform/engine/imagetable.h"

#include "platform/engine/document.h"
#include "platform/engine/imagefile.h"
#include "platform/engine/picturelimits.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace engine {

// QImageReader's allocation limit is process-wide and given in whole megabytes, so the byte limit
// is divided down. It is set only when it differs, and is applied before every decode here.
void UsePictureAllocationLimit()
{
    constexpr int megabytes = int(MaxPictureBytes / (1024 * 1024));
    if (QImageReader::allocationLimit() != megabytes)
        QImageReader::setAllocationLimit(megabytes);
}

// Only the header is read for the size; decoding waits for image().
ImageDefinition::ImageDefinition(const QString &name, const QByteArray &encoded)
    : m_name(name), m_encoded(encoded)
{
    // Applied before creating the reader so that the early decode below is bounded too.
    UsePictureAllocationLimit();
    QBuffer inMemory(&m_encoded);
    inMemory.open(QIODevice::ReadOnly);
    QImageReader reader(&inMemory);
    m_size = reader.size();
    // When the size can't be read from the header, the picture is decoded now and marked decoded,
    // so image() won't decode it again. A failed decode leaves an empty size, so isNull() is true.
    if (!m_size.isValid()) {
        // Some formats only know their size once decoded.
        m_image = reader.read();
        m_decoded = true;
        m_size = m_image.size();
    }
}

// Refuses, before reading, a file above MaxPictureFileBytes, and a picture whose header claims
// more than MaxPictureBytes of pixels.
std::shared_ptr<ImageDefinition> ImageDefinition::fromFile(const QString &path, ErrorResult *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = ErrorResult::failure(
                FileErrorCodeForMissing(file),
                QStringLiteral("Loading the picture \"%1\": %2").arg(path, file.errorString()));
        return nullptr;
    }
    // Refused before it is read: a file of gigabytes would take seconds and its size in memory.
    if (file.size() > MaxPictureFileBytes) {
        if (error)
            *error = ErrorResult::failure(
                18, QStringLiteral("Loading the picture \"%1\": the file is larger than %2 MB.")
                        .arg(path)
                        .arg(MaxPictureFileBytes / (1024 * 1024)));
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    // The path becomes the definition's name, which is how ImageTable finds it later.
    auto def = std::make_shared<ImageDefinition>(path, bytes);
    if (def->isNull()) {
        if (error)
            *error = ErrorResult::failure(
                18,
                QStringLiteral("Loading the picture \"%1\": the file is no picture.").arg(path));
        return nullptr;
    }
    // A header claiming more pixels than would ever be decoded is no picture to take: taken,
    // it would draw nothing and save a blank bitmap.
    if (qint64(def->pixelWidth()) * def->pixelHeight() * 4 > MaxPictureBytes) {
        if (error)
            *error = ErrorResult::failure(
                18, QStringLiteral("Loading the picture \"%1\": a picture of %2 x %3 pixels is "
                                   "larger than %4 MB.")
                        .arg(path)
                        .arg(def->pixelWidth())
                        .arg(def->pixelHeight())
                        .arg(MaxPictureBytes / (1024 * 1024)));
        return nullptr;
    }
    return def;
}

// Code 2 when the file does not exist, 5 when it exists but could not be opened.
int ImageDefinition::FileErrorCodeForMissing(const QFile &file)
{
    return file.exists() ? 5 : 2;
}

std::shared_ptr<ImageDefinition> ImageDefinition::fromImage(const QString &name,
                                                            const QImage &image)
{
    // Encoded in memory: the table keeps the PNG bytes, no file is written.
    QByteArray png;
    QBuffer inMemoryPng(&png);
    inMemoryPng.open(QIODevice::WriteOnly);
    // If encoding fails, png stays empty and the definition reports isNull().
    image.save(&inMemoryPng, "PNG");
    return std::make_shared<ImageDefinition>(name, png);
}

const QImage &ImageDefinition::image() const
{
    // image() is const but fills the mutable cache on first call. Later calls return the same
    // QImage without decoding again.
    if (!m_decoded) {
        UsePictureAllocationLimit();
        m_image.loadFromData(m_encoded);
        m_decoded = true;
    }
    return m_image;
}

ErrorResult ImageDefinition::SaveToFile(const QString &path, int quality) const
{
    if (image().isNull())
        return ErrorResult::invalidData(
            QStringLiteral("Saving the picture \"%1\": there is no picture.").arg(m_name));
    // The quality is clamped into 0..100, so a negative value reaches the writer as 0 rather than
    // as its default.
    return WriteImageToFile(image(), path, QStringLiteral("Saving the picture"),
                            std::clamp(quality, 0, 100));
}

std::shared_ptr<ImageDefinition> ImageTable::item(int i) const
{
    // Out of range gives nullptr instead of touching the table.
    return i >= 0 && i < count() ? m_table.pointerAt(i) : nullptr;
}

std::shared_ptr<ImageDefinition> ImageTable::FindName(const QString &fileName) const
{
    const int i = m_table.indexOf(fileName);
    return i >= 0 ? m_table.pointerAt(i) : nullptr;
}

std::shared_ptr<ImageDefinition> ImageTable::Add(std::shared_ptr<ImageDefinition> definition)
{
    if (!definition)
        return nullptr;
    // A name already present wins: the caller gets the stored definition, and the one passed in is
    // dropped.
    if (auto existing = FindName(definition->name()))
        return existing;
    m_table.append(definition);
    // The document is told only when something was actually added.
    if (m_document)
        m_document->contentChanged();
    return definition;
}

std::shared_ptr<ImageDefinition> ImageTable::Load(const QString &fileName, ErrorResult *error)
{
    // Checked before fromFile so a name already in the table costs no disk read.
    if (auto existing = FindName(fileName))
        return existing;
    auto def = ImageDefinition::fromFile(fileName, error);
    return def ? Add(def) : nullptr;
}

bool ImageTable::Remove(const QString &fileName)
{
    const int i = m_table.indexOf(fileName);
    if (i < 0)
        return false;
    m_table.removeAt(i);
    if (m_document)
        m_document->contentChanged();
    return true;
}

// Empties the table without telling the document, unlike Add and Remove.
void ImageTable::clear()
{
    m_table.clear();
}

} // namespace engine
