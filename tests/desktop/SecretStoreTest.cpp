#include "Platform/desktop/SecretStore.h"

#include "Platform/system/Scheduler.h"
#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"

namespace vantorel::test {
namespace {

void expectUnavailable()
{
    EXPECT_THROW(run(SecretStore::read("login")), SecretStore::Unavailable);
    EXPECT_THROW(run(SecretStore::write("login", "other")), SecretStore::Unavailable);
    EXPECT_THROW(run(SecretStore::remove("login")), SecretStore::Unavailable);
}

TEST(SecretStoreTest, KeepsEachSecretByKeyAndInstance)
{
    Keyring keyring;
    EXPECT_EQ(run(SecretStore::read("login")), std::nullopt);
    run(SecretStore::remove("login"));

    for (const QByteArray& secret :
         {QByteArray(), QByteArray("\0\xff", 2), QByteArray(16, 'x'), QByteArray(9000, 'y')}) {
        run(SecretStore::write("login", secret));
        EXPECT_EQ(run(SecretStore::read("login")), secret);
    }
    run(SecretStore::write("proxy", "kept"));
    run(SecretStore::remove("login"));

    keyring.restart();
    EXPECT_EQ(run(SecretStore::read("login")), std::nullopt);
    EXPECT_EQ(run(SecretStore::read("proxy")), "kept");
    qputenv("VANTOREL_HOME", "/elsewhere");
    EXPECT_EQ(run(SecretStore::read("proxy")), std::nullopt);
}

TEST(SecretStoreTest, CarriesOutRequestsInOrderEvenIfNobodyWaits)
{
    const Keyring keyring;
    std::ignore = SecretStore::write("login", "first");
    auto between = SecretStore::read("login");
    std::ignore = SecretStore::remove("login");
    EXPECT_EQ(run(SecretStore::read("login")), std::nullopt);
    EXPECT_EQ(run(std::move(between)), "first");
}

TEST(SecretStoreTest, NoSecretCrossesTheBusInTheClear)
{
    const Keyring keyring;
    const ChildProcess monitor({"dbus-monitor", {"--pcap"}});
    ASSERT_EVENTUALLY(monitor.output().contains("NameLost"));
    run(SecretStore::write("login", "the-cookie"));
    run(SecretStore::read("login"));
    run(SecretStore::remove("login"));
    ASSERT_EVENTUALLY(monitor.output().contains("Delete"));
    EXPECT_FALSE(monitor.output().contains("the-cookie"));
}

TEST(SecretStoreTest, AnAbsentLockedOrHungKeyringIsUnavailableAndLosesNothing)
{
    expectUnavailable();

    Keyring keyring;
    run(SecretStore::write("login", "saved"));
    keyring.lock();
    expectUnavailable();
    EXPECT_THROW(run(SecretStore::read("unknown")), SecretStore::Unavailable);

    keyring.restart();
    keyring.freeze();
    auto unanswered = SecretStore::read("login");
    Scheduler::shared().advance(1min);
    EXPECT_THROW(run(std::move(unanswered)), SecretStore::Unavailable);

    keyring.thaw();
    EXPECT_EQ(run(SecretStore::read("login")), "saved");
}

} // namespace
} // namespace vantorel::test
