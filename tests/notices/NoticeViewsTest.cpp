#include "Common/Localization.h"
#include "notices/NoticeDetailView.h"
#include "notices/NoticeListView.h"
#include "notices/OnboardingView.h"
#include "tests/notices/NoticeFixture.h"
#include "tests/support/Accessible.h"
#include "tests/support/Widgets.h"

#include <QPlainTextEdit>

namespace vantorel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

using NoticeViews = NoticeFixture;

TEST_F(NoticeViews, TheListLoadsRetriesOpensANoticeAndFollowsItsReadMark)
{
    NoticeListView view(viewModel);
    view.show();
    EXPECT_THAT(textsOf(&view), Contains(localized("notice_loading")));
    ASSERT_EVENTUALLY(textsOf(&view).contains(localized("notice_load_failed")));

    serve({});
    click(&view, "Try again");
    ASSERT_EVENTUALLY(textsOf(&view).contains(localized("notice_empty")));

    serve({general("a"), general("b")});
    viewModel.getLastestNotice();
    ASSERT_EVENTUALLY(findButton(&view, "Title of b"));
    click(&view, "Title of b");
    EXPECT_THAT(take(1), ElementsAre("detail b"));

    viewModel.markNoticeAsRead(general("b"));
    EXPECT_EQ(findButton(&view, "Title of a")->accessibleDescription(), "Unread");
    EXPECT_EQ(findButton(&view, "Title of b")->accessibleDescription(), "");
}

TEST_F(NoticeViews, AListOfThousandsShowsOnlyItsNewestHundreds)
{
    QList<NoticeItem> notices;
    for (int index = 0; index < 3000; ++index)
        notices.append(general(QString::number(index), 4000 - index));
    serve(notices);
    NoticeListView view(viewModel);
    view.show();
    ASSERT_EVENTUALLY(findButton(&view, "Title of 0"));
    EXPECT_TRUE(findButton(&view, "Title of 499"));
    EXPECT_FALSE(findButton(&view, "Title of 500"));
    EXPECT_LT(view.findChildren<QAbstractButton*>().size(), 510);
}

TEST_F(NoticeViews, TheDetailIsPlainTextAndOffersOnlyANewerVersion)
{
    NoticeItem notice = general("a");
    notice.title = QString(4000, 'W');
    notice.body = "<h1>Hello</h1>\n<img src='https://example.org/'>";
    for (const NoticeItem& each : {notice, release("0.9")}) {
        NoticeDetailView view(viewModel, each);
        view.resize(500, 500);
        view.show();
        EXPECT_EQ(view.size(), QSize(500, 500));
        EXPECT_EQ(view.findChild<QPlainTextEdit*>()->toPlainText(), each.body);
        EXPECT_FALSE(findButton(&view, "Update now"));
    }

    NoticeDetailView view(viewModel, release("90"));
    view.show();
    click(&view, "Update now");
    EXPECT_EQ(sent.value(0), "open");
    EXPECT_FALSE(view.isVisible());
}

TEST(Onboarding, TurnsItsPagesAndClosesAfterTheLast)
{
    OnboardingView view;
    view.show();
    EXPECT_FALSE(findButton(&view, "Back"));
    click(&view, "Next");
    EXPECT_THAT(textsOf(&view), Contains(localized("onboarding_tray_title")));
    click(&view, "Back");
    EXPECT_THAT(textsOf(&view), Contains(localized("onboarding_folder_title")));
    click(&view, "Next");
    EXPECT_TRUE(view.isVisible());
    click(&view, "Get started");
    EXPECT_FALSE(view.isVisible());
}

TEST_F(NoticeViews, WhatTheListShowsInPlaceOfNoticesIsSaidOnceAsItComes)
{
    Hearing hearing;
    NoticeListView view(viewModel);
    view.show();
    ASSERT_EVENTUALLY(textsOf(&view).contains(localized("notice_load_failed")));
    serve({});
    click(&view, "Try again");
    ASSERT_EVENTUALLY(textsOf(&view).contains(localized("notice_empty")));
    // What the window opened with is read with the window.
    EXPECT_THAT(hearing.announcements(), ElementsAre(localized("notice_load_failed"),
                                                     localized("notice_loading"), localized("notice_empty")));
}

TEST_F(NoticeViews, AScreenReaderFindsEachControlByNameAndEachTitleAsAHeading)
{
    NoticeListView list(viewModel);
    serve({general("a"), release("90")});
    list.show();
    ASSERT_EVENTUALLY(findButton(&list, "Title of a"));
    EXPECT_THAT(accessibilityFaults(&list), testing::IsEmpty());

    NoticeDetailView detail(viewModel, release("90"));
    detail.show();
    EXPECT_THAT(accessibilityFaults(&detail), testing::IsEmpty());
    EXPECT_THAT(namesOf(&detail, QAccessible::Heading), ElementsAre("Title of 90"));
}

TEST(Onboarding, SaysHowToOpenTheTrayWindowWithoutAMouse)
{
    OnboardingView view;
    view.show();
    EXPECT_THAT(namesOf(&view, QAccessible::Heading), ElementsAre(localized("onboarding_folder_title")));
    EXPECT_THAT(accessibilityFaults(&view), testing::IsEmpty());
    click(&view, "Next");
    EXPECT_THAT(namesOf(&view, QAccessible::Heading), ElementsAre(localized("onboarding_tray_title")));
    EXPECT_THAT(textsOf(&view), Contains(localized("onboarding_tray_keyboard")));
}

} // namespace
} // namespace vantorel::test
