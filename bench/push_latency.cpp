// From publishing an invitation at the broker to the desktop's notification daemon holding it, through the
// whole program: push channel, extension, notification service and bus. The second that a notification
// waits before it is shown is skipped, so that only our own delays count.

#include "Common/SyncMessage.h"
#include "Sandbox/broker/BrokerClient.h"
#include "Sandbox/tls/Authority.h"
#include "bench/Desktop.h"
#include "bench/Figure.h"
#include "tests/support/BusPeers.h"
#include "tests/support/RunningApp.h"
#include "tests/support/VirtualScreen.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vantorel;
using Clock = std::chrono::steady_clock;

namespace {

/// Notes when the daemon has printed more notifications than before. The daemon does not tell our event
/// loop, so this looks on a thread of its own, often enough to add no measurable delay.
class Arrivals {
public:
    explicit Arrivals(const test::NotificationDaemon& daemon)
        : m_daemon(daemon)
        , m_seen(daemon.received().size())
        , m_thread([this] { watch(); })
    {}
    Q_DISABLE_COPY_MOVE(Arrivals)
    ~Arrivals()
    {
        m_isEnding = true;
        m_thread.join();
    }

    qsizetype count() const { return m_seen; }
    Clock::time_point lastAt() const { return m_lastAt; }

private:
    void watch()
    {
        while (!m_isEnding) {
            if (const qsizetype now = m_daemon.received().size(); now > m_seen) {
                m_lastAt = Clock::now();
                m_seen = now;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    const test::NotificationDaemon& m_daemon;
    std::atomic<qsizetype> m_seen;
    std::atomic<Clock::time_point> m_lastAt;
    std::atomic<bool> m_isEnding = false;
    std::thread m_thread;
};

/// Empties the daemon's screen and waits until it has done so. A run then finds it idle, as a desktop's
/// daemon usually is, and not still drawing the last run's notification among all the earlier ones.
void clearScreen()
{
    const auto call = [](const char* method) {
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                                          "/org/freedesktop/Notifications",
                                                                          "org.dunstproject.cmd0", method));
    };
    call("NotificationCloseAll");
    for (int prompt = 0, attempt = 0; prompt < 5 && attempt < 200; ++attempt)
        prompt = bench::milliseconds([&] { call("Ping"); }) < 1 ? prompt + 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Desktop desktop(argc, argv);
    const test::NotificationDaemon daemon;

    test::RunningApp running;
    running.skipIntroductions();
    running.launch();
    running.signIn();
    test::await("the notification of the sign-in", [&] { return !daemon.received().isEmpty(); });

    const sandbox::Account& account = running.sandbox.account();
    const sandbox::Layout& layout = running.sandbox.layout();
    sandbox::BrokerClient broker(layout.broker(), sandbox::certificatesIn(layout.tls()).authority,
                                 running.sandbox.manifest().brokerPort);

    Scheduler& scheduler = Scheduler::shared();
    scheduler.freeze();
    const Arrivals arrivals(daemon);
    int run = 0;
    const auto pushOne = [&] {
        const QString path = sandbox::kSharedFolders + QString("Plans %1").arg(++run);
        const SyncMessage invitation{.action = MqttMessageActionType::updateShareFolder,
                                     .ownerId = account.userKey,
                                     .itemIds = QStringList{path},
                                     .targetUserIds = QStringList{account.userKey},
                                     .paths = QStringList{path},
                                     .detail = MqttMessageDetail{.actionName = DetailAction::invite}};
        // Far enough apart that none is held back among a burst's.
        scheduler.advance(6s);
        clearScreen();
        const qsizetype seen = arrivals.count();
        // What falls due within the second that the notification waits goes first, so as not to be
        // taken for it.
        for (int round = 0;
             round < 10 && scheduler.nextDue().value_or(Duration::max()) <= scheduler.now() + 1s; ++round)
            scheduler.advance(*scheduler.nextDue() - scheduler.now());

        const Clock::time_point start = Clock::now();
        broker.publish(account.userKey, toJson(invitation));
        test::await("the notification", [&] {
            // The notification has just been handed over, and would now wait for its second.
            if (scheduler.nextDue() == scheduler.now() + 1s)
                scheduler.advance(1s);
            return arrivals.count() > seen;
        });
        return std::chrono::duration<double, std::milli>(arrivals.lastAt() - start).count();
    };
    bench::report("push_latency", bench::median(201, pushOne), "ms");
}
