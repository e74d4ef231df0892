#include "Platform/desktop/Workspace.h"

#include "Platform/desktop/Bus.h"
#include "Platform/system/Folders.h"
#include "Platform/system/Scheduler.h"

#include <QClipboard>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryFile>

#include <map>

namespace vantorel::Workspace {
namespace {

constexpr Duration kPageLifetime = 2min;

bool handOver(const QUrl& address)
{
    handedOver().send();
    return QDesktopServices::openUrl(address);
}

bool isWebAddress(const QUrl& address)
{
    const bool isWeb = address.scheme() == "https" || address.scheme() == "http";
    return isWeb && address.isValid() && !address.host().isEmpty();
}

/// The pages that send the browser on, each with the moment when it goes.
class ForwardingPages {
public:
    /// Never destroyed, so that its timer never outlives the clock.
    static ForwardingPages& shared()
    {
        static auto* const pages = new ForwardingPages;
        return *pages;
    }

    static QString folder() { return Folders::runtime() + "/pages"; }

    /// The file of a new page, or nothing if it cannot be made where only this user can read it.
    std::optional<QString> make(const QUrl& address)
    {
        const QString folder = ForwardingPages::folder();
        if (!Folders::isPrivateFolder(folder))
            return std::nullopt;
        removeUnknownIn(folder);

        // Made for this user alone, and never through a name that someone else has put there.
        QTemporaryFile page(folder + "/XXXXXXXXXXXX.html");
        page.setAutoRemove(false);
        if (!page.open())
            return std::nullopt;
        const QByteArray content = forwardingTo(address);
        if (page.write(content) != content.size() || !page.flush()) {
            page.remove();
            return std::nullopt;
        }
        m_pages.insert({Scheduler::shared().now() + kPageLifetime, page.fileName()});
        m_sweep.start(kPageLifetime, [this] { sweep(); });
        return page.fileName();
    }

    void removeAll()
    {
        m_pages.clear();
        m_sweep.stop();
        removeUnknownIn(folder());
    }

private:
    /// Percent-encoded, an address holds no quote, angle bracket or backslash, so only "&" needs a word.
    static QByteArray forwardingTo(const QUrl& address)
    {
        const QByteArray encoded = address.toEncoded();
        return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
               "<meta name=\"referrer\" content=\"no-referrer\">\n"
               "<meta http-equiv=\"refresh\" content=\"0; url="
               + QByteArray(encoded).replace("&", "&amp;") + "\">\n<script>location.replace(\"" + encoded
               + "\")</script>\n</head></html>\n";
    }

    /// What an earlier run of the program left behind.
    void removeUnknownIn(const QString& folder)
    {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            const bool isKnown = std::ranges::any_of(
                m_pages, [&](const auto& page) { return page.second == file.absoluteFilePath(); });
            if (!isKnown)
                QFile::remove(file.absoluteFilePath());
        }
    }

    void sweep()
    {
        while (!m_pages.empty() && m_pages.begin()->first <= Scheduler::shared().now()) {
            QFile::remove(m_pages.begin()->second);
            m_pages.erase(m_pages.begin());
        }
        if (!m_pages.empty())
            m_sweep.start(m_pages.begin()->first - Scheduler::shared().now(), [this] { sweep(); });
    }

    std::multimap<Duration, QString> m_pages;
    Timer m_sweep;
};

void openFolderAround(const QFileInfo& item)
{
    if (QFileInfo(item.absolutePath()).isDir())
        openFile(item.absolutePath());
}

} // namespace

bool openWebAddress(const QUrl& address)
{
    if (!isWebAddress(address)) {
        qWarning("Refused to open an address that is not a web address");
        return false;
    }
    return handOver(address);
}

bool openPrivateWebAddress(const QUrl& address)
{
    if (!isWebAddress(address)) {
        qWarning("Refused to open an address that is not a web address");
        return false;
    }
    const auto page = ForwardingPages::shared().make(address);
    if (!page)
        qWarning("Cannot make a page in the private runtime folder to open an address from");
    return page && handOver(QUrl::fromLocalFile(*page));
}

void removeForwardingPages()
{
    ForwardingPages::shared().removeAll();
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
