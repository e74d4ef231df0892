#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

/// A value of an enumeration that the service may extend. One that we do not know is kept as it came.
template <class Enum>
struct Extensible {
    Extensible() = default;
    Extensible(Enum value)
        : text(rawValue(value))
    {}

    bool operator==(const Extensible&) const = default;

    QString text;
};

template <class Enum>
struct Coder<Extensible<Enum>> {
    static Extensible<Enum> decode(const QJsonValue& json, const CodingPath& path)
    {
        Extensible<Enum> value;
        value.text = Coder<QString>::decode(json, path);
        return value;
    }
    static QJsonValue encode(const Extensible<Enum>& value) { return value.text; }
};

enum class FileType { folder, file };

constexpr auto rawValues(FileType)
{
    using enum FileType;
    return std::to_array<RawValue<FileType>>({{folder, "FOLDER"}, {file, "FILE"}});
}

enum class PermissionType { write, read, none };

constexpr auto rawValues(PermissionType)
{
    using enum PermissionType;
    return std::to_array<RawValue<PermissionType>>({{write, "WRITE"}, {read, "READ"}, {none, "NONE"}});
}

enum class CollaboDriveType { message, orgUnit, group, externalGroup };

constexpr auto rawValues(CollaboDriveType)
{
    using enum CollaboDriveType;
    return std::to_array<RawValue<CollaboDriveType>>(
        {{message, "MESSAGE"}, {orgUnit, "ORGUNIT"}, {group, "GROUP"}, {externalGroup, "EXT_GROUP"}});
}

/// Whom the tenant allows to use a feature.
enum class Audience { all, administrators };

constexpr auto rawValues(Audience)
{
    using enum Audience;
    return std::to_array<RawValue<Audience>>({{all, "ALL"}, {administrators, "ADMIN"}});
}

/// A tenant's policy may name an audience that this version does not know, which is no reason to refuse the
/// user: it is kept and sent back as it came.
using ShareDriveCreatePermission = Extensible<Audience>;
using MigrationToolPermission = Extensible<Audience>;

} // namespace vantorel
