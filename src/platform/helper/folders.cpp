// Special folders and path parts of the helper library. Folder ids keep their historic numbers
// (they are passed by callers); the folders themselves come from QStandardPaths.
#include "platform/helper/klvdll.h"

#include <QDir>
#include <QStandardPaths>

namespace {

qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

} // namespace

QString GETSPECIALFOLDERLOCATION(int32_t folderId)
{
    const bool create = (folderId & SpecialFolder::CreateFlag) != 0;
    QStandardPaths::StandardLocation location;
    switch (folderId & ~SpecialFolder::CreateFlag) {
    case SpecialFolder::UserAppData:
    case SpecialFolder::LocalAppData:
    case SpecialFolder::CommonAppData: // one user per desktop session: common data is the user's
        location = QStandardPaths::GenericDataLocation;
        break;
    case SpecialFolder::UserDocuments:
    case SpecialFolder::CommonDocuments:
        location = QStandardPaths::DocumentsLocation;
        break;
    case SpecialFolder::Desktop:
        location = QStandardPaths::DesktopLocation;
        break;
    case SpecialFolder::MyPictures:
        location = QStandardPaths::PicturesLocation;
        break;
    default:
        return {};
    }
    QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return {};
    path = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (create && !QDir().mkpath(path))
        return {};
    return path;
}

QString GETFILENAMEFROMPATH(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString GETDIRECTORYFROMPATH(const QString &path)
{
    return path.left(lastSeparator(path) + 1);
}

QString GETDRIVEFROMPATH(const QString &)
{
    return {};
}
