#include "notices/NoticeViewModel.h"

#include "Common/CommonNotice.h"
#include "Common/Device.h"
#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "Parlowe/NoticeEnv.h"
#include "Parlowe/NoticeManager.h"
#include "Parlowe/UpdatePackage.h"
#include "Platform/system/Defaults.h"
#include "QXLogin/SSOLogin.h"
#include "notices/Installer.h"
#include "support/CompareVersion.h"
#include "toolkit/CookieHeaderString.h"
#include "toolkit/VantorelAlert.h"

#include <algorithm>

namespace vantorel {
namespace {

bool isNewer(const QString& version, const QString& other)
{
    return CompareVersion::compareVersion(version, other) == CompareVersion::Result::newer;
}

constexpr auto kUpdateInstalledKey = "updateInstalled";

QString readMarksKey()
{
    const auto& login = SSOLogin::shared().loginInfo.get();
    return login ? "notice_" + login->user.userID : "notice";
}

QJsonArray readMarks()
{
    return Defaults::standard().value(readMarksKey()).toArray();
}

QString messageFor(UpdaterErrorType failure)
{
    switch (failure) {
    case UpdaterErrorType::storage: return localized("update_failed_storage");
    case UpdaterErrorType::verification: return localized("update_failed_verification");
    case UpdaterErrorType::download: break;
    }
    return localized("update_failed_download");
}

} // namespace

NoticeViewModel::NoticeViewModel()
    // A notice may be meant for one user's company alone, so the list does not outlast the login.
    : m_login(SSOLogin::shared().loginInfo.changes().subscribe([this](const std::optional<LoginInfo>& login) {
        if (login)
            return;
        m_check.cancelAll();
        m_refresh.cancelAll();
        notices.set({});
    }))
{
    updateNoticeLanguage();
    NoticeEnv::shared().cookie = [] {
        const auto& login = SSOLogin::shared().loginInfo.get();
        return login ? cookieHeaderString(login->cookieText()) : QString();
    };
}

void NoticeViewModel::updateNoticeLanguage()
{
    NoticeEnv::shared().language = Device::currentLanguage();
}

void NoticeViewModel::rememberUpdateInstalled()
{
    Defaults::standard().set(kUpdateInstalledKey, true);
}

bool NoticeViewModel::takeUpdateInstalled()
{
    const bool isInstalled = Defaults::standard().boolean(kUpdateInstalledKey);
    Defaults::standard().remove(kUpdateInstalledKey);
    return isInstalled;
}

bool NoticeViewModel::offersUpdate(const NoticeItem& notice)
{
    return notice.update && isNewer(notice.appVersion(), Device::appVersion());
}

void NoticeViewModel::checkUpdateAndGeneralNotice(QList<NoticeItem> items)
{
    m_check.cancelAll();
    if (items.isEmpty()) {
        m_check.launch(fetchAndCheck());
        return;
    }
    adopt(std::move(items));
    announce();
}

void NoticeViewModel::getLastestNotice()
{
    if (m_refresh.isIdle())
        m_refresh.launch(fetchLatest());
}

Task<bool> NoticeViewModel::fetch()
{
    listState.set(ListState::loading);
    const auto items = co_await NoticeManager::shared().fetchNotices();
    if (items)
        adopt(*items);
    else
        listState.set(ListState::failed);
    co_return items.has_value();
}

Task<> NoticeViewModel::fetchAndCheck()
{
    if (co_await fetch()) {
        announce();
        co_return;
    }
    generalNoticeOutput.send(std::nullopt);
    updateNoticeOutput.send(std::nullopt, false);
}

Task<> NoticeViewModel::fetchLatest()
{
    if (co_await fetch() && highestUpdateNotice)
        getLastestNoticeOutput.send(*highestUpdateNotice);
}

void NoticeViewModel::adopt(QList<NoticeItem> items)
{
    highestUpdateNotice.reset();
    for (const NoticeItem& item : std::as_const(items)) {
        if (item.update
            && (!highestUpdateNotice || isNewer(item.appVersion(), highestUpdateNotice->appVersion())))
            highestUpdateNotice = item;
    }
    notices.set(std::move(items));
    listState.set(ListState::loaded);
}

void NoticeViewModel::announce()
{
    const QList<NoticeItem> items = notices.get();
    const auto general = std::ranges::find_if(items, [](const NoticeItem& item) { return !item.update; });
    const bool isNews = general != items.end() && !isRead(*general);

    const bool hasUpdate = highestUpdateNotice && offersUpdate(*highestUpdateNotice);
    // A forced release is not escaped because an optional one has come after it.
    const bool isForced = std::ranges::any_of(
        items, [](const NoticeItem& item) { return offersUpdate(item) && item.update->forced; });

    generalNoticeOutput.send(isNews ? std::optional(*general) : std::nullopt);
    updateNoticeOutput.send(hasUpdate ? highestUpdateNotice : std::nullopt, isForced);
}

bool NoticeViewModel::isRead(const NoticeItem& notice) const
{
    return readMarks().contains(notice.uuid);
}

void NoticeViewModel::markNoticeAsRead(const NoticeItem& notice)
{
    if (isRead(notice))
        return;
    Defaults::standard().set(readMarksKey(), readMarks() << notice.uuid);
    readMarksChanged.send();
}

void NoticeViewModel::update(const NoticeItem& notice)
{
    if (!offersUpdate(notice))
        return;
    openDownloadProgressWindow.send();
    if (m_update.isIdle())
        m_update.launch(runUpdate(notice));
}

Task<> NoticeViewModel::runUpdate(NoticeItem notice)
{
    const std::optional<QString> failure = co_await downloadAndInstall(*notice.update);
    closeDownloadProgressWindow.send();
    progress.set({});
    if (!failure) {
        rememberUpdateInstalled();
        updateDidInstall.send();
        co_return;
    }

    co_await VantorelAlert::ask(localized("update_failed_title"), *failure);
    if (CommonNotice::isForceUpdate().get())
        updateNoticeOutput.send(highestUpdateNotice.value_or(notice), true);
}

Task<std::optional<QString>> NoticeViewModel::downloadAndInstall(AppUpdate update)
{
    Logger::info(LogCategory::update, "Updating to version " + update.version);
    try {
        const UpdatePackage package =
            co_await UpdatePackage::download(update, [this, size = update.size](qint64 received) {
                progress.set({.percent = static_cast<int>(received * 100 / size)});
            });
        progress.set({.step = UpdaterProcessType::installing, .percent = 100});
        if (co_await Installer::installPackage(package.path()))
            co_return std::nullopt;
        co_return localized("update_failed_install");
    } catch (const UpdaterError& error) {
        Logger::error(LogCategory::update, "Failed to download the update: " + describe(error));
        co_return messageFor(error.type);
    }
}

} // namespace vantorel
