#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

/// What goes wrong between the application and the sync extension.
class DriveError : public Error {
public:
    enum class Code {
        /// The extension's own failure; the detail says which.
        failed,
        notLoggedIn,
        invalidCookie,
        alreadySyncing,
        /// No extension is listening.
        providerNotFound,
        /// It went away, or never answered.
        connectionFailed,
    };

    explicit DriveError(Code failure, const QString& detail = {});

    bool isAlreadySyncing() const { return code == Code::alreadySyncing; }
    bool isUnreachable() const { return code == Code::providerNotFound || code == Code::connectionFailed; }

    Code code;
};

constexpr auto rawValues(DriveError::Code)
{
    using enum DriveError::Code;
    return std::to_array<RawValue<DriveError::Code>>({
        {failed, "failed"},
        {notLoggedIn, "notLoggedIn"},
        {invalidCookie, "invalidCookie"},
        {alreadySyncing, "alreadySyncing"},
        {providerNotFound, "providerNotFound"},
        {connectionFailed, "connectionFailed"},
    });
}

} // namespace vantorel
