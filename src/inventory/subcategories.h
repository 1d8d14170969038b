// The user's sub categories on disk: the name files ("<PATH>.kvc") that list a category's sub
// categories, and adding, renaming and deleting a sub category with every file below it, the
// quick links into it and the open project's references, all or nothing.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

// A name file of the Database folder: its category path (split at "_", as the file name spells
// it) and the names it lists, in record order. An unreadable file has Error set.
struct SubCategoryFile
{
    QString FileName;
    QStringList Path;
    QStringList Names;
    ErrorResult Error;
};
// Every "*.kvc" file of the folder, in the order of the folder listing (by name).
QVector<SubCategoryFile> ReadSubCategoryFiles(const QString &databaseFolder);

// Why `name` cannot be a sub category's name ("" when it can): CheckInventoryName's faults, a
// character without a Windows-1252 byte, or more than the 30 characters of a name record.
QString CheckSubCategoryName(const QString &name);

// Appends `name` to the name file of `parentPath` (created when missing). A name already listed
// (letter case aside) sets `duplicate` and changes nothing. A name refused by
// CheckSubCategoryName, or a parent path holding one, is refused with that text.
ErrorResult AddSubCategoryName(const QString &databaseFolder, const QStringList &parentPath,
                               const QString &name, bool &duplicate);

// Renames the last name of `path` to `newName`: the item and name files of the category and of
// every category below it take the new name in its place (as typed), the parent's name file
// lists the new name where the old one was, quick links follow their files and items of the open
// project inventory keep pointing at them. Prepared in full before anything changes; a failure
// or a file already holding a new name leaves everything as it was and says why; so does a name
// refused by CheckSubCategoryName.
ErrorResult RenameSubCategoryFiles(const QString &databaseFolder, const QStringList &path,
                                   const QString &newName);

// Deletes the category of `path` with every category below it: their item and name files, the
// quick links into those item files and the name in the parent's name file. The files are moved
// aside first and deleted only once the name file and the quick links are written, so a failure
// changes nothing. `removedLinks` gets the record numbers (from 1, as they were) of the links
// removed.
ErrorResult DeleteSubCategoryFiles(const QString &databaseFolder, const QStringList &path,
                                   QVector<int32_t> *removedLinks = nullptr);
