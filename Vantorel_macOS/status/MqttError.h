#pragma once

#include "Platform/system/Error.h"

namespace vantorel {

class MqttError : public Error {
public:
    enum class Kind { alreadyConnected, parameterIncorrect, socketConnectFailed, maxRetriesExceeded };

    MqttError(Kind failure, const QString& description)
        : Error(description)
        , kind(failure)
    {}

    Kind kind;
    /// For `alreadyConnected`.
    QString host;
    QString user;
};

} // namespace vantorel
