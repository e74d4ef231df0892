#include "tests/support/UrlRecorder.h"

#include "tests/support/Testing.h"

#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>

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
    writeFile(opener, R"sh(#!/bin/sh
printf '%s\n' "$1" >> "${0%/*}/handed"
address=$1
case "$address" in file://*.html)
    forwarded=$(sed -n 's/.*http-equiv="refresh" content="0; url=\([^"]*\)".*/\1/p' "${address#file://}")
    [ -z "$forwarded" ] || address=$(printf '%s' "$forwarded" | sed 's/&amp;/\&/g') ;;
esac
printf '%s\n' "$address" >> "${0%/*}/opened"
)sh");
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

QStringList UrlRecorder::handedOver() const
{
    return QString::fromUtf8(readFile(m_folder.filePath("handed"))).split('\n', Qt::SkipEmptyParts);
}

void UrlRecorder::record(const QUrl& url)
{
    append("handed", url.toEncoded());
    static const QRegularExpression forwarding(R"re(http-equiv="refresh" content="0; url=([^"]*)")re");
    const auto match = url.isLocalFile() ? forwarding.match(QString::fromUtf8(readFile(url.toLocalFile())))
                                         : QRegularExpressionMatch();
    append("opened", match.hasMatch() ? match.captured(1).replace("&amp;", "&").toUtf8() : url.toEncoded());
}

void UrlRecorder::append(const QString& name, const QByteArray& line)
{
    QFile file(m_folder.filePath(name));
    if (file.open(QIODevice::Append))
        file.write(line + '\n');
}

} // namespace vantorel::test
