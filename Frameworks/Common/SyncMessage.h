#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

enum class MqttMessageActionType {
    updateFile,
    removeFile,
    updateShareFolder,
    removeShareFolder,
    updateCollaboDrive,
    publicGroupUpdate,
    kickout,
    autoLogin,
};

constexpr auto rawValues(MqttMessageActionType)
{
    using enum MqttMessageActionType;
    return std::to_array<RawValue<MqttMessageActionType>>({
        {updateFile, "ADDON_NOTI_update_file"},
        {removeFile, "ADDON_NOTI_remove_file"},
        {updateShareFolder, "ADDON_NOTI_update_share_folder"},
        {removeShareFolder, "ADDON_NOTI_remove_share_folder"},
        {updateCollaboDrive, "ADDON_NOTI_update_collabo_drive"},
        {publicGroupUpdate, "ADDON_NOTI_update_public_group"},
        {kickout, "ADDON_NOTI_kickout"},
        {autoLogin, "ADDON_NOTI_autologin"},
    });
}

enum class KickoutReason { byUser, permissionChanged, accountChanged, passwordChanged, other };

constexpr auto rawValues(KickoutReason)
{
    using enum KickoutReason;
    return std::to_array<RawValue<KickoutReason>>({
        {byUser, "BY_USER"},
        {permissionChanged, "CHANGE_PERMISSION"},
        {accountChanged, "CHANGE_ACCOUNT"},
        {passwordChanged, "CHANGE_PASSWORD"},
        {other, "OTHER"},
    });
}

template <>
struct Coder<KickoutReason> : OpenEnumCoder<KickoutReason::other> {};

enum class DetailAction { other, invite, lock, unlock, changePermission };

constexpr auto rawValues(DetailAction)
{
    using enum DetailAction;
    return std::to_array<RawValue<DetailAction>>({
        {other, "OTHER"},
        {invite, "INVITE"},
        {lock, "LOCK"},
        {unlock, "UNLOCK"},
        {changePermission, "CHANGE_PERMISSION"},
    });
}

template <>
struct Coder<DetailAction> : OpenEnumCoder<DetailAction::other> {};

struct MqttMessageDetail {
    std::optional<KickoutReason> kickoutReason;
    /// "on" or "off".
    std::optional<QString> autologin;
    std::optional<DetailAction> actionName;
    CODABLE(kickoutReason, autologin, actionName)
};

/// The payload of a push message.
struct SyncMessage {
    MqttMessageActionType action = MqttMessageActionType::updateFile;
    QString ownerId;
    /// The installation that caused the event; in a kick-out, the one that is to go.
    std::optional<QString> clientKey;
    std::optional<QString> userId;
    std::optional<QStringList> itemIds;
    std::optional<QStringList> targetUserIds;
    std::optional<QStringList> paths;
    std::optional<MqttMessageDetail> detail;
    /// Where it arrived; set by the receiver.
    std::optional<QString> topic;
    CODABLE(action, ownerId, clientKey, userId, itemIds, targetUserIds, paths, detail, topic)

    QString description() const { return QString::fromUtf8(toJson(*this).left(500)); }
};

} // namespace vantorel
