#pragma once

#include "Platform/system/Error.h"

#include <QMap>

#include <optional>

namespace vantorel {

/// The deployment file is missing or broken. The description names the file and the key.
class DeploymentError : public Error {
public:
    using Error::Error;
};

/// Where the service is. No host is compiled in; docs/deployment.example.ini explains each key.
/// A host is a name with an optional port, without the prefix of the phase.
struct Deployment {
    struct Domain {
        QString auth;
        QString api;
        QString cookieDomain;
    };

    std::optional<int> phase;
    /// A PEM file of authorities to trust besides the system's; empty for none.
    QString extraCa;
    /// The program that asks for an administrator's consent: an absolute path, never looked up in PATH.
    QString administratorTool = "/usr/bin/pkexec";

    /// By the name of the service domain. "dalvenor" is always there.
    QMap<QString, Domain> domains;

    QString statistics;
    QString eventLog;
    QString stagingEventLog;
    QString notice;
    QString storage;
    QString push;
    QString web;
    QString webAuth;
    QString contact;
    QString help;

    /// Read on first use from `VANTOREL_DEPLOYMENT`, or else from vantorel/deployment.ini in the XDG config
    /// folders. Throws `DeploymentError`.
    static const Deployment& current();
    static void setCurrent(Deployment deployment);

    static Deployment load(const QString& path);
};

} // namespace vantorel
