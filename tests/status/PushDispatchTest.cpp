#include "Common/CommonConstants.h"
#include "Common/Device.h"
#include "Common/DriveError.h"
#include "Logger/Logger.h"
#include "Platform/system/Defaults.h"
#include "status/MqttManager.h"
#include "tests/status/MockHost.h"
#include "tests/status/Push.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QWidget>

namespace vantorel {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;
using Action = MqttMessageActionType;

struct Extension : FileProviderProtocol {
    MOCK_METHOD(Task<>, updateAuth, (UserModel, QString));
    MOCK_METHOD(void, updateResourceLocation, (qint64));
    MOCK_METHOD(void, updateMyDriveVisibility, (bool));
    MOCK_METHOD(void, updateMessageRoomVisibility, (bool));
    MOCK_METHOD(Task<>, logout, ());
    MOCK_METHOD(Task<>, deleteDB, ());
    MOCK_METHOD(Task<>, pauseSync, ());
    MOCK_METHOD(Task<>, doSync, (bool));
    MOCK_METHOD(void, retryFailedItems, ());
    MOCK_METHOD(Task<Quota>, getQuota, ());
    MOCK_METHOD(Task<DownloadedFilesReport>, getAllDownloadedFiles, ());
    MOCK_METHOD(Task<bool>, convertItemsToOnline, (QStringList));
    MOCK_METHOD(Task<bool>, deleteDownloadedFileBy, (qint64));
    MOCK_METHOD(Task<VantorelType>, getDriveType, (QString));
    MOCK_METHOD(Task<std::optional<qint64>>, resourceLocation, (QString));
    MOCK_METHOD(void, requestSubscribe, ());
    MOCK_METHOD(void, didReceive, (SyncMessage));
    MOCK_METHOD(Task<>, markCollaborativeDrivesRootDirty, (QStringList));
    MOCK_METHOD(void, languageChanged, ());

    Task<bool> isMessageFromCurrentDevice(QString clientKey) override
    {
        if (clientKey == "crash")
            throw DriveError(DriveError::Code::connectionFailed);
        if (clientKey == "slow") {
            const Deferred<> answer;
            lateAnswers.push_back(answer);
            co_await answer;
        }
        co_return clientKey == "extension" || clientKey == Device::clientKey();
    }

    void answerLate()
    {
        for (const Deferred<>& answer : std::exchange(lateAnswers, {}))
            answer.resolve();
    }

    std::vector<Deferred<>> lateAnswers;
};

struct PushDispatchTest : testing::Test, NotificationHandlerProtocol {
    PushDispatchTest()
    {
        Scheduler::shared().freeze();
        EXPECT_CALL(extension, didReceive(_)).WillRepeatedly([this] { m_calls.append("extension"); });
        // As the application does, the logout destroys the manager that asked for it.
        EXPECT_CALL(host, logoutSession()).WillRepeatedly([this] {
            m_calls.append("logout");
            manager.reset();
        });
        signIn();
    }

    ~PushDispatchTest() override
    {
        // A kick-out offers the sign-in and explains itself a moment later, to this test's host: both
        // are over before the next test, which may run in the same process.
        test::settle();
        Scheduler::shared().advance(1s);
        SSOLogin::shared().terminate();
    }

    void signIn()
    {
        Defaults::standard().set("login.user", encode(test::annsLogin().user));
        manager = std::make_unique<MqttManager>(*this);
        manager->publicGroupUpdateBlock = [this](const SyncMessage&) { m_calls.append("group"); };
        manager->autoLoginDisabledBlock = [this] { m_calls.append("autoLoginOff"); };
    }

    void postNotificationByMessageAction(const SyncMessage&) override { m_calls.append("handler"); }

    QStringList callsFor(const ServerMessage& message, bool isExtensionReachable = true)
    {
        manager->handle(message, isExtensionReachable ? &extension : nullptr, host);
        return calls();
    }

    QStringList calls()
    {
        test::settle();
        return std::exchange(m_calls, {});
    }

    testing::StrictMock<Extension> extension;
    testing::StrictMock<test::MockHost> host;
    std::unique_ptr<MqttManager> manager;

private:
    QStringList m_calls;
};

bool isSignInShown()
{
    return std::ranges::any_of(QApplication::topLevelWidgets(), &QWidget::isVisible);
}

TEST_F(PushDispatchTest, TheActionAndTheSenderDecideWhoHearsOfAMessage)
{
    const QStringList both{"handler", "extension"};
    const std::vector<std::tuple<Action, std::optional<QString>, QStringList>> cases{
        {Action::updateFile, std::nullopt, both},
        {Action::updateFile, Device::clientKey(), both},
        {Action::removeShareFolder, "colleague", both},
        {Action::updateFile, "crash", both},
        {Action::updateFile, "extension", {}},
        {Action::publicGroupUpdate, std::nullopt, {"group"}},
        {Action::kickout, "colleague", {}},
    };
    for (const auto& [action, clientKey, expected] : cases) {
        const SyncMessage message{.action = action, .clientKey = clientKey};
        EXPECT_EQ(callsFor(message), expected) << message.description().toStdString();
    }
    EXPECT_THAT(callsFor(SubscriptionResult{{"u1"}}), IsEmpty());
    Logger::setErrorLogRecordingEnabled(true);
    EXPECT_THAT(callsFor(NoticeMessage{"Maintenance tonight"}), IsEmpty());
    EXPECT_TRUE(test::logText().contains("Notice: Maintenance tonight"));
    Logger::setErrorLogRecordingEnabled(false);
    EXPECT_THAT(callsFor(SyncMessage{.clientKey = "colleague"}, false), ElementsAre("handler"));
}

TEST_F(PushDispatchTest, ASlowOrAbsentExtensionDoesNotHoldUpAKickout)
{
    EXPECT_THAT(callsFor(SyncMessage{.clientKey = "slow"}), IsEmpty());
    EXPECT_THAT(callsFor(SyncMessage{.action = Action::kickout, .clientKey = Device::clientKey()}, false),
                ElementsAre("logout"));
    extension.answerLate();
    EXPECT_THAT(calls(), IsEmpty());
    Scheduler::shared().advance(500ms);
    EXPECT_EQ(host.alerts.size(), 1);
}

TEST_F(PushDispatchTest, AFloodInFrontOfASlowExtensionIsDroppedButAKickoutGetsThrough)
{
    for (int index = 0; index < MqttManager::kMaxWaitingMessages + 1000; ++index)
        manager->handle(SyncMessage{.clientKey = "slow"}, &extension, host);
    EXPECT_THAT(calls(), IsEmpty());
    EXPECT_EQ(extension.lateAnswers.size(), MqttManager::kMaxWaitingMessages);

    extension.answerLate();
    EXPECT_EQ(calls().size(), 2 * MqttManager::kMaxWaitingMessages);
    EXPECT_THAT(callsFor(SyncMessage{.clientKey = "colleague"}), ElementsAre("handler", "extension"));

    for (int index = 0; index < MqttManager::kMaxWaitingMessages + 1; ++index)
        manager->handle(SyncMessage{.clientKey = "slow"}, &extension, host);
    EXPECT_THAT(callsFor(SyncMessage{.action = Action::kickout}), ElementsAre("logout"));
}

TEST_F(PushDispatchTest, AKickoutSignsOutOffersTheSignInAndThenSaysWhy)
{
    using enum KickoutReason;
    const std::vector<std::tuple<std::optional<MqttMessageDetail>, QString, bool>> cases{
        {std::nullopt, "Something went wrong", true},
        {MqttMessageDetail{}, "out of Vantorel from another device", false},
        {MqttMessageDetail{byUser}, "out of Vantorel from another device", true},
        {MqttMessageDetail{permissionChanged}, "permissions changed", false},
        {MqttMessageDetail{accountChanged}, "account details changed", false},
        {MqttMessageDetail{passwordChanged}, "password changed", true},
        {MqttMessageDetail{other}, "Something went wrong", true},
    };
    for (const auto& [detail, text, keepsLoginData] : cases) {
        SCOPED_TRACE(text.toStdString());
        signIn();
        manager->handle(SyncMessage{.action = Action::kickout, .detail = detail}, &extension, host);
        EXPECT_FALSE(isSignInShown());
        EXPECT_THAT(calls(), ElementsAre("logout"));
        EXPECT_TRUE(isSignInShown());
        EXPECT_EQ(UserManager::getLoginUser().has_value(), keepsLoginData);

        Scheduler::shared().advance(499ms);
        EXPECT_THAT(host.alerts, IsEmpty());
        Scheduler::shared().advance(1ms);
        EXPECT_EQ(std::exchange(host.alerts, {}).filter(text).size(), 1);
        SSOLogin::shared().terminate();
    }
}

TEST_F(PushDispatchTest, AutoLoginIsSwitchedByExactlyOnAndOff)
{
    const std::vector<std::tuple<std::optional<QString>, bool, QStringList>> steps{
        {"On", false, {}},
        {"on", true, {}},
        {"", true, {}},
        {std::nullopt, true, {}},
        {"off", false, {"autoLoginOff"}}};
    for (const auto& [setting, isStored, expected] : steps) {
        EXPECT_EQ(callsFor(SyncMessage{.action = Action::autoLogin,
                                       .detail = MqttMessageDetail{.autologin = setting}}),
                  expected);
        EXPECT_EQ(Defaults::shared().boolean(CommonConstants::isShowAutoLogin), isStored);
    }
}

TEST_F(PushDispatchTest, TheDriveTypeIsKnownForOwnAndForAddressedMessages)
{
    const std::vector<std::pair<SyncMessage, VantorelType>> cases{
        {{.action = Action::removeShareFolder, .userId = "ann"}, VantorelType::sharedFolder},
        {{.action = Action::updateFile, .userId = "ann"}, VantorelType::myDrive},
        {{.action = Action::updateShareFolder, .targetUserIds = QStringList()}, VantorelType::sharedFolder},
        {{.action = Action::updateShareFolder, .userId = "bob"}, VantorelType::unknown},
        {{.action = Action::updateFile}, VantorelType::unknown},
    };
    for (const auto& [message, type] : cases)
        EXPECT_EQ(MqttManager::driveType(message), type) << message.description().toStdString();
}

} // namespace
} // namespace vantorel
