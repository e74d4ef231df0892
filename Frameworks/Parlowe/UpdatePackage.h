#pragma once

#include "Parlowe/NoticeItem.h"
#include "Platform/system/Task.h"

#include <QTemporaryDir>

namespace vantorel {

enum class UpdaterErrorType { download, storage, verification };

class UpdaterError : public Error {
public:
    UpdaterError(UpdaterErrorType failure, const QString& description)
        : Error(description)
        , type(failure)
    {}

    UpdaterErrorType type;
};

/// A package that came over HTTPS and has the size and the hash that its notice promised. It lies in a
/// folder that is closed to other users, and is deleted with this object.
class UpdatePackage {
public:
    /// `onProgress` hears the number of bytes so far. Throws `UpdaterError`, and then leaves no file.
    static Task<UpdatePackage> download(AppUpdate update, std::function<void(qint64)> onProgress);

    /// Deletes every package, also what a crash left behind.
    static void discardAll();

    QString path() const;

private:
    UpdatePackage();

    QTemporaryDir m_folder;
};

} // namespace vantorel
