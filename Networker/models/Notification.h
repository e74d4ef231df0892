#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

enum class NotificationAppType { drive = 3 };

template <>
struct Coder<NotificationAppType> : IntegerEnumCoder<NotificationAppType::drive> {};

enum class NotificationServiceType { admin = 1, drive = 7 };

template <>
struct Coder<NotificationServiceType>
    : IntegerEnumCoder<NotificationServiceType::admin, NotificationServiceType::drive> {};

struct NotificationAllRequestModel {
    NotificationAppType appType = NotificationAppType::drive;
    std::optional<qint64> beforeNotificationNo;
    qint64 pagingCount = 0;
    std::optional<qint64> lastReadNotificationNo;
    std::optional<bool> filterNewNotification;
    QString service = "drive";
    CODABLE(service, appType, beforeNotificationNo, pagingCount, lastReadNotificationNo,
            filterNewNotification)
};

struct NotificationServiceRequestModel {
    NotificationAppType appType = NotificationAppType::drive;
    QList<NotificationServiceType> serviceTypeList;
    std::optional<qint64> beforeNotificationNo;
    qint64 pagingCount = 0;
    std::optional<qint64> lastReadNotificationNo;
    QString service = "drive";
    CODABLE(service, appType, serviceTypeList, beforeNotificationNo, pagingCount, lastReadNotificationNo)
};

/// One entry of the notification history.
struct NotificationMessage {
    qint64 messageNo = 0;
    qint32 serviceType = 0;
    QString content;
    QString extras;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint32 flexVersion = 0;
    CODABLE(messageNo, serviceType, content, extras, createTime, updateTime, flexVersion)

    qint64 id() const { return messageNo; }
};

/// What the answers to both requests hold.
struct NotificationResponseModel {
    qint32 code = 0;
    QString message;
    QList<NotificationMessage> notificationList;
    CODABLE(code, message, notificationList)
};

using NotificationServiceResponseModel = NotificationResponseModel;

struct NotificationAllResponseModel : NotificationResponseModel {
    qint64 lastReadNotificationNo = 0;
    CODABLE(code, message, notificationList, lastReadNotificationNo)
};

} // namespace vantorel
