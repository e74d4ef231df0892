#include "tests/support/ScreenReader.h"

#include "Common/Device.h"
#include "notices/NoticeViewModel.h"
#include "tests/app/AppTest.h"

#include <QAccessible>

// What a screen reader hears of the program's own windows: what arrives on the accessibility bus as they
// open and as keys are pressed in them, and what it reads there when it asks.

namespace vantorel::test {
namespace {

using testing::ElementsAreArray;

class ScreenReaderHears : public AppTest {
protected:
    void SetUp() override
    {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        m_bus.emplace();
        reader.emplace();
        // Qt looks for the desktop's accessibility at the first question whether a screen reader is there.
        QAccessible::isActive();
        ASSERT_EVENTUALLY(reader->application());
        AppTest::SetUp();
    }

    std::string heard() const { return reader->lines().join('\n').toStdString(); }

    /// Waits for the window with that name and for `focus` ("role name"), unless it is empty, to take the
    /// focus in it.
    void awaitWindow(const QString& name, const QString& focus) const
    {
        ASSERT_EVENTUALLY(reader->window(name)) << heard();
        if (!focus.isEmpty())
            ASSERT_TRUE(reader->waitToHear("object:state-changed:focused 1: " + focus)) << heard();
    }

    /// Waits for each of `said`, then checks that it was said once and that nothing else was.
    void expectSaid(const QStringList& said) const
    {
        for (const QString& each : said)
            ASSERT_EVENTUALLY(reader->announcements().contains(each)) << each.toStdString() << '\n'
                                                                      << heard();
        settle();
        EXPECT_THAT(reader->announcements(), ElementsAreArray(said)) << heard();
    }

    /// The texts of the objects beneath `root`, as a screen reader that reads a window from the top finds
    /// them: names and descriptions.
    QStringList textsBeneath(const Remote& root) const
    {
        QStringList texts;
        for (const Remote& each : reader->descendants(root))
            texts << reader->name(each) << reader->description(each);
        texts.removeAll(QString());
        return texts;
    }

    std::optional<AccessibilityBus> m_bus;
    std::optional<ScreenReader> reader;
};

TEST_F(ScreenReaderHears, EachWindowThatOpensToTellSomethingIsNamedAndSaysIt)
{
    const QString product = localized("IDS_DRIVE_NAME_KX");
    const QString update = localized("IDS_NEED_UPDATE");
    sandbox.run({"update", "optional"});
    sandbox.run({"installer", "refuse"});
    sandbox.run({"hold", "/packages/*"});
    struct Case {
        const char* what;
        std::function<void()> open;
        QString window;
        QString focus;
        /// Asked once the window is there, as it may hold what the service sent.
        std::function<QStringList()> said;
    };
    const Case cases[]{
        {"the update offer", [&] { signIn(); }, update, "push button " + localized("bt_update_now"),
         [] { return QStringList{localized("IDS_NOTICE_AVAILABLE")}; }},
        // Its step is the bar's name, said as the focus lands on it.
        {"its progress", [] { press(Qt::Key_Return); }, update,
         "progress bar " + localized("update_downloading"), [] { return QStringList(); }},
        // The bar keeps the focus, and its new name is not carried with its change.
        {"its next step",
         [&] { sandbox.run({"release"}); },
         update,
         {},
         [] { return QStringList{localized("update_installing")}; }},
        {"the first welcome page",
         [&] {
             confirmAlert(localized("update_failed_install"));
             windows().updateWindow.close();
             windows().openOnboarding();
         },
         product, "push button " + localized("onboarding_next"),
         [] {
             return QStringList{localized("onboarding_folder_title") + '\n'
                                + localized("onboarding_folder_text")};
         }},
        // The focus stays on the button, renamed as the page turns.
        {"the second welcome page",
         [] { press(Qt::Key_Return); },
         product,
         {},
         [] {
             return QStringList{localized("onboarding_tray_title") + '\n' + localized("onboarding_tray_text")
                                + '\n' + localized("onboarding_tray_keyboard") + '\n'
                                + localized("onboarding_start")};
         }},
        {"the restricted access",
         [&] {
             press(Qt::Key_Return);
             sandbox.run({"restrict"});
             dropFile("a.txt");
         },
         localized("exp_conditional_access_title"), "push button " + localized("exp_conditional_access_re"),
         [&] {
             // The reason beneath the heading, with the address that the service gave, as the window shows
             // it.
             return QStringList{textsOf(windows().commonErrorWindow.window()).value(1)};
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        reader->clear();
        each.open();
        awaitWindow(each.window, each.focus);
        expectSaid(each.said());
        if (HasFatalFailure())
            return;
    }
}

/// Started by the relaunch that follows an installed update.
class AfterAnUpdate : public ScreenReaderHears {
protected:
    void SetUp() override
    {
        NoticeViewModel::rememberUpdateInstalled();
        ScreenReaderHears::SetUp();
    }
};

TEST_F(AfterAnUpdate, TheSignInWindowSaysThatTheProgramWasUpdated)
{
    awaitWindow(localized("IDS_DRIVE_NAME_KX"), "text " + localized("login_account"));
    expectSaid({localized("update_installed", Device::appVersion())});
}

TEST_F(ScreenReaderHears, SettingsStartOnTheShownTabAndReadAsTheyLook)
{
    sandbox.run({"update", "optional"});
    sandbox.run({"auto-login", "on"});
    signIn();
    click(windows().updateWindow.window(), localized("bt_choose_update_skip"));

    // Version information.
    choose(PopoverAction::openVersionInfo);
    const QString title = localized("ID_TRAY_CONFIGURATION_PLUMWICK");
    awaitWindow(title, "page tab " + localized("hybrid_setting_info"));
    // The update sentence is the description of the button that the keyboard reaches.
    const QString available = localized("IDS_NOTICE_AVAILABLE");
    ASSERT_EVENTUALLY(
        reader->find(*reader->window(title), "push button", localized("IDS_UPDATER_INFOBOX_TITLE2")));
    EXPECT_EQ(reader->description(*reader->find(*reader->window(title), "push button",
                                                localized("IDS_UPDATER_INFOBOX_TITLE2"))),
              available);

    click(windows().settingsWindow.window(), localized("hybrid_setting_general_default"));
    ASSERT_TRUE(reader->waitToHear("object:state-changed:focused 1: page tab "
                                   + localized("hybrid_setting_general_default")))
        << heard();
    const QStringList general = reader->walk(*reader->window(title));
    const auto heading = general.indexOf("heading: " + localized("hybrid_setting_general_login"));
    const auto box = general.indexOf("check box: " + localized("KX_VBPreferenceDocument start textfield"));
    EXPECT_TRUE(heading >= 0 && box > heading) << general.join('\n').toStdString();

    click(windows().settingsWindow.window(), localized("IDS_SETTINGS_MENU_FAQ"));
    ASSERT_EVENTUALLY(
        reader->find(*reader->window(title), "heading", localized("IDS_SETTINGS_MENU_FAQ_TITLE")))
        << reader->walk(*reader->window(title)).join('\n').toStdString();
}

TEST_F(ScreenReaderHears, ThePopoverSaysEachStatusOnceAndEachSignOut)
{
    signIn();
    delegate->handleReopen();
    ASSERT_EVENTUALLY(reader->window(localized("IDS_DRIVE_NAME_KX")));
    const Remote popover = *reader->window(localized("IDS_DRIVE_NAME_KX"));
    const std::optional<Remote> more = reader->find(popover, "button menu", localized("tray_more"));
    ASSERT_TRUE(more) << reader->walk(popover).join('\n').toStdString();
    // Qt 6.4 sends it as a push button, without the state that tells of a popup.
    EXPECT_EQ(reader->description(*more), localized("tray_more_description"));

    // Each status that a screen reader speaks goes out once: as its notice appears, and in nothing before.
    reader->clear();
    beginHeldSync({"a.txt"});
    sandbox.run({"release"});
    awaitSynced("a.txt");
    const QStringList statuses{localized("SYSTRAY_STATUS_READY"),
                               localized("SYSTRAY_PAGE_NOHISTORY_UPTODATE")};
    expectSaid(statuses);
    for (const QString& status : statuses) {
        const auto carrying = std::ranges::count_if(reader->heard(), [&](const Heard& each) {
            const bool isHiding = each.event == "object:state-changed:showing" && each.detail1 == 0;
            return each.role == "notification" && each.name == status && !isHiding;
        });
        EXPECT_EQ(carrying, 1) << status.toStdString() << '\n' << heard();
    }

    const QString signedOut = localized("IDR_PNG_BTN_LOGIN", localized("IDS_DRIVE_NAME_KX"));
    struct Case {
        const char* what;
        std::function<void()> signOut;
        /// What an alert that follows says.
        QString explanation;
    };
    const Case cases[]{
        {"here", [&] { choose(PopoverAction::logout); }, {}},
        {"by another computer", [&] { sandbox.run({"kick-out", "user"}); },
         localized("alert_kickout_by_user", localized("IDS_DRIVE_NAME_KX"))},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        if (!isSignedIn())
            signIn();
        delegate->handleReopen();
        ASSERT_EVENTUALLY(windows().popover->isVisible());
        reader->clear();
        each.signOut();
        ASSERT_EVENTUALLY(isSignedOut());
        ASSERT_EVENTUALLY(reader->announcements().contains(signedOut)) << heard();
        if (each.explanation.isEmpty())
            continue;
        // The alert reads its message as its text, and has it nowhere else.
        ASSERT_TRUE(reader->waitToHear([](const Heard& heard) {
            return heard.event == "window:activate" && heard.role == "dialog";
        })) << heard();
        const QList<Remote> windows = reader->children(*reader->application());
        const auto alert =
            std::ranges::find(windows, "dialog", [&](const Remote& window) { return reader->role(window); });
        ASSERT_NE(alert, windows.end());
        EXPECT_EQ(textsBeneath(*alert).count(each.explanation), 1)
            << textsBeneath(*alert).join('\n').toStdString();
        confirmAlert(each.explanation);
    }
}

} // namespace
} // namespace vantorel::test
