#pragma once

#include "settings/SettingViewModel.h"
#include "support/AppActions.h"
#include "support/Debouncer.h"
#include "toolkit/Clickable.h"

namespace vantorel {

/// The account, this computer, the version and the disk usage. It is made each time it is to be shown.
class InformationSettingsPage : public QWidget {
    Q_OBJECT
public:
    InformationSettingsPage(SettingViewModel& viewModel, AppActions& app, Action onShowCopyInformation,
                            Action onShowSendLogSettingPage);

protected:
    void hideEvent(QHideEvent*) override;

private:
    QWidget* accountLabel();
    QLayout* updateStatus();
    QWidget* licenceLink();
    QLayout* diskUsage();

    SettingViewModel& m_viewModel;
    AppActions& m_app;
    Debouncer m_sendLogDebouncer;
};

} // namespace vantorel
