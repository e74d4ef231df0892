#pragma once

#include <QString>

#include <optional>

namespace vantorel {

/// Every user action that is counted.
enum class BrannicEventType {
    login,
    keepLogin,
    findId,
    otherAccountLogin,
    kestruneLogin,
    tavrinLogin,
    systemmenu,
    openFolder,
    openWeb,
    openTrash,
    trayProfile,
    logoutProfileText,
    trayBannerTextClick,
    trayBannerClose,
    syncFailed,
    menuSettings,
    menuPauseSync,
    menuRestartSync,
    known,
    help,
    version,
    menuLogin,
    logout,
    quit,
    basicSettings,
    noticeTab,
    informsTab,
    faqTab,
    autoLaunch,
    autoLogout,
    logoutPC,
    notifyUpdate,
    changeOnline,
    openDownloadManager,
    oneDayStorageSense,
    fourteenDayStorageSense,
    thirtyDayStorageSense,
    sixtyDayStorageSense,
    noChange,
    manageDownload,
    switchOnline,
    languageOne,
    languageKr,
    languageCh,
    languageTw,
    languageJp,
    knownNotiUpdate,
    knownNotiLock,
    knownNotiDelete,
    infoCopyInfo,
    infoSendLogInfo,
    logHelpCenter,
    viewMyDriveDetail,
    infoReenact,
    infoJustSend,
    infoJustSendLog,
    reproduceStartRecord,
    reproduceStopRecord,
    reproduceSendRecord,
    syncFailedResync,
    syncFailedDeleteAll,
    syncConflictResync,
    syncConflictDeleteAll,
    resultInvite,
    resultShareLink,
    resultLinkSetting,
    resultLinkHistory,
    resultMultiFolder,
    resultSetPermission,
    resultMngMsgFolder,
    resultEditDoc,
    resultSendMsg,
    resultSendEmail,
    resultLock,
    resultUnlock,
    resultFileRequest,
    resultOnlineOnly,
    resultKeepMyPC,
    custom,
};

struct EventCodes {
    const char* screenName;
    const char* screenCategory;
    const char* action;
};

/// How the event log knows an event. The collector relies on these spellings, the wrong ones too.
std::optional<EventCodes> eventCodes(BrannicEventType event);

} // namespace vantorel
