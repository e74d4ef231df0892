#include "Networker/provider/MoyaLoggerPlugin.h"

#include "Networker/Console.h"

#include <QLocale>

namespace vantorel {
namespace {

using Configuration = MoyaLoggerPlugin::Configuration;

constexpr auto kRequest = "‼️Request‼️";
constexpr auto kResponse = "‼️Response‼️";
constexpr auto kRedacted = "<redacted>";

/// Each as "Name: value".
QStringList printableFields(const HttpHeaders& headers)
{
    static const QByteArrayList secrets{"cookie", "set-cookie", "authorization", "proxy-authorization"};
    QStringList fields;
    for (const auto& [name, value] : headers)
        fields << name + ": " + (secrets.contains(name.toLower()) ? QByteArray(kRedacted) : value);
    return fields;
}

QString textOf(const HttpHeaders& headers)
{
    return '[' + printableFields(headers).join(", ") + ']';
}

QString textOf(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded | QUrl::RemoveUserInfo);
}

QString shellQuoted(QString text)
{
    return '\'' + text.replace('\'', R"('\'')") + '\'';
}

QString curlCommand(const HttpRequest& request, const HttpHeaders& headers)
{
    QStringList words{"curl", "-v", "-X", request.method};
    for (const QString& field : printableFields(headers))
        words << "-H" << shellQuoted(field);
    if (!request.body.isEmpty())
        words << "--data-raw" << shellQuoted(Configuration::Formatter::defaultDataFormatter(request.body));
    return (words << shellQuoted(textOf(request.url))).join(' ');
}

} // namespace

QString Configuration::Formatter::defaultEntryFormatter(const QString& identifier, const QString& message,
                                                        const TargetType&)
{
    const QString date = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    return "Moya_Logger: [" + date + "] " + identifier + ": " + message;
}

QString Configuration::Formatter::defaultDataFormatter(const QByteArray& data)
{
    return utf8Text(data).value_or("## Cannot map data to String ##");
}

void Configuration::defaultOutput(const TargetType&, const QStringList& items)
{
    std::ranges::for_each(items, printLine);
}

MoyaLoggerPlugin::MoyaLoggerPlugin(Configuration initial)
    : configuration(std::move(initial))
{}

std::shared_ptr<MoyaLoggerPlugin> MoyaLoggerPlugin::defaultPlugin()
{
    return std::make_shared<MoyaLoggerPlugin>(Configuration());
}

std::shared_ptr<MoyaLoggerPlugin> MoyaLoggerPlugin::verbose()
{
    return std::make_shared<MoyaLoggerPlugin>(Configuration{.logOptions = Configuration::verbose});
}

void MoyaLoggerPlugin::willSend(const std::optional<HttpRequest>& request, const HttpHeaders& sessionHeaders,
                                const TargetType& target)
{
    if (request)
        configuration.output(target, requestLines(*request, sessionHeaders, target));
    else
        configuration.output(target, {configuration.formatter.entry(kRequest, "(invalid request)", target)});
}

void MoyaLoggerPlugin::didReceive(const RequestResult& result, const TargetType& target)
{
    const MoyaError* const error = result.failure();
    if (error && !error->response) {
        const QString message = "Error calling " + target.description() + " : " + describe(*error);
        configuration.output(target, {configuration.formatter.entry("‼️Error‼️", message, target)});
    } else {
        configuration.output(target, responseLines(error ? *error->response : result.get(), error, target));
    }
}

QStringList MoyaLoggerPlugin::requestLines(const HttpRequest& request, const HttpHeaders& sessionHeaders,
                                           const TargetType& target) const
{
    const Configuration::Formatter& formatter = configuration.formatter;
    const HttpHeaders headers = sessionHeaders.overriddenBy(request.headers);
    if (logs(Configuration::formatRequestAscURL))
        return {formatter.entry(kRequest, curlCommand(request, headers), target)};

    QStringList lines{"✨ Moya Log ✨", formatter.entry(kRequest, textOf(request.url), target)};
    if (logs(Configuration::requestHeaders))
        lines << formatter.entry("🔹Request Headers🔹", textOf(headers), target);
    if (logs(Configuration::requestBody) && !request.body.isEmpty())
        lines << formatter.entry("🔹Request Body🔹", formatter.requestData(request.body), target);
    if (logs(Configuration::requestMethod))
        lines << formatter.entry("🔹HTTP Request Method🔹", request.method, target);
    return lines;
}

QStringList MoyaLoggerPlugin::responseLines(const Response& response, bool isFromError,
                                            const TargetType& target) const
{
    const Configuration::Formatter& formatter = configuration.formatter;
    QString head = "Received empty network response for " + target.description() + '.';
    if (response.statusCode != 0) {
        head = "Status Code: " + QString::number(response.statusCode);
        // A redirect may carry the secret in an address or a header.
        if (!target.hasSecretAnswer)
            head += ", URL: " + textOf(response.url) + ", Headers: " + textOf(response.headers);
    }

    QStringList lines{formatter.entry(kResponse, head, target)};
    if (logs(Configuration::successResponseBody) || (isFromError && logs(Configuration::errorResponseBody))) {
        const QString body = target.hasSecretAnswer ? kRedacted : formatter.responseData(response.data);
        lines << formatter.entry("🔸Response Body🔸", body, target);
    }
    return lines;
}

} // namespace vantorel
