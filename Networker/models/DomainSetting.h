#pragma once

#include "Common/ServiceEnums.h"

namespace vantorel {

struct LinkSetting {
    std::optional<bool> useOfficeLink;
    std::optional<bool> useSecurityLink;
    std::optional<bool> usePublicLink;
    bool usePasswordLink = false;
    CODABLE(useOfficeLink, useSecurityLink, usePublicLink, usePasswordLink)
};

/// The drive policy of a tenant.
struct DomainSetting {
    std::optional<LinkSetting> driveLink;
    std::optional<LinkSetting> collaboDriveLink;
    std::optional<LinkSetting> shareDriveLink;
    qint64 maxLinkValidityPeriod = 0;
    QStringList restrictedExtensions;
    qint64 revisionKeepPeriod = 0;
    qint64 trashEmptyCycle = 0;
    bool useDrive = false;
    bool useMessage = false;
    bool useDocEditor = false;
    bool useOcr = false;
    bool useVideoEncoding = false;
    bool useCadViewer = false;
    bool useCommonStorageInUser = false;
    ShareDriveCreatePermission shareDriveCreatePermission = Audience::all;
    MigrationToolPermission migrationToolPermission = Audience::all;
    bool useFileComment = false;
    bool useFileRequest = false;
    bool useCustomLinkPage = false;
    CODABLE(driveLink, collaboDriveLink, shareDriveLink, maxLinkValidityPeriod, restrictedExtensions,
            revisionKeepPeriod, trashEmptyCycle, useDrive, useMessage, useDocEditor, useOcr, useVideoEncoding,
            useCadViewer, useCommonStorageInUser, shareDriveCreatePermission, migrationToolPermission,
            useFileComment, useFileRequest, useCustomLinkPage)
};

} // namespace vantorel
