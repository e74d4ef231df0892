#pragma once

#include "Platform/system/Scheduler.h"
#include "Platform/system/Subject.h"
#include "settings/DynamicHostingView.h"
#include "settings/SettingViewModel.h"
#include "settings/StoredSwitch.h"
#include "support/AppActions.h"
#include "toolkit/DriveAlert.h"

namespace vantorel {

/// The content of the send-log window. It sets its own size.
///
/// Showing it starts the recording of detailed logs, which never outlasts the window or 24 hours.
class SendLogSettingPage : public DynamicHostingView {
    Q_OBJECT
public:
    /// `onCancel` is to close the window.
    SendLogSettingPage(const SettingsStorage& storage, SettingViewModel& viewModel, AppActions& app,
                       Action onCancel);
    ~SendLogSettingPage() override;

    /// The window may be made taller, for a long text, or shorter; never wider or narrower.
    static constexpr QSize minimumWindowSize{500, 300};
    static constexpr QSize maximumWindowSize{500, 800};

    /// Sent when a recording has run for a day. It ends the recording of every page.
    static Subject<>& errorLogRecord24hElapsed();

    /// Says that only a signed-in user can send logs.
    static DriveAlert* loggedOutAlert();

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class LogOption { excludeErrors, includeErrors };

    QWidget* optionButton(LogOption option, const QString& title, BrannicEventType event);
    QLayout* recordingGuide();

    void setRecording(bool isOn);
    void startRecording();
    void stopRecording();
    void disappear();

    void send();
    void cancel();
    void showOutcome(const SettingViewModel::SendLogState& state);
    void showAlert(DriveAlert* alert);

    SettingViewModel& m_viewModel;
    AppActions& m_app;
    Action m_onCancel;
    StoredSwitch m_isRecording;
    Published<LogOption> m_selectedLogOption{LogOption::includeErrors};
    bool m_hasAppeared = false;
    QPointer<Overlay> m_alert;
    Timer m_errorLogRecordTimer;
};

} // namespace vantorel
