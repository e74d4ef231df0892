#pragma once

#include <QString>

#include <optional>

namespace vantorel {
namespace CommonConstants {

namespace App {
/// Also the name of the desktop entry and of the icon.
inline constexpr auto identifier = "com.vantorel.Vantorel";
inline constexpr auto name = "Vantorel";
} // namespace App

namespace Phase {
/// 0 is alpha, 1 is stage; anything else is the real service.
std::optional<int> get();

/// What goes before a host name in the current phase. Hosts differ in how they spell it.
QString prefix(const char* alpha, const char* stage);
} // namespace Phase

// Keys of the shared defaults.
inline constexpr auto appLanguage = "appLanguage";
inline constexpr auto isShowAutoLogin = "isShowAutoLogin";
inline constexpr auto isFirstLogin = "isFirstLogin";
inline constexpr auto linkMenuVisibility = "linkMenuVisibility";
inline constexpr auto fileRequestMenuVisibility = "fileRequestMenuVisibility";
inline constexpr auto sendEmailMenuVisibility = "sendEmailMenuVisibility";

namespace Onboarding {
/// The key, in the standard defaults, that says that this user has seen the onboarding.
QString key(const QString& user);
} // namespace Onboarding

namespace ServiceDetails {
inline constexpr auto mailWeb = "mailWeb";
}

/// The text keys of the notifications for drive events.
namespace Noti {
inline constexpr auto autoAccept = "noti_auto_accept";
inline constexpr auto shareMessage = "noti_share_message";
inline constexpr auto shareReply = "noti_share_reply";
inline constexpr auto addFile = "noti_add_file";
inline constexpr auto deleteFile = "noti_delete_file";
inline constexpr auto deleteFolder = "noti_delete_folder";
} // namespace Noti

/// The headers of a click-statistics request.
namespace Mottick {
inline constexpr auto motticksREF = "client://vantorel.desktop";
QString motticksHost();
} // namespace Mottick

namespace InvalidValue {
inline constexpr auto invalidString = "<invalid>";
}

namespace FileStatus {
inline constexpr auto virus = "VIRUS";
}

/// The folders that gather drives, and that the service does not know.
namespace LocalId {
inline constexpr auto messageRoomFolderRoot = "messageRoomFolderRoot";
inline constexpr auto collaborativeDrivesRoot = "collaborativeDrivesRoot";
} // namespace LocalId

/// What the user may do with an item in the file manager.
namespace FileProvider {
enum Capability : unsigned { reading = 1, writing = 2, reparenting = 4, renaming = 8, deleting = 16 };
inline constexpr unsigned fileCapabilities = reading | writing | reparenting | renaming | deleting;
/// The root of a drive stays where it is, under the name that it has.
inline constexpr unsigned folderCapabilities = reading | writing;
} // namespace FileProvider

} // namespace CommonConstants

namespace PemmickAPI {
/// The address of the notice host, without a closing slash.
QString baseURL(const QString& phasePrefix);
} // namespace PemmickAPI

} // namespace vantorel
