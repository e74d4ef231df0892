#include "settings/NotificationSettingsPage.h"

#include "Common/Localization.h"
#include "settings/PageLayout.h"
#include "settings/StoredSwitch.h"

namespace vantorel {

NotificationSettingsPage::NotificationSettingsPage(const SettingsStorage& storage, AppActions& app)
{
    const auto box = [&](const QString& label, bool NotificationSettingsData::* field,
                         BrannicEventType event) {
        const StoredSwitch stored(storage, field);
        stored.onChange(this, [&app, event](bool) { app.sendBrannicScreenEventData(event); });
        return stored.toggle(label);
    };

    using enum BrannicEventType;
    using Data = NotificationSettingsData;
    setLayout(column(PageLayout::page,
                     {
                         PageLayout::title(localized("hybrid_noti_filenoti")),
                         box(localized("hybrid_noti_uploadinfo"), &Data::notifyUpdate, knownNotiUpdate),
                         box(localized("hybrid_noti_locknoti"), &Data::notifyLock, knownNotiLock),
                         box(localized("hybrid_noti_deletefile"), &Data::notifyDelete, knownNotiDelete),
                         stretch(),
                     }));
}

} // namespace vantorel
