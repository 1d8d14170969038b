// The version information of the open project (`CurrentVersionInfo`): format version, owner
// texts, access levels and lock passwords. Reading and writing it in the document follow.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct VersionInfo
{
    float FILEVERSION = 1.2f;
    QString DESIGNPLATFORM;
    int32_t EDITLOCKLEVEL = 0;
    int32_t PRINTLOCKLEVEL = 0;
    int32_t EXPORTLOCKLEVEL = 0;
    QString OWNERNAME;
    QString OWNERCOMPANY;
    QString OWNERADDRESS1;
    QString OWNERADDRESS2;
    QString OWNERADDRESS3;
    QString OWNERADDRESS4;
    QString OWNERPHONE;
    QString OWNEREMAIL;
    QString OWNERWEB;
    QString OWNERNOTE;
    QString CREATENAME; // the designer name
    QString CREATETIME;
    QString CREATEDATE; // the design date
    QString MODIFYNAMES;
    QString MODIFYTIMES;
    QString MODIFYDATES;
    std::array<QString, 5> LockPassword; // 1 owner info, 2 edit, 3 print, 4 export
    int32_t FLAGBITS = 0;                // bit 0: show the owner information on loading
    QString EXTRASTRING1;
    QString EXTRASTRING2;
    int32_t EXTRALONG1 = 0;
    int32_t EXTRALONG2 = 0;
    double EXTRADOUBLE1 = 0.0;
    double EXTRADOUBLE2 = 0.0;
    QString INVENTORYINDEXSTRING;
    QString INVENTORYQUANTITYSTRING;
    bool operator==(const VersionInfo &) const = default;
};

// The version information of the open project.
VersionInfo &CurrentVersionInfo();
