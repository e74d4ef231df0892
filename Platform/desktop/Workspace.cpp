#include "Platform/desktop/Workspace.h"

#include "Platform/desktop/Bus.h"

#include <QClipboard>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>

namespace vantorel::Workspace {
namespace {

bool handOver(const QUrl& address)
{
    handedOver().send();
    return QDesktopServices::openUrl(address);
}

void openFolderAround(const QFileInfo& item)
{
    if (QFileInfo(item.absolutePath()).isDir())
        openFile(item.absolutePath());
}

} // namespace

bool openWebAddress(const QUrl& address)
{
    const bool isWeb = address.scheme() == "https" || address.scheme() == "http";
    if (!isWeb || !address.isValid() || address.host().isEmpty()) {
        qWarning("Refused to open an address that is not a web address");
        return false;
    }
    return handOver(address);
}

bool openFile(const QString& path)
{
    const QFileInfo item(path);
    return item.exists() && handOver(QUrl::fromLocalFile(item.absoluteFilePath()));
}

void reveal(const QString& path)
{
    if (path.isEmpty())
        return;
    const QFileInfo item(path);
    if (!item.exists())
        return openFolderAround(item);

    const BusObject fileManager{"org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                "org.freedesktop.FileManager1"};
    const QStringList items{QUrl::fromLocalFile(item.absoluteFilePath()).toString(QUrl::FullyEncoded)};
    const QDBusPendingCall call =
        QDBusConnection::sessionBus().asyncCall(fileManager.message("ShowItems", {items, QString()}));
    if (call.isError())
        return openFolderAround(item);

    handedOver().send();
    auto* pending = new QDBusPendingCallWatcher(call, qGuiApp);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, pending, [pending, item] {
        pending->deleteLater();
        if (pending->isError())
            openFolderAround(item);
    });
}

Subject<>& handedOver()
{
    static Subject<> subject;
    return subject;
}

void copyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace vantorel::Workspace
