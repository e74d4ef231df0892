#include "support/BrannicEventType.h"

#include <array>

namespace vantorel {
namespace {

using enum BrannicEventType;

struct Row {
    BrannicEventType event;
    EventCodes codes;
};

constexpr auto kEvents = std::to_array<Row>({
    {login, {"login", "login.btn", "login"}},
    {keepLogin, {"login", "btn", "keeplogin"}},
    {findId, {"login", "btn", "find"}},
    {otherAccountLogin, {"login", "btn", "otheridlogin"}},
    {kestruneLogin, {"login", "login.btn", "kestrunelogin"}},
    {tavrinLogin, {"login", "login.btn", "tavrinlogin"}},
    {systemmenu, {"tray", "icon", "sysmenu"}},
    {openFolder, {"tray", "tabmenu", "openfinder"}},
    {openWeb, {"tray", "tabmenu", "openweb"}},
    {openTrash, {"tray", "tabmenu", "opentrash"}},
    {trayProfile, {"tray", "profile", "loginprofile"}},
    {logoutProfileText, {"tray", "profile", "logoutprofiletext"}},
    {trayBannerTextClick, {"tray", "banner", "textclick"}},
    {trayBannerClose, {"tray", "banner", "X"}},
    {syncFailed, {"tray", "sync", "syncfailed"}},
    {menuSettings, {"menu", "menulist", "settings"}},
    {menuPauseSync, {"menu", "menulist", "pausesync"}},
    {menuRestartSync, {"menu", "menulist", "restartsync"}},
    {known, {"menu", "menulist", "noti"}},
    {help, {"menu", "menulist", "help"}},
    {version, {"menu", "menulist", "version"}},
    {menuLogin, {"menu", "menulist", "login"}},
    {logout, {"menu", "menulist", "logout"}},
    {quit, {"menu", "menulist", "quit"}},
    {basicSettings, {"settings", "lnb", "basicset"}},
    {noticeTab, {"settings", "lnb", "notiset"}},
    {informsTab, {"settings", "lnb", "infotab"}},
    {faqTab, {"settings", "lnb", "faqtab"}},
    {autoLaunch, {"basic", "loginset", "autostart"}},
    {autoLogout, {"basic", "loginset", "autologout"}},
    {logoutPC, {"basic", "loginset", "logoutpc"}},
    {notifyUpdate, {"basic", "check", "onlytaskbar"}},
    {changeOnline, {"basic", "check", "changeonline"}},
    {oneDayStorageSense, {"change", "storagesense", "one"}},
    {fourteenDayStorageSense, {"change", "storagesense", "fourteen"}},
    {thirtyDayStorageSense, {"change", "storagesense", "thirty"}},
    {sixtyDayStorageSense, {"change", "storagesense", "sixty"}},
    {noChange, {"basic", "check", "no change"}},
    {manageDownload, {"basic", "managedownload.btn", "manage"}},
    {switchOnline, {"download", "changestatus.btn", "onlineonly"}},
    {languageOne, {"basic", "language", "eng"}},
    {languageKr, {"basic", "language", "kr"}},
    {languageCh, {"basic", "language", "ch"}},
    {languageTw, {"basic", "language", "tw"}},
    {languageJp, {"basic", "language", "jp"}},
    {knownNotiUpdate, {"noti", "check", "notiupdate"}},
    {knownNotiLock, {"noti", "check", "notilock"}},
    {knownNotiDelete, {"noti", "check", "notifiledelete"}},
    {infoCopyInfo, {"info", "copy.btn", "copyinfo"}},
    {infoSendLogInfo, {"info", "send.btn", "sendloginfo"}},
    {logHelpCenter, {"log", "link", "helpcenter"}},
    {viewMyDriveDetail, {"info", "view.btn", "viewdetail"}},
    {infoReenact, {"info", "check", "reenact"}},
    {infoJustSend, {"info", "check", "justsend"}},
    {infoJustSendLog, {"info", "check", "justsendlog"}},
    {reproduceStartRecord, {"reproduce", "recordtogle", "startrecord"}},
    {reproduceStopRecord, {"reproduce", "recordtogle", "stoprecord"}},
    {reproduceSendRecord, {"reproduce", "agree", "sendrecord"}},
    {syncFailedResync, {"syncfailedlist", "falied", "resync"}},
    {syncFailedDeleteAll, {"syncfailedlist", "falied", "deleteall"}},
    {syncConflictResync, {"syncfailedlist", "conflict", "resync"}},
    {syncConflictDeleteAll, {"syncfailedlist", "conflict", "deleteall"}},
    {resultInvite, {"result", "rclick", "invite"}},
    {resultShareLink, {"result", "rclick", "sharelink"}},
    {resultLinkSetting, {"result", "rclick", "linksetting"}},
    {resultLinkHistory, {"result", "rclick", "linkhistory"}},
    {resultMultiFolder, {"result", "rclick", "mngfolder"}},
    {resultSetPermission, {"result", "rclick", "setpermission"}},
    {resultMngMsgFolder, {"result", "rclick", "mngmsgfolder"}},
    {resultEditDoc, {"result", "rclick", "editdoc"}},
    {resultSendMsg, {"result", "rclick", "sendmsg"}},
    {resultSendEmail, {"result", "rclick", "sendemail"}},
    {resultLock, {"result", "rclick", "lock"}},
    {resultUnlock, {"result", "rclick", "unlock"}},
    {resultFileRequest, {"result", "rclick", "filerequest"}},
    {resultOnlineOnly, {"result", "rclick", "onlineonly"}},
    {resultKeepMyPC, {"result", "rclick", "keepmypc"}},
});

} // namespace

std::optional<EventCodes> eventCodes(BrannicEventType event)
{
    const auto row = std::ranges::find(kEvents, event, &Row::event);
    return row == kEvents.end() ? std::nullopt : std::optional(row->codes);
}

} // namespace vantorel
