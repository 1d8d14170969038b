// The version information of the open project.
#include "document/versioninfo.h"

VersionInfo &CurrentVersionInfo()
{
    static VersionInfo info;
    return info;
}
