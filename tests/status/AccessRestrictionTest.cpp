#include "Networker/OblenBoxAPIError.h"
#include "Networker/models/User.h"
#include "Platform/system/Scheduler.h"
#include "QXLogin/IPMonitor.h"
#include "status/AccessRestrictionManager.h"
#include "tests/status/Push.h"
#include "tests/support/TestServer.h"
#include "tests/support/Testing.h"

namespace vantorel {
namespace {

using test::TestServer;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto kUserPath = "/v1/users/me";
constexpr auto kAclPath = "/auth/v1/domain-acl/user/check";

struct AccessRestrictionTest : testing::Test {
    AccessRestrictionTest()
    {
        Scheduler::shared().freeze();
        IPMonitor::ipMonitorPublisher().set("10.0.0.1");
        SSOLogin::shared().loginInfo.set(test::annsLogin());
        admit();
    }
    ~AccessRestrictionTest() override
    {
        // The server would wait for a request that is half sent.
        manager.reset();
        SSOLogin::shared().loginInfo.set(std::nullopt);
        test::settle();
    }

    void admit() { server.answer("GET", kUserPath, {.body = toJson(UserResponse{})}); }
    void restrict()
    {
        server.answer("GET", kUserPath, TestServer::refusal("IP_ADDRESS_RESTRICTED", "10.0.0.2"));
    }
    void fail() { server.answer("GET", kUserPath, {.status = 500}); }

    qsizetype checks() const { return server.requests(kUserPath).size(); }
    static qsizetype retriesAnnounced() { return test::logText().count("Retrying access check ("); }

    TestServer server;
    AccessRestrictionManager& manager = AccessRestrictionManager::shared();
    QStringList transitions;
    Subscription subscription = manager.output().changes().subscribe([this](const auto& change) {
        transitions.append(description(change.oldValue) + '>' + description(change.current));
    });
};

TEST_F(AccessRestrictionTest, FollowsTheAddressAndTheLoginWithOneCheckEach)
{
    manager.setupSubscriptions();
    ASSERT_EVENTUALLY(transitions == QStringList{"logout>fullAccess"});
    EXPECT_EQ(server.requests(kUserPath).first().parameter("expandFields"), "userDetail");
    ASSERT_EVENTUALLY(!server.requests(kAclPath).isEmpty());
    manager.setupSubscriptions();
    ASSERT_EVENTUALLY(transitions.last() == "fullAccess>fullAccess");

    restrict();
    IPMonitor::ipMonitorPublisher().set("10.0.0.2");
    ASSERT_EVENTUALLY(test::logText().contains("Access check failed: ipRestricted, detail: 10.0.0.2"));
    EXPECT_TRUE(manager.isIPRestricted());
    EXPECT_EQ(manager.ipRestrictedString.get(), "10.0.0.2");
    EXPECT_EQ(test::logText().count("Access denied due to restricted IP: "), 1);

    admit();
    SSOLogin::shared().loginInfo.set(test::annsLogin("renewed"));
    ASSERT_EVENTUALLY(transitions.last() == "ipRestricted>fullAccess");
    EXPECT_EQ(checks(), 4);
}

TEST_F(AccessRestrictionTest, AFailedCheckIsRetriedAfterTwoAndFourSecondsAndThenGivenUp)
{
    fail();
    for (const int round : {0, 1}) {
        manager.setupSubscriptions();
        for (const int retry : {1, 2}) {
            ASSERT_EVENTUALLY(retriesAnnounced() == round * 2 + retry);
            Scheduler::shared().advance(2s * retry - 1ms);
            EXPECT_EQ(checks(), round * 3 + retry);
            EXPECT_EQ(transitions.size(), round);
            if (round == 1 && retry == 2)
                admit();
            Scheduler::shared().advance(1ms);
        }
        ASSERT_EVENTUALLY(transitions.size() == round + 1);
    }
    EXPECT_THAT(transitions, ElementsAre("logout>logout", "logout>fullAccess"));
    EXPECT_TRUE(test::logText().contains("Retrying access check (2/2) in 4.0s"));
}

TEST_F(AccessRestrictionTest, NothingIsAskedWithoutAnAddressOrALogin)
{
    IPMonitor::ipMonitorPublisher().set({});
    test::run(manager.evaluateAccessRestriction());
    SSOLogin::shared().loginInfo.set(std::nullopt);
    IPMonitor::ipMonitorPublisher().set("10.0.0.1");
    test::run(manager.evaluateAccessRestriction());
    networkErrorIPRestricted().send(OblenBoxAPIError::ipRestrict("late"));
    manager.setIPRestricted(OblenBoxAPIError(OblenBoxAPIError::Kind::unauthorized));

    EXPECT_EQ(checks(), 0);
    EXPECT_THAT(transitions, IsEmpty());
}

TEST_F(AccessRestrictionTest, ARecheckThatIsOvertakenWaitsForTheNewerAnswerOrTheReset)
{
    QStringList answers;
    TaskScope tasks;
    const auto recheck = [](QStringList* results) -> Task<> {
        co_await AccessRestrictionManager::shared().evaluateAccessRestriction();
        results->append(description(AccessRestrictionManager::shared().state()));
    };

    fail();
    tasks.launch(recheck(&answers));
    ASSERT_EVENTUALLY(retriesAnnounced() == 1);
    admit();
    manager.setupSubscriptions();
    ASSERT_EVENTUALLY(answers == QStringList{"fullAccess"});

    fail();
    tasks.launch(recheck(&answers));
    ASSERT_EVENTUALLY(retriesAnnounced() == 2);
    manager.reset();
    ASSERT_EVENTUALLY(answers == QStringList{"fullAccess", "logout"});

    restrict();
    IPMonitor::ipMonitorPublisher().set("10.0.0.2");
    Scheduler::shared().advance(1min);
    admit();
    test::run(manager.evaluateAccessRestriction());
    EXPECT_EQ(checks(), 4);
    EXPECT_THAT(transitions, ElementsAre("logout>fullAccess", "fullAccess>logout", "logout>fullAccess"));
}

} // namespace
} // namespace vantorel
