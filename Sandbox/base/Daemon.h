#pragma once

#include <QProcess>

namespace vantorel::sandbox {

/// A server program that ends with its owner, even if the owner is killed.
class Daemon {
public:
    /// What it prints goes to `logFile`, anew with each start; it is ready once it has printed `readyText`.
    Daemon(const QString& program, const QStringList& arguments, QString logFile, QByteArray readyText);
    ~Daemon() { kill(); }

    /// Blocks until it is ready; does nothing if it is running. Throws `Error` with the log.
    void start();
    /// Ends it as a crash would.
    void kill();

    qint64 processId() const { return m_process.processId(); }
    QByteArray log() const;
    const QString& logFile() const { return m_logFile; }

private:
    QProcess m_process;
    QString m_logFile;
    QByteArray m_readyText;
};

} // namespace vantorel::sandbox
