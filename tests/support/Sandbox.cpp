#include "tests/support/Sandbox.h"

#include "Common/Deployment.h"
#include "Platform/system/SyncDomain.h"
#include "Sandbox/base/Files.h"
#include "Sandbox/control/Verbs.h"

#include <QDir>

namespace vantorel::test {
namespace {

Task<> deliver(Task<QString> verb, std::shared_ptr<std::optional<QString>> result)
{
    try {
        *result = co_await verb;
    } catch (const Error& error) {
        *result = describe(error);
    }
}

} // namespace

Sandbox::Sandbox()
    : m_folder(QDir::home().filePath("sandbox"))
    , m_layout(m_folder.path())
    , m_process({SANDBOX_PROGRAM, {"up", m_folder.path()}})
{
    m_process.await([this] { return m_process.output().contains(sandbox::kReady); });
    m_manifest = m_layout.manifest();
    m_layout.enter();
    Deployment::setCurrent(Deployment::load(m_layout.deployment()));
}

Sandbox::~Sandbox()
{
    const QByteArray logs = m_process.errors() + readFile(m_layout.file("service.log"))
                            + readFile(m_layout.file("extension.log"));
    EXPECT_FALSE(logs.contains("Sanitizer")) << logs.constData();
}

QString Sandbox::driveFolder(qsizetype accountIndex) const
{
    return SyncDomain{account(accountIndex).userId}.folder();
}

QString Sandbox::run(const QStringList& verbAndArguments) const
{
    return test::run(sandbox::runVerb(m_manifest, verbAndArguments));
}

std::shared_ptr<const std::optional<QString>> Sandbox::launch(const QStringList& verbAndArguments)
{
    const auto result = std::make_shared<std::optional<QString>>();
    m_verbs.launch(deliver(sandbox::runVerb(m_manifest, verbAndArguments), result));
    return result;
}

QList<sandbox::ReceivedRequest> Sandbox::requests(const QString& path) const
{
    auto received = sandbox::recordsIn<sandbox::ReceivedRequest>(m_layout.journal());
    received.removeIf([&](const auto& request) { return !path.isEmpty() && request.path != path; });
    return received;
}

bool Sandbox::isPushConnected(qsizetype accountIndex) const
{
    const sandbox::Account& user = account(accountIndex);
    const QStringList topics = run({"subscriptions"}).split('\n');
    return topics.contains(user.userKey) && topics.contains(sandbox::sharedFolderTopic(user.userId));
}

} // namespace vantorel::test
