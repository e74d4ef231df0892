#pragma once

#include "Networker/models/DomainSetting.h"

namespace vantorel {

struct UserDetail {
    std::optional<QString> department;
    std::optional<QString> position;
    QString company;
    std::optional<QString> profileImage;
    std::optional<QString> level;
    std::optional<QString> i18nName;
    std::optional<QString> nickName;
    bool executive = false;
    CODABLE(department, position, company, profileImage, level, i18nName, nickName, executive)
};

/// The user's drive settings.
struct Drive {
    QString storage;
    bool isReadOnly = false;
    bool useRevision = false;
    bool sendFolderShareNotification = false;
    bool sendFileLockNotification = false;
    bool sendCommentNotification = false;
    bool sendMentionNotification = false;
    std::optional<bool> isDriveAdministrator;
    CODABLE(storage, isReadOnly, useRevision, sendFolderShareNotification, sendFileLockNotification,
            sendCommentNotification, sendMentionNotification, isDriveAdministrator)
};

/// What is switched on for the user's tenant.
struct ServiceFunction {
    QStringList onServices;
    QStringList onServiceDetails;
    QStringList onFunctionCodes;
    QStringList functionValues;
    bool usePrivateFolder = false;
    bool useExternalGroupFileTransfer = false;
    bool useMobileDownload = false;
    bool useMobileUpload = false;
    CODABLE(onServices, onServiceDetails, onFunctionCodes, functionValues, usePrivateFolder,
            useExternalGroupFileTransfer, useMobileDownload, useMobileUpload)
};

struct Theme {
    QString colorCode;
    QString fontColorCode;
    CODABLE(colorCode, fontColorCode)
};

struct UserResponse {
    QString userId;
    QString userName;
    QString userEmail;
    qint64 tenantId = 0;
    qint64 domainId = 0;
    QString locale;
    QString timeZone;
    QString gnbReloadTime;
    qint64 resourceLocation = 0;
    bool isDomainAdministrator = false;
    std::optional<UserDetail> userDetail;
    std::optional<Drive> drive;
    std::optional<QList<qint64>> accessibleResourceLocations;
    std::optional<DomainSetting> domainSetting;
    std::optional<ServiceFunction> serviceFunction;
    std::optional<Theme> theme;
    CODABLE(userId, userName, userEmail, tenantId, domainId, locale, timeZone, gnbReloadTime,
            resourceLocation, isDomainAdministrator, userDetail, drive, accessibleResourceLocations,
            domainSetting, serviceFunction, theme)
};

/// The optional parts of a `UserResponse` that a request can ask for.
enum class UserExpandField {
    domainSetting,
    serviceFunction,
    isDriveAdministrator,
    accessibleResourceLocations,
    userDetail,
    theme
};

constexpr auto rawValues(UserExpandField)
{
    using enum UserExpandField;
    return std::to_array<RawValue<UserExpandField>>({
        {domainSetting, "domainSetting"},
        {serviceFunction, "serviceFunction"},
        {isDriveAdministrator, "isDriveAdministrator"},
        {accessibleResourceLocations, "accessibleResourceLocations"},
        {userDetail, "userDetail"},
        {theme, "theme"},
    });
}

struct CheckDriveResponse {
    bool isDriveUser = false;
    CODABLE(isDriveUser)
};

struct QuotaResponse {
    qint64 total = 0;
    qint64 unused = 0;
    qint64 used = 0;
    std::optional<qint64> trash;
    std::optional<qint64> file;
    std::optional<qint64> revision;
    CODABLE(total, unused, used, trash, file, revision)
};

/// The optional amounts of a `QuotaResponse` that a request can ask for.
enum class QuotaExpandFiled { trash, file, revision };

constexpr auto rawValues(QuotaExpandFiled)
{
    using enum QuotaExpandFiled;
    return std::to_array<RawValue<QuotaExpandFiled>>({
        {trash, "trash"},
        {file, "file"},
        {revision, "revision"},
    });
}

struct UserToken {
    QString returnMessage;
    /// The transfer code, which signs a browser in.
    QString data;
    QString returnCode;
    CODABLE(returnMessage, data, returnCode)
};

} // namespace vantorel
