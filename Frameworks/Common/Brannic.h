#pragma once

#include "Platform/system/Codable.h"

// The records of the event log.

namespace vantorel {

namespace BrannicConstants {
struct AppConfig {
    QString appId;

    static AppConfig current();
};
} // namespace BrannicConstants

/// What the collector learns about this computer. Nothing in it names the user or the machine.
struct BrannicDeviceInfo {
    QString osName;
    QString osVersion;
    QString language;
    CODABLE(osName, osVersion, language)

    static QString getUserAgent(const QString& appVersion);
};

struct BrannicEvent {
    QString kind;
    QString screenName;
    QString category;
    QString action;
    QDateTime time;
    CODABLE(kind, screenName, category, action, time)
};

struct BrannicRequest {
    QString appId;
    QString appVersion;
    bool isDebug = false;
    BrannicDeviceInfo device;
    QList<BrannicEvent> events;
    CODABLE(appId, appVersion, isDebug, device, events)
};

struct BrannicRequestBuilder {
    BrannicConstants::AppConfig config;
    bool isDebug = false;
    QString appVersion;

    static BrannicEvent screenEvent(const QString& kind, const QString& screenName, const QString& category,
                                    const QString& action);
    BrannicRequest request(const QList<BrannicEvent>& events) const;
};

} // namespace vantorel
