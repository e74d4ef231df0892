#pragma once

#include "Platform/system/Error.h"

#include <array>

namespace vantorel {

/// Why a request of the extension's did not lead to a page or a notification.
class AppError : public Error {
public:
    enum class Kind { invalidUrl, invalidAction, notEnoughData, user, emptyResourceLocation };

    explicit AppError(Kind kind)
        : Error(QString("VantorelApp.Error: ") + kMessages.at(qToUnderlying(kind)))
    {}

private:
    static constexpr std::array kMessages{"Can't create URL", "Unknown action", "Data is incomplete",
                                          "Invalid user", "ResourceLocation is empty"};
};

} // namespace vantorel
