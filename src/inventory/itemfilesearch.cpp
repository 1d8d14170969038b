// Searching the item files a slice of records at a time.
#include "inventory/itemfilesearch.h"

#include "core/pathroutines.h"
#include "inventory/inventoryrecord.h"
#include "inventory/itemtexts.h"

#include <QDir>
#include <QFile>

// Lists the folder's "*.kvi" files once, sorted by name, so files added later are not searched.
// The search text is trimmed once, here.
InventoryFileSearch::InventoryFileSearch(const QString &databaseFolder, const QString &text)
    : m_folder(databaseFolder), m_text(text.trimmed())
{
    m_files = QDir(databaseFolder).entryList({QStringLiteral("*.kvi")}, QDir::Files, QDir::Name);
}

// Resumes where the last call stopped and examines at most `records` records. Matches are appended
// to `hits` without clearing it, and the result stays true while files remain.
bool InventoryFileSearch::Step(int32_t records, QVector<SearchHit> &hits)
{
    while (records > 0 && m_file < m_files.size()) {
        const QString &name = m_files.at(m_file);
        if (!m_loaded) {
            QFile file(JoinPath(m_folder, name));
            m_bytes.clear();
            if (file.open(QIODevice::ReadOnly)) {
                m_bytes = file.readAll();
                // A trailing partial record is dropped. A file that cannot be opened stays empty
                // and is passed over.
                m_bytes.truncate(m_bytes.size() / InventoryRecordSize * InventoryRecordSize);
            }
            m_record = 0;
            m_loaded = true;
            // "LIGHTS_CAN.kvi" gives the categories "LIGHTS" and "CAN" for each hit's description.
            m_categories = name.chopped(4).split(u'_');
        }
        const int32_t count = int32_t(m_bytes.size() / InventoryRecordSize);
        for (; m_record < count && records > 0; --records) {
            InventoryRecord record;
            RecordFromBytes(m_bytes.constData() + qsizetype(m_record) * InventoryRecordSize,
                            record);
            // Incremented before the hit is made, so a hit's record number counts from 1.
            ++m_record;
            if (!RecordMatchesSearch(m_text, record))
                continue;
            hits.append(
                {{name, m_record},
                 DescribeSearchResult(RecordToProjectItem(record, QString()), m_categories)});
        }
        if (m_record >= count) {
            ++m_file;
            m_loaded = false;
            m_bytes.clear();
            --records; // an empty file still counts as work
        }
    }
    return m_file < m_files.size();
}
