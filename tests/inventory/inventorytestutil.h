// Shared by the inventory tests: a private Database folder, little-endian byte builders for
// fixtures laid out by offset, and small file helpers.
#pragma once

#include "core/settings.h"
#include "inventory/inventorylists.h"
#include "inventory/inventoryrecord.h"
#include "support/testsupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstring>

namespace inventorytest {

// A fresh home whose Database folder is Settings().DatabaseFolder while the object lives.
class DatabaseFolderFixture
{
public:
    DatabaseFolderFixture()
        : m_guard(Settings().DatabaseFolder, m_home.path() + QStringLiteral("/Database"))
    {
        QDir().mkpath(Settings().DatabaseFolder);
    }
    QString Folder() const { return Settings().DatabaseFolder; }
    QString Path(const QString &name) const { return Folder() + u'/' + name; }
    QString Home() const { return m_home.path(); }

private:
    testsupport::ScopedHome m_home;
    testsupport::ScopedOverride<QString> m_guard;
};

// Bytes laid out by offset, independently of the record structs.
struct Bytes
{
    QByteArray Data;
    explicit Bytes(int size, char fill = ' ') : Data(size, fill) {}
    Bytes &Long(int offset, int32_t v)
    {
        std::memcpy(Data.data() + offset, &v, 4);
        return *this;
    }
    Bytes &Single(int offset, float v)
    {
        std::memcpy(Data.data() + offset, &v, 4);
        return *this;
    }
    // Latin-1 bytes (which Windows-1252 shares above 0xA0), left-aligned and blank-padded.
    Bytes &Text(int offset, int width, const char *latin1)
    {
        const QByteArray t(latin1);
        std::memset(Data.data() + offset, ' ', size_t(width));
        std::memcpy(Data.data() + offset, t.constData(),
                    size_t(std::min<qsizetype>(t.size(), width)));
        return *this;
    }
};

inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

inline QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A record of the given type, name and id with version 1.
inline InventoryRecord MakeRecord(int32_t type, const QString &name, int32_t id = 0)
{
    InventoryRecord r;
    r.ItemType = type;
    r.RecordVersion = 1.0f;
    SetFixedText(r.Name, name);
    SetFixedText(r.Description, name + QStringLiteral(" description"));
    r.RecordId = id;
    return r;
}

// The bytes of one quick link: its caption, the item file it goes to and the record there.
inline QByteArray Link(const QString &text, const QString &target, int32_t n)
{
    QuickLinkRecord r;
    r.SetText(text);
    r.SetTarget(target);
    r.LinkRecordNumber = n;
    return QByteArray(reinterpret_cast<const char *>(&r), QuickLinkRecordSize);
}

} // namespace inventorytest
