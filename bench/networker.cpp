#include "Networker/Networker.h"

#include "bench/Figure.h"
#include "bench/Process.h"
#include "tests/networker/Samples.h"
#include "tests/support/TestServer.h"
#include "tests/support/Testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <sys/resource.h>

namespace {

using namespace vantorel;
using namespace vantorel::bench;

constexpr qint64 kMebibyte = 1 << 20;
constexpr qint64 kMebibytes = 1024;

void measureDecoding()
{
    const QByteArray file = jsonText(parseJson(test::samples::file));
    const QByteArray page = test::samples::page("files", QByteArrayList(2000, file).join(','));
    const double ratio = median(21, [&] {
        return milliseconds([&] { fromJson<FileListResponse>(page); })
               / milliseconds([&] { parseJson(page); });
    });
    report("decode_page_ratio", ratio, "x");
}

double peakMebibytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// Anonymous memory that the first requests of a process leave taken: the TLS library's state, the client's,
/// and what both keep for the next request. The loopback server's share is in it too, the same for any
/// client.
void measureRequests()
{
    test::TestServer server;
    server.answer("GET", "/small", {.body = "x"});
    const auto anonymous = [] { return procFigure("/proc/self/status", "\nRssAnon"); };
    const qint64 before = anonymous();
    for (int request = 0; request < 20; ++request)
        test::run(HttpSession{.extraCa = server.caFile()}.send({.url = QUrl(server.url("/small"))}));
    test::settle();
    report("requests_memory", static_cast<double>(anonymous() - before) / 1024, "MiB");
}

Task<> download(QString url, QString path)
{
    auto stream = Networker::shared().download(url, [&](const HttpResponse&) { return DownloadPlace{path}; });
    while (const auto event = co_await stream.next())
        event->get();
}

void measureDownload()
{
    test::TestServer server;
    server.answer("GET", "/small", {.body = "x"});
    server.answer("GET", "/large", {.body = QByteArray(kMebibyte, 'x'), .copies = kMebibytes});
    const QString path = QDir::home().filePath("download");
    const auto timed = [&](const std::function<void()>& fetch) {
        const double elapsed = milliseconds(fetch);
        if (QFileInfo(path).size() != kMebibytes * kMebibyte)
            throw Error("The download is not complete");
        QFile::remove(path);
        return elapsed;
    };

    // The first request loads the TLS library, which is not what a download costs.
    test::run(download(server.url("/small"), path + ".small"));
    const double before = peakMebibytes();
    const double ratio = median(3, [&] {
        const QStringList curl{"--silent",      "--noproxy", "*",  "--cacert",
                               server.caFile(), "--output",  path, server.url("/large")};
        return timed([&] { QProcess::execute("curl", curl); })
               / timed([&] { test::run(download(server.url("/large"), path)); });
    });
    report("download_ratio", ratio, "x");
    report("download_rss_growth", peakMebibytes() - before, "MiB");
}

} // namespace

int main(int argc, char** argv)
{
    const test::ScratchHome home;
    const QCoreApplication application(argc, argv);
    // Before any request has loaded the TLS library.
    measureRequests();
    // Before the rest, because it reads the peak of the memory in use.
    measureDownload();
    measureDecoding();
}
