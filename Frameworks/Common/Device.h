#pragma once

#include <QStringList>

#include <optional>

/// Facts about this computer and this program.
namespace vantorel::Device {

/// Such as "1.0.0".
QString appVersion();
QString buildNumber();

/// Such as "Debian GNU/Linux 12 (bookworm)".
QString systemName();
/// The kernel's release.
QString systemVersion();

QString userAgent();

/// Stable for this user on this computer, and derived from the machine id without revealing it.
QString deviceUUID();

/// What `deviceUUID` is made of: one id for each user and instance of the program on a machine.
QString deviceUUIDFor(const QByteArray& machineId, const QString& instanceName, uint userId);

/// How the service knows this installation: `deviceUUID` without its dashes.
QString clientKey();

/// The address of the first interface that is up, IPv4 if there is one.
std::optional<QString> ipAddress();

QStringList deviceMacAddress();

/// "en_US", "ko_KR", "ja_JP", "zh_CN" or "zh_TW", by the app language.
QString currentLanguage();

} // namespace vantorel::Device
