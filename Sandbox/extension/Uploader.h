#pragma once

#include "Common/HostAppProtocol.h"
#include "Platform/system/Subject.h"
#include "Sandbox/extension/FolderWatcher.h"
#include "Sandbox/extension/RemoteDrive.h"

#include <QFile>

namespace vantorel::sandbox {

/// Uploads what is new or changed in one drive folder, an item at a time, and reports each to the
/// application. It never downloads, and never overwrites a version that it did not upload itself.
class Uploader {
public:
    /// `recordFile` keeps, from one start to the next, which versions were uploaded. Throws `Error`.
    Uploader(QString folder, const QString& recordFile, HostAppProtocol& host);

    /// Takes up what is new. This happens by itself when the folder changes.
    void scan();
    /// Takes up what has failed too. Ends no pause.
    void sync();
    bool isSyncing() const { return !m_run.isIdle(); }

    void pause();
    void resume();

    /// Compares an item with the service's again, because that one has changed.
    void recheck(const QString& id);

    const QString& folder() const { return m_folder; }
    /// What the folder held at the last scan.
    const Versions& items() const { return m_items; }
    Subject<> itemsChanged;

private:
    void collect(const QString& folderId);
    Task<> run();
    /// False if no other item would fare better.
    Task<bool> transfer(QString id, Version version, RemoteDrive* remote);
    /// Queues that version, in place of any other of the item.
    void takeUp(const QString& id, Version version);
    void remember(const QString& id, Version version);

    QString m_folder;
    QFile m_record;
    HostAppProtocol& m_host;

    Versions m_items;
    /// What was uploaded last.
    Versions m_uploaded;
    /// Failed or in conflict: these wait for a change or a retry.
    Versions m_stuck;
    Versions m_queue;
    std::optional<QString> m_current;
    bool m_isPaused = false;
    bool m_isRunWanted = false;

    FolderWatcher m_watcher;
    TaskScope m_run;
};

} // namespace vantorel::sandbox
