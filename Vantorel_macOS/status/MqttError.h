#pragma once

#include "Platform/system/Error.h"

namespace vantorel {

class MqttError : public Error {
public:
    enum class Kind {
        alreadyConnected,
        parameterIncorrect,
        socketConnectFailed,
        maxRetriesExceeded,
        /// The retries are used up, the last of them because the broker's certificate was refused.
        certificateRefused,
    };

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
