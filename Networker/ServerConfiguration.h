#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

class Networker;

enum class ServerPhase { alpha, stage, real, current = real };

template <>
struct Coder<ServerPhase> : IntegerEnumCoder<ServerPhase::alpha, ServerPhase::stage, ServerPhase::real> {};

/// What goes before a host name in a phase. The hosts differ in how they spell it.
QString domainPrefix(ServerPhase phase);
QString hostPrefix(ServerPhase phase);
QString linkPrefix(ServerPhase phase);
QString contactPrefix(ServerPhase phase);
QString noticeHost(ServerPhase phase);

/// The deployment's phase; `real` if it names none that we know.
ServerPhase loadServerPhase();

/// Gives `networker` the default configuration in the deployment's phase, unless that is an unknown one.
void updateServerPhase(Networker& networker);

/// The service domain that an account belongs to.
enum class DomainType { orvitek, gorsay, mirtale, dalvenor, current = dalvenor };

constexpr auto rawValues(DomainType)
{
    using enum DomainType;
    return std::to_array<RawValue<DomainType>>(
        {{orvitek, "orvitek"}, {gorsay, "gorsay"}, {mirtale, "mirtale"}, {dalvenor, "dalvenor"}});
}

/// Travels as {"dalvenor": {}}.
template <>
struct Coder<DomainType> {
    static DomainType decode(const QJsonValue& json, const CodingPath& path);
    static QJsonValue encode(DomainType type);
};

/// The suffix by which the notice service knows the domain.
QString noticeAppend(DomainType type);

/// The cookie domain. Throws `DeploymentError` if the deployment does not have this service domain.
QString domain(DomainType type);

enum class ServiceHost { api, auth, notice, statistics, eventLog, storage };

struct ServerConfiguration {
    ServerPhase serverPhase = ServerPhase::current;
    DomainType domainType = DomainType::current;
    qint64 resourceLocation = 14102;
    CODABLE(serverPhase, domainType, resourceLocation)

    static constexpr ServerConfiguration defaultConfig() { return {}; }

    /// "https://" and the host, without a closing slash. Throws `DeploymentError`.
    QString baseURL(ServiceHost host) const;

    bool operator==(const ServerConfiguration&) const = default;
};

} // namespace vantorel
