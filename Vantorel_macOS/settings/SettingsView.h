#pragma once

#include "settings/DynamicHostingView.h"
#include "settings/SettingViewModel.h"
#include "settings/SettingsStorage.h"
#include "support/AppActions.h"

namespace vantorel {

class SettingsTabItem;

/// The content of the settings window: the sidebar, and the page of the view model's `current` category.
/// It sets its own size.
class SettingsView : public DynamicHostingView {
    Q_OBJECT
public:
    SettingsView(SettingsStorage storage, SettingViewModel& viewModel, AppActions& app);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* sidebar();
    SettingsTabItem* tab(SettingsCategory category, const QString& title, BrannicEventType event,
                         const QString& icon = {});
    void refresh();
    void focusShownTab();
    QWidget* page(std::optional<SettingsCategory> category);
    void showCopyInformation();
    void showSendLogSettingPage();

    SettingsStorage m_storage;
    SettingViewModel& m_viewModel;
    AppActions& m_app;
    QWidget* m_allTabs = nullptr;
    QWidget* m_informationOnly = nullptr;
    QScrollArea* m_pageArea;
    std::optional<SettingsCategory> m_shown;
};

} // namespace vantorel
