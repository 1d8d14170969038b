// The version and owner record of a project (VersionInfo): a plain value that the settings keep
// as the default owner and the project document keeps as the open project's record.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct VersionInfo
{
    float FILEVERSION = 1.2f;
    QString DESIGNPLATFORM;
    int32_t EDITLOCKLEVEL = 0;   // 0 no display, 1 display only, 2 display and editing
    int32_t PRINTLOCKLEVEL = 0;  // 0 no printing, 1 printing
    int32_t EXPORTLOCKLEVEL = 0; // -1 all, 0 none, else bits 0-6 image types, bit 9 PDF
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
    // 1 owner info, 2 edit, 3 print, 4 export. Each holds the salted hash of the password
    // (lockpasswords.h), never the password itself; blank means the lock is not set.
    std::array<QString, 5> LockPassword;
    int32_t FLAGBITS = 0; // bit 0: show the owner information on loading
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
