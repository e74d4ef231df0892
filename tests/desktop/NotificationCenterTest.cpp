#include "Platform/desktop/NotificationCenter.h"

#include "Platform/system/Scheduler.h"
#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"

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

} // namespace
} // namespace vantorel::test
