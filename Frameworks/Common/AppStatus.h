#pragma once

#include <QString>

namespace vantorel {

/// What the tray says about the sync.
struct AppStatus {
    enum class Kind { completed, syncing, failed, pause, pauseConditionalAccess, logout, networkOff, normal };

    Kind kind = Kind::logout;
    // `syncing` carries all four counts, `completed` the total and the failed, `failed` the last two.
    qsizetype total = 0;
    qsizetype completed = 0;
    qsizetype failed = 0;
    qsizetype conflicted = 0;

    bool operator==(const AppStatus&) const = default;

    QString description() const;
};

} // namespace vantorel
