#include "Platform/system/Folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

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
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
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
