#include "settings/LogUpload.h"

#include "BusinessLogic/FileUtils.h"
#include "Common/Device.h"
#include "Logger/Logger.h"
#include "Networker/Networker.h"
#include "QXLogin/SSOLogin.h"
#include "support/CookieValue.h"

#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

namespace vantorel {
namespace {

QString serviceName()
{
    const auto& login = SSOLogin::shared().loginInfo.get();
    const auto region = login ? cookieValue("OBLEN_RE_LOC", login->cookieHeader()) : std::nullopt;
    return "kx-" + region.value_or("jp1");
}

} // namespace

Task<QString> uploadLogs()
{
    Logger::createStorageFolder();
    const auto cleanUp = qScopeGuard(&Logger::deleteStorageLogFolder);
    const QString path = co_await Logger::compressLogFile();

    const QDateTime now = QDateTime::currentDateTime();
    const QString datestr = QLocale::c().toString(now, u"yyyyMMdd");
    const QString stamp = QLocale::c().toString(now, u"yyyyMMddHHmmss");
    const QString fileId =
        QString("Mac_%1_%2_%3").arg(stamp, Device::deviceUUID(), QFileInfo(path).fileName());
    // Logs of a long day make an archive large enough to stall the windows while it is read.
    QByteArray fileData = co_await inBackground([path] { return FileUtils::getFileData(path); });
    co_return co_await Networker::shared().sendLog(serviceName(), datestr, fileId, path, std::move(fileData));
}

} // namespace vantorel
