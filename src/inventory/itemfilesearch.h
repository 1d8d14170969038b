// The Inventory Manager's search over every item file of the Database folder, run a slice at a
// time so that the window stays responsive and can stop it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

// Where a hit lies: the item file's name as listed in the folder and the record number (from 1).
struct SearchLink
{
    QString FileName;
    int32_t RecordNumber = 0;
};

struct SearchHit
{
    SearchLink Link;
    QString Text; // the item on one line (DescribeSearchResult)
};

class InventoryFileSearch
{
public:
    // Lists the "*.kvi" files of the folder by name; nothing is read yet.
    InventoryFileSearch(const QString &databaseFolder, const QString &text);
    // Looks at up to `records` more records, appending hits; false once every file is done.
    // Files that do not open are skipped.
    bool Step(int32_t records, QVector<SearchHit> &hits);
    bool Done() const { return m_file >= m_files.size(); }

private:
    QString m_folder;
    QString m_text;
    QStringList m_files;
    qsizetype m_file = 0;
    QByteArray m_bytes;   // the open file's whole records
    int32_t m_record = 0; // records of m_bytes done
    bool m_loaded = false;
    QStringList m_categories;
};
