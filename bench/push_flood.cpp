// How much memory a flood of push messages costs while the extension is slow to say whose they are.

#include "Common/Deployment.h"
#include "Figure.h"
#include "Sandbox/broker/Broker.h"
#include "status/MqttManager.h"
#include "tests/status/MockHost.h"
#include "tests/status/Push.h"
#include "tests/support/Testing.h"

#include <QCoreApplication>
#include <QFile>

#include <thread>

namespace vantorel::bench {
namespace {

constexpr int kMessages = 100'000;

/// Answers one question at a time, each a millisecond after the one before it.
struct SlowExtension : FileProviderProtocol {
    Task<> updateAuth(UserModel, QString) override { co_return; }
    void updateResourceLocation(qint64) override {}
    void updateMyDriveVisibility(bool) override {}
    void updateMessageRoomVisibility(bool) override {}
    Task<> logout() override { co_return; }
    Task<> deleteDB() override { co_return; }
    Task<> pauseSync() override { co_return; }
    Task<> doSync(bool) override { co_return; }
    void retryFailedItems() override {}
    Task<Quota> getQuota() override { co_return Quota{}; }
    Task<DownloadedFilesReport> getAllDownloadedFiles() override { co_return DownloadedFilesReport{}; }
    Task<bool> convertItemsToOnline(QStringList) override { co_return false; }
    Task<bool> deleteDownloadedFileBy(qint64) override { co_return false; }
    Task<VantorelType> getDriveType(QString) override { co_return VantorelType::unknown; }
    Task<std::optional<qint64>> resourceLocation(QString) override { co_return std::nullopt; }
    void requestSubscribe() override {}
    void didReceive(SyncMessage) override { ++received; }
    Task<> markCollaborativeDrivesRootDirty(QStringList) override { co_return; }
    void languageChanged() override {}

    Task<bool> isMessageFromCurrentDevice(QString) override
    {
        const Duration now = Scheduler::shared().now();
        m_free = std::max(m_free, now) + 1ms;
        co_await sleepFor(m_free - now);
        ++answered;
        co_return false;
    }

    qint64 answered = 0;
    qint64 received = 0;

private:
    Duration m_free{};
};

struct Handler : NotificationHandlerProtocol {
    void postNotificationByMessageAction(const SyncMessage&) override {}
};

/// In bytes: the most that the process has held at once.
qint64 peakMemory()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    qFatal("No peak memory");
}

} // namespace
} // namespace vantorel::bench

int main(int argc, char** argv)
{
    using namespace vantorel;
    using namespace vantorel::bench;
    const test::ScratchHome home;
    const QCoreApplication application(argc, argv);

    QTemporaryDir folder;
    const sandbox::Certificates certificates = sandbox::certificatesIn(folder.filePath("tls"));
    sandbox::Broker broker{folder.filePath("broker"), certificates};
    broker.client().allow("oblen.r1.u1", "first");
    broker.start();
    Deployment::setCurrent(
        {.extraCa = certificates.authority, .push = QString("localhost:%1").arg(broker.port())});
    SSOLogin::shared().loginInfo.set(test::annsLogin());

    Handler handler;
    SlowExtension extension;
    MqttManager manager(handler);
    qint64 arrived = 0;
    testing::NiceMock<test::MockHost> host;
    TaskScope tasks;
    tasks.launch(
        [](MqttManager* manager, SlowExtension* extension, HostAppProtocol* host, qint64* arrived) -> Task<> {
            Stream<ServerMessage> stream = manager->connectToStream(test::annsLogin());
            while (const auto message = co_await stream.next()) {
                ++*arrived;
                manager->handle(*message, extension, *host);
            }
        }(&manager, &extension, &host, &arrived));
    if (!test::waitFor([&] { return broker.subscriptions().contains("u1"); }))
        qFatal("The push channel did not subscribe");

    const qint64 before = peakMemory();
    const SyncMessage message{.action = MqttMessageActionType::updateFile, .clientKey = "colleague"};
    std::thread publisher([&] {
        sandbox::BrokerClient client(folder.filePath("broker"), certificates.authority, broker.port());
        for (int index = 0; index < kMessages; ++index)
            client.publish("u1", toJson(message));
    });
    const bool isDone = test::waitFor([&] { return arrived >= kMessages; }, std::chrono::minutes(5));
    publisher.join();
    if (!isDone || !test::waitFor([&] { return extension.answered == extension.received; }))
        qFatal("The messages did not arrive");
    std::fprintf(stderr, "%lld of %d messages reached the extension\n",
                 static_cast<long long>(extension.received), kMessages);
    report("push_flood_rss_growth", static_cast<double>(peakMemory() - before) / (1 << 20), "MiB");
}
