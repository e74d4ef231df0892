#include "Sandbox/control/Layout.h"

#include "Sandbox/base/Files.h"

#include <QDir>

namespace vantorel::sandbox {

QString sharedFolderTopic(const QString& userId)
{
    return "shared-folders." + userId;
}

std::optional<Account> Manifest::account(const QString& userId) const
{
    const auto found = std::ranges::find(accounts, userId, &Account::userId);
    return found == accounts.end() ? std::nullopt : std::optional(*found);
}

Layout::Layout(const QString& folder)
    : m_folder(QDir(folder).absolutePath())
{}

QMap<QString, QString> Layout::environment() const
{
    QStringList path = qEnvironmentVariable("PATH").split(':');
    path.removeAll(programs());
    path.prepend(programs());
    return {{"VANTOREL_HOME", home()}, {"VANTOREL_DEPLOYMENT", deployment()}, {"PATH", path.join(':')}};
}

void Layout::enter() const
{
    const QMap<QString, QString> variables = environment();
    for (const auto& [name, value] : variables.asKeyValueRange())
        qputenv(qPrintable(name), value.toLocal8Bit());
}

Manifest Layout::manifest() const
{
    if (!QFile::exists(manifestFile()))
        throw Error("There is no sandbox in " + m_folder + ". Start one with scripts/run.");
    return fromJson<Manifest>(contentsOf(manifestFile()));
}

} // namespace vantorel::sandbox
