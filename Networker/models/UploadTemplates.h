#pragma once

#include "Common/ServiceEnums.h"

#include <functional>

// How the sync engine describes work that it has yet to send.

namespace vantorel {

/// What the check before an upload needs to know about a local file.
struct FileUploadCheckTemplate {
    QString localId;
    QString parentLocalId;
    QString filename;
    qint64 fileSize = 0;
    QString modifiedTime;

    bool operator==(const FileUploadCheckTemplate&) const = default;
};

/// Whatever holds those facts in a field, or works them out in a function.
template <class T>
concept CheckableTemplate = requires(const T& request) {
    { std::invoke(&T::fileCheckTemplate, request) } -> std::convertible_to<FileUploadCheckTemplate>;
};

/// Everything that is needed to create an item.
template <class T>
concept ItemTemplate = CheckableTemplate<T> && requires(const T& item) {
    { item.localId() } -> std::same_as<QString>;
    { item.parentLocalId() } -> std::same_as<QString>;
    { item.filename() } -> std::same_as<QString>;
    { item.fileSize() } -> std::same_as<qint64>;
    { item.modifiedTime() } -> std::same_as<QString>;
    { item.fileType } -> std::convertible_to<Extensible<FileType>>;
    { item.data } -> std::convertible_to<std::optional<QByteArray>>;
    { item.creationDate } -> std::convertible_to<std::optional<qint64>>;
    { item.contentModificationDate } -> std::convertible_to<std::optional<qint64>>;
    { item.lastUsedDate } -> std::convertible_to<std::optional<qint64>>;
};

struct FileUploadRequestModel {
    QString localId;
    QString parentLocalId;
    QString filename;
    qint64 fileSize = 0;
    QString modifiedTime;
    QByteArray data;

    FileUploadCheckTemplate fileCheckTemplate() const
    {
        return {localId, parentLocalId, filename, fileSize, modifiedTime};
    }
};
static_assert(CheckableTemplate<FileUploadRequestModel>);

struct FileCreateRequestTemplate {
    FileUploadCheckTemplate fileCheckTemplate;
    Extensible<FileType> fileType;
    std::optional<qint64> creationDate;
    std::optional<qint64> contentModificationDate;
    std::optional<qint64> lastUsedDate;
    std::optional<QByteArray> data;

    QString localId() const { return fileCheckTemplate.localId; }
    QString parentLocalId() const { return fileCheckTemplate.parentLocalId; }
    QString filename() const { return fileCheckTemplate.filename; }
    qint64 fileSize() const { return fileCheckTemplate.fileSize; }
    QString modifiedTime() const { return fileCheckTemplate.modifiedTime; }
};
static_assert(ItemTemplate<FileCreateRequestTemplate>);

} // namespace vantorel
