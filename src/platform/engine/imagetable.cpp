// Embedded image definitions.
#include "platform/engine/imagetable.h"

#include "platform/engine/document.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace engine {

ImageDefinition::ImageDefinition(const QString &name, const QByteArray &encoded)
    : m_name(name), m_encoded(encoded)
{
    QBuffer buffer(&m_encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    m_size = reader.size();
    if (!m_size.isValid()) {
        // Some formats only know their size once decoded.
        m_image = reader.read();
        m_decoded = true;
        m_size = m_image.size();
    }
}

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
    const QByteArray bytes = file.readAll();
    auto def = std::make_shared<ImageDefinition>(path, bytes);
    if (def->isNull()) {
        if (error)
            *error = ErrorResult::failure(
                18,
                QStringLiteral("Loading the picture \"%1\": the file is no picture.").arg(path));
        return nullptr;
    }
    return def;
}

int ImageDefinition::FileErrorCodeForMissing(const QFile &file)
{
    return file.exists() ? 5 : 2;
}

std::shared_ptr<ImageDefinition> ImageDefinition::fromImage(const QString &name,
                                                            const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::make_shared<ImageDefinition>(name, bytes);
}

const QImage &ImageDefinition::image() const
{
    if (!m_decoded) {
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
    QImageWriter writer(path); // the extension names the format
    writer.setQuality(std::clamp(quality, 0, 100));
    if (!writer.write(image()))
        return ErrorResult::failure(
            22, QStringLiteral("Saving the picture \"%1\": %2").arg(path, writer.errorString()));
    return ErrorResult::success();
}

std::shared_ptr<ImageDefinition> ImageTable::item(int i) const
{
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
    if (auto existing = FindName(definition->name()))
        return existing;
    m_table.append(definition);
    if (m_document)
        m_document->contentChanged();
    return definition;
}

std::shared_ptr<ImageDefinition> ImageTable::Load(const QString &fileName, ErrorResult *error)
{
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

void ImageTable::clear()
{
    m_table.clear();
}

} // namespace engine
