#include "tests/support/UrlRecorder.h"

#include "tests/support/Testing.h"

#include <QDesktopServices>
#include <QFile>

namespace vantorel::test {
namespace {

// With two that must never be opened, so that a test would see it.
constexpr std::array kSchemes{"http", "https", "file", "ftp", "javascript"};

} // namespace

UrlRecorder::UrlRecorder()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "record");

    const QString opener = m_folder.filePath("xdg-open");
    writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"${0%/*}/opened\"\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", m_folder.path().toUtf8() + ':' + m_searchPath);
}

UrlRecorder::~UrlRecorder()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
    qputenv("PATH", m_searchPath);
}

QStringList UrlRecorder::opened() const
{
    return QString::fromUtf8(readFile(m_folder.filePath("opened"))).split('\n', Qt::SkipEmptyParts);
}

void UrlRecorder::record(const QUrl& url)
{
    QFile file(m_folder.filePath("opened"));
    if (file.open(QIODevice::Append))
        file.write(url.toEncoded() + '\n');
}

} // namespace vantorel::test
