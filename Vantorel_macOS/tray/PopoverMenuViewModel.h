#pragma once

#include "Common/AppStatus.h"
#include "Platform/system/Subject.h"

#include <QList>

namespace vantorel {

enum class PopoverAction {
    openSettings,
    pauseResumeToggle,
    showDownloadedFileList,
    openNotice,
    openHelp,
    openVersionInfo,
    logout,
    login,
    quit,
};

/// One line of the menu as it reads now, whether we draw it or the panel does.
struct PopoverMenuEntry {
    PopoverAction action;
    QString text;
    QString icon;
    bool isEnabled = true;
    /// Drawn faintly, yet it can be chosen.
    bool isDimmed = false;
    /// A divider stands above it.
    bool startsGroup = false;

    bool operator==(const PopoverMenuEntry&) const = default;
};

/// The tray's commands. It performs none of them: each is a send that the application answers.
class PopoverMenuViewModel : public QObject {
public:
    PopoverMenuViewModel();

    /// Follows the status, the login, a forced update and the language; changes only when a line does.
    const Published<QList<PopoverMenuEntry>>& entries() const { return m_entries; }

    void handle(PopoverAction action);

    /// The application keeps this equal to the sync status.
    Published<AppStatus> appStatus;

    Subject<> settingPublisher;
    Subject<> pausePublisher;
    Subject<> resumePublisher;
    Subject<> showDownloadedFileListPublisher;
    Subject<> noticePublisher;
    Subject<> helpPublisher;
    Subject<> versionPublisher;
    Subject<> logoutPublisher;
    Subject<> loginPublisher;
    Subject<> quitPublisher;
    /// Sent in place of a command that is refused while access is restricted.
    Subject<> ipErrorPublisher;

private:
    Subject<>& publisher(PopoverAction action);
    void updateEntries();

    Published<QList<PopoverMenuEntry>> m_entries;
};

} // namespace vantorel
