#include "Platform/desktop/SingleInstance.h"

#include "Platform/system/Error.h"
#include "Platform/system/Folders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QScopeGuard>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <thread>

namespace vantorel {
namespace {

using namespace std::chrono_literals;

constexpr auto kRelaunched = "--relaunched";
constexpr auto kPatience = 60s;
constexpr auto kRetryInterval = 20ms;

QString socketPath()
{
    return Folders::runtime() + "/reopen";
}

bool askToReopen()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    return socket.state() == QLocalSocket::ConnectedState;
}

} // namespace

bool SingleInstance::claim()
{
    // The lock is left for the kernel to release: it lasts to the very end of the process, however that
    // comes.
    const QByteArray lockPath = QFile::encodeName(Folders::runtime() + "/instance.lock");
    const int lock = open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const bool isSuccessor = QCoreApplication::arguments().contains(kRelaunched);

    // A holder that does not listen is either starting or ending, and we wait to see which.
    const QDeadlineTimer deadline(kPatience);
    while (flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        if ((!isSuccessor && askToReopen()) || deadline.hasExpired()) {
            close(lock);
            return false;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
    listen();
    return true;
}

void SingleInstance::listen()
{
    QLocalServer::removeServer(socketPath());
    if (!m_server.listen(socketPath()))
        qWarning("A second launch will go unnoticed: %s", qUtf8Printable(m_server.errorString()));
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
        while (QLocalSocket* launch = m_server.nextPendingConnection()) {
            launch->deleteLater();
            reopened.send();
        }
    });
}

qint64 relaunch(const QString& executable)
{
    QByteArray program = QFile::encodeName(executable);
    QByteArray option = kRelaunched;
    const std::array<char*, 3> arguments{program.data(), option.data(), nullptr};

    // Not every library marks its sockets and files to be closed on exec.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const auto release = qScopeGuard([&] { posix_spawn_file_actions_destroy(&files); });
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

    // Not detached: whoever can end this process's group must be able to end the successor too.
    pid_t successor = 0;
    if (const int code = posix_spawn(&successor, program.data(), &files, nullptr, arguments.data(), environ))
        throw Error(QString("%1 (%2)").arg(code).arg(qt_error_string(code)));
    return successor;
}

} // namespace vantorel
