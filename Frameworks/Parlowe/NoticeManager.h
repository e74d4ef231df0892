#pragma once

#include "Parlowe/NoticeItem.h"
#include "Platform/system/Task.h"

namespace vantorel {

/// Fetches the notice list. It asks only when it is told to, and never by the clock.
class NoticeManager {
public:
    using NoticeCallback = std::function<void(const QList<NoticeItem>&)>;

    static NoticeManager& shared();

    /// The notices, newest first; nothing if they could not be fetched, and the log says why.
    Task<std::optional<QList<NoticeItem>>> fetchNotices();

    /// A second chance for a sign-in whose own check did not get the list: only then is it fetched again,
    /// and handed to the callback if it holds anything.
    void clientAppDidLogin(NoticeCallback noticeCallback);

    /// Gives that second chance up: its list is not for the next user.
    void clientAppDidLogout() { m_tasks.cancelAll(); }

    /// Leaves no request running and no package behind.
    void clientAppWillTerminate();

private:
    Task<> deliverNotices(NoticeCallback noticeCallback);

    bool m_needsFetch = true;
    TaskScope m_tasks;
};

} // namespace vantorel
