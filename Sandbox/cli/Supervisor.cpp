#include "Sandbox/cli/Supervisor.h"

#include "Platform/system/Folders.h"
#include "Platform/system/SyncDomain.h"
#include "Sandbox/base/Files.h"

#include <QCoreApplication>
#include <QFile>

namespace vantorel::sandbox {
namespace {

constexpr auto kDeployment = R"([service]
extra_ca = tls/ca.pem
administrator_tool = %3

[dalvenor]
auth = %1
api = %1
cookie_domain = localhost

[hosts]
statistics = %1
event_log = %1
staging_event_log = %1
notice = %1
storage = %1
push = localhost:%2
web = %1
web_auth = auth.%1
contact = %1
help = %1
)";

constexpr auto kInstalls = "installs.log";
constexpr auto kRefusal = "installs.refused";

constexpr auto kPkexec = R"sh(#!/bin/sh
# Records its arguments and runs nothing. 126 is how pkexec says that the user refused.
cd "$(dirname "$0")/.." || exit 127
printf '%s\n' "$@" >> %1
[ ! -e %2 ] || exit 126
)sh";

std::unique_ptr<QLockFile> claim(const Layout& layout)
{
    auto lock = std::make_unique<QLockFile>(Folders::makePrivate(layout.folder()) + "/lock");
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        throw Error("Cannot take " + lock->fileName() + ". Is this sandbox running already?");
    return lock;
}

Account newAccount(const QString& userId, const QString& name, qint64 number)
{
    return {userId, randomToken(12), name, 'u' + randomToken(10), number};
}

/// Answers the manifest of the last start, or a new one.
Manifest enter(const Layout& layout)
{
    layout.enter();
    Folders::makePrivate(layout.home());

    Manifest manifest{.accounts = {newAccount("mina@example.com", "Mina Park", 1001),
                                   newAccount("jonas@example.com", "Jonas Weber", 1002)}};
    if (QFile::exists(layout.manifestFile()))
        manifest = layout.manifest();
    manifest.controlFolder = Folders::runtime();
    return manifest;
}

Daemon sibling(const Layout& layout, const QString& name)
{
    return {QCoreApplication::applicationFilePath() + '-' + name,
            {layout.folder()},
            layout.file(name + ".log"),
            kReady};
}

} // namespace

Supervisor::Supervisor(const QString& folder)
    : m_layout(folder)
    , m_lock(claim(m_layout))
    , m_manifest(enter(m_layout))
    , m_servicePort(m_manifest.servicePort)
    , m_broker(m_layout.broker(), certificatesIn(m_layout.tls()), m_manifest.brokerPort)
    , m_service(sibling(m_layout, "service"))
    , m_extension(sibling(m_layout, "extension"))
    , m_verbs(m_manifest, Role::supervisor, std::bind_front(&Supervisor::carryOut, this))
{
    m_manifest.servicePort = m_servicePort.number();
    m_manifest.brokerPort = m_broker.port();
    save(m_layout.manifestFile(), toJson(m_manifest));
    // The deployment names it before it checks that it is a program.
    const QString pkexec = m_layout.programs() + "/pkexec";
    save(pkexec, QString(kPkexec).arg(kInstalls, kRefusal).toUtf8());
    QFile::setPermissions(pkexec, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    save(m_layout.deployment(),
         QString(kDeployment).arg(m_manifest.serviceHost()).arg(m_broker.port()).arg(pkexec).toUtf8());
    save(m_layout.journal(), {});
    QFile::remove(m_layout.conditions());
    QFile::remove(m_layout.file(kRefusal));

    for (const char* name : {"broker", "service", "extension"})
        daemon(name).start();
}

QString Supervisor::info() const
{
    QStringList lines;
    for (const Account& account : m_manifest.accounts) {
        lines << "Account:      " + account.userId << "Password:     " + account.password
              << "Drive folder: " + SyncDomain{account.userId}.folder() << "";
    }
    const QMap<QString, QString> environment = m_layout.environment();
    for (const auto& [name, value] : environment.asKeyValueRange())
        lines << name + '=' + value;
    return lines.join('\n');
}

Task<QString> Supervisor::carryOut(QString verb, QStringList arguments)
{
    if (verb == "info")
        co_return info();
    if (verb == "subscriptions")
        co_return m_broker.subscriptions().join('\n');
    if (verb == "installs")
        co_return QString::fromUtf8(contentsOf(m_layout.file(kInstalls))).trimmed();

    if (verb == "kill")
        daemon(arguments[0]).kill();
    else if (verb == "start")
        daemon(arguments[0]).start();
    else if (arguments[0] == "refuse")
        save(m_layout.file(kRefusal), {});
    else
        QFile::remove(m_layout.file(kRefusal));
    co_return {};
}

Daemon& Supervisor::daemon(const QString& name)
{
    if (name == "broker")
        return m_broker.daemon();
    return name == "service" ? m_service : m_extension;
}

} // namespace vantorel::sandbox
