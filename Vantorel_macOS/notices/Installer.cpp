#include "notices/Installer.h"

#include "Common/Deployment.h"
#include "Logger/Logger.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace vantorel::Installer {
namespace {

constexpr qsizetype kLoggedOutputLength = 2000;

struct Result {
    bool didSucceed = false;
    QString description;
};

/// Only what a tool run for the administrator may rely on. What the user's session sets, such as a search
/// path that begins in the home folder, could put another program in the place of one that it runs.
QProcessEnvironment cleanEnvironment()
{
    const QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment clean;
    clean.insert("PATH", "/usr/sbin:/usr/bin:/sbin:/bin");
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        if (session.contains(name))
            clean.insert(name, session.value(name));
    }
    return clean;
}

/// The process owns itself, and writes to a file instead of a pipe, so that it outlives us unharmed.
Deferred<Result> runAsAdministrator(const QStringList& command)
{
    auto* process = new QProcess;
    auto* output = new QTemporaryFile(process);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(output->open() ? output->fileName() : QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());

    const Deferred<Result> result;
    QObject::connect(process, &QProcess::finished, [=](int code, QProcess::ExitStatus status) {
        const QString text = QString::fromUtf8(output->readAll()).trimmed().right(kLoggedOutputLength);
        result.resolve(
            Result{status == QProcess::NormalExit && code == 0, QString("exit code %1: ").arg(code) + text});
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, [=](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        result.resolve(Result{false, process->errorString()});
        process->deleteLater();
    });

    // Without the desktop's own prompt, pkexec would wait for a password on a terminal that nobody sees.
    process->setProcessEnvironment(cleanEnvironment());
    process->setProgram(Deployment::current().administratorTool);
    process->setArguments(QStringList{"--disable-internal-agent"} + command);
    process->start();
    return result;
}

} // namespace

Task<bool> installPackage(QString pkgPath)
{
    // Only an absolute path is sure to be read as a file, and not as an option or a package's name.
    const Result result = co_await runAsAdministrator(
        {"/usr/bin/apt-get", "install", "--yes", QFileInfo(pkgPath).absoluteFilePath()});
    if (result.didSucceed)
        Logger::info(LogCategory::update, "VBInstaller: install package success!");
    else
        Logger::error(LogCategory::update, "VBInstaller: install package failed: " + result.description);
    co_return result.didSucceed;
}

} // namespace vantorel::Installer
