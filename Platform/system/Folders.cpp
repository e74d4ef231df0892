#include "Platform/system/Folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace vantorel::Folders {
namespace {

QString ownRoot()
{
    return qEnvironmentVariable("VANTOREL_HOME");
}

QString folder(const QString& xdgBase, const QString& kind)
{
    return makePrivate(ownRoot().isEmpty() ? xdgBase + "/vantorel" : ownRoot() + '/' + kind);
}

QString xdgConfig()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

QString config()
{
    return folder(xdgConfig(), "config");
}

QString data()
{
    return folder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), "data");
}

QString state()
{
    const QString base = qEnvironmentVariable("XDG_STATE_HOME");
    return folder(base.startsWith('/') ? base : QDir::homePath() + "/.local/state", "state");
}

QString cache()
{
    return folder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), "cache");
}

QString runtime()
{
    // Never beneath VANTOREL_HOME: the path of a socket must be short.
    return makePrivate(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + '/'
                       + instanceName());
}

QString makePrivate(const QString& path)
{
    isPrivateFolder(path);
    return path;
}

bool isPrivateFolder(const QString& path)
{
    // Made closed rather than closed afterwards: in between, another user could open it and keep it open.
    const QFileInfo folder(path);
    QDir().mkpath(folder.absolutePath());
    const QByteArray name = QFile::encodeName(folder.absoluteFilePath());
    mkdir(name.constData(), S_IRWXU);

    struct stat status{};
    if (stat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid())
        return false;
    // Only the folder itself: what the user keeps inside is theirs to share.
    return (status.st_mode & 07777) == S_IRWXU || chmod(name.constData(), S_IRWXU) == 0;
}

QString home()
{
    return ownRoot().isEmpty() ? QDir::homePath() : ownRoot();
}

QString autostart()
{
    return (ownRoot().isEmpty() ? xdgConfig() : ownRoot()) + "/autostart";
}

QString instanceName()
{
    if (ownRoot().isEmpty())
        return "vantorel";
    return "vantorel_"
           + QCryptographicHash::hash(ownRoot().toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
}

} // namespace vantorel::Folders
