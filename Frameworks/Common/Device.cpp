#include "Common/Device.h"

#include "Common/CommonConstants.h"
#include "Common/Localization.h"
#include "Platform/system/Defaults.h"
#include "Platform/system/Folders.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QNetworkInterface>
#include <QUuid>

#include <unistd.h>

namespace vantorel::Device {
namespace {

QByteArray machineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(path);
        if (const QByteArray id = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : "";
            !id.isEmpty())
            return id;
    }
    constexpr auto key = "machineIdSubstitute";
    if (!Defaults::shared().string(key))
        Defaults::shared().set(key, QUuid::createUuid().toString());
    return Defaults::shared().value(key).toString().toUtf8();
}

QList<QNetworkInterface> outwardInterfaces()
{
    auto interfaces = QNetworkInterface::allInterfaces();
    interfaces.removeIf(
        [](const QNetworkInterface& each) { return each.flags() & QNetworkInterface::IsLoopBack; });
    return interfaces;
}

} // namespace

QString appVersion()
{
    return VANTOREL_VERSION;
}

QString buildNumber()
{
    return VANTOREL_BUILD;
}

QString systemName()
{
    return QSysInfo::prettyProductName();
}

QString systemVersion()
{
    return QSysInfo::kernelVersion();
}

QString userAgent()
{
    return QString("%1/%2 (Linux %3; %4)")
        .arg(CommonConstants::App::name, appVersion(), systemVersion(), QSysInfo::currentCpuArchitecture());
}

QString deviceUUID()
{
    static const QString uuid = deviceUUIDFor(machineId(), Folders::instanceName(), getuid());
    return uuid;
}

QString deviceUUIDFor(const QByteArray& machineId, const QString& instanceName, uint userId)
{
    // Keyed by the machine id, so that the id can neither be turned back into it nor matched with what
    // other programs derive from it.
    const QByteArray purpose = instanceName.toUtf8() + ':' + QByteArray::number(userId);
    const QByteArray digest =
        QMessageAuthenticationCode::hash(purpose, machineId, QCryptographicHash::Sha256);
    return QUuid::fromRfc4122(digest.left(16)).toString(QUuid::WithoutBraces).toUpper();
}

QString clientKey()
{
    return deviceUUID().remove('-');
}

std::optional<QString> ipAddress()
{
    std::optional<QString> ipv6;
    for (const QNetworkInterface& each : outwardInterfaces()) {
        if (!each.flags().testFlag(QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry& entry : each.addressEntries()) {
            if (entry.ip().isLinkLocal())
                continue;
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip().toString();
            ipv6 = ipv6.value_or(entry.ip().toString());
        }
    }
    return ipv6;
}

QStringList deviceMacAddress()
{
    QStringList addresses;
    for (const QNetworkInterface& each : outwardInterfaces()) {
        if (!each.hardwareAddress().isEmpty())
            addresses << each.hardwareAddress();
    }
    return addresses;
}

QString currentLanguage()
{
    static const QMap<QString, QString> locales{
        {"ko", "ko_KR"}, {"ja", "ja_JP"}, {"zh-Hans", "zh_CN"}, {"zh-Hant", "zh_TW"}};
    return locales.value(appLanguage(), "en_US");
}

} // namespace vantorel::Device
