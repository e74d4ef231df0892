#include "settings/SendLogSettingPage.h"

#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "settings/PageLayout.h"
#include "toolkit/Button.h"
#include "toolkit/Progress.h"

#include <QHideEvent>

namespace vantorel {
namespace {

using enum BrannicEventType;
using PageLayout::shownWhile;
using SendLogState = SettingViewModel::SendLogState;

constexpr int kWidth = 500;
constexpr int kHeightWithGuide = 500;
constexpr int kHeightWithoutGuide = 337;
constexpr auto kLongestRecording = 24h;

Label* note(const QString& text)
{
    return paragraph(text, TextStyle::Subtitle());
}

DriveAlert* message(const QString& title, const QString& text = {})
{
    return new DriveAlert(title, text, localized("IDS_BTN_TEXT_CONFIRM"));
}

} // namespace

SendLogSettingPage::SendLogSettingPage(const SettingsStorage& storage, SettingViewModel& viewModel,
                                       AppActions& app, Action onCancel)
    : DynamicHostingView(kWidth)
    , m_viewModel(viewModel)
    , m_app(app)
    , m_onCancel(std::move(onCancel))
    , m_isRecording(storage, &BasicSettingData::errorLogRecordSetting)
{
    using enum LogOption;
    QWidget* const content = group(
        column({.spacing = 16, .margins = {24, 16, 24, 24}},
               {
                   column({.spacing = 8, .margins = {0, 0, 0, 16}},
                          {
                              new Label(localized("IDS_SEND_LOG"), TextStyle::Heading()),
                              note(localized("KX_IDS_SEND_LOG_DESC")),
                          }),
                   column({.spacing = 12},
                          {
                              optionButton(includeErrors, localized("IDS_SEND_LOG_REENACT"), infoReenact),
                              optionButton(excludeErrors, localized("IDS_SEND_LOG_JUSTSEND"), infoJustSend),
                          }),
                   separator(),
                   shownWhile(m_selectedLogOption, includeErrors, recordingGuide()),
                   shownWhile(m_selectedLogOption, excludeErrors,
                              column({}, {note(localized("IDS_SEND_LOG_JUSTSEND_DESC"))})),
                   stretch(),
                   separator(),
                   row({.spacing = 8},
                       {
                           shownWhile(viewModel.sendLogState, {SendLogState::Kind::inProgress},
                                      row({}, {new Spinner})),
                           stretch(),
                           new SettingButton(localized("IDS_BTN_TEXT_CANCEL"), [this] { cancel(); }),
                           new SettingButton(
                               localized("IDS_SEND_LOG"), [this] { send(); },
                               SettingButton::SettingButtonStyles::primary),
                       }),
               }));
    setLayout(column({}, {scrolling(content)}));

    m_selectedLogOption.observe(this, [this, content](LogOption option) {
        const int height = option == includeErrors ? kHeightWithGuide : kHeightWithoutGuide;
        setContentHeight(std::max(height, content->heightForWidth(kWidth)));
    });
    viewModel.sendLogState.changes().subscribe(this,
                                               [this](const SendLogState& state) { showOutcome(state); });
    errorLogRecord24hElapsed().subscribe(this, [this] { stopRecording(); });
}

Subject<>& SendLogSettingPage::errorLogRecord24hElapsed()
{
    static Subject<> elapsed;
    return elapsed;
}

SendLogSettingPage::~SendLogSettingPage()
{
    disappear();
}

DriveAlert* SendLogSettingPage::loggedOutAlert()
{
    return message(localized("IDS_SEND_LOG_FAIL"), localized("IDS_SEND_LOG_FAIL_LOGOUT"));
}

void SendLogSettingPage::showEvent(QShowEvent*)
{
    if (std::exchange(m_hasAppeared, true))
        return;
    m_selectedLogOption.set(LogOption::includeErrors);
    startRecording();
}

void SendLogSettingPage::hideEvent(QHideEvent* event)
{
    // The user may well minimise the window to reproduce the problem.
    if (!event->spontaneous())
        disappear();
}

QWidget* SendLogSettingPage::optionButton(LogOption option, const QString& title, BrannicEventType event)
{
    auto* const button = new RadioButton(title, false, [this, option, event] {
        setRecording(option == LogOption::includeErrors);
        m_selectedLogOption.set(option);
        m_app.sendBrannicScreenEventData(event);
    });
    m_selectedLogOption.observe(button, [=](LogOption selected) { button->setChecked(selected == option); });
    return button;
}

QLayout* SendLogSettingPage::recordingGuide()
{
    const QString name = localized("IDS_SEND_LOG_REENACT_RECORD");
    auto* const recordSwitch = m_isRecording.toggle<Switch>(name, [this](bool isOn) {
        if (!m_isRecording.storeOrWarn(isOn))
            return;
        if (isOn)
            startRecording();
        else
            stopRecording();
        m_app.sendBrannicScreenEventData(isOn ? reproduceStartRecord : reproduceStopRecord);
    });
    return column({.spacing = 16}, {
                                       row({.spacing = 8}, {expanding(new Label(name)), recordSwitch}),
                                       separator(),
                                       note(localized("IDS_SEND_LOG_REENACT_DESC")),
                                       column({.spacing = 8},
                                              {
                                                  note(localized("IDS_SEND_LOG_REENACT_STEP1")),
                                                  note(localized("IDS_SEND_LOG_REENACT_STEP2")),
                                                  note(localized("IDS_SEND_LOG_REENACT_STEP3")),
                                              }),
                                   });
}

void SendLogSettingPage::setRecording(bool isOn)
{
    // Stopping must work on a full disk too, so it does not depend on the flag being stored.
    m_isRecording.store(isOn);
    Logger::setErrorLogRecordingEnabled(isOn);
    m_errorLogRecordTimer.stop();
    if (isOn)
        m_errorLogRecordTimer.start(kLongestRecording, [] { errorLogRecord24hElapsed().send(); });
}

void SendLogSettingPage::startRecording()
{
    setRecording(true);
    Logger::debug(LogCategory::logUpload, "[🔥🔥🔥]Start recording error logs");
}

void SendLogSettingPage::stopRecording()
{
    // First, because a debug line is written only while recording.
    Logger::debug(LogCategory::logUpload, "[🔥🔥🔥]Stop recording error logs");
    setRecording(false);
}

void SendLogSettingPage::disappear()
{
    if (!std::exchange(m_hasAppeared, false))
        return;
    stopRecording();
    if (!m_viewModel.isSendingLog())
        m_viewModel.sendLogState.set({});
}

void SendLogSettingPage::send()
{
    const auto sendWithErrors = [this] {
        m_viewModel.input.send(SettingInput::PrepareSendLog{.includeErrors = true});
    };
    if (!m_viewModel.isLoggedIn.get()) {
        showAlert(loggedOutAlert());
    } else if (m_viewModel.isSendingLog()) {
        showAlert(message(localized("ALERT_LOG_SEND_ONGOING")));
    } else if (m_selectedLogOption.get() == LogOption::excludeErrors) {
        m_app.sendBrannicScreenEventData(infoJustSendLog);
        m_viewModel.input.send(SettingInput::PrepareSendLog{.includeErrors = false});
    } else if (m_isRecording.isOn()) {
        showAlert(new DriveAlert(localized("IDS_SEND_LOG"), localized("ALERT_COLLECT_LOGS_PRIVATE"),
                                 localized("IDS_BTN_TEXT_SEND"), localized("IDS_BTN_TEXT_CANCEL"),
                                 sendWithErrors));
    } else {
        showAlert(message(localized("ALERT_LOG_PRIVATE_OFF")));
    }
}

void SendLogSettingPage::cancel()
{
    if (m_viewModel.isSendingLog())
        showAlert(message(localized("ALERT_LOG_SEND_ONGOING")));
    else
        m_onCancel();
}

void SendLogSettingPage::showOutcome(const SendLogState& state)
{
    if (state.kind == SendLogState::Kind::failed)
        showAlert(message(localized("IDS_SEND_LOG_FAIL"), localized("IDS_SEND_LOG_FAIL_SUB")));
    if (state.kind != SendLogState::Kind::succeeded)
        return;

    const auto contactUs = [this] {
        m_viewModel.input.send(SettingInput::OpenContactUs{});
        m_app.sendBrannicScreenEventData(logHelpCenter);
    };
    showAlert(new DriveAlert(localized("IDS_SEND_LOG_DONE"), localized("IDS_SEND_LOG_DONE_SUB"),
                             localized("IDS_BTN_TEXT_ASK"), localized("IDS_BTN_TEXT_CLOSE"), contactUs));
    if (state.includeErrors) {
        stopRecording();
        m_app.sendBrannicScreenEventData(reproduceSendRecord);
    }
}

void SendLogSettingPage::showAlert(DriveAlert* alert)
{
    if (m_alert)
        m_alert->dismiss();
    m_alert = alert->showOver(this);
}

} // namespace vantorel
