// The version information of the open project (`CurrentVersionInfo`): format version, owner
// texts, access levels and lock passwords; its property object "VERSIONINFOPROPERTIES", the
// project-wide values kept beside it, and the owner logo "VERSIONINFOIMAGE".
#pragma once

#include "core/versionrecord.h"

#include "platform/errorresult.h"

#include <QString>
#include <array>
#include <cstdint>

// Kept free of the page model's and the engine's headers.
namespace engine {
class Document;
class Figure;
} // namespace engine
struct PageView;
// The saved views of the page categories 1 to 6 (PageViewSet of the page model).
using VersionInfoPageViews = std::array<PageView, 7>;


// The version information of the open project.
VersionInfo &CurrentVersionInfo();

// State kept beside the record: which lock passwords were entered, set or changed since the
// project was opened (never stored), and the project-wide values of other areas that the
// project keeps in "VERSIONINFOPROPERTIES".
struct VersionInfoState
{
    std::array<bool, 5> PasswordEntered{}; // indexes 1 to 4
    int32_t WallFillType = 1;
    float RetailCostPercent = 0.0f;
    float SymbolsPointSize = 0.2f;
};
VersionInfoState &VersionInfoGlobals();

inline const QString VersionInfoPropertiesId = QStringLiteral("VERSIONINFOPROPERTIES");
inline const QString VersionInfoImageId = QStringLiteral("VERSIONINFOIMAGE");
constexpr float CurrentFileVersion = 1.2f;

// Every field back to "no owner, no locks" except DESIGNPLATFORM and the two inventory lists;
// FILEVERSION 1.2.
void ClearVersionInfo(VersionInfo &record);
// What a project reset does: clears the record, opens every level (edit 2, print 1, export -1)
// and forgets the entered passwords.
void ResetVersionInfoState();

// Adds a new "VERSIONINFOPROPERTIES" object with its creation values to the document.
engine::Figure *CreateVersionInfoProperties(engine::Document &document, const VersionInfo &record);

// Fills the record, the page views and the project-wide values from the document. A missing
// object gives full access and no owner information; an object that lacks one of its fixed
// values fails (record and views are then left as they were). Plain-text passwords of older files
// are hashed at once.
ErrorResult ReadVersionInfo(VersionInfo &record, VersionInfoPageViews &views,
                            engine::Document &document);
ErrorResult ReadVersionInfo(VersionInfo &record, VersionInfoPageViews &views);
// Writes them into the document, creating the object when missing.
ErrorResult WriteVersionInfo(const VersionInfo &record, const VersionInfoPageViews &views,
                             engine::Document &document);
ErrorResult WriteVersionInfo(const VersionInfo &record, const VersionInfoPageViews &views);

// Stores, replaces or (for an empty path) removes the owner logo. A file that cannot be read
// leaves the document's logo as it was and returns the error.
ErrorResult WriteOwnerLogoImage(const QString &imageFilePath, engine::Document &document);
ErrorResult WriteOwnerLogoImage(const QString &imageFilePath);
// Writes the logo to a new file in the temporary folder; 0 and its path on success, else
// nonzero and "". The caller deletes the file.
int32_t ExtractOwnerLogoImage(QString &outPath, engine::Document &document);
int32_t ExtractOwnerLogoImage(QString &outPath);
// The image file name of the logo figure; 0 on success, -1 when there is no logo.
int32_t GetOwnerLogoFileName(QString &outName, engine::Document &document);

// Marks the project as changed, so that closing or opening another asks to save it.
void MarkProjectModified();
