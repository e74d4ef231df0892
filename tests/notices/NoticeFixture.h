#pragma once

#include "QXLogin/SSOLogin.h"
#include "notices/NoticeViewModel.h"
#include "tests/support/TestServer.h"
#include "tests/support/Testing.h"

namespace vantorel::test {

inline NoticeItem general(const QString& uuid, int day = 1)
{
    return {uuid, "Title of " + uuid, "Body of " + uuid, QDateTime::fromSecsSinceEpoch(day * 86'400)};
}

inline NoticeItem release(const QString& version, bool forced = false)
{
    NoticeItem notice = general(version);
    notice.update = AppUpdate{.version = version, .forced = forced, .url = "/package", .size = 1};
    return notice;
}

inline void signIn(const QString& user)
{
    SSOLogin::shared().loginInfo.set(LoginInfo{.user = {.userID = user}, .cookies = {"a=1; Path=/", "b=2"}});
}

/// A view model before a notice host, with what it has sent written down in order.
struct NoticeFixture : testing::Test {
    NoticeFixture()
    {
        const auto name = [](const std::optional<NoticeItem>& notice) {
            return notice ? notice->uuid : "none";
        };
        viewModel.generalNoticeOutput.subscribe(
            &context, [=, this](const auto& notice) { sent << "general " + name(notice); });
        viewModel.updateNoticeOutput.subscribe(&context, [=, this](const auto& notice, bool isForced) {
            sent << (isForced ? "forced " : "update ") + name(notice);
        });
        viewModel.getLastestNoticeOutput.subscribe(
            &context, [this](const auto& notice) { sent << "latest " + notice.uuid; });
        viewModel.openNoticeDetailWindow.subscribe(
            &context, [this](const auto& notice) { sent << "detail " + notice.uuid; });
        viewModel.openDownloadProgressWindow.subscribe(&context, [this] { sent << "open"; });
        viewModel.closeDownloadProgressWindow.subscribe(&context, [this] { sent << "close"; });
        viewModel.updateDidInstall.subscribe(&context, [this] { sent << "installed"; });
    }

    void serve(const QList<NoticeItem>& notices)
    {
        server.answer("GET", NoticeList::path, {.body = toJson(NoticeList{notices})});
    }

    /// Waits until `count` things have been sent, and hands them over.
    QStringList take(qsizetype count)
    {
        EXPECT_TRUE(waitFor([&] { return sent.size() >= count; }));
        settle();
        return std::exchange(sent, {});
    }

    TestServer server;
    QStringList sent;
    QObject context;
    NoticeViewModel viewModel;
};

} // namespace vantorel::test
