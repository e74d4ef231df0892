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
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <map>

namespace vantorel::Workspace {
namespace {

constexpr Duration kPageLifetime = 2min;
/// An opener that has not failed by then has found a program, and may run it until it ends.
constexpr Duration kOpenerPatience = 20s;
constexpr qsizetype kLongestReason = 300;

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

/// A web page is the user's to hear of; a file that its program failed to show, that program tells of.
void tellCannotOpen(const QUrl& address, const QString& reason)
{
    const bool isPage =
        address.isLocalFile() ? QFileInfo(address.toLocalFile()).path() == ForwardingPages::folder() : true;
    if (isPage)
        cannotOpenWebAddress().send(reason);
    else
        qWarning("Cannot open a file: %s", qPrintable(reason));
}

/// One address handed to the desktop's opener, whose answer is awaited for a while. The opener is never
/// ended: past that while, it may be the browser's own parent.
class Opening : public QObject {
public:
    Opening(const QString& opener, const QUrl& address)
        : m_address(address)
    {
        m_process.setProgram(opener);
        m_process.setArguments({address.toString(QUrl::FullyEncoded)});
        m_process.setStandardOutputFile(QProcess::nullDevice());
        connect(&m_process, &QProcess::readyReadStandardError, this, [this] {
            m_errors += m_process.readAllStandardError().left(kLongestReason - m_errors.size());
        });
        connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                fail(QFileInfo(m_process.program()).fileName() + " cannot be started");
                deleteLater();
            }
        });
        connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            if (status == QProcess::CrashExit)
                fail(QFileInfo(m_process.program()).fileName() + " crashed");
            else if (code != 0)
                fail(QString("%1 ended with status %2")
                         .arg(QFileInfo(m_process.program()).fileName())
                         .arg(code));
            deleteLater();
        });
        m_patience.start(kOpenerPatience, [this] { m_isWatched = false; });
        m_process.start(QIODevice::ReadOnly);
    }

private:
    void fail(QString reason)
    {
        if (!std::exchange(m_isWatched, false))
            return;
        // What the opener says names the address, which is the user's business, not the log's.
        QString said = QString::fromUtf8(m_errors).section('\n', 0, 0).trimmed();
        said.replace(m_address.toString(QUrl::FullyEncoded), "the address");
        said.removeIf([](QChar each) { return !each.isPrint(); });
        if (!said.isEmpty())
            reason += ": " + said;
        tellCannotOpen(m_address, reason);
    }

    QUrl m_address;
    QProcess m_process;
    QByteArray m_errors;
    Timer m_patience;
    bool m_isWatched = true;
};

/// Stands in for the toolkit's own hand-over, which starts the opener and never learns how it went.
class Opener : public QObject {
    Q_OBJECT
public:
    static constexpr std::array kSchemes{"http", "https", "file"};

public Q_SLOTS:
    void open(const QUrl& address)
    {
        const QString opener = QStandardPaths::findExecutable("xdg-open");
        if (opener.isEmpty())
            tellCannotOpen(address, "the desktop has no xdg-open");
        else
            new Opening(opener, address);
    }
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

void watchOpener()
{
    static Opener opener;
    for (const char* scheme : Opener::kSchemes)
        QDesktopServices::setUrlHandler(scheme, &opener, "open");
}

Subject<QString>& cannotOpenWebAddress()
{
    static Subject<QString> subject;
    return subject;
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

#include "Workspace.moc"
