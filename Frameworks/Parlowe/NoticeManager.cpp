#include "Parlowe/NoticeManager.h"

#include "Common/Device.h"
#include "Logger/Logger.h"
#include "Parlowe/NoticeEnv.h"
#include "Parlowe/UpdatePackage.h"

#include <QUrlQuery>

#include <algorithm>

namespace vantorel {
namespace {

/// No honest service has nearly so many. The list shows each as a row of its own, and one of hundreds of
/// thousands would take a gigabyte and seconds to open.
constexpr qsizetype kKeptNotices = 500;

Task<QList<NoticeItem>> requestNotices()
{
    QUrl location(NoticeList::path);
    location.setQuery(
        QUrlQuery{{"language", NoticeEnv::shared().language}, {"version", Device::appVersion()}});
    const HttpResponse response = co_await NoticeEnv::session().send(NoticeEnv::shared().request(location));
    if (!response.isSuccess())
        throw Error(QString("The notice host answered %1").arg(response.statusCode));

    QList<NoticeItem> notices = fromJson<NoticeList>(response.data).notices;
    std::ranges::sort(notices, std::greater{}, &NoticeItem::date);
    if (notices.size() > kKeptNotices) {
        Logger::warn(LogCategory::notice,
                     QString("Keeping the newest %1 of %2 notices").arg(kKeptNotices).arg(notices.size()));
        notices.resize(kKeptNotices);
        notices.squeeze();
    }
    co_return notices;
}

} // namespace

NoticeManager& NoticeManager::shared()
{
    static NoticeManager manager;
    return manager;
}

Task<std::optional<QList<NoticeItem>>> NoticeManager::fetchNotices()
{
    m_needsFetch = false;
    try {
        co_return co_await requestNotices();
    } catch (const Error& error) {
        Logger::error(LogCategory::notice, "Failed to fetch the notices: " + describe(error));
    }
    m_needsFetch = true;
    co_return std::nullopt;
}

void NoticeManager::clientAppDidLogin(NoticeCallback noticeCallback)
{
    if (m_needsFetch)
        m_tasks.launch(deliverNotices(std::move(noticeCallback)));
}

Task<> NoticeManager::deliverNotices(NoticeCallback noticeCallback)
{
    if (const auto notices = co_await fetchNotices(); notices && !notices->isEmpty())
        noticeCallback(*notices);
}

void NoticeManager::clientAppWillTerminate()
{
    m_tasks.cancelAll();
    UpdatePackage::discardAll();
}

} // namespace vantorel
