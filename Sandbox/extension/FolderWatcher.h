#pragma once

#include "Platform/system/Scheduler.h"

#include <QSocketNotifier>

namespace vantorel::sandbox {

/// Tells that something in the watched folders has changed, once for a burst of changes. A file counts as
/// changed when its writer closes it, which `QFileSystemWatcher` cannot tell.
class FolderWatcher {
public:
    /// Throws `Error`.
    explicit FolderWatcher(std::function<void()> onChange);
    ~FolderWatcher();

    /// Not the folders beneath it. Watching one twice does no harm.
    void watch(const QString& folder);

private:
    void readEvents();

    int m_inotify;
    QSocketNotifier m_notifier;
    std::function<void()> m_onChange;
    Timer m_burst;
};

} // namespace vantorel::sandbox
