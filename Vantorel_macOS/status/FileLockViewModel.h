#pragma once

#include "Networker/models/FileLockInfo.h"
#include "Platform/system/Subject.h"
#include "Platform/system/Task.h"

namespace vantorel {

/// Names an item to the service.
struct APIGeneralRequest {
    QString resourceLocation;
    QString fileId;
};

/// Locks, unlocks or asks about one file. A request that fails has no output; one that is under way is
/// finished, and answered to those who listen, even after the view model is gone.
class FileLockViewModel {
public:
    enum class FileLockInput { lockFile, unlockFile, lockInfo };

    struct LockFile {
        FileLockInfo info;
    };
    struct UnlockFile {
        bool isUnlocked = false;
    };
    struct LockInfo {
        FileLockInfo info;
    };
    using FileLockOutput = std::variant<LockFile, UnlockFile, LockInfo>;

    explicit FileLockViewModel(APIGeneralRequest param);

    Subject<FileLockInput> input;
    const Subject<FileLockOutput>& output() const { return m_requests->output; }

private:
    /// Each running task holds this too.
    struct Requests {
        APIGeneralRequest param;
        Subject<FileLockOutput> output;
        TaskScope tasks;
    };

    static Task<> perform(std::shared_ptr<Requests> requests, FileLockInput request);

    const std::shared_ptr<Requests> m_requests = std::make_shared<Requests>();
    Subscription m_subscription;
};

} // namespace vantorel
