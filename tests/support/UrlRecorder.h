#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

namespace vantorel::test {

/// Stands where the browser and the file manager would, for this process and for children started later.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;

    /// Each address, percent-encoded, in the order of opening. Files and folders begin with "file://".
    QStringList opened() const;

private Q_SLOTS:
    void record(const QUrl& url);

private:
    QTemporaryDir m_folder;
    QByteArray m_searchPath = qgetenv("PATH");
};

} // namespace vantorel::test
