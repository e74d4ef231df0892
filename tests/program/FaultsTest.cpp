#include "Common/Localization.h"
#include "Platform/system/Folders.h"
#include "tests/support/BusPeers.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/VirtualScreen.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <sched.h>

namespace vantorel::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

constexpr auto kUploads = "/upload/*";
constexpr auto kOwnFile = "/mine.txt";
constexpr auto kOwnWords = "the user's own words";
constexpr auto kSwitchGroup = "notificationSettings";
constexpr auto kSwitch = "notifyLock";
constexpr auto kDefaultRoute = "route add default via 10.0.1.1";
/// The program's minute between two tries of the push channel or two looks at the network, and room for a
/// busy machine.
constexpr auto kAMinuteOrSo = 60s + 20s;
/// The push channel waits up to half a minute more, at random.
constexpr auto kARetryOfThePush = kAMinuteOrSo + 30s;

/// The requests of a sign-in, in the order in which it waits for their answers.
const std::pair<QString, QString> kSignInSteps[]{{"/login/desktop", "TheLogin"},
                                                 {"/notices/v1/list", "TheNotices"},
                                                 {"/v1/users/me", "TheUser"},
                                                 {"/v1/addon-clients", "TheSessions"},
                                                 {"/v1/users/me/quota", "TheQuota"}};

class Faults;

struct Fault {
    QString name;
    /// Does the damage, sees that the tray tells the truth meanwhile, and does what the user would.
    std::function<void(Faults&)> strike;
    /// The sandbox talks on the loopback, and the rest of this network can be taken away.
    bool needsOwnNetwork = false;
};

/// Each fault strikes the program as it runs for a returning user who has changed a setting and has a file
/// of their own in sync. Afterwards it must be running, signed in or truthfully signed out, able to sync,
/// with the user's settings and files as they were.
class Faults : public testing::TestWithParam<Fault> {
public:
    void SetUp() override
    {
        if (GetParam().needsOwnNetwork)
            enterOwnNetwork();
        if (IsSkipped() || HasFatalFailure())
            return;
        // From another network the screen is reached only through its socket in the file system, which an X
        // server starting or stopping elsewhere may remove. A screen of the network's own is also reached
        // through a socket that only this network sees.
        if (GetParam().needsOwnNetwork)
            ownScreen.emplace();
        program.emplace();
        program->launch();
        program->signIn();
        program->quit();
        changeStoredSetting(false);
        program->launch();
        program->signIn();
        writeFile(program->sandbox.driveFolder() + kOwnFile, kOwnWords);
        awaitSynced(kOwnFile);
        ASSERT_EQ(storedSetting(), false) << "a sign-in keeps the user's settings";
    }

    Sandbox& sandbox() { return program->sandbox; }

    void await(const QString& what, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = 30s)
    {
        program->await(what, condition, limit);
    }

    void awaitLogged(const QString& line, std::chrono::milliseconds limit)
    {
        await('"' + line + '"', [&] { return program->log().contains(line); }, limit);
    }

    bool isUploaded(const QString& name, qsizetype account = 0)
    {
        return QFile::exists(sandbox().uploads(account) + name);
    }

    void dropFile(const QString& name, qsizetype account = 0)
    {
        writeFile(sandbox().driveFolder(account) + name, name.toUtf8());
    }

    /// `isAnyReportDue`: the program may have come after the extension told of the file, and then it has
    /// nothing to show, and shows that.
    void awaitSynced(const QString& name, qsizetype account = 0, bool isAnyReportDue = true)
    {
        bool isThere = false;
        QString icon;
        try {
            await("the sync of " + name, [&] {
                isThere = isUploaded(name, account);
                icon = program->icon();
                return isThere
                       && (icon == "tray_sync_completion"
                           || (!isAnyReportDue && icon == "tray_status_normal"));
            });
        } catch (const Error& error) {
            // Which side stopped short: the file on the service, or what the tray says of it.
            QStringList lately;
            const auto requests = sandbox().requests();
            for (const auto& request : requests.mid(std::max<qsizetype>(0, requests.size() - 12)))
                lately << request.method + ' ' + request.path;
            throw Error(QString("%1 uploaded: %2, icon: %3, the service's last requests: %4")
                            .arg(describe(error), isThere ? "yes" : "no", icon, lately.join(", ")));
        }
    }

    /// The answers to uploads are kept back until `release`, so that the sync stays under way.
    void beginHeldSync()
    {
        const qsizetype earlier = uploadsReceived();
        sandbox().run({"hold", kUploads});
        dropFile("/held.txt");
        program->awaitIcon("tray_sync_processing");
        await("the upload", [&] { return uploadsReceived() > earlier; });
    }

    /// Signs out, and in again until the sign-in waits for the answer to that request.
    void beginHeldSignIn(const QString& step)
    {
        signOut();
        const qsizetype earlier = sandbox().requests(step).size();
        sandbox().run({"hold", step});
        program->choose(localized("ID_TRAY_LOGIN_PLUMWICK"));
        program->submitSignIn();
        await("the request " + step, [&] { return sandbox().requests(step).size() > earlier; });
    }

    void release() { sandbox().run({"release"}); }

    bool isSignedOut() { return program->offers(localized("ID_TRAY_LOGIN_PLUMWICK")); }

    /// The menu follows the icon a moment later, and what comes next reads the menu.
    void signOut()
    {
        program->choose(localized("ID_TRAY_LOGOUT_PLUMWICK"));
        await("the sign-out", [this] { return isSignedOut() && program->icon() == "tray_logout"; });
    }

    /// Until the program says one or the other, and its icon agrees.
    void awaitEitherWay()
    {
        await("the end of the sign-in", [this] {
            const QString lines = program->log();
            const bool isOver =
                lines.lastIndexOf("User login success") > lines.lastIndexOf("runLogout") || isSignedOut();
            return isOver && (isSignedOut() == (program->icon() == "tray_logout"));
        });
    }

    /// Reads the alert that is to come over the sign-in window, as a user would, and closes it. It has the
    /// sign-in window's title, and only its modality tells it apart.
    void confirmAlert()
    {
        const VirtualScreen& screen = VirtualScreen::current();
        quintptr alert = 0;
        await("the alert", [&] {
            alert = screen.activeWindow();
            return alert != 0 && screen.hasState(alert, "_NET_WM_STATE_MODAL")
                   && screen.isActiveWindowFocused();
        });
        screen.press("Return");
        await("the alert to close", [&] { return !screen.manages(alert); });
    }

    bool isSignInWindowOpen() const
    {
        return VirtualScreen::current().windowTitles().contains(localized("IDS_DRIVE_NAME_KX"));
    }

    /// Types the account's name and password, whoever was last signed in.
    void signInAs(qsizetype account)
    {
        if (!isSignInWindowOpen())
            program->choose(localized("ID_TRAY_LOGIN_PLUMWICK"));
        program->awaitWindow(localized("IDS_DRIVE_NAME_KX"));
        const VirtualScreen& screen = VirtualScreen::current();
        screen.press("shift+Tab");
        screen.press("ctrl+a");
        screen.type(sandbox().account(account).userId + '\t' + sandbox().account(account).password);
        screen.press("Return");
        await("the sign-in", [&] { return program->offers(localized("ID_TRAY_LOGOUT_PLUMWICK")); });
        await("the push channel", [&] { return sandbox().isPushConnected(account); });
    }

    /// The second user signs in and syncs, and the program neither shows nor sends anything of the first.
    void signInTheSecondUser()
    {
        await("the sign-out", [this] { return isSignedOut() && program->icon() == "tray_logout"; });
        const qsizetype earlier = sandbox().requests().size();
        signInAs(1);
        dropFile("/second.txt", 1);
        awaitSynced("/second.txt", 1);
        EXPECT_FALSE(isUploaded(kOwnFile, 1));
        const QStringList topics = sandbox().run({"subscriptions"}).split('\n');
        EXPECT_THAT(topics, Not(Contains(sandbox().account().userKey)));
        EXPECT_THAT(topics, Not(Contains(sandbox::sharedFolderTopic(sandbox().account().userId))));
        for (const auto& request : sandbox().requests().mid(earlier))
            EXPECT_NE(request.account, sandbox().account().userId) << request.path.toStdString();
        signOut();
    }

    /// A switch that nothing but the settings window changes, as the program has stored it.
    std::optional<bool> storedSetting() const
    {
        const QJsonValue stored = storedRecord().value(kSwitchGroup).toObject().value(kSwitch);
        return stored.isBool() ? std::optional(stored.toBool()) : std::nullopt;
    }

    /// As the settings window would, while the program is not running.
    void changeStoredSetting(bool isOn) const
    {
        QJsonObject record = storedRecord();
        QJsonObject group = record.value(kSwitchGroup).toObject();
        group.insert(kSwitch, isOn);
        record.insert(kSwitchGroup, group);
        QJsonObject shared = QJsonDocument::fromJson(readFile(sharedDefaults())).object();
        shared.insert(program->sandbox.account().userId, QString(QJsonDocument(record).toJson()));
        writeFile(sharedDefaults(), QJsonDocument(shared).toJson());
    }

    static QString sharedDefaults() { return Folders::config() + "/shared.json"; }

    QJsonObject storedRecord() const
    {
        const QJsonObject shared = QJsonDocument::fromJson(readFile(sharedDefaults())).object();
        const QString record = shared.value(program->sandbox.account().userId).toString();
        return QJsonDocument::fromJson(record.toUtf8()).object();
    }

    qsizetype uploadsReceived() const
    {
        return std::ranges::count_if(program->sandbox.requests(),
                                     [](const auto& request) { return request.path.startsWith("/upload/"); });
    }

    static void ip(const QString& command)
    {
        const QString program = QStandardPaths::findExecutable("ip", {"/usr/sbin", "/sbin", "/usr/bin"});
        ASSERT_EQ(QProcess::execute(program, command.split(' ')), 0) << command.toStdString();
    }

    /// A cable that leads nowhere carries the default route; what is started from here on shares it.
    static void enterOwnNetwork()
    {
        if (unshare(CLONE_NEWNET) != 0)
            GTEST_SKIP() << "This system does not allow a network namespace";
        for (const QString command :
             {"link set lo up", "link add cable type veth peer name socket",
              "address add 10.0.1.2/24 dev cable", "link set socket up", "link set cable up", kDefaultRoute})
            ip(command);
    }

    NotificationDaemon notifications;
    std::optional<VirtualScreen> ownScreen;
    std::optional<RunningProgram> program;
};

bool wasNotified(const NotificationDaemon& daemon, const QString& text)
{
    return std::ranges::any_of(daemon.received(), [&](const auto& each) { return each.body.contains(text); });
}

/// The new panel must be shown what the old one showed.
void replacePanel(Faults& test)
{
    const QString shown = test.program->icon();
    ASSERT_FALSE(shown.isEmpty());
    test.program->panel.reset();
    test.program->panel.emplace();
    test.program->awaitIcon(shown);
}

std::vector<Fault> faults()
{
    std::vector<Fault> rows{
        {"ServiceDuringSync",
         [](Faults& test) {
             test.beginHeldSync();
             test.sandbox().run({"kill", "service"});
             test.program->awaitIcon("tray_sync_failure");
             test.sandbox().run({"start", "service"});
             // What failed is tried again at the next sign-in.
             test.signOut();
         }},
        {"BrokerDuringSync",
         [](Faults& test) {
             test.beginHeldSync();
             // A broker that is back before the program notices is reconnected to at once.
             test.program->process->freeze();
             test.sandbox().run({"kill", "broker"});
             test.sandbox().run({"start", "broker"});
             EXPECT_FALSE(test.sandbox().isPushConnected());
             test.program->process->thaw();
             test.await("the push channel", [&] { return test.sandbox().isPushConnected(); });
             test.release();
         }},
        {"ExtensionDuringSync",
         [](Faults& test) {
             test.beginHeldSync();
             test.sandbox().run({"kill", "extension"});
             test.program->awaitIcon("tray_network_off");
             test.release();
             test.sandbox().run({"start", "extension"});
             test.await("the extension's topics", [&] { return test.sandbox().isPushConnected(); });
         }},
        {"PanelDuringSync",
         [](Faults& test) {
             test.beginHeldSync();
             replacePanel(test);
             test.release();
         }},
        {"NotificationDaemonDuringSync",
         [](Faults& test) {
             test.beginHeldSync();
             test.notifications.kill();
             test.sandbox().run({"push", "share", "Plans"});
             test.notifications.restart();
             test.sandbox().run({"push", "share", "Specs"});
             test.await("the notification", [&] { return wasNotified(test.notifications, "Specs"); });
             test.release();
         }},
        {"BrokerDuringSignIn",
         [](Faults& test) {
             test.beginHeldSignIn("/v1/addon-clients");
             test.sandbox().run({"kill", "broker"});
             test.sandbox().run({"start", "broker"});
             test.release();
             test.program->awaitSignedIn();
         }},
        {"ExtensionDuringSignIn",
         [](Faults& test) {
             test.beginHeldSignIn("/v1/users/me");
             test.sandbox().run({"kill", "extension"});
             test.sandbox().run({"start", "extension"});
             test.release();
             test.program->awaitSignedIn();
         }},
        {"ExtensionGoneAtSignIn",
         [](Faults& test) {
             test.beginHeldSignIn("/v1/users/me");
             ASSERT_FALSE(test.isSignInWindowOpen());
             test.sandbox().run({"kill", "extension"});
             test.release();
             // The alert says why the sign-in is undone, over the sign-in window that comes back.
             test.confirmAlert();
             test.program->awaitIcon("tray_logout");
             test.sandbox().run({"start", "extension"});
         }},
        {"PanelDuringSignIn",
         [](Faults& test) {
             test.beginHeldSignIn("/v1/users/me");
             test.program->awaitIcon("tray_status_normal");
             replacePanel(test);
             test.release();
             test.program->awaitSignedIn();
         }},
        {"NotificationDaemonDuringSignIn",
         [](Faults& test) {
             test.beginHeldSignIn("/v1/users/me");
             test.notifications.kill();
             test.release();
             test.program->awaitSignedIn();
             test.notifications.restart();
             test.signOut();
             test.await("the notification",
                        [&] { return wasNotified(test.notifications, "You are signed out"); });
         }},
        {"QuitDuringSync",
         [](Faults& test) {
             test.beginHeldSync();
             test.program->quit();
             test.release();
             test.program->launch();
             test.program->awaitIcon("tray_logout");
             test.signInAs(0);
             test.awaitSynced("/held.txt", 0, false);
         }},
        {"SignOutDuringSync",
         [](Faults& test) {
             test.beginHeldSync();
             test.signOut();
             test.release();
             test.signInTheSecondUser();
         }},
        {"KilledDuringSync",
         [](Faults& test) {
             test.beginHeldSync();
             test.program->process->kill();
             test.release();
             test.program->launch();
             test.program->awaitIcon("tray_logout");
             test.signInAs(0);
             // The extension drops an upload when its link goes, but it may have had the answer first, as
             // after a quit.
             test.awaitSynced("/held.txt", 0, false);
         }},
        {"NetworkAwayDuringSignIn",
         [](Faults& test) {
             test.beginHeldSignIn("/v1/users/me");
             Faults::ip("route del default");
             test.release();
             test.program->awaitSignedIn();
             test.program->awaitIcon("tray_network_off");
             Faults::ip(kDefaultRoute);
         },
         true},
        {"NetworkAwayAndBack",
         [](Faults& test) {
             Faults::ip("route del default");
             test.program->awaitIcon("tray_network_off");
             EXPECT_FALSE(test.isSignedOut());
             Faults::ip(kDefaultRoute);
             test.program->awaitIcon("tray_sync_completion");
         },
         true},
        {"BrokerAwayPastTheRetries",
         [](Faults& test) {
             test.sandbox().run({"kill", "broker"});
             // The first try again is within seconds, and each further one a minute or so after the last has
             // failed. Meanwhile the user stays signed in, and files sync as ever.
             for (const int attempt : {1, 2}) {
                 test.awaitLogged(QString("Delay retry for attempt: %1").arg(attempt), kARetryOfThePush);
                 ASSERT_FALSE(test.isSignedOut());
                 test.dropFile(QString("/meanwhile%1.txt").arg(attempt));
                 test.awaitSynced(QString("/meanwhile%1.txt").arg(attempt));
             }
             test.sandbox().run({"start", "broker"});
             test.await(
                 "the push channel", [&] { return test.sandbox().isPushConnected(); }, kARetryOfThePush);
             EXPECT_FALSE(test.program->log().contains("maxRetriesExceeded"));
         }},
        {"NetworkAwayPastTheChecks",
         [](Faults& test) {
             Faults::ip("route del default");
             test.program->awaitIcon("tray_network_off");
             // The program looks again each minute, and gives up at the third look.
             for (const int check : {0, 1}) {
                 test.awaitLogged(QString("Checking network attempt: %1/3").arg(check), kAMinuteOrSo);
                 ASSERT_FALSE(test.isSignedOut());
                 ASSERT_EQ(test.program->icon(), "tray_network_off");
             }
             test.awaitLogged("Checking network attempt: 2/3", kAMinuteOrSo);
             test.await("the sign-out", [&] {
                 return test.isSignedOut() && test.program->icon() == "tray_network_off"
                        && wasNotified(test.notifications, localized("noti_network_disconnect"));
             });
             Faults::ip(kDefaultRoute);
             test.program->awaitIcon("tray_logout");
         },
         true},
        {"KilledWhileSavingSettings",
         [](Faults& test) {
             // The sign-out is written down, and the program dies as it is about to give the written file
             // a name: a step that only saving a file takes.
             const ChildProcess tracer({"strace",
                                        {"-f", "-p", QString::number(test.program->process->pid()), "-e",
                                         "trace=linkat", "-e", "inject=linkat:signal=SIGKILL"}});
             if (!waitFor([&] { return tracer.errors().contains("attached") || !tracer.isRunning(); })
                 || !tracer.isRunning())
                 GTEST_SKIP() << "This system does not let a program be traced: "
                              << tracer.errors().constData();
             test.program->choose(localized("ID_TRAY_LOGOUT_PLUMWICK"));
             ASSERT_TRUE(waitFor([&] { return !test.program->process->isRunning(); }));
             ASSERT_EQ(test.program->process->exitCode(), 128 + SIGKILL);
             EXPECT_TRUE(tracer.errors().contains(Faults::sharedDefaults().toUtf8()))
                 << tracer.errors().constData();
             test.program->launch();
             test.program->awaitIcon("tray_logout");
         }},
    };
    for (const auto& [step, name] : kSignInSteps) {
        rows.push_back({"ServiceDiesAwaiting" + name, [step](Faults& test) {
                            test.beginHeldSignIn(step);
                            test.sandbox().run({"kill", "service"});
                            test.awaitEitherWay();
                            // A check of the sessions that went unanswered is explained in an alert, which
                            // comes a moment after the sign-in window and takes the keys typed there.
                            if (test.program->log().contains("Failed to check session limit"))
                                test.confirmAlert();
                            test.sandbox().run({"start", "service"});
                            test.release();
                        }});
        rows.push_back({"SignOutAwaiting" + name, [step](Faults& test) {
                            test.beginHeldSignIn(step);
                            if (test.isSignInWindowOpen())
                                VirtualScreen::current().press("alt+F4");
                            else
                                test.signOut();
                            test.release();
                            test.signInTheSecondUser();
                        }});
        rows.push_back({"QuitAwaiting" + name, [step](Faults& test) {
                            test.beginHeldSignIn(step);
                            test.program->quit();
                            test.release();
                            test.program->launch();
                            test.signInTheSecondUser();
                        }});
    }
    return rows;
}

TEST_P(Faults, LeaveItRunningTruthfulAndWhole)
{
    GetParam().strike(*this);
    if (IsSkipped() || HasFatalFailure())
        return;

    ASSERT_TRUE(program->process->isRunning());
    if (isSignedOut())
        signInAs(0);
    dropFile("/after.txt");
    awaitSynced("/after.txt");
    EXPECT_EQ(storedSetting(), false);
    EXPECT_EQ(readFile(sandbox().driveFolder() + kOwnFile), kOwnWords);
    EXPECT_THAT(QDir(Folders::config()).entryList({"*.damaged*"}), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Each, Faults, testing::ValuesIn(faults()),
                         [](const auto& info) { return info.param.name.toStdString(); });

} // namespace
} // namespace vantorel::test
