#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

enum class DriveAction { autoAccept, shareProposal, shareMessage, shareReply, add, remove, other };

constexpr auto rawValues(DriveAction)
{
    using enum DriveAction;
    return std::to_array<RawValue<DriveAction>>({
        {autoAccept, "autoAccept"},
        {shareProposal, "shareProposal"},
        {shareMessage, "shareMessage"},
        {shareReply, "shareReply"},
        {add, "add"},
        {remove, "delete"},
        {other, "other"},
    });
}

template <>
struct Coder<DriveAction> : OpenEnumCoder<DriveAction::other> {};

/// Something that happened on the service, which the extension wants the user to know.
struct DriveEvent {
    DriveAction action = DriveAction::other;
    QString itemName;
    /// "FOLDER" or "FILE".
    QString itemType;
    std::optional<QString> itemKey;
    std::optional<QString> folderName;
    /// The name under which an accepted share appears.
    std::optional<QString> shareName;
    std::optional<QString> ownerId;
    std::optional<QString> ownerNickname;
    /// Who wrote, and who wrote before.
    std::optional<QString> wuserNickname;
    std::optional<QString> pwuserNickname;
    /// An addition or a deletion that is not worth a notification.
    std::optional<bool> isSilent;
    CODABLE(action, itemName, itemType, itemKey, folderName, shareName, ownerId, ownerNickname, wuserNickname,
            pwuserNickname, isSilent)
};

} // namespace vantorel
