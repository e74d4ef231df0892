#include "Common/Deployment.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <array>

namespace vantorel {
namespace {

constexpr std::array kHosts{
    std::pair{"hosts/statistics", &Deployment::statistics},
    std::pair{"hosts/event_log", &Deployment::eventLog},
    std::pair{"hosts/staging_event_log", &Deployment::stagingEventLog},
    std::pair{"hosts/notice", &Deployment::notice},
    std::pair{"hosts/storage", &Deployment::storage},
    std::pair{"hosts/push", &Deployment::push},
    std::pair{"hosts/web", &Deployment::web},
    std::pair{"hosts/web_auth", &Deployment::webAuth},
    std::pair{"hosts/contact", &Deployment::contact},
    std::pair{"hosts/help", &Deployment::help},
};

class Reader {
public:
    explicit Reader(const QString& path)
        : m_file(path, QSettings::IniFormat)
    {
        const QFileInfo info(path);
        if (!info.exists())
            throw DeploymentError(path + ": the deployment file does not exist");
        if (!info.isFile() || !info.isReadable())
            throw DeploymentError(path + ": the deployment file cannot be read");
        if (m_file.status() != QSettings::NoError)
            throw DeploymentError(path + ": the deployment file is not in INI format");
    }

    bool hasSection(const QString& name) const { return m_file.childGroups().contains(name); }

    QString required(const QString& key) const
    {
        const QString value = text(key);
        if (value.isEmpty())
            fail(key, "is missing");
        return value;
    }

    QString host(const QString& key) const
    {
        const QString value = required(key);
        const QUrl url("https://" + value, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty() || url.authority().compare(value, Qt::CaseInsensitive) != 0
            || !url.userInfo().isEmpty())
            fail(key, "is not a host name with an optional port");
        return value;
    }

    std::optional<int> phase(const QString& key) const
    {
        if (text(key).isEmpty())
            return std::nullopt;
        const qsizetype number = QStringList{"alpha", "stage", "real"}.indexOf(text(key));
        if (number < 0)
            fail(key, "is not alpha, stage or real");
        return number;
    }

    QString absoluteProgram(const QString& key, const QString& fallback) const
    {
        if (text(key).isEmpty())
            return fallback;
        const QFileInfo program(text(key));
        if (program.isRelative() || !program.isFile() || !program.isExecutable())
            fail(key, "is not the absolute path of a program");
        return program.absoluteFilePath();
    }

    QString optionalFile(const QString& key) const
    {
        if (text(key).isEmpty())
            return {};
        const QFileInfo file(QFileInfo(m_file.fileName()).dir(), text(key));
        if (!file.isFile() || !file.isReadable())
            fail(key, "names a file that cannot be read");
        return file.absoluteFilePath();
    }

private:
    QString text(const QString& key) const { return m_file.value(key).toStringList().join(',').trimmed(); }

    [[noreturn]] void fail(const QString& key, const QString& problem) const
    {
        throw DeploymentError(
            QString("%1: \"%2\" in [%3] %4")
                .arg(m_file.fileName(), key.section('/', 1), key.section('/', 0, 0), problem));
    }

    QSettings m_file;
};

QString locate()
{
    if (const QString named = qEnvironmentVariable("VANTOREL_DEPLOYMENT"); !named.isEmpty()) {
        if (!QFileInfo::exists(named))
            throw DeploymentError(named
                                  + ": the deployment file that VANTOREL_DEPLOYMENT names does not exist");
        return named;
    }
    const QString name = "vantorel/deployment.ini";
    if (const QString found = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, name);
        !found.isEmpty())
        return found;
    // Whoever installs the file needs to know where it may go.
    QStringList searched;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        searched << QDir(folder).filePath(name);
    throw DeploymentError("The deployment file does not exist. VANTOREL_DEPLOYMENT is not set, and none of "
                          + searched.join(", ") + " is there");
}

std::optional<Deployment> loaded;

} // namespace

const Deployment& Deployment::current()
{
    if (!loaded)
        loaded = load(locate());
    return *loaded;
}

void Deployment::setCurrent(Deployment deployment)
{
    loaded = std::move(deployment);
}

Deployment Deployment::load(const QString& path)
{
    const Reader reader(path);
    Deployment deployment;
    deployment.phase = reader.phase("service/phase");
    deployment.extraCa = reader.optionalFile("service/extra_ca");
    deployment.administratorTool =
        reader.absoluteProgram("service/administrator_tool", deployment.administratorTool);
    for (const QString name : {"orvitek", "gorsay", "mirtale", "dalvenor"}) {
        if (name == "dalvenor" || reader.hasSection(name)) {
            deployment.domains[name] = {reader.host(name + "/auth"), reader.host(name + "/api"),
                                        reader.required(name + "/cookie_domain")};
        }
    }
    for (const auto& [key, member] : kHosts)
        deployment.*member = reader.host(key);
    return deployment;
}

} // namespace vantorel
