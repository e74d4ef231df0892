#pragma once

#include "Parlowe/NoticeItem.h"
#include "Platform/system/Subject.h"
#include "Platform/system/Task.h"

namespace vantorel {

enum class UpdaterProcessType { downloading, installing };

struct UpdateProgress {
    UpdaterProcessType step = UpdaterProcessType::downloading;
    /// How much of the package has arrived.
    int percent = 0;

    bool operator==(const UpdateProgress&) const = default;
};

/// The notices, which of them were read, and the road of an update from its notice to the relaunch.
class NoticeViewModel {
public:
    enum class ListState { loading, loaded, failed };

    NoticeViewModel();

    /// Sends `generalNoticeOutput` and then `updateNoticeOutput`, once each, unless the user signs out.
    /// Without `items` it fetches the list first.
    void checkUpdateAndGeneralNotice(QList<NoticeItem> items = {});

    /// Fetches the list, and sends `getLastestNoticeOutput` if that holds an update notice.
    void getLastestNotice();

    /// Downloads, verifies and installs the notice's package, and tells the user if that fails.
    /// While an update is under way this only brings its progress window forward.
    void update(const NoticeItem& notice);

    /// The marks are the signed-in user's; while nobody is, they are kept apart.
    void markNoticeAsRead(const NoticeItem& notice);
    bool isRead(const NoticeItem& notice) const;

    void updateNoticeLanguage();

    /// Whether the notice announces a version that is newer than the running one.
    static bool offersUpdate(const NoticeItem& notice);

    /// Kept for the relaunch that follows an installed update.
    static void rememberUpdateInstalled();
    /// Whether an update was installed just before the relaunch that started this process. Only the first
    /// question is answered yes.
    static bool takeUpdateInstalled();

    /// Newest first.
    Published<QList<NoticeItem>> notices;
    Published<ListState> listState;
    /// The update notice with the highest version, even if that version is not newer than ours.
    std::optional<NoticeItem> highestUpdateNotice;
    Published<UpdateProgress> progress;
    Subject<> readMarksChanged;

    /// The newest general notice, unless it has been read or the list could not be fetched.
    Subject<std::optional<NoticeItem>> generalNoticeOutput;
    /// The update to prompt for, if any, and whether it is forced. A forced one is sent again when the user
    /// has dismissed the alert of a failed attempt, so that the prompt comes back.
    Subject<std::optional<NoticeItem>, bool> updateNoticeOutput;
    /// Carries `highestUpdateNotice`.
    Subject<NoticeItem> getLastestNoticeOutput;

    Subject<NoticeItem> openNoticeDetailWindow;
    Subject<> openDownloadProgressWindow;
    Subject<> closeDownloadProgressWindow;
    /// The new version is installed, and runs after a relaunch.
    Subject<> updateDidInstall;

private:
    Task<bool> fetch();
    Task<> fetchAndCheck();
    Task<> fetchLatest();
    void adopt(QList<NoticeItem> items);
    void announce();
    Task<> runUpdate(NoticeItem notice);
    /// Answers what to tell the user if it fails.
    Task<std::optional<QString>> downloadAndInstall(AppUpdate update);

    Subscription m_login;
    TaskScope m_check;
    TaskScope m_refresh;
    TaskScope m_update;
};

} // namespace vantorel
