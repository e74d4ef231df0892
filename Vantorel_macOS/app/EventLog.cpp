#include "app/EventLog.h"

#include "Common/Brannic.h"
#include "Common/Device.h"
#include "Logger/Logger.h"
#include "Networker/Networker.h"

namespace vantorel::EventLog {
namespace {

using enum BrannicEventType;

constexpr auto kFileManagerEvents = std::to_array<RawValue<BrannicEventType>>({
    {resultInvite, "resultInvite"},
    {resultShareLink, "resultShareLink"},
    {resultLinkSetting, "resultLinkSetting"},
    {resultLinkHistory, "resultLinkHistory"},
    {resultMultiFolder, "resultMultiFolder"},
    {resultSetPermission, "resultSetPermission"},
    {resultMngMsgFolder, "resultMngMsgFolder"},
    {resultEditDoc, "resultEditDoc"},
    {resultSendEmail, "resultSendEmail"},
    {resultLock, "resultLock"},
    {resultUnlock, "resultUnlock"},
    {resultFileRequest, "resultFileRequest"},
    {resultOnlineOnly, "resultOnlineOnly"},
    {resultKeepMyPC, "resultKeepMyPC"},
});

} // namespace

Task<> send(BrannicEventType event)
{
    const auto codes = eventCodes(event);
    if (!codes)
        co_return;
    const QString kind = "action";
    const BrannicRequestBuilder builder{BrannicConstants::AppConfig::current(), false, Device::appVersion()};
    const BrannicEvent screenEvent =
        BrannicRequestBuilder::screenEvent(kind, codes->screenName, codes->screenCategory, codes->action);
    try {
        co_await Networker::shared().sendBrannic(builder.request({screenEvent}), builder.appVersion);
        Logger::debug(LogCategory::network,
                      "Brannic screen event sent successfully: " + kind + " - " + codes->action);
    } catch (const Error& error) {
        Logger::error(LogCategory::network,
                      "Failed to send Brannic screen event: " + kind + ", error: " + describe(error));
    }
}

std::optional<BrannicEventType> fileManagerEvent(const QString& name)
{
    const auto entry = std::ranges::find(kFileManagerEvents, name, &RawValue<BrannicEventType>::text);
    return entry == kFileManagerEvents.end() ? std::nullopt : std::optional(entry->value);
}

} // namespace vantorel::EventLog
