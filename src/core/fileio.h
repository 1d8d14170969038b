// File and folder routines: tests, changes, unique names, error texts, atomic saves and the
// small stateless class cFileIO. Failures return the system's error number (errno) and text.
#pragma once

#include "platform/errorresult.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// --- Tests ---------------------------------------------------------------------------------

// True exactly when the path names an existing folder; false for an empty path.
bool IsFolder(const QString &path);

// True when the trimmed path names an existing file, or when its last component is a wildcard
// pattern ("*", "?") that some file of its folder matches. Folders never count.
bool PathExists(const QString &path);

// Whether the existing file can be opened now without anyone else holding it: opens it for
// reading (never creating it) and takes an exclusive lock that it gives back at once. A file
// locked by another holder gives "The file is locked.".
ErrorResult CanOpenForAppend(const QString &path);

// --- Changes -------------------------------------------------------------------------------

// Deletes every file matching the path (wildcards allowed in its last component) and logs
// the attempt. No matching file is success; the first failure stops and is returned.
ErrorResult DeleteFileProcedure(const QString &path);

// Renames or moves the file within one file system; an existing target is never replaced.
ErrorResult RenameFile(const QString &oldPath, const QString &newPath);

// Moves the file within one file system over the target in one step: the target is either
// the old file or the new one, never missing or half-written.
ErrorResult ReplaceFile(const QString &oldPath, const QString &newPath);

// Copies the file, replacing the target. The target is written under a temporary name and
// renamed, so a failed copy leaves an existing target as it was.
ErrorResult CopyOneFile(const QString &source, const QString &target);

// Creates the folder (its last level only) unless it exists.
ErrorResult CreateFolderIfMissing(const QString &path);

// Writes a file through `writer` under a temporary name in the same folder and renames it over
// `path` only when the writer and every write succeeded; otherwise the old file stays byte for
// byte and the error is returned.
ErrorResult SaveFileAtomically(const QString &path,
                               const std::function<ErrorResult(QIODevice &)> &writer);
ErrorResult WriteFileAtomically(const QString &path, const QByteArray &contents);

// The lines of a one-byte (Windows-1252) text file; a line ends in CR LF or in LF alone, and
// a last line without an ending counts too. A missing file is an error.
ErrorResult ReadTextFileLines(const QString &path, QStringList &lines);

// Writes the lines as one-byte (Windows-1252) text, each ending in CR LF, atomically. A
// character without a Windows-1252 byte refuses the write and leaves the old file.
ErrorResult WriteTextFileLines(const QString &path, const QStringList &lines);

// --- Unique names --------------------------------------------------------------------------

// A millisecond tick that never goes back and never repeats within the program's run.
int64_t NextUniqueTick();

// Tick + suffix (for example "12345678.tmp") that no entry of the folder has; the name
// without the folder. "" when the folder does not exist.
QString UniqueFileName(const QString &folder, const QString &suffix);

// prefix (trimmed) + tick + "." + extension (trimmed), free in the folder (not looked at when
// the folder is blank) and not reported as taken by `nameTaken` (the drawing's image names;
// may be empty).
QString GetUniqueTempName(const std::function<bool(const QString &)> &nameTaken,
                          const QString &extension, const QString &prefix, const QString &folder);

// --- Error texts ---------------------------------------------------------------------------

// The system's message text for an error number (errno), at most 255 characters.
QString GetWin32ErrorText(int32_t number);

// The text of a file error code of the drawing engine; "" for 0.
QString GetFileErrorText(int32_t code);

// --- cFileIO -------------------------------------------------------------------------------

// Path parts, existence tests, listing and folder creation. Keeps no state. Its path routines
// work on any text, whether or not the path exists; components are split on "/".
class cFileIO
{
public:
    // Appends to `ret_fileinfostring` (index 0 is an empty placeholder, added when the list
    // is empty) the entries of the folder that match any of the comma-separated patterns of
    // `file_type`: files for `files_or_folders` 0, folders for 1; "." and ".." never. Entries
    // are sorted by name within a pattern; a name matching two patterns comes twice. With
    // `info_type` 0 an entry is its name; otherwise name, size, creation and last-write time
    // joined by commas. Returns the list's last index.
    int32_t GetFolderContents(const QString &folder_path, const QString &file_type,
                              int32_t info_type, QStringList &ret_fileinfostring,
                              int32_t files_or_folders) const;

    // Creates the folder, one level; an existing folder is success. Returns 0 or errno, with
    // the error's text in `ret_errdesc`.
    int32_t CreateFolder(const QString &folder_path, QString &ret_errdesc) const;

    // True when the path exists and is not a folder.
    bool FileExists(const QString &path_string) const;

    // The last component, trimmed; "" when the path ends in "/".
    QString GetFileName(const QString &path_string) const;
    // The text after the last "." of the file name; "" when there is none.
    QString GetExtension(const QString &path_string) const;
    // The file name without its last extension.
    QString GetBaseName(const QString &path_string) const;
    // The path without its last component, every component trimmed; "/" for a file or folder
    // directly under the root, "" for a bare name or for "/".
    QString GetParentFolderName(const QString &path_string) const;
};
