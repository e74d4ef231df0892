#pragma once

#include "Common/FileProviderProtocol.h"

#include <QString>

#include <optional>

namespace vantorel {

/// The size of a disk or a drive, and how much of it is free. The total is above zero.
struct Capacity {
    qint64 total = 0;
    qint64 free = 0;

    /// None where the figures are unreadable or make no sense.
    static std::optional<Capacity> ofDisk(const QString& path);
    static std::optional<Capacity> ofDrive(const Quota& quota);
};

/// A sentence about a capacity, cut around the free figure so that a view can emphasise that.
struct QuotaText {
    QString before;
    QString free;
    QString after;

    /// Fills the text of `key` in the app language; with question marks if there is no capacity.
    static QuotaText describing(const std::optional<Capacity>& capacity, const QString& key);

    QString text() const { return before + free + after; }
    bool operator==(const QuotaText&) const = default;
};

} // namespace vantorel
