#pragma once

#include "Networker/provider/MoyaProvider.h"

namespace vantorel {

/// Writes a few lines for each request and result of the provider that it is attached to. The values of
/// cookies and credentials, and the login transfer code, never reach its formatter or its output.
class MoyaLoggerPlugin : public PluginType {
public:
    struct Configuration {
        struct Formatter {
            static QString defaultEntryFormatter(const QString& identifier, const QString& message,
                                                 const TargetType& target);
            static QString defaultDataFormatter(const QByteArray& data);

            std::function<QString(const QString& identifier, const QString& message, const TargetType&)>
                entry = defaultEntryFormatter;
            std::function<QString(const QByteArray&)> requestData = defaultDataFormatter;
            std::function<QString(const QByteArray&)> responseData = defaultDataFormatter;
        };

        enum LogOption {
            requestMethod = 1,
            requestBody = 2,
            requestHeaders = 4,
            /// One line, a curl command, in place of all others of a request.
            formatRequestAscURL = 8,
            /// The body of every response, also of one that came with an error.
            successResponseBody = 16,
            errorResponseBody = 32,
            defaultOptions = requestMethod | requestHeaders,
            verbose = defaultOptions | requestBody | successResponseBody | errorResponseBody,
        };
        using LogOptions = QFlags<LogOption>;

        /// Prints each item on a line of the standard output.
        static void defaultOutput(const TargetType& target, const QStringList& items);

        Formatter formatter;
        std::function<void(const TargetType&, const QStringList& items)> output = defaultOutput;
        LogOptions logOptions = defaultOptions;
    };

    explicit MoyaLoggerPlugin(Configuration initial);

    static std::shared_ptr<MoyaLoggerPlugin> defaultPlugin();
    static std::shared_ptr<MoyaLoggerPlugin> verbose();

    void willSend(const std::optional<HttpRequest>& request, const HttpHeaders& sessionHeaders,
                  const TargetType& target) override;
    void didReceive(const RequestResult& result, const TargetType& target) override;

    Configuration configuration;

private:
    bool logs(Configuration::LogOption option) const { return configuration.logOptions.testFlag(option); }
    QStringList requestLines(const HttpRequest& request, const HttpHeaders& sessionHeaders,
                             const TargetType& target) const;
    QStringList responseLines(const Response& response, bool isFromError, const TargetType& target) const;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MoyaLoggerPlugin::Configuration::LogOptions)

} // namespace vantorel
