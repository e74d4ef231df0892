#pragma once

#include "Platform/system/Codable.h"

namespace vantorel::sandbox {

/// Tells the contents of one file apart. All folders have the same.
struct Version {
    qint64 size = -1;
    qint64 modified = 0;
    CODABLE(size, modified)

    bool operator==(const Version&) const = default;
    bool isFolder() const { return size < 0; }
};

/// Items by their ids, which are "/" and the path. A folder comes before what is in it.
using Versions = QMap<QString, Version>;

inline QString nameOf(const QString& id)
{
    return id.section('/', -1);
}

/// Empty for an item in the drive folder itself.
inline QString parentOf(const QString& id)
{
    return id.section('/', 0, -2);
}

} // namespace vantorel::sandbox
