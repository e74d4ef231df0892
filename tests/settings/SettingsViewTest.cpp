#include "settings/SettingsView.h"

#include "Common/CommonNotice.h"
#include "notices/NoticeViewModel.h"
#include "settings/InformationSettingsPage.h"
#include "settings/SessionList.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/Accessible.h"
#include "tests/support/UrlRecorder.h"

#include <QClipboard>
#include <QScreen>
#include <QScrollBar>

namespace vantorel::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct SettingsViewTest : SettingsFixture {
    void open(SettingsCategory category)
    {
        viewModel.current.set(category);
        present(new SettingsView(manager.settingsStorage(), viewModel, app));
    }

    template <class Page>
    qsizetype alive() const
    {
        return window->findChildren<Page*>().size();
    }
};

TEST_F(SettingsViewTest, TheSidebarChoosesThePage)
{
    open(SettingsCategory::information);
    for (const auto& [tab, content] : {std::pair{"hybrid_setting_general_default", "hybrid_auto_launch"},
                                       {"hybrid_noti_filenoti", "hybrid_noti_locknoti"},
                                       {"IDS_SETTINGS_MENU_FAQ", "IDS_SETTINGS_MENU_FAQ_TITLE"},
                                       {"hybrid_setting_info", "hybrid_info_version"}}) {
        EXPECT_FALSE(shows(content)) << tab;
        click(tab);
        EXPECT_TRUE(shows(content)) << tab;
    }
    click("hybrid_setting_info");
    EXPECT_TRUE(button("hybrid_setting_info")->isChecked());
    EXPECT_FALSE(button("IDS_SETTINGS_MENU_FAQ")->isChecked());
    EXPECT_THAT(takeEvents(), ElementsAre(basicSettings, noticeTab, faqTab, informsTab, informsTab));
}

TEST_F(SettingsViewTest, TabStopsOnlyAtControlsWithANameOnEveryPage)
{
    using enum SettingsCategory;
    for (const SettingsCategory category : {basic, notification, information, faq}) {
        open(category);
        const QWidget* const first = button("hybrid_setting_general_default");
        button("hybrid_setting_general_default")->setFocus();
        int stops = 0;
        do {
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
            EXPECT_NE(window->focusWidget()->accessibleName(), "") << qToUnderlying(category);
        } while (++stops < 50 && window->focusWidget() != first);
        EXPECT_GT(stops, 4);
        EXPECT_EQ(window->focusWidget(), first);
    }
}

TEST_F(SettingsViewTest, AScreenReaderMeetsAWindowOfPageTabsHeadingsAndLabelledPickers)
{
    using enum SettingsCategory;
    const Hearing hearing;
    open(basic);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.get())->role(), QAccessible::Window);
    EXPECT_EQ(
        namesOf(window.get(), QAccessible::PageTab),
        QStringList({localized("hybrid_setting_general_default"), localized("hybrid_noti_filenoti").trimmed(),
                     localized("hybrid_setting_info"), localized("IDS_SETTINGS_MENU_FAQ")}));
    EXPECT_TRUE(
        findAccessible(window.get(), QAccessible::PageTab, localized("hybrid_setting_general_default"))
            ->state()
            .selected);
    EXPECT_THAT(namesOf(window.get(), QAccessible::Heading),
                testing::Contains(localized("title_language_setting")));

    // Each picker says its value, and its label says what it is for.
    QStringList labels;
    for (QAccessibleInterface* picker : accessibleTree(window.get())) {
        if (picker->role() != QAccessible::ComboBox)
            continue;
        for (const auto& [label, relation] : picker->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
    }
    EXPECT_EQ(labels,
              QStringList({localized("hybrid_storagesense_guide_1"), localized("title_language_setting")}));

    for (const SettingsCategory category : {basic, notification, information, faq}) {
        open(category);
        EXPECT_THAT(accessibilityFaults(window.get()), IsEmpty()) << qToUnderlying(category);
        for (QAccessibleInterface* box : accessibleTree(window.get())) {
            if (box->role() == QAccessible::CheckBox)
                EXPECT_TRUE(box->state().checkable) << describe(box).toStdString();
        }
    }

    open(information);
    click("IDS_BTN_COPY");
    const QAccessibleInterface* note = findAccessible(window.get(), QAccessible::Dialog);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(QAccessible::Name), localized("hybrid_information_copy"));
}

TEST_F(SettingsViewTest, LogoutAndAForcedUpdateLeaveOnlyTheInformation)
{
    open(SettingsCategory::basic);
    CommonNotice::isForceUpdate().set(true);
    EXPECT_FALSE(shows("hybrid_auto_launch"));
    EXPECT_FALSE(shows("IDS_SETTINGS_MENU_FAQ"));
    CommonNotice::isForceUpdate().set(false);
    EXPECT_TRUE(shows("hybrid_auto_launch"));

    click("hybrid_setting_info");
    EXPECT_TRUE(shows("Mina Park"));
    EXPECT_TRUE(shows("hybrid_info_mypcinfo"));
    EXPECT_FALSE(shows("hybrid_info_mydriveinfo"));
    viewModel.reset();
    for (const char* key : {"hybrid_setting_general_default", "hybrid_info_info",
                            "Hybrid_setting_appinfo_licence", "hybrid_info_diskinfo"})
        EXPECT_FALSE(shows(key)) << key;
    EXPECT_TRUE(shows("hybrid_info_version"));
}

TEST_F(SettingsViewTest, TheWindowGrowsWithTheSessionsButStaysOnTheScreen)
{
    listSessions(30);
    open(SettingsCategory::basic);
    const QRect screen = window->screen()->availableGeometry();
    ASSERT_EVENTUALLY(window->findChild<QScrollArea*>()->verticalScrollBar()->maximum() > 1000);
    settle();
    EXPECT_EQ(window->width(), 700);
    EXPECT_GT(window->height(), std::min(680, screen.height() - 60));
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
}

TEST_F(SettingsViewTest, ANotificationBoxChangesItsSwitchAlone)
{
    open(SettingsCategory::notification);
    click("hybrid_noti_locknoti");
    EXPECT_EQ(stored().notificationSettings, NotificationSettingsData{.notifyLock = false});
    click("hybrid_noti_uploadinfo");
    ASSERT_TRUE(
        manager.settingsStorage().update([](auto& data) { data.notificationSettings.notifyDelete = false; }));
    EXPECT_FALSE(button("hybrid_noti_deletefile")->isChecked());
    EXPECT_EQ(stored().notificationSettings, (NotificationSettingsData{false, false, true, false}));
    EXPECT_THAT(takeEvents(), ElementsAre(knownNotiLock, knownNotiUpdate, knownNotiDelete));
}

TEST_F(SettingsViewTest, AQuestionOpensItsArticleAndTheLinkTheLicences)
{
    const UrlRecorder browser;
    open(SettingsCategory::faq);
    click("IDS_FAQ_WHAT_IS_CONTEXT_MENU");
    click("hybrid_setting_info");
    click("Hybrid_setting_appinfo_licence_view");
    const QStringList opened = browser.opened();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], server.url("/ja/use-guides/drive/explorer/macos/rclickmenu/"));
    EXPECT_TRUE(readFile(QUrl(opened[1]).toLocalFile()).contains("Qt 6"));
}

TEST_F(SettingsViewTest, CopyFillsTheClipboardAndSaysSo)
{
    open(SettingsCategory::information);
    click("IDS_BTN_COPY");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), viewModel.settingInfoText());
    EXPECT_TRUE(shows("hybrid_information_copy"));
    click("IDS_OK");
    EXPECT_FALSE(shows("hybrid_information_copy"));
    EXPECT_THAT(takeEvents(), ElementsAre(infoCopyInfo));
}

TEST_F(SettingsViewTest, TheSendLogWindowOpensOnceAfterTheLastClickAndOnlyForAUser)
{
    auto& clock = Scheduler::shared();
    clock.freeze();
    open(SettingsCategory::information);
    click("IDS_SEND_LOG");
    clock.advance(100ms);
    click("IDS_SEND_LOG");
    clock.advance(199ms);
    EXPECT_THAT(app.calls, IsEmpty());
    clock.advance(1ms);
    EXPECT_THAT(takeEvents(), ElementsAre(infoSendLogInfo, infoSendLogInfo));

    click("IDS_SEND_LOG");
    window->close();
    clock.advance(1s);

    viewModel.reset();
    open(SettingsCategory::information);
    click("IDS_SEND_LOG");
    clock.advance(1s);
    EXPECT_TRUE(shows("IDS_SEND_LOG_FAIL_LOGOUT"));
    EXPECT_THAT(app.calls, ElementsAre("openSendLogWindow"));
}

TEST_F(SettingsViewTest, SevenQuickClicksOnTheTitleResetTheLoginOnce)
{
    Scheduler::shared().freeze();
    open(SettingsCategory::information);
    QLabel* const title = window->findChild<QScrollArea*>()->findChild<QLabel*>();
    ASSERT_EQ(title->text(), "About");
    const auto tap = [title](int times) {
        for (int count = 0; count < times; ++count) {
            Scheduler::shared().advance(799ms);
            QTest::mouseClick(title, Qt::LeftButton);
        }
    };
    tap(6);
    Scheduler::shared().advance(1ms);
    tap(6);
    EXPECT_THAT(app.calls, IsEmpty());
    tap(1);
    EXPECT_THAT(app.calls, ElementsAre("resetLoginData"));
    tap(7);
    EXPECT_EQ(app.calls.size(), 1);
}

TEST_F(SettingsViewTest, APageHearsAnswersOnlyWhileItIsShownAndEachOnce)
{
    NoticeViewModel notices;
    viewModel.noticeViewModel = &notices;
    const NoticeItem update{
        .uuid = "n-1", .date = QDateTime::currentDateTimeUtc(), .update = AppUpdate{"99.0"}};
    server.answer("GET", NoticeList::path, {.body = toJson(NoticeList{{update}})});
    listSessions(2);

    // The answers come only after the pages that asked for them have gone, all but the last.
    server.hold();
    open(SettingsCategory::basic);
    for (int round = 0; round < 3; ++round) {
        click("hybrid_setting_info");
        if (round < 2)
            click("hybrid_setting_general_default");
    }
    ASSERT_EVENTUALLY(server.requests(kSessions).size() == 3
                      && server.requests(NoticeList::path).size() == 1);
    EXPECT_EQ(alive<SessionList>(), 0);
    EXPECT_EQ(alive<InformationSettingsPage>(), 1);
    server.release();
    ASSERT_EVENTUALLY(shows("IDS_NOTICE_AVAILABLE"));
    EXPECT_EQ(textsOf(window.get()).count(localized("IDS_NOTICE_AVAILABLE")), 1);
    click("IDS_UPDATER_INFOBOX_TITLE2");
    EXPECT_THAT(app.calls, ElementsAre("openNoticeDetailWindow"));

    click("hybrid_setting_general_default");
    ASSERT_EVENTUALLY(button("VBAlreadyLoginCell_KickOut"));
    EXPECT_EQ(server.requests(kSessions).size(), 4);
    EXPECT_EQ(alive<SessionList>(), 1);
    EXPECT_EQ(alive<InformationSettingsPage>(), 0);
    const auto kickOuts = window->findChildren<QAbstractButton*>();
    EXPECT_EQ(std::ranges::count(kickOuts, localized("VBAlreadyLoginCell_KickOut"), &QAbstractButton::text),
              2);
}

TEST_F(SettingsViewTest, OffersAnUpdateOnlyIfItIsNewer)
{
    const auto announce = [this](const QString& version) {
        const NoticeItem notice{
            .uuid = "n-1", .date = QDateTime::currentDateTimeUtc(), .update = AppUpdate{.version = version}};
        server.answer("GET", NoticeList::path, {.body = toJson(NoticeList{{notice}})});
    };
    NoticeViewModel notices;
    viewModel.noticeViewModel = &notices;

    announce(Device::appVersion());
    open(SettingsCategory::information);
    ASSERT_EVENTUALLY(notices.highestUpdateNotice);
    EXPECT_TRUE(shows("notice_version"));
    EXPECT_FALSE(shows("IDS_UPDATER_INFOBOX_TITLE2"));

    announce("99.0");
    click("IDS_SETTINGS_MENU_FAQ");
    click("hybrid_setting_info");
    ASSERT_EVENTUALLY(shows("IDS_NOTICE_AVAILABLE"));
    click("IDS_UPDATER_INFOBOX_TITLE2");
    EXPECT_THAT(app.calls, ElementsAre("openNoticeDetailWindow"));
}

} // namespace
} // namespace vantorel::test
