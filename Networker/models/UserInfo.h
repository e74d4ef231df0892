#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

/// The holder of a lock or a member of a share. Only here does the service send its ids as text.
struct UserInfo {
    QString id;
    std::optional<QString> permissionType;
    std::optional<QString> position;
    bool accessible = false;
    QString company;
    QString type;
    QString tenantId;
    std::optional<QString> level;
    std::optional<QString> i18nName;
    QString domainId;
    std::optional<QString> nickName;
    std::optional<QString> role;
    std::optional<QString> profileImage;
    std::optional<QString> department;
    QString email;
    QString name;
    bool executive = false;
    CODABLE(id, permissionType, position, accessible, company, type, tenantId, level, i18nName, domainId,
            nickName, role, profileImage, department, email, name, executive)
};

} // namespace vantorel
