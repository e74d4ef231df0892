#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

struct CheckUploadRequestModel {
    QString service;
    QString fileName;
    qint64 fileSize = 0;
    QString modifiedTime;
    std::optional<bool> overwrite;
    std::optional<bool> autoCorrectName;
    std::optional<bool> suffixOnDuplicate;
    CODABLE(service, fileName, fileSize, modifiedTime, overwrite, autoCorrectName, suffixOnDuplicate)
};

/// Where an upload is to go.
struct CheckUploadResponseModel {
    QString fileId;
    std::optional<qint64> offset;
    QString uploadUrl;
    QString uploadPath;
    QString uploadQuery;
    CODABLE(fileId, offset, uploadUrl, uploadPath, uploadQuery)
};

struct UploadResponseModel {
    std::optional<QString> resourceCid;
    /// The service spells this one key with a capital.
    std::optional<QString> InjectionUploaded;
    std::optional<QString> accessKey;
    std::optional<qint64> streamLength;
    std::optional<qint64> resourceSize;
    CODABLE(resourceCid, InjectionUploaded, accessKey, streamLength, resourceSize)
};

enum class WriteMode { overwrite, resume, none };

constexpr auto rawValues(WriteMode)
{
    using enum WriteMode;
    return std::to_array<RawValue<WriteMode>>({
        {overwrite, "overwrite"},
        {resume, "resume"},
        {none, "none"},
    });
}

} // namespace vantorel
