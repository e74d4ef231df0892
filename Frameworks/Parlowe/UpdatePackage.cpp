#include "Parlowe/UpdatePackage.h"

#include "Parlowe/NoticeEnv.h"
#include "Platform/system/Folders.h"

#include <QCryptographicHash>
#include <QDir>

namespace vantorel {
namespace {

QString packagesFolder()
{
    return Folders::cache() + "/updates";
}

UpdaterErrorType typeOf(const HttpError& error)
{
    switch (error.kind) {
    case HttpError::Kind::file: return UpdaterErrorType::storage;
    case HttpError::Kind::tooLarge: return UpdaterErrorType::verification;
    default: return UpdaterErrorType::download;
    }
}

Task<> fetch(AppUpdate update, QString path, std::function<void(qint64)> onProgress)
{
    const HttpRequest request = NoticeEnv::shared().request(QUrl(update.url));
    if (request.url.scheme() != "https" || update.size <= 0)
        throw UpdaterError(UpdaterErrorType::verification, "The notice names no https address, or no size");

    HttpResponse response;
    try {
        response = co_await NoticeEnv::session().download(
            request, [&](const HttpResponse&) { return DownloadPlace{.path = path, .maxSize = update.size}; },
            [&](const HttpProgress& progress) { onProgress(progress.completedUnitCount); });
    } catch (const HttpError& error) {
        throw UpdaterError(typeOf(error), describe(error));
    }
    if (!response.isSuccess())
        throw UpdaterError(UpdaterErrorType::download,
                           QString("The host answered %1").arg(response.statusCode));
}

/// Reads the file back, so that what is checked is what will be installed.
bool matches(const QString& path, const AppUpdate& update)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QFile::ReadOnly) && file.size() == update.size && hash.addData(&file)
           && hash.result().toHex() == update.sha256.toLatin1().toLower();
}

} // namespace

UpdatePackage::UpdatePackage()
    : m_folder(Folders::makePrivate(packagesFolder()) + "/XXXXXX")
{
    if (!m_folder.isValid())
        throw UpdaterError(UpdaterErrorType::storage, m_folder.errorString());
}

Task<UpdatePackage> UpdatePackage::download(AppUpdate update, std::function<void(qint64)> onProgress)
{
    discardAll();
    UpdatePackage package;
    co_await fetch(update, package.path(), std::move(onProgress));
    if (!co_await inBackground([path = package.path(), update] { return matches(path, update); }))
        throw UpdaterError(UpdaterErrorType::verification,
                           "The package is not the one that the notice names");
    co_return std::move(package);
}

void UpdatePackage::discardAll()
{
    QDir(packagesFolder()).removeRecursively();
}

QString UpdatePackage::path() const
{
    // The name is ours: nothing that a server says ends up in the installer's arguments.
    return m_folder.filePath("vantorel.deb");
}

} // namespace vantorel
