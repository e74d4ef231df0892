#include "Common/DriveWebLink.h"

#include "Common/Deployment.h"

#include <QUrl>

#include <array>

namespace vantorel::DriveWebLink {
namespace {

using Query = QList<std::pair<QString, QString>>;

constexpr std::array kItemPages{"item", "invitation", "shared-with-me", "shared-by-me"};

QString address(const QString& host, const QString& path, const Query& query = {})
{
    QString text = "https://" + host + path;
    QChar separator = '?';
    for (const auto& [key, value] : query)
        text += std::exchange(separator, '&') + key + '=' + QUrl::toPercentEncoding(value);
    return text;
}

QString itemsPage(const QString& prefix, const QString& page, const QStringList& itemIds, Query query = {})
{
    for (const QString& id : itemIds)
        query.emplace_back("id", id);
    return address(prefix + Deployment::current().web, "/drive/web/" + page, query);
}

Query location(qint64 resourceLocation)
{
    return {{"resourceLocation", QString::number(resourceLocation)}};
}

} // namespace

QString webLink(Kind kind, const QString& prefix, const QString& itemId, qint64 resourceLocation)
{
    return itemsPage(prefix, kItemPages.at(qToUnderlying(kind)), {itemId}, location(resourceLocation));
}

QString action(const QString& prefix, const QString& name, const QString& itemId, qint64 resourceLocation)
{
    return itemsPage(prefix, "action/" + name, {itemId}, location(resourceLocation));
}

QString sendEmail(const QString& prefix, const QStringList& itemIds)
{
    return itemsPage(prefix, "action/sendEmail", itemIds);
}

QString fileLockInfo(const QString& prefix, const QStringList& itemIds, qint64 resourceLocation)
{
    return itemsPage(prefix, "action/fileLockInfo", itemIds, location(resourceLocation));
}

QString help(const QString& prefix, const QString& language)
{
    return address(prefix + Deployment::current().help, "/help", {{"lang", language}});
}

QString contactUs(bool isAdministrator, const QString& language)
{
    return address(Deployment::current().help, "/help/contact",
                   {{"role", isAdministrator ? "administrator" : "member"}, {"lang", language}});
}

QString useGuide(const QString& articlePath)
{
    return address(Deployment::current().help, "/ja/use-guides/drive/explorer/" + articlePath);
}

QString extensionGuide()
{
    return address(Deployment::current().help, "/help/sync-extension");
}

} // namespace vantorel::DriveWebLink
