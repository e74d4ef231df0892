#include "Networker/NetworkMonitor.h"

#include "Platform/system/NetworkPath.h"
#include "tests/support/Testing.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>

#include <sched.h>
#include <unistd.h>

namespace vantorel::test {
namespace {

using enum NetworkStatus;
using testing::ElementsAre;
using testing::IsEmpty;

/// Moves the test into a network of its own, with two cables that are plugged in but lead nowhere yet.
class Network : public testing::Test, public NetworkMonitorDelegate {
protected:
    void SetUp() override
    {
        const QByteArray rootIsUs = "0 " + QByteArray::number(getuid()) + " 1";
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            GTEST_SKIP() << "This system does not allow a network namespace";
        writeFile("/proc/self/uid_map", rootIsUs);
        // Addresses that the kernel adds in its own time would be changes that no test has made.
        if (const QString ipv6 = "/proc/sys/net/ipv6/conf/default/addr_gen_mode"; QFile::exists(ipv6))
            writeFile(ipv6, "1");

        ip({"link set lo up"});
        for (const QString number : {"1", "2"}) {
            ip({"link add cable" + number + " type veth peer name socket" + number,
                "address add 10.0." + number + ".2/24 dev cable" + number, "link set socket" + number + " up",
                "link set cable" + number + " up"});
            ASSERT_EVENTUALLY(QNetworkInterface::interfaceFromName("cable" + number)
                                  .flags()
                                  .testFlag(QNetworkInterface::IsRunning));
        }
        NetworkPath::changed().subscribe(&m_context, [this] { ++changes; });
        monitor.delegate = this;
    }

    static void ip(const QStringList& commands)
    {
        const QString program = QStandardPaths::findExecutable("ip", {"/usr/sbin", "/sbin", "/usr/bin"});
        for (const QString& command : commands)
            ASSERT_EQ(QProcess::execute(program, command.split(' ')), 0) << command.toStdString();
    }

    /// Returns when the change has been announced.
    void change(const QStringList& commands)
    {
        const int before = changes;
        ip(commands);
        ASSERT_EVENTUALLY(changes > before);
    }

    void networkStatusChanged(NetworkStatus status) override { reports << status; }

    NetworkMonitor monitor;
    QList<NetworkStatus> reports;
    int changes = 0;

private:
    QObject m_context;
};

const QString kFirstRoute = "route add default via 10.0.1.1 metric 1";
const QString kSecondRoute = "route add default via 10.0.2.1 metric 2";

TEST_F(Network, EachWayOfLosingTheDefaultRouteIsReported)
{
    monitor.startMonitoring();
    settle();
    EXPECT_FALSE(NetworkConfig::networkReachable());
    EXPECT_THAT(reports, IsEmpty());

    const std::pair<QString, NetworkStatus> steps[]{
        {kFirstRoute, connected},
        {"link set socket1 down", disconnected},
        {"link set socket1 up", connected},
        {"route del default", disconnected},
        {kFirstRoute + " table 77", connected},
        {"address flush dev cable1", disconnected},
        {kSecondRoute, connected},
        {"link set cable2 down", disconnected},
    };
    for (const auto& [command, status] : steps) {
        SCOPED_TRACE(command.toStdString());
        reports.clear();
        ip({command});
        ASSERT_EVENTUALLY(!reports.isEmpty());
        EXPECT_THAT(reports, ElementsAre(status));
        EXPECT_EQ(NetworkConfig::networkReachable(), status == connected);
    }
}

TEST_F(Network, ANewAddressOrRouteChangesThePathButNotTheStatus)
{
    ip({kFirstRoute, kSecondRoute});
    ASSERT_EVENTUALLY(NetworkPath::isReachable());
    monitor.startMonitoring();
    EXPECT_THAT(reports, IsEmpty()) << "the first report comes from the event loop";
    settle();
    change({"address add 10.0.9.2/24 dev cable2"});
    change({"link set cable1 down"});
    EXPECT_THAT(reports, ElementsAre(connected));
}

TEST_F(Network, AChangeWithoutADelegateIsNotReportedLaterAndStoppingIsFinal)
{
    monitor.delegate = nullptr;
    monitor.startMonitoring();
    ip({kFirstRoute});
    ASSERT_EVENTUALLY(monitor.status() == connected);
    monitor.delegate = this;
    change({kSecondRoute});

    monitor.stopMonitoring();
    monitor.startMonitoring();
    change({"route flush default"});
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_EQ(monitor.status(), connected);
}

} // namespace
} // namespace vantorel::test
