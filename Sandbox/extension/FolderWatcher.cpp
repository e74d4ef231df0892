#include "Sandbox/extension/FolderWatcher.h"

#include "Logger/Logger.h"
#include "Platform/system/Error.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

namespace vantorel::sandbox {
namespace {

constexpr Duration kBurst = 50ms;

} // namespace

FolderWatcher::FolderWatcher(std::function<void()> onChange)
    : m_inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    , m_notifier(m_inotify, QSocketNotifier::Read)
    , m_onChange(std::move(onChange))
{
    if (m_inotify < 0)
        throw Error("Cannot watch the drive folder: " + qt_error_string());
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readEvents(); });
}

FolderWatcher::~FolderWatcher()
{
    m_notifier.setEnabled(false);
    close(m_inotify);
}

void FolderWatcher::watch(const QString& folder)
{
    if (inotify_add_watch(m_inotify, QFile::encodeName(folder),
                          IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVE)
        < 0)
        Logger::error(LogCategory::fileTransfer, "Cannot watch " + folder + ": " + qt_error_string());
}

void FolderWatcher::readEvents()
{
    alignas(inotify_event) std::array<char, 16384> buffer{};
    const ssize_t size = read(m_inotify, buffer.data(), buffer.size());
    for (ssize_t offset = 0; offset < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(&buffer.at(offset));
        offset += ssize_t(sizeof *event + event->len);
        const bool isStillBeingWritten = event->mask == IN_CREATE;
        if (!isStillBeingWritten && !m_burst.isActive())
            m_burst.start(kBurst, m_onChange);
    }
}

} // namespace vantorel::sandbox
