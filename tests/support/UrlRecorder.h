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

    /// Each address, percent-encoded, in the order of opening. Files and folders begin with "file://". A page
    /// that sends the browser on is followed, as a browser would.
    QStringList opened() const;
    /// Each address as the opener was given it, without following any page.
    QStringList handedOver() const;

private Q_SLOTS:
    void record(const QUrl& url);
    void append(const QString& name, const QByteArray& line);

private:
    QTemporaryDir m_folder;
    QByteArray m_searchPath = qgetenv("PATH");
};

} // namespace vantorel::test
