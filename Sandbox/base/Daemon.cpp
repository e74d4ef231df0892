#include "Sandbox/base/Daemon.h"

#include "Platform/system/Error.h"
#include "Sandbox/base/Files.h"

#include <QDeadlineTimer>

#include <sys/prctl.h>

#include <csignal>

namespace vantorel::sandbox {

Daemon::Daemon(const QString& program, const QStringList& arguments, QString logFile, QByteArray readyText)
    : m_logFile(std::move(logFile))
    , m_readyText(std::move(readyText))
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_logFile);
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void Daemon::start()
{
    if (m_process.state() != QProcess::NotRunning)
        return;
    save(m_logFile, {});
    m_process.start();
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    while (!log().contains(m_readyText)) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
            kill();
            throw Error(m_process.program() + " did not start:\n" + log());
        }
        m_process.waitForFinished(2);
    }
}

void Daemon::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

QByteArray Daemon::log() const
{
    return contentsOf(m_logFile);
}

} // namespace vantorel::sandbox
