#include "Common/Device.h"
#include "Sandbox/base/Files.h"
#include "Sandbox/service/Service.h"

#include <QCryptographicHash>
#include <QVersionNumber>

namespace vantorel::sandbox {
namespace {

constexpr qint64 kMostDevices = 200;

qint64 number(const QString& text, qint64 highest)
{
    bool isNumber = false;
    const qint64 value = text.toLongLong(&isNumber);
    if (!isNumber || value < 0 || value > highest)
        throw Error(QString("\"%1\" is not a number from 0 to %2").arg(text, QString::number(highest)));
    return value;
}

/// "bare" leaves the detail out, and "unexplained" gives one without a reason.
std::optional<MqttMessageDetail> kickOutDetail(const QString& name)
{
    using enum KickoutReason;
    static const QHash<QString, KickoutReason> reasons{{"permission", permissionChanged},
                                                       {"account", accountChanged},
                                                       {"password", passwordChanged},
                                                       {"other", other}};
    if (name == "bare")
        return std::nullopt;
    if (name == "unexplained")
        return MqttMessageDetail{};
    return MqttMessageDetail{.kickoutReason = reasons.value(name, byUser)};
}

NoticeItem newNotice(const QString& title, const QString& body)
{
    return {randomToken(), title, body, QDateTime::currentDateTimeUtc()};
}

} // namespace

Task<QString> Service::carryOut(QString verb, QStringList arguments)
{
    if (verb == "sessions")
        co_return describeSessions();

    const Account account = currentAccount();
    const QString first = arguments.value(0);
    const QHash<QString, std::function<void()>> actions{
        {"push", [&] { pushItemChange(first, arguments.value(1, "Launch plan")); }},
        {"push-raw", [&] { m_broker.publish(arguments.value(1, account.userKey), first.toUtf8()); }},
        {"auto-login", [&] { setAutoLogin(first); }},
        {"service-function", [&] { m_conditions.answersServiceFunction = first == "on"; }},
        {"kick-out", [&] { pushKickOut(m_sessions.end(thisComputer()).first(), kickOutDetail(first)); }},
        {"expire", [&] { m_sessions.expire(thisComputer()); }},
        {"revoke", [&] { m_sessions.end(thisComputer()); }},
        {"restrict", [&] { m_conditions.restrictedUsers << account.userId; }},
        {"deny", [&] { m_conditions.deniedUsers << account.userId; }},
        {"unrestrict",
         [&] {
             m_conditions.restrictedUsers.clear();
             m_conditions.deniedUsers.clear();
         }},
        {"devices", [&] { setOtherDevices(number(first, kMostDevices)); }},
        {"conflict", [&] { saveRivalVersion(first); }},
        {"fail-uploads", [&] { m_conditions.refusesUploads = first == "on"; }},
        {"slow-uploads", [&] { m_conditions.uploadDelay = number(first, Duration(1h).count()); }},
        {"banner", [&] { publishBanner(first); }},
        {"notice", [&] { publishNotice(arguments.value(0, "Scheduled maintenance this Saturday")); }},
        {"update", [&] { offerUpdate(first, arguments.value(1, "intact")); }},
        {"fail", [&] { setFailing(first, arguments[1] == "on"); }},
        {"hold", [&] { m_held.insert(first, m_held.value(first)); }},
        {"release",
         [&] {
             std::ranges::for_each(first.isEmpty() ? m_held.keys() : arguments,
                                   std::bind_front(&Service::release, this));
         }},
    };
    actions.value(verb)();
    saveConditions();
    co_return {};
}

Account Service::currentAccount() const
{
    return m_manifest.account(m_conditions.currentUser).value_or(m_manifest.accounts.first());
}

Sessions::Filter Service::thisComputer() const
{
    auto filter = [userId = currentAccount().userId](const Session& session) {
        return session.account.userId == userId && !session.otherAddress;
    };
    if (std::ranges::none_of(m_sessions.all(), filter))
        throw Error("Nobody is signed in on this computer");
    return filter;
}

QString Service::describeSessions() const
{
    QStringList lines;
    for (const Session& session : m_sessions.all()) {
        lines << QString("%1 %2 %3 %4")
                     .arg(session.account.userId, session.clientKey, session.address(),
                          session.isExpired ? "expired" : "live");
    }
    return lines.join('\n');
}

void Service::setOtherDevices(qint64 count)
{
    const Account account = currentAccount();
    m_sessions.end([&](const Session& session) {
        return session.account.userId == account.userId && session.otherAddress;
    });
    for (qint64 device = 1; device <= count; ++device)
        m_sessions.open(account, randomToken(), QString("203.0.113.%1").arg(10 + device));
}

void Service::pushItemChange(const QString& kind, const QString& name)
{
    static const QHash<QString, DetailAction> details{{"share", DetailAction::invite},
                                                      {"lock", DetailAction::lock},
                                                      {"unlock", DetailAction::unlock},
                                                      {"permission", DetailAction::changePermission}};
    const Account account = currentAccount();
    const QStringList item{kSharedFolders + name};
    const SyncMessage message{.action = kind == "group" ? MqttMessageActionType::publicGroupUpdate
                                                        : MqttMessageActionType::updateShareFolder,
                              .ownerId = account.userKey,
                              .itemIds = item,
                              .targetUserIds = QStringList{account.userKey},
                              .paths = item,
                              .detail = details.contains(kind)
                                            ? std::optional(MqttMessageDetail{.actionName = details[kind]})
                                            : std::nullopt};
    m_broker.publish(kind == "folder-update" ? sharedFolderTopic(account.userId) : account.userKey,
                     toJson(message));
}

void Service::pushKickOut(const Session& session, std::optional<MqttMessageDetail> detail)
{
    push(session.account, {.action = MqttMessageActionType::kickout,
                           .clientKey = session.clientKey,
                           .detail = std::move(detail)});
}

void Service::push(const Account& account, SyncMessage message)
{
    message.ownerId = account.userKey;
    m_broker.publish(account.userKey, toJson(message));
}

void Service::setAutoLogin(const QString& setting)
{
    push(currentAccount(),
         {.action = MqttMessageActionType::autoLogin, .detail = MqttMessageDetail{.autologin = setting}});
    m_conditions.allowsAutoLogin = setting == "on";
}

void Service::saveRivalVersion(const QString& path)
{
    driveOf(currentAccount())
        .store(Storage::idOfPath(path), "Saved on another device.\n", QDateTime::currentDateTimeUtc());
    push(currentAccount(), {.action = MqttMessageActionType::updateFile, .itemIds = QStringList{'/' + path}});
}

void Service::publishBanner(const QString& kind)
{
    m_conditions.banner = kind;
    ++m_conditions.bannerRevision;
}

void Service::publishNotice(const QString& title)
{
    m_conditions.notices.prepend(
        newNotice(title, "The service will be unavailable on Saturday from 02:00 to 04:00.\n\n"
                         "You can go on working with the files on this computer. Your changes "
                         "will be uploaded afterwards."));
}

void Service::offerUpdate(const QString& kind, const QString& package)
{
    m_conditions.notices.removeIf([](const NoticeItem& notice) { return notice.update.has_value(); });
    m_conditions.package = package;
    if (kind == "none")
        return;

    const QVersionNumber current = QVersionNumber::fromString(Device::appVersion());
    const QString version = QVersionNumber(current.majorVersion(), current.minorVersion() + 1, 0).toString();
    const QByteArray content = packageContent();
    NoticeItem notice = newNotice("Vantorel " + version + " is available",
                                  "This version syncs large folders faster and starts sooner.");
    notice.update =
        AppUpdate{version, kind == "forced", "/packages/vantorel_" + version + ".deb", content.size(),
                  QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()};
    m_conditions.notices.prepend(notice);
}

void Service::setFailing(const QString& pattern, bool isFailing)
{
    m_conditions.failingPaths.removeAll(pattern);
    if (isFailing)
        m_conditions.failingPaths << pattern;
}

void Service::release(const QString& pattern)
{
    for (const Deferred<>& answer : m_held.take(pattern))
        answer.resolve();
}

} // namespace vantorel::sandbox
