#pragma once

#include <QFileInfo>

namespace vantorel::sandbox {

/// One account's drive, kept as a plain folder. An item's id is its encoded path. Each of these throws
/// `Refusal` for an id or a name that would lead out of the folder.
class Storage {
public:
    explicit Storage(const QString& folder);

    /// The item need not exist.
    QFileInfo locate(const QString& id) const;
    /// Throws `Refusal` if there is no such item.
    QFileInfo existing(const QString& id) const;
    /// The place for `name` in an existing folder.
    QFileInfo child(const QString& folderId, const QString& name) const;

    QString idOf(const QFileInfo& item) const;
    static QString idOfPath(const QString& path);

    void store(const QString& id, const QByteArray& content, const QDateTime& modified) const;

    /// Every file, in every folder.
    QFileInfoList files() const;
    QString pathOf(const QFileInfo& item) const;

private:
    QString m_folder;
};

} // namespace vantorel::sandbox
