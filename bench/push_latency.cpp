// From publishing an invitation at the broker to its notification being posted.

#include "Common/Deployment.h"
#include "Sandbox/broker/Broker.h"
#include "bench/Figure.h"
#include "status/MqttManager.h"
#include "tests/status/MockHost.h"
#include "tests/status/Push.h"
#include "tests/support/Testing.h"

#include <QCoreApplication>

using namespace vantorel;

namespace {

Task<> consume(MqttManager* manager, HostAppProtocol* host)
{
    Stream<ServerMessage> stream = manager->connectToStream(test::annsLogin());
    while (const auto message = co_await stream.next())
        manager->handle(*message, nullptr, *host);
}

} // namespace

int main(int argc, char** argv)
{
    const test::ScratchHome home;
    const QCoreApplication application(argc, argv);

    const QTemporaryDir folder;
    const sandbox::Certificates certificates = sandbox::certificatesIn(folder.filePath("tls"));
    sandbox::Broker broker(folder.filePath("broker"), certificates);
    broker.client().allow("oblen.r1.u1", "first");
    broker.start();
    Deployment::setCurrent({.extraCa = certificates.authority,
                            .push = QString("localhost:%1").arg(broker.port()),
                            .web = "localhost"});

    AppSettingsManager settings;
    settings.updateLoginInfo(test::annsLogin());
    test::RecordingNotifications notifications;
    NotificationHandler handler(settings, notifications);
    handler.dataDelegate = &notifications;
    test::MockHost host;
    MqttManager manager(handler);
    TaskScope tasks;
    tasks.launch(consume(&manager, &host));
    if (!test::waitFor([&] { return broker.subscriptions().contains("u1"); }))
        qFatal("The channel did not come up");

    const QByteArray payload = toJson(test::invitation());
    const auto pushOne = [&] {
        notifications.posted.clear();
        broker.client().publish("u1", payload);
        if (!test::waitFor([&] { return !notifications.posted.isEmpty(); }))
            qFatal("No notification was posted");
    };
    bench::report("push_latency", bench::median(201, [&] { return bench::milliseconds(pushOne); }), "ms");
}
