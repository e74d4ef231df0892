#include "settings/SettingViewModel.h"

#include "Common/CommonNotice.h"
#include "Common/Device.h"
#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "Networker/Networker.h"
#include "Platform/desktop/Workspace.h"
#include "Platform/system/Folders.h"
#include "Platform/system/Overloaded.h"
#include "settings/LogUpload.h"

#include <QCoreApplication>

namespace vantorel {
namespace {

constexpr int kInitialHeight = 680;

int heightForSessions(qsizetype count)
{
    constexpr int kWithoutList = 710, kListMargins = 16, kRow = 55;
    return count < 2 ? kWithoutList : kWithoutList + kListMargins + kRow * static_cast<int>(count - 2);
}

void openLegalDocumentation()
{
    Workspace::openFile(QCoreApplication::applicationDirPath() + "/" VANTOREL_LICENCES);
}

} // namespace

SettingViewModel::SettingViewModel()
    : heightOfView(kInitialHeight)
    , m_input(input.subscribe([this](const SettingInput::Any& request) { handle(request); }))
    , m_language(appLanguageChanged().subscribe([this] { updateQuotaTexts(); }))
{
    updateQuotaTexts();
}

void SettingViewModel::reset()
{
    m_tasks.cancelAll();
    isLoggedIn.set(false);
    user.set(std::nullopt);
    usePrivateFolder.set(false);
    heightOfView.set(kInitialHeight);
    // The user asked for the logs to be sent, and they are sent even if the user signs out meanwhile.
    if (!isSendingLog())
        sendLogState.set({});
    m_quota.reset();
    updateQuotaTexts();
}

bool SettingViewModel::isUnlocked() const
{
    return isLoggedIn.get() && !CommonNotice::isForceUpdate().get();
}

QString SettingViewModel::computerName()
{
    return QSysInfo::machineHostName();
}

QString SettingViewModel::version()
{
    return Device::appVersion() + " (build " + Device::buildNumber() + ')';
}

QString SettingViewModel::osVersion()
{
    return localized("hybrid_info_osversion_content", Device::systemName(), Device::systemVersion());
}

QString SettingViewModel::settingInfoText() const
{
    QStringList lines;
    const auto add = [&](const QString& label, const QString& value = {}) {
        lines << (value.isEmpty() ? label : label + ": " + value);
    };
    if (isLoggedIn.get())
        add(localized("hybrid_info_info"), user.get() ? user.get()->name : "-");
    add(localized("hybrid_info_pcname"), computerName());
    add(localized("hybrid_info_osinfo"), osVersion());
    add(localized("hybrid_info_version"), version());
    if (isLoggedIn.get()) {
        add(localized("hybrid_info_diskinfo"));
        add(localized("hybrid_info_mypcinfo"), myPCQuota->text());
        if (usePrivateFolder.get())
            add(localized("hybrid_info_mydriveinfo"), myDriveQuota->text());
        else
            add({});
    }
    return lines.join('\n');
}

void SettingViewModel::handle(const SettingInput::Any& request)
{
    using namespace SettingInput;
    match(
        request,
        [this](PrepareSendLog send) {
            if (!isSendingLog())
                m_upload.launch(sendLog(send.includeErrors));
        },
        [this](const Kickout& sessions) { m_tasks.launch(kickout(sessions)); },
        [this](const UpdateQuota& update) {
            m_quota = update.quota;
            updateQuotaTexts();
        },
        [this](CopySettingInfo) { Workspace::copyToClipboard(settingInfoText()); },
        [this](GetAllSessions) { m_tasks.launch(fetchSessions()); },
        [](OpenLegalDocumentation) { openLegalDocumentation(); },
        [this](OpenContactUs) { output.send(SettingOutput::OpenContactUs{}); },
        [this](OpenMyDriveInfo) { output.send(SettingOutput::OpenMyDriveInfo{}); },
        [this](OpenDownloadManager) { output.send(SettingOutput::OpenDownloadManager{}); });
}

void SettingViewModel::updateQuotaTexts()
{
    const bool isKnown = m_quota && m_quota->total > 0;
    myPCQuota.set(QuotaText::describing(isKnown ? Capacity::ofDisk(Folders::home()) : std::nullopt,
                                        "hybrid_info_mypccapa"));
    myDriveQuota.set(QuotaText::describing(isKnown ? Capacity::ofDrive(*m_quota) : std::nullopt,
                                           "hybrid_info_mydrivecapa"));
}

Task<> SettingViewModel::sendLog(bool includeErrors)
{
    using enum SendLogState::Kind;
    sendLogState.set({inProgress});
    SendLogState outcome{failed};
    try {
        const QString downloadAddress = co_await uploadLogs();
        Logger::info(LogCategory::logUpload, downloadAddress);
        if (!downloadAddress.isEmpty())
            outcome = {succeeded, includeErrors};
    } catch (const Error&) { // NOLINT(bugprone-empty-catch): the page shows the failure
    }
    sendLogState.set(outcome);
}

Task<> SettingViewModel::fetchSessions()
{
    try {
        const SessionsListResponse response = co_await Networker::shared().getSessionsList();
        heightOfView.set(heightForSessions(response.clients.size()));
        output.send(SettingOutput::GetAllSessionsDidSucceed{response});
    } catch (const Error&) {
        output.send(SettingOutput::GetAllSessionsDidFail{std::current_exception()});
    }
}

Task<> SettingViewModel::kickout(SettingInput::Kickout request)
{
    try {
        const KickoutResponse response =
            co_await Networker::shared().kickoutClient(request.clientKey, request.excludedClientKey);
        output.send(SettingOutput::KickoutDidSucceed{response, !request.clientKey});
    } catch (const Error&) {
        output.send(SettingOutput::KickoutDidFail{std::current_exception()});
    }
}

} // namespace vantorel
