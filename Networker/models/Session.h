#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

/// One signed-in client of the user.
struct ClientSession {
    QString clientKey;
    QString clientIp;
    QString loggedInTime;
    CODABLE(clientKey, clientIp, loggedInTime)

    QString id() const { return clientKey; }
    /// `loggedInTime` for display; empty if it cannot be read.
    QString loggedInDate() const;

    bool operator==(const ClientSession&) const = default;
};

size_t qHash(const ClientSession& session, size_t seed = 0);

struct SessionsListResponse {
    QList<ClientSession> clients;
    CODABLE(clients)
};

struct KickoutResponse {
    QStringList kickedOutClientKeys;
    CODABLE(kickedOutClientKeys)
};

/// The outcome of the domain's access check.
struct AclResponseModel {
    bool checkResult = false;
    QString domainAclYn;
    QString userIp;
    QString macAddress;
    CODABLE(checkResult, domainAclYn, userIp, macAddress)

    bool isDomainAclEnabled() const { return domainAclYn == "Y"; }
};

} // namespace vantorel
