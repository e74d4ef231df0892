// A busy user's day, compressed: files changed, pushes of every kind, the tray opened and closed, and
// sign-in cycles, all through the program as it ships. What grows with the work and is never given back
// shows as the anonymous memory after a long burst over that after a short one.

#include "Common/Localization.h"
#include "Common/SyncMessage.h"
#include "Sandbox/broker/BrokerClient.h"
#include "Sandbox/tls/Authority.h"
#include "bench/Desktop.h"
#include "bench/Figure.h"
#include "bench/Process.h"
#include "tests/support/BusPeers.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/VirtualScreen.h"

#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace vantorel;
using namespace vantorel::bench;
using namespace vantorel::test;

/// Anonymous memory that the program has touched, in bytes: its heap and its threads' arenas and stacks.
/// Shared libraries are left out, because their share moves with whatever else maps them.
double anonymousBytes(pid_t pid)
{
    return static_cast<double>(procFigure(QString("/proc/%1/smaps_rollup").arg(pid), "\nAnonymous")) * 1024;
}

class Day {
public:
    Day()
        : m_broker(m_program.sandbox.layout().broker(),
                   sandbox::certificatesIn(m_program.sandbox.layout().tls()).authority,
                   m_program.sandbox.manifest().brokerPort)
    {
        m_program.launch();
        m_program.signIn();
    }

    pid_t pid() const { return m_program.process->pid(); }

    /// Every kind that a user's own topic carries and that does not sign out, in turn.
    void push()
    {
        const sandbox::Account& account = m_program.sandbox.account();
        const QString path = sandbox::kSharedFolders + QString("Plans %1").arg(++m_pushes % 50);
        static constexpr std::array kKinds{
            MqttMessageActionType::updateFile, MqttMessageActionType::removeFile,
            MqttMessageActionType::updateShareFolder, MqttMessageActionType::removeShareFolder,
            MqttMessageActionType::updateCollaboDrive};
        static constexpr std::array kDetails{DetailAction::invite, DetailAction::lock, DetailAction::unlock};
        const SyncMessage message{.action = kKinds.at(m_pushes % kKinds.size()),
                                  .ownerId = account.userKey,
                                  .itemIds = QStringList{QString::number(m_pushes)},
                                  .targetUserIds = QStringList{account.userKey},
                                  .paths = QStringList{path},
                                  .detail = MqttMessageDetail{.actionName = kDetails.at(m_pushes % 3)}};
        m_broker.publish(account.userKey, toJson(message));
    }

    /// Created, changed and deleted in turn, a thousand names round, so that each is reported many times.
    void changeFile()
    {
        const QString path = m_program.sandbox.driveFolder() + QString("/day/%1.txt").arg(m_files % 1000);
        switch (m_files++ / 1000 % 3) {
        case 0:
        case 1: writeFile(path, QByteArray::number(m_files)); break;
        default: QFile::remove(path);
        }
    }

    void openAndCloseTray()
    {
        const VirtualScreen& screen = VirtualScreen::current();
        const quintptr before = screen.focusedWindow();
        m_program.panel->click(Qt::LeftButton);
        m_program.await("the tray", [&] { return screen.focusedWindow() != before; });
        screen.press("Escape");
        m_program.await("the tray to close", [&] { return screen.focusedWindow() == before; });
    }

    void signOutAndIn()
    {
        m_program.choose(localized("ID_TRAY_LOGOUT_PLUMWICK"));
        m_program.await("the sign-out", [this] { return !m_program.sandbox.isPushConnected(); });
        m_program.signIn();
    }

    /// Lets what is in flight settle: the extension has reported, the program has drawn it, and the
    /// notifications' minute has passed.
    void settle() { std::this_thread::sleep_for(65s); }

private:
    RunningProgram m_program;
    sandbox::BrokerClient m_broker;
    int m_pushes = 0;
    int m_files = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const Desktop desktop(argc, argv);
    const NotificationDaemon notifications;

    Day day;
    // What a single kind leaves behind, after a round of each to warm the caches that are meant to fill.
    const auto bytesLeftBy = [&](int times, auto&& once) {
        const double before = anonymousBytes(day.pid());
        for (int time = 0; time < times; ++time)
            once();
        day.settle();
        return (anonymousBytes(day.pid()) - before) / times;
    };
    const auto mixedBurst = [&](int times) {
        for (int time = 0; time < times; ++time) {
            // A desktop's daemon lets notifications go after a while; this one keeps each, and would slow
            // down under a day's worth of sign-ins.
            if (time % 100 == 0)
                notifications.closeAll();
            day.push();
            day.changeFile();
            day.openAndCloseTray();
            day.signOutAndIn();
        }
        day.settle();
        return anonymousBytes(day.pid());
    };
    bytesLeftBy(1000, [&] { day.push(); });
    bytesLeftBy(1000, [&] { day.changeFile(); });
    report("soak_push_bytes", bytesLeftBy(10000, [&] { day.push(); }), "B");
    report("soak_report_bytes", bytesLeftBy(10000, [&] { day.changeFile(); }), "B");

    const double afterShort = mixedBurst(1000);
    report("soak_growth", mixedBurst(10000) / afterShort, "x");
}
