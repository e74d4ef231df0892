#include "Platform/desktop/NotificationCenter.h"

#include "Platform/system/Scheduler.h"
#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QGuiApplication>

namespace vantorel::test {
namespace {

using testing::ElementsAre;
using Shown = NotificationDaemon::Notification;

class NotificationCenterTest : public testing::Test {
protected:
    void post(const QString& body)
    {
        center.post("A & B", body, [this, body] { clicks << body; });
    }

    QStringList clicks;
    NotificationCenter center;
};

TEST_F(NotificationCenterTest, ShowsPlainTextAndReportsTheClickToItsOwnPoster)
{
    NotificationDaemon daemon;
    EXPECT_TRUE(run(NotificationCenter::isAvailable()));
    post("first");
    post("<b>second</b>");
    ASSERT_EVENTUALLY(daemon.received().size() == 2);
    EXPECT_THAT(daemon.received(),
                ElementsAre(Shown{"A & B", "first"}, Shown{"A & B", "&lt;b&gt;second&lt;/b&gt;"}));

    daemon.clickNewest();
    ASSERT_EVENTUALLY(!clicks.isEmpty());
    EXPECT_THAT(clicks, ElementsAre("<b>second</b>"));
}

TEST_F(NotificationCenterTest, ShowsTheIconThatLiesBesideTheProgramBeforeAnyPackageIsInstalled)
{
    NotificationDaemon daemon;
    QGuiApplication::setDesktopFileName("com.vantorel.Vantorel");
    post("with an icon");
    ASSERT_EVENTUALLY(daemon.icons().size() == 1);
    const QFileInfo shown(daemon.icons().first());
    EXPECT_TRUE(shown.isAbsolute() && shown.isFile()) << shown.filePath().toStdString();
    EXPECT_EQ(shown.filePath(), shown.canonicalFilePath());
    EXPECT_EQ(shown.fileName(), "com.vantorel.Vantorel.svg");
}

TEST_F(NotificationCenterTest, OutlivesAnAbsentAHungAndARestartedDaemon)
{
    post("lost");
    EXPECT_FALSE(run(NotificationCenter::isAvailable()));

    NotificationDaemon daemon;
    post("before");
    ASSERT_EVENTUALLY(daemon.received().size() == 1);

    daemon.freeze();
    post("unanswered");
    Timer impatience;
    impatience.start(0s, [] { Scheduler::shared().advance(1min); });
    EXPECT_FALSE(run(NotificationCenter::isAvailable()));

    // The new daemon gives this one the id that "before" had.
    daemon.restart();
    post("after");
    ASSERT_EVENTUALLY(daemon.received().size() == 1);
    daemon.clickNewest();
    ASSERT_EVENTUALLY(!clicks.isEmpty());
    EXPECT_THAT(clicks, ElementsAre("after"));
}

/// A daemon in this process, which keeps count of what it is asked.
class CountingDaemon : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    CountingDaemon(QString name, QStringList capabilities)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name))
        , m_capabilities(std::move(capabilities))
    {
        m_bus.registerObject("/org/freedesktop/Notifications", this, QDBusConnection::ExportAllSlots);
        EXPECT_TRUE(m_bus.registerService("org.freedesktop.Notifications"));
    }
    Q_DISABLE_COPY_MOVE(CountingDaemon)
    ~CountingDaemon() override { QDBusConnection::disconnectFromBus(m_bus.name()); }

    QString address() const { return m_bus.baseService(); }

    int asked = 0;
    QStringList bodies;

public Q_SLOTS:
    QStringList GetCapabilities()
    {
        ++asked;
        return m_capabilities;
    }
    uint Notify(const QString&, uint, const QString&, const QString&, const QString& body, const QStringList&,
                const QVariantMap&, int)
    {
        bodies << body;
        return uint(bodies.size());
    }

private:
    QDBusConnection m_bus;
    QStringList m_capabilities;
};

TEST_F(NotificationCenterTest, AsksEachDaemonOnceWhatItOffers)
{
    QString owner;
    QDBusServiceWatcher watcher("org.freedesktop.Notifications", QDBusConnection::sessionBus());
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceOwnerChanged,
                     [&](const QString&, const QString&, const QString& newOwner) { owner = newOwner; });
    // The centre may hear of a new daemon a little after this test does, but surely before a notification
    // that it posts later has arrived.
    const auto postAfterTheNewDaemonIsKnown = [&](CountingDaemon& daemon) {
        ASSERT_EVENTUALLY(owner == daemon.address());
        post("first");
        ASSERT_EVENTUALLY(daemon.bodies.size() == 1);
        daemon.asked = 0;
    };
    {
        CountingDaemon plain("plain", {});
        ASSERT_EVENTUALLY(owner == plain.address());
        // A burst posted before the first answer waits for that one answer, and keeps its order.
        const QStringList burst{"1", "2", "3", "4", "5"};
        for (const QString& body : burst)
            post(body);
        ASSERT_EVENTUALLY(plain.bodies.size() == burst.size());
        EXPECT_EQ(plain.asked, 1);
        EXPECT_EQ(plain.bodies, burst);
        plain.asked = 0;
        for (const QString body : {"<1>", "<2>", "<3>"}) {
            post(body);
            ASSERT_EVENTUALLY(plain.bodies.endsWith(body));
        }
        EXPECT_LE(plain.asked, 1);
    }
    CountingDaemon marked("marked", {"body", "body-markup"});
    postAfterTheNewDaemonIsKnown(marked);
    for (const QString body : {"<4>", "<5>"}) {
        const qsizetype before = marked.bodies.size();
        post(body);
        ASSERT_EVENTUALLY(marked.bodies.size() > before);
        EXPECT_EQ(marked.bodies.last(), body.toHtmlEscaped());
    }
    EXPECT_LE(marked.asked, 1);
}

} // namespace
} // namespace vantorel::test

#include "NotificationCenterTest.moc"
