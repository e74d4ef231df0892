#pragma once

#include "Networker/models/Session.h"
#include "Platform/system/Subject.h"
#include "Platform/system/Task.h"
#include "QXLogin/LoginInfo.h"
#include "settings/QuotaText.h"
#include "settings/SettingsCategory.h"

#include <variant>

namespace vantorel {

class NoticeViewModel;

/// What the pages and the application ask of `SettingViewModel`.
namespace SettingInput {
struct PrepareSendLog {
    bool includeErrors = false;
};
/// Signs out the session with `clientKey`, or without one every session but the excluded.
struct Kickout {
    std::optional<QString> clientKey;
    std::optional<QString> excludedClientKey;
};
struct UpdateQuota {
    std::optional<Quota> quota;
};
struct CopySettingInfo {};
struct GetAllSessions {};
struct OpenLegalDocumentation {};
struct OpenContactUs {};
struct OpenMyDriveInfo {};
struct OpenDownloadManager {};

using Any = std::variant<PrepareSendLog, Kickout, UpdateQuota, CopySettingInfo, GetAllSessions,
                         OpenLegalDocumentation, OpenContactUs, OpenMyDriveInfo, OpenDownloadManager>;
} // namespace SettingInput

/// What `SettingViewModel` tells them.
namespace SettingOutput {
struct GetAllSessionsDidSucceed {
    SessionsListResponse response;
};
struct GetAllSessionsDidFail {
    std::exception_ptr error;
};
struct KickoutDidSucceed {
    KickoutResponse response;
    bool kickAll = false;
};
struct KickoutDidFail {
    std::exception_ptr error;
};
struct OpenDownloadManager {};
struct InformationPageDidAppear {};
struct OpenContactUs {};
struct OpenMyDriveInfo {};

using Any = std::variant<GetAllSessionsDidSucceed, GetAllSessionsDidFail, KickoutDidSucceed, KickoutDidFail,
                         OpenDownloadManager, InformationPageDidAppear, OpenContactUs, OpenMyDriveInfo>;
} // namespace SettingOutput

/// Behind the settings window: the facts about the account and this computer, the user's sessions, and the
/// sending of logs.
class SettingViewModel {
public:
    struct SendLogState {
        enum class Kind { idle, inProgress, succeeded, failed };

        Kind kind = Kind::idle;
        /// Of a sending that succeeded.
        bool includeErrors = false;

        bool operator==(const SendLogState&) const = default;
    };

    SettingViewModel();

    /// For logout: cancels what is in flight but an upload of the logs, and forgets the user and the user's
    /// figures.
    void reset();

    /// Whether more than the information is on offer: not without a login, nor behind a forced update.
    bool isUnlocked() const;
    bool isSendingLog() const { return sendLogState->kind == SendLogState::Kind::inProgress; }

    static QString computerName();
    static QString version();
    static QString osVersion();
    /// What the information page shows, one line for each entry.
    QString settingInfoText() const;

    Subject<SettingInput::Any> input;
    Subject<SettingOutput::Any> output;

    // The application sets these.
    Published<bool> isLoggedIn;
    Published<std::optional<LoginInfo::User>> user;
    /// Whether the user has a My Drive.
    Published<bool> usePrivateFolder;
    NoticeViewModel* noticeViewModel = nullptr;

    Published<SettingsCategory> current{SettingsCategory::basic};
    /// The height of the window's content, which grows with the list of sessions.
    Published<int> heightOfView;
    Published<QuotaText> myPCQuota;
    Published<QuotaText> myDriveQuota;
    Published<SendLogState> sendLogState;

private:
    void handle(const SettingInput::Any& request);
    void updateQuotaTexts();
    Task<> sendLog(bool includeErrors);
    Task<> fetchSessions();
    Task<> kickout(SettingInput::Kickout request);

    std::optional<Quota> m_quota;
    Subscription m_input;
    Subscription m_language;
    TaskScope m_tasks;
    TaskScope m_upload;
};

} // namespace vantorel
