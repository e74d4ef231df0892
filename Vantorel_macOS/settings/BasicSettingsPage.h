#pragma once

#include "settings/SettingViewModel.h"
#include "settings/StoredSwitch.h"
#include "support/AppActions.h"

namespace vantorel {

/// Signing in and starting, the other sessions, the task bar, storage sense and the language.
/// It is made each time it is to be shown.
class Label;

class BasicSettingsPage : public QWidget {
    Q_OBJECT
public:
    BasicSettingsPage(const SettingsStorage& storage, SettingViewModel& viewModel, AppActions& app);

private:
    QWidget* autoLoginBox();
    /// A picker says its value, and a screen reader learns what it is for from `label`.
    QWidget* storageSensePicker(Label* label);
    QWidget* downloadManagerButton();
    QWidget* languagePicker(Label* label);

    void setAutoRun(bool isOn);
    Task<> setDisableDuplicateLogin(bool isOn);
    void setHideIcon(bool isOn);
    void chooseStorageSense(int index);
    Task<> chooseLanguage(int index);

    SettingsStorage m_storage;
    SettingViewModel& m_viewModel;
    AppActions& m_app;
    StoredSwitch m_autoRun;
    StoredSwitch m_disableDuplicateLogin;
    StoredSwitch m_hideIcon;
    TaskScope m_alerts;
};

} // namespace vantorel
