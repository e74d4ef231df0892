#pragma once

#include "Common/FileProviderProtocol.h"
#include "Common/HostAppProtocol.h"
#include "Platform/system/Subject.h"

#include <memory>

class QLocalServer;

namespace vantorel {

/// The socket on which the extension listens, in a folder that only this user can enter.
QString extensionSocketPath();

/// True if the process at the other end of a connected local socket runs as this user. The folder of the
/// socket keeps others out; this holds even where the folder has been opened up, or was made by another.
bool isPeerThisUser(qintptr socketDescriptor);

/// Listens on `extensionSocketPath`, taking the place of an earlier listener that died. Throws `Error`.
void listenOnExtensionSocket(QLocalServer& listener);

/// The application's end of the link to the sync extension.
class ExtensionClient {
public:
    /// The extension's calls go to `handler`, which outlives this.
    explicit ExtensionClient(HostAppProtocol& handler);
    ~ExtensionClient();

    /// The extension, connected anew if it has restarted. Never blocks. Throws `DriveError`.
    FileProviderProtocol& serviceInterface();

    /// Sent when a connection is lost.
    Subject<> disconnected;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// The extension's end.
class ExtensionServer {
public:
    /// The application's calls go to `handler`, which outlives this. Throws `Error` if it cannot listen.
    explicit ExtensionServer(FileProviderProtocol& handler);
    ~ExtensionServer();

    /// The application that connected last. While there is none, calls with a reply throw `DriveError`
    /// and the others are dropped.
    HostAppProtocol& host();

    /// Sent when the application goes away.
    Subject<> disconnected;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vantorel
