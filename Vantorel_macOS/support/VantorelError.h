#pragma once

#include "Platform/system/Error.h"

namespace vantorel {

class VantorelError : public Error {
public:
    enum class Kind { unknown, mqttError, xpcError, invalidLoginInfo };

    VantorelError(Kind failure, const QString& message)
        : Error(message)
        , kind(failure)
    {}

    Kind kind;
};

} // namespace vantorel
