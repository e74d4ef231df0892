#pragma once

#include "Sandbox/broker/Broker.h"
#include "Sandbox/control/Verbs.h"

#include <QLockFile>

namespace vantorel::sandbox {

/// Sets a sandbox's folder up, and runs the broker, the service and the extension for as long as it lives.
class Supervisor {
public:
    /// Returns when all three are ready. Throws `Error`.
    explicit Supervisor(const QString& folder);

    /// What a person needs in order to sign in, and a program in order to join.
    QString info() const;

private:
    Task<QString> carryOut(QString verb, QStringList arguments);
    Daemon& daemon(const QString& name);

    Layout m_layout;
    std::unique_ptr<QLockFile> m_lock;
    Manifest m_manifest;
    ReservedPort m_servicePort;
    Broker m_broker;
    Daemon m_service;
    Daemon m_extension;
    VerbServer m_verbs;
};

} // namespace vantorel::sandbox
