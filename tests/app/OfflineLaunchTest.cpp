#include "Networker/ServerConfiguration.h"
#include "Platform/desktop/SecretStore.h"
#include "Platform/system/Defaults.h"
#include "QXLogin/AuthService.h"
#include "app/MainApp.h"
#include "settings/AppSettingsManager.h"
#include "tests/app/AppTest.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>

#include <sched.h>

namespace vantorel::test {
namespace {

void ip(const QStringList& commands)
{
    const QString program = QStandardPaths::findExecutable("ip", {"/usr/sbin", "/sbin", "/usr/bin"});
    for (const QString& command : commands)
        ASSERT_EQ(QProcess::execute(program, command.split(' ')), 0) << command.toStdString();
}

/// Moves this thread, and all that it starts from here on, into a network of its own: loopback, and a cable
/// that is plugged in but leads nowhere until there is a default route. It comes first, so that the
/// sandbox's service and broker listen inside it.
class OwnNetwork {
protected:
    OwnNetwork()
        : isOwn(unshare(CLONE_NEWNET) == 0)
    {
        if (isOwn) {
            ip({"link set lo up", "link add cable type veth peer name socket",
                "address add 10.0.1.2/24 dev cable", "link set socket up", "link set cable up"});
        }
    }

    static void connectCable()
    {
        await("the carrier", [] {
            return QNetworkInterface::interfaceFromName("cable").flags().testFlag(
                QNetworkInterface::IsRunning);
        });
        ip({"route add default via 10.0.1.1"});
    }

    /// A process with other threads can leave its network only with the administrator's rights.
    const bool isOwn;
};

/// A user who chose to stay signed in starts the computer, and the application, before the network is up.
class OfflineLaunch : protected OwnNetwork, public AppTest {
protected:
    void SetUp() override
    {
        if (!isOwn)
            GTEST_SKIP() << "This process cannot have a network of its own";
        skipIntroductions();
        rememberLogin();
        MainApp::configure();
        delegate.emplace().app.start();
    }

    /// As the last run left it: the cookies in the secret store, the mark that they are there, and the
    /// setting on.
    void rememberLogin() const
    {
        const LoginInfo login =
            run(AuthService::signIn(static_cast<ServiceMode>(loadServerPhase()), sandbox.account().userId,
                                    sandbox.account().password));
        run(SecretStore::write("login", login.cookieText().toUtf8()));
        Defaults::standard().set("login.isRemembered", true);
        ASSERT_TRUE(AppSettingsManager().settingsStorage().update(
            [](SettingsData& settings) { settings.basicSettings.autoLogin = true; }));
    }

    Keyring keyring;
};

TEST_F(OfflineLaunch, SignsInOnceWhenTheNetworkComes)
{
    const auto renewals = [this] { return sandbox.requests("/login/desktop/refresh").size(); };
    ASSERT_EVENTUALLY(status() == Status::networkOff);
    EXPECT_TRUE(hasLogged("Network not reachable, skipping login attempt"));
    NetworkMonitorDelegate* const controller = NetworkMonitor::shared().delegate;
    ASSERT_TRUE(controller);

    // Held, so that the tray between the network's return and the sign-in can be seen, and so that the
    // second report comes while nobody is signed in yet.
    sandbox.run({"hold", "/login/desktop/refresh"});
    connectCable();
    ASSERT_EVENTUALLY(renewals() == 1);
    EXPECT_EQ(status(), Status::logout);
    controller->networkStatusChanged(NetworkStatus::connected);
    EXPECT_FALSE(signInWindow());
    sandbox.run({"release"});
    ASSERT_EVENTUALLY(isSignedIn() && sandbox.isPushConnected());
    EXPECT_EQ(renewals(), 1);
}

} // namespace
} // namespace vantorel::test
