#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace vantorel {

/// A desktop notification: what it says and what a click on it does. Texts are in the app language.
struct LocalNotification {
    struct None {
        bool operator==(const None&) const = default;
    };
    struct OpenTray {
        bool operator==(const OpenTray&) const = default;
    };
    struct OpenInBrowser {
        QString url;
        bool operator==(const OpenInBrowser&) const = default;
    };
    using Action = std::variant<None, OpenTray, OpenInBrowser>;

    /// Shown under the application's name.
    QString subtitle;
    Action action;

    bool operator==(const LocalNotification&) const = default;

    static LocalNotification invitedFolder(const QString& folderName, const QString& url);
    static LocalNotification sharedFolder(const QString& fileName, const QString& url);
    static LocalNotification unlockFile(const QString& fileName, const QString& url);
    static LocalNotification cancelShared(const QString& url);
    /// Has no text of its own: it shows only the application's name.
    static LocalNotification authChange();
    static LocalNotification updateFile(const QString& fileName, const QString& memberName,
                                        const QString& url);
    static LocalNotification updateSync(const QString& folderName, const std::optional<QString>& url);
    static LocalNotification custom(const QString& title, const std::optional<QString>& url);
    static LocalNotification login();
    static LocalNotification logout();
    static LocalNotification unconnectedNetwork();
};

} // namespace vantorel
