#pragma once

#include "Sandbox/control/Layout.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Testing.h"

namespace vantorel::test {

/// The real service, broker and extension in a scratch folder, with this process's environment pointed
/// at them. Make it after the test's bus, which the extension joins, and before anything reads `Folders`.
class Sandbox {
public:
    Sandbox();
    /// Fails the test if a sanitizer has stopped one of the processes.
    ~Sandbox();

    /// There are two.
    const sandbox::Account& account(qsizetype index = 0) const { return m_manifest.accounts.at(index); }
    const sandbox::Manifest& manifest() const { return m_manifest; }
    const sandbox::Layout& layout() const { return m_layout; }

    /// Where the user puts files, and where the service keeps them.
    QString driveFolder(qsizetype accountIndex = 0) const;
    QString uploads(qsizetype accountIndex = 0) const
    {
        return m_layout.uploads(account(accountIndex).userId);
    }

    /// Carries a verb of scripts/sandbox out, and answers what it prints: `run({"kill", "broker"})`,
    /// `run({"hold", "/v1/users/me"})`. The event loop runs meanwhile. Throws `Error`.
    QString run(const QStringList& verbAndArguments) const;

    /// For a verb that waits for the user. What it prints, or its error, arrives in the result.
    std::shared_ptr<const std::optional<QString>> launch(const QStringList& verbAndArguments);

    /// What the service has received, held or not, oldest first; only for that path, if one is given.
    QList<sandbox::ReceivedRequest> requests(const QString& path = {}) const;

    /// Whether a push for that account would now arrive, on its own topic and on the extension's.
    bool isPushConnected(qsizetype accountIndex = 0) const;

private:
    QTemporaryDir m_folder;
    sandbox::Layout m_layout;
    ChildProcess m_process;
    sandbox::Manifest m_manifest;
    TaskScope m_verbs;
};

} // namespace vantorel::test
