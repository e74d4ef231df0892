#include "Networker/ServerConfiguration.h"

#include "Common/CommonConstants.h"
#include "Common/Deployment.h"
#include "Networker/Networker.h"

namespace vantorel {
namespace {

struct PhaseNames {
    const char* domainPrefix;
    const char* hostPrefix;
    const char* linkPrefix;
    const char* noticeHost;
};

const PhaseNames& namesOf(ServerPhase phase)
{
    static constexpr std::array kNames{
        PhaseNames{"alpha-", "alpha.", "alpha-", "alpha"},
        PhaseNames{"stage-", "stage.", "stage.", "stage"},
        PhaseNames{"", "", "", "real"},
    };
    return kNames.at(static_cast<size_t>(phase));
}

/// Absent if the stored number is no phase.
std::optional<ServerPhase> storedPhase()
{
    const auto number = CommonConstants::Phase::get();
    return number ? Coder<ServerPhase>::fromNumber(*number) : ServerPhase::real;
}

Deployment::Domain hostsOf(DomainType type)
{
    const auto& domains = Deployment::current().domains;
    if (!domains.contains(rawValue(type)))
        throw DeploymentError("The deployment file has no section [" + rawValue(type) + ']');
    return domains[rawValue(type)];
}

} // namespace

QString domainPrefix(ServerPhase phase)
{
    return namesOf(phase).domainPrefix;
}

QString hostPrefix(ServerPhase phase)
{
    return namesOf(phase).hostPrefix;
}

QString linkPrefix(ServerPhase phase)
{
    return namesOf(phase).linkPrefix;
}

QString contactPrefix(ServerPhase phase)
{
    return linkPrefix(phase);
}

QString noticeHost(ServerPhase phase)
{
    return namesOf(phase).noticeHost;
}

ServerPhase loadServerPhase()
{
    return storedPhase().value_or(ServerPhase::real);
}

void updateServerPhase(Networker& networker)
{
    if (const auto phase = storedPhase())
        networker.update(ServerConfiguration{.serverPhase = *phase});
}

DomainType Coder<DomainType>::decode(const QJsonValue& json, const CodingPath& path)
{
    expectType(json, QJsonValue::Object, path);
    QStringList names = json.toObject().keys();
    names.removeIf([](const QString& name) { return !fromRawValue<DomainType>(name); });
    if (names.size() != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch, path,
                            "Invalid number of keys found, expected one.");
    expectType(json[names.first()], QJsonValue::Object, path.member(names.first()));
    return *fromRawValue<DomainType>(names.first());
}

QJsonValue Coder<DomainType>::encode(DomainType type)
{
    return QJsonObject{{rawValue(type), QJsonObject()}};
}

QString noticeAppend(DomainType type)
{
    static constexpr std::array kSuffixes{"-pz", "-tzr", "-kx", "-gov"};
    return kSuffixes.at(static_cast<size_t>(type));
}

QString domain(DomainType type)
{
    return hostsOf(type).cookieDomain;
}

QString ServerConfiguration::baseURL(ServiceHost host) const
{
    const Deployment& deployment = Deployment::current();
    const QString plain = "https://";
    const QString phased = plain + domainPrefix(serverPhase);
    switch (host) {
    case ServiceHost::api: return phased + hostsOf(domainType).api;
    case ServiceHost::auth: return phased + hostsOf(domainType).auth;
    case ServiceHost::statistics: return phased + deployment.statistics;
    case ServiceHost::storage: return plain + deployment.storage;
    case ServiceHost::eventLog:
        return plain + (serverPhase == ServerPhase::alpha ? deployment.stagingEventLog : deployment.eventLog);
    case ServiceHost::notice: break;
    }
    // Notices follow the phase of the deployment, whatever this configuration says.
    return PemmickAPI::baseURL(domainPrefix(loadServerPhase()));
}

} // namespace vantorel
